// A channel's values laid out day by hour (a "carpet"): one row per day of the
// logger's clock, from the first record's day to the last's, one column per hour
// (or per sample interval when that is longer), each cell the mean of the
// channel's measurements in it.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "analysis/record_range.h"
#include "model/recording.h"

namespace dl {

enum class CellContent : uint8_t {
  NoRecord,    // no record falls in the cell
  ErrorsOnly,  // records, but every one an error reading
  Mean,        // the mean of its measurements
};

struct GridCell {
  int measurements = 0;
  int errors = 0;
  std::optional<double> mean;  // in the shown unit; nothing without measurements

  CellContent content() const {
    return measurements > 0 ? CellContent::Mean : errors > 0 ? CellContent::ErrorsOnly : CellContent::NoRecord;
  }
};

struct DayHourGrid {
  int channel = 0;
  int32_t cellSeconds = 3600;   // the span of a column
  int columns = 0;              // cells a day
  uint32_t firstDay = 0;        // clockDay() of row 0
  int rows = 0;                 // days
  std::vector<GridCell> cells;  // row after row
  // The lowest and highest cell means; nothing without any.
  std::optional<double> lowest, highest;

  const GridCell& at(int row, int column) const {
    return cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(column)];
  }
  // Seconds since midnight at which a column begins.
  int32_t columnStart(int column) const { return column * cellSeconds; }
};

// The grid of one channel over `range` (clipped to the recording); no rows for an
// empty range or a channel the model does not fill.
DayHourGrid dayHourGrid(const Recording& recording, RecordRange range, int channel);

}  // namespace dl
