// Trailing means over fixed windows of time, checked against guideline values (the
// WHO indoor guidelines for carbon monoxide average over 15 min, 1 h, 8 h and 24 h).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "analysis/record_range.h"
#include "model/recording.h"

namespace dl {

struct AveragingGuideline {
  int channel = 0;
  int32_t windowSeconds = 0;
  double value = 0;  // in the channel's shown unit; exceeded when a mean is above it
};

// The WHO indoor carbon monoxide guidelines: 87 ppm over 15 min, 31 ppm over 1 h,
// 9 ppm over 8 h, 6 ppm over 24 h.
std::vector<AveragingGuideline> carbonMonoxideGuidelines();

struct TrailingMeanResult {
  AveragingGuideline guideline;
  // The highest mean of the measurements in a window (t - window, t] ending at a
  // record, over the windows that fit inside the range, and the record it ends at;
  // nothing when the range is shorter than the window or holds no measurement.
  std::optional<double> highest;
  int atRecord = -1;
  bool exceeded = false;
};

TrailingMeanResult highestTrailingMean(const Recording& recording, RecordRange range,
                                       const AveragingGuideline& guideline);

}  // namespace dl
