// Where a record lies on the chart's x axis: its clock value in time mode (the
// clock counts unsigned seconds), its number (from 1) otherwise. The chart, its
// readouts and marks, the report's chart and every drawing over a chart place
// records by these.
#pragma once

#include <cstdint>

#include "model/recording.h"

namespace dl {

inline double clockX(LoggerClock clock) { return static_cast<double>(clock); }
inline double recordNumberX(int index) { return index + 1.0; }
inline double recordX(const Recording& recording, bool timeMode, int record) {
  return timeMode ? clockX(recording.clock(record)) : recordNumberX(record);
}

}  // namespace dl
