/*
 * Reduces a recording to one index per clock value, compares readings with those held, widens the
 * history's summary and finds replacements after a deletion. The free functions keep no state.
 * RestoredReadings keeps clock values and their sources in parallel vectors, so an index into one
 * serves the other.
 */
#include "archive/history_merge.h"

#include <algorithm>
#include <numeric>

#include "archive/filed_readings.h"

namespace dl {

std::vector<int> distinctByClock(const Recording& recording) {
  const int n = recording.size();
  std::vector<int> order(static_cast<std::size_t>(n));
  std::iota(order.begin(), order.end(), 0);
  auto clockAt = [&](int i) { return recording.clock(i); };
  bool sorted = true;
  // Strictly ascending, so equal neighbours count as unsorted and reach the deduplication below.
  for (int i = 1; i < n && sorted; ++i) sorted = clockAt(i - 1) < clockAt(i);
  if (sorted) return order;
  // Stability keeps equal clocks in recording order, so the later one overwrites: clocks 5, 3, 5
  // sort to indices 1, 0, 2 and leave 1, 2.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return clockAt(a) < clockAt(b); });
  std::vector<int> distinct;
  distinct.reserve(order.size());
  for (const int i : order) {
    if (!distinct.empty() && clockAt(distinct.back()) == clockAt(i))
      distinct.back() = i;
    else
      distinct.push_back(i);
  }
  return distinct;
}

ChannelReadings readingsOf(const Recording& recording, int n) {
  ChannelReadings readings{};
  for (int ch = 0; ch < kChannelCount; ++ch) readings[static_cast<std::size_t>(ch)] = recording.reading(ch, n);
  return readings;
}

HistoryChange changeOf(const ChannelReadings& held, const ChannelReadings& brought, const ReadingSource& source) {
  if (held == brought) return HistoryChange::Unchanged;
  if (source.imported && filedAndReadBack(held, source.model, source.unit) == brought) return HistoryChange::Unchanged;
  return HistoryChange::Replaced;
}

HistorySpan spanAfterStore(const HistorySpan& before, bool hasRecords, LoggerClock first, LoggerClock last,
                           int newRecords) {
  if (!hasRecords) return before;
  HistorySpan after = before;
  // With no records held, the summary's clocks mean nothing; a minimum taken with a default 0
  // would drag the start down to 0.
  after.firstClock = before.records > 0 ? std::min(before.firstClock, first) : first;
  after.lastClock = before.records > 0 ? std::max(before.lastClock, last) : last;
  after.records += newRecords;
  return after;
}

RestoredReadings::RestoredReadings(std::vector<int64_t> orphans)
    : orphans_(std::move(orphans)), sources_(orphans_.size()), unfound_(orphans_.size()) {}

void RestoredReadings::offer(int64_t download, const PackedRecords& records) {
  if (!records.wellFormed()) return;
  for (int i = 0; i < records.size(); ++i) {
    const int64_t clock = records.clock(i);
    const auto at = std::lower_bound(orphans_.begin(), orphans_.end(), clock);
    if (at == orphans_.end() || *at != clock) continue;
    Source& s = sources_[static_cast<std::size_t>(at - orphans_.begin())];
    // An equal number passes, so a download's later record replaces its earlier one.
    if (s.download > download) continue;  // a later download holds it
    // Counted down only on the first find; 0 marks "none yet", so a download's number must not be
    // 0.
    if (s.download == 0) --unfound_;
    s.download = download;
    s.readings = records.readings(i);
  }
}

}  // namespace dl
