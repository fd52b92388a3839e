/*
 * Slides one window along the range: each record is added once as it comes in and taken out once
 * when it grows too old, so the work grows with the number of records and not with the window's
 * length. The mean is compared in integer units of the channel and scaled to the shown unit only
 * at the end.
 */
#include "analysis/trailing_means.h"

#include <algorithm>

#include "analysis/shown_readings.h"
#include "analysis/shown_values.h"

namespace dl {

std::vector<AveragingGuideline> carbonMonoxideGuidelines() {
  return {
      {CarbonMonoxide, 15 * 60, 87},
      {CarbonMonoxide, 60 * 60, 31},
      {CarbonMonoxide, 8 * 3600, 9},
      {CarbonMonoxide, 24 * 3600, 6},
  };
}

TrailingMeanResult highestTrailingMean(const Recording& recording, RecordRange range,
                                       const AveragingGuideline& guideline) {
  TrailingMeanResult result;
  result.guideline = guideline;
  // Clamped first, so a range reaching outside the recording is cut down before the empty test.
  range.first = std::max(range.first, 0);
  range.last = std::min(range.last, recording.size() - 1);
  const int channel = guideline.channel;
  if (range.empty() || guideline.windowSeconds <= 0 || !channelAnalysable(recording.model(), channel)) return result;

  // Clock values are unsigned seconds; differences are taken in 64 bits.
  auto clockAt = [&](int n) { return static_cast<int64_t>(recording.clock(n)); };
  const int64_t window = guideline.windowSeconds;
  const int64_t interval = std::max<int32_t>(recording.description().sampleInterval, 1);
  // The first full window ends W - interval after the range's first record.
  const int64_t firstEnd = clockAt(range.first) + window - interval;
  const int32_t* raw = recording.channel(channel);
  const ShownReadings readings(recording, channel);
  auto shown = [&](int n) { return readings.at(raw[n]); };

  // The window's measurements, summed in the channel's integer units.
  int64_t sum = 0;
  // Integer sums stay exact through all the adding and subtracting, where floating point would
  // gather rounding errors.
  int count = 0;
  int oldest = range.first;  // first record still in the window
  double best = 0;
  for (int n = range.first; n <= range.last; ++n) {
    if (!isErrorReading(raw[n])) {
      sum += shown(n);
      ++count;
    }
    const int64_t end = clockAt(n);
    // Relies on clock values that do not fall along the range. At 60 s with a 900 s window
    // starting at 0, the record at 900 pushes out the one at 0, leaving 15.
    while (oldest <= n && clockAt(oldest) <= end - window) {
      if (!isErrorReading(raw[oldest])) {
        sum -= shown(oldest);
        --count;
      }
      ++oldest;
    }
    if (end < firstEnd || count == 0) continue;
    const double mean = static_cast<double>(sum) / count;
    // The strict comparison keeps the earliest of equal means.
    if (result.atRecord < 0 || mean > best) {
      best = mean;
      result.atRecord = n;
    }
  }
  if (result.atRecord < 0) return result;
  result.highest = best / kReadingDivisor[channel];
  result.exceeded = *result.highest > guideline.value;
  return result;
}

}  // namespace dl
