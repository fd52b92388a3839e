/*
 * Translates a visible stretch of the x axis into records or clock times, and copies a stretch of
 * records into a recording of its own. Record mode works out indices directly from record numbers
 * starting at 1, while time mode finds them by binary search and so needs the records in time
 * order.
 */
#include "analysis/records_in_view.h"

#include <algorithm>
#include <cmath>

namespace dl {
namespace {

double clockAt(const Recording& r, int n) { return clockX(r.clock(n)); }

// The first record whose clock value is not below `x` (records are in time order).
int firstClockNotBelow(const Recording& r, double x) {
  // Records before lo are below x and those from hi on are not; the search ends where the two
  // meet. It gives r.size() when every record is below x.
  int lo = 0, hi = r.size();
  while (lo < hi) {
    const int mid = lo + (hi - lo) / 2;
    if (clockAt(r, mid) < x)
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo;
}

}  // namespace

RecordRange recordsInView(const Recording& recording, bool timeMode, AxisRange visible) {
  const int n = recording.size();
  // Written as a negation so that a NaN bound counts as an empty view too.
  if (n == 0 || !(visible.lower <= visible.upper)) return {};
  if (!timeMode) {
    // A view of 2.3..5.8 takes in record numbers 3 to 5, which are indices 2 to 4.
    const double first = std::max(1.0, std::ceil(visible.lower));
    const double last = std::min(static_cast<double>(n), std::floor(visible.upper));
    if (first > last) return {};
    return {static_cast<int>(first) - 1, static_cast<int>(last) - 1};
  }
  const int first = firstClockNotBelow(recording, std::ceil(visible.lower));
  // Searching for the next whole second and stepping back one takes in every record that shares
  // the last visible second: for an upper end of 20.7 it finds the first record at 21 or later.
  const int last = firstClockNotBelow(recording, std::floor(visible.upper) + 1) - 1;
  if (first > last) return {};
  return {first, last};
}

std::optional<ClockSpan> clockSpanInView(const Recording& r, bool timeMode, AxisRange visible) {
  const int n = r.size();
  if (n == 0 || !(visible.lower <= visible.upper)) return std::nullopt;
  if (!timeMode) {
    const RecordRange records = recordsInView(r, false, visible);
    if (records.empty()) return std::nullopt;
    return ClockSpan{r.clock(records.first), r.clock(records.last)};
  }
  // A view that falls between two records still has a span here, although recordsInView finds no
  // record in it.
  const double lo = std::max(clockAt(r, 0), visible.lower);
  const double hi = std::min(clockAt(r, n - 1), visible.upper);
  if (lo > hi) return std::nullopt;
  return ClockSpan{static_cast<uint32_t>(std::llround(lo)), static_cast<uint32_t>(std::llround(hi))};
}

double halfRecordWidth(const Recording& recording, bool timeMode) {
  if (!timeMode) return 0.5;
  // A sample interval of 0 or less counts as one second, so the width does not fall below 0.5.
  return std::max(1, recording.description().sampleInterval) / 2.0;
}

Recording recordingSlice(const Recording& recording, RecordRange range) {
  range.first = std::max(range.first, 0);
  range.last = std::min(range.last, recording.size() - 1);
  LoggerDescription d = recording.description();
  // The count must be taken after the clipping above, so that it matches the records appended
  // below. An empty range announces 0 and keeps the original start clock.
  d.announcedCount = range.count();
  if (!range.empty()) d.startClock = recording.clock(range.first);
  RecordingBuilder builder(d);
  ChannelReadings readings{};
  for (int i = range.first; i <= range.last; ++i) {
    for (int ch = 0; ch < kChannelCount; ++ch) readings[static_cast<std::size_t>(ch)] = recording.reading(ch, i);
    builder.append(recording.clock(i), readings);
  }
  return builder.finish();
}

}  // namespace dl
