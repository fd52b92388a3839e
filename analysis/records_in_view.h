// Which records a stretch of the chart's x axis takes in (clock values in time
// mode, record numbers from 1 otherwise, as views/record_x.h places them): what the
// statistics, the limits, the decay fit, the report and the printed page of "what
// is shown" cover. Plain C++.
#pragma once

#include <cstdint>
#include <optional>

#include "analysis/record_range.h"
#include "model/recording.h"
#include "views/axis_scaling.h"
#include "views/record_x.h"

namespace dl {

// The records whose x value lies in `visible` (both ends included). Empty when none
// does.
RecordRange recordsInView(const Recording& recording, bool timeMode, AxisRange visible);

// The clock values the view spans: in time mode the visible stretch cut to the
// first and last record's time, otherwise the times of the records in view.
// Nothing when it takes in no record's time.
struct ClockSpan {
  uint32_t from = 0, to = 0;
};
std::optional<ClockSpan> clockSpanInView(const Recording& recording, bool timeMode, AxisRange visible);

// Half the x distance between neighbouring records (half a sample interval, at
// least half a second, or half a record number): how far a record's shading
// reaches either side of it.
double halfRecordWidth(const Recording& recording, bool timeMode);

// A recording of the records in `range` only, with the same description (its
// announced count made theirs): what a chart of that stretch draws from.
Recording recordingSlice(const Recording& recording, RecordRange range);

}  // namespace dl
