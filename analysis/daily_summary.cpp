/*
 * Splits a stretch of records into days of the logger's clock and sums up channels and limits for
 * each. dailySummaries() first lays out the days with their record ranges, then tallies one
 * channel at a time, which figures() turns into shown units. Limits come last, since dayPart()
 * needs both those ranges and the finished measurement counts.
 */
#include "analysis/daily_summary.h"

#include <algorithm>

#include "analysis/clock_days.h"
#include "analysis/shown_readings.h"
#include "analysis/shown_values.h"

namespace dl {

namespace {

// One channel's sums over one day, in units of 1 / divisor: exact integers, as
// the statistics keep them.
struct DayTally {
  int measurements = 0, errors = 0;
  int64_t sum = 0;
  int32_t lowest = 0, highest = 0;
};

DailyChannel figures(int channel, const DayTally& t) {
  DailyChannel c;
  c.channel = channel;
  c.measurements = t.measurements;
  c.errors = t.errors;
  // Without measurements the figures stay unset, which also avoids dividing by zero for the mean.
  if (t.measurements == 0) return c;
  const double divisor = kReadingDivisor[channel];
  c.min = t.lowest / divisor;
  c.max = t.highest / divisor;
  c.mean = static_cast<double>(t.sum) / static_cast<double>(t.measurements) / divisor;
  return c;
}

// A limit over one day, from the runs the limit has over the whole range: each
// run's part within the day.
LimitResult dayPart(const LimitResult& whole, RecordRange day, int measurements, int64_t interval) {
  LimitResult r;
  r.limit = whole.limit;
  for (const RecordRange& run : whole.runs) {
    const RecordRange part{std::max(run.first, day.first), std::min(run.last, day.last)};
    if (part.empty()) continue;
    r.runs.push_back(part);
    // With an interval of 60 s, a run of records 10 to 19 and a day whose last record is 14, the
    // part is 10 to 14: 5 records, 300 s. The next day gets the other 5.
    r.records += part.count();
    r.longestSeconds = std::max(r.longestSeconds, part.count() * interval);
  }
  r.excursions = static_cast<int>(r.runs.size());
  r.seconds = r.records * interval;
  r.percent = measurements > 0 ? 100.0 * r.records / measurements : 0.0;
  return r;
}

}  // namespace

std::vector<DaySummary> dailySummaries(const Recording& recording, RecordRange range,
                                       const std::vector<Limit>& limits) {
  range.first = std::max(range.first, 0);
  range.last = std::min(range.last, recording.size() - 1);
  std::vector<DaySummary> days;
  if (range.empty()) return days;
  // Records are in time order: the days run from the first record's to the last's.
  const uint32_t firstDay = clockDay(recording.clock(range.first));
  // Keeps the unsigned difference below from wrapping should the last record's clock lie before
  // the first's.
  const uint32_t lastDay = std::max(firstDay, clockDay(recording.clock(range.last)));
  days.resize(static_cast<std::size_t>(lastDay - firstDay) + 1);
  for (std::size_t d = 0; d < days.size(); ++d) days[d].day = firstDay + static_cast<uint32_t>(d);
  auto dayIndex = [&](int n) {
    // The clamp keeps the index within `days` even for a clock outside the first and last day.
    const uint32_t day = std::clamp(clockDay(recording.clock(n)), firstDay, lastDay);
    return static_cast<std::size_t>(day - firstDay);
  };
  for (int n = range.first; n <= range.last; ++n) {
    RecordRange& r = days[dayIndex(n)].records;
    if (r.empty()) r.first = n;
    r.last = n;
  }

  const std::vector<int> channels = analysedChannels(recording.model());
  std::vector<DayTally> tallies(days.size());
  for (const int channel : channels) {
    // The tallies are reused, so the previous channel's sums must be cleared first.
    std::fill(tallies.begin(), tallies.end(), DayTally{});
    const int32_t* raw = recording.channel(channel);
    const ShownReadings shown(recording, channel);
    for (int n = range.first; n <= range.last; ++n) {
      DayTally& t = tallies[dayIndex(n)];
      if (isErrorReading(raw[n])) {
        ++t.errors;
        continue;
      }
      const int32_t v = shown.at(raw[n]);
      if (t.measurements == 0 || v < t.lowest) t.lowest = v;
      if (t.measurements == 0 || v > t.highest) t.highest = v;
      t.sum += v;
      ++t.measurements;
    }
    for (std::size_t d = 0; d < days.size(); ++d) days[d].channels.push_back(figures(channel, tallies[d]));
  }

  const int64_t interval = recording.description().sampleInterval;
  for (const Limit& limit : limits) {
    // Evaluated once over the whole range; the runs found are then divided among the days.
    const LimitResult whole = evaluateLimit(recording, range, limit);
    const auto at = std::find(channels.begin(), channels.end(), limit.channel);
    for (DaySummary& day : days) {
      // A limit on a channel that is not analysed counts 0 measurements, which makes its
      // percentage 0.
      const int measurements =
          at == channels.end() ? 0 : day.channels[static_cast<std::size_t>(at - channels.begin())].measurements;
      day.limits.push_back(dayPart(whole, day.records, measurements, interval));
    }
  }
  return days;
}

}  // namespace dl
