// Daily summaries of a stretch of a recording: for each day of the logger's clock
// (midnight to midnight, a day without records included) and each channel the
// model fills, the day's minimum, mean and maximum, how many measurements and how
// many error readings it holds, and how long each limit was exceeded that day.
// The figures are those `stats` gives over the same day.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "analysis/limits.h"
#include "analysis/record_range.h"
#include "model/recording.h"

namespace dl {

struct DailyChannel {
  int channel = 0;
  int measurements = 0;  // readings shown as values
  int errors = 0;        // error readings, left out of the figures
  // In the shown unit; nothing on a day without a measurement of the channel.
  std::optional<double> min, mean, max;
};

struct DaySummary {
  uint32_t day = 0;                    // clockDay() of the day
  RecordRange records;                 // its records; empty on a day without any
  std::vector<DailyChannel> channels;  // analysedChannels(model) order
  // Each limit over the day's records, in the order given: a run of records
  // beyond that goes on past midnight counts on each day with its own part.
  std::vector<LimitResult> limits;
};

// One summary a day from the day of the range's first record to the day of its
// last; nothing for an empty range. The range is clipped to the recording.
std::vector<DaySummary> dailySummaries(const Recording& recording, RecordRange range,
                                       const std::vector<Limit>& limits = {});

}  // namespace dl
