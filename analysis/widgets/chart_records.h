// Where a recording's records lie on the chart's x axis, and which records a
// stretch of the axis holds: clock values in time mode, record numbers (from 1)
// otherwise, as the chart draws them. Plain C++.
#pragma once

#include "analysis/record_range.h"
#include "model/recording.h"

namespace dl {

// x of record n.
double recordX(const Recording& recording, bool timeMode, int record);
// The records whose x lies in [lower, upper]; empty when none does.
RecordRange recordsInView(const Recording& recording, bool timeMode, double lower, double upper);
// Half the x distance between neighbouring records (half a sample interval, at
// least half a second, or half a record number): how far a record's shading
// reaches either side of it.
double halfRecordWidth(const Recording& recording, bool timeMode);

}  // namespace dl
