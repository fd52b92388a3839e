// The records a chart's visible x range takes in: what a report of "what is shown"
// covers.
#pragma once

#include "analysis/record_range.h"
#include "model/recording.h"
#include "views/axis_scaling.h"

namespace dl {

// The records whose x value lies in `visible` (both ends included): clock values in
// time mode, record numbers 1..n otherwise. Empty when none does.
RecordRange recordsInView(const Recording& recording, bool timeMode, AxisRange visible);

// A recording of the records in `range` only, with the same description (its
// announced count made theirs): what a chart of that stretch draws from.
Recording recordingSlice(const Recording& recording, RecordRange range);

}  // namespace dl
