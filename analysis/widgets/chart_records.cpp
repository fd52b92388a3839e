/*
 * Maps records to chart positions and a stretch of the axis back to record indexes, rounding its
 * ends inwards.
 */
#include "analysis/widgets/chart_records.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace dl {

double recordX(const Recording& recording, bool timeMode, int record) {
  return timeMode ? static_cast<double>(static_cast<uint32_t>(recording.clock(record))) : record + 1.0;
}

RecordRange recordsInView(const Recording& recording, bool timeMode, double lower, double upper) {
  // Written as a negation so that a NaN end also gives an empty range.
  if (recording.empty() || !(lower <= upper)) return {};
  if (!timeMode) {
    const double n = recording.size();
    const double first = std::max(1.0, std::ceil(lower)), last = std::min(n, std::floor(upper));
    if (first > last) return {};
    // From numbers to indexes: a view of 2.3 to 5.9 holds records 3 to 5, indexes 2 to 4.
    return {static_cast<int>(first) - 1, static_cast<int>(last) - 1};
  }
  // Clock values are unsigned seconds; keep the view's ends inside that range.
  constexpr double kTop = std::numeric_limits<uint32_t>::max();
  const double from = std::ceil(std::max(0.0, lower)), to = std::floor(std::min(kTop, upper));
  if (from > to) return {};
  // Passing through uint32_t keeps the bits of clock values above the signed maximum.
  return recordsBetween(recording, static_cast<int32_t>(static_cast<uint32_t>(from)),
                        static_cast<int32_t>(static_cast<uint32_t>(to)));
}

double halfRecordWidth(const Recording& recording, bool timeMode) {
  if (!timeMode) return 0.5;
  return std::max(1, recording.description().sampleInterval) / 2.0;
}

}  // namespace dl
