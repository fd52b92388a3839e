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
  // The highest mean of the measurements in a window, and the record it ends at.
  // A window ends at a record of the range, at its clock value t, and holds the
  // measurements of the range whose clock lies in (t - W, t] (W the window's
  // length); error readings are left out. Only full windows count: those with
  // t >= t0 + W - interval, t0 the clock of the range's first record and interval
  // the sample interval, so that at regular intervals a window holds W / interval
  // records (a 15 min window at 60 s: 15 records, the first one ending at the
  // range's 15th record). A window without a measurement has no mean. Of equal
  // highest means the first counts. Nothing when no full window has a mean (the
  // range is shorter than the window, or holds no measurement).
  std::optional<double> highest;
  int atRecord = -1;
  bool exceeded = false;  // the highest mean lies above the guideline value
};

TrailingMeanResult highestTrailingMean(const Recording& recording, RecordRange range,
                                       const AveragingGuideline& guideline);

}  // namespace dl
