#include "analysis/day_hour_grid.h"

#include <algorithm>

#include "analysis/clock_days.h"
#include "analysis/shown_readings.h"
#include "analysis/shown_values.h"

namespace dl {

DayHourGrid dayHourGrid(const Recording& recording, RecordRange range, int channel) {
  DayHourGrid grid;
  grid.channel = channel;
  // An hour a column, or a sample interval when that is longer; a day at most.
  grid.cellSeconds = std::clamp(recording.description().sampleInterval, int32_t{3600}, kSecondsPerDay);
  grid.columns = (kSecondsPerDay + grid.cellSeconds - 1) / grid.cellSeconds;
  range.first = std::max(range.first, 0);
  range.last = std::min(range.last, recording.size() - 1);
  if (range.empty() || !channelAnalysable(recording.model(), channel)) return grid;

  // Records are in time order: the rows run from the first record's day to the last's.
  grid.firstDay = clockDay(recording.clock(range.first));
  const uint32_t lastDay = std::max(grid.firstDay, clockDay(recording.clock(range.last)));
  grid.rows = static_cast<int>(lastDay - grid.firstDay) + 1;
  grid.cells.resize(static_cast<std::size_t>(grid.rows) * static_cast<std::size_t>(grid.columns));
  // Sums in units of 1 / divisor, exact as the statistics keep them.
  std::vector<int64_t> sums(grid.cells.size(), 0);
  const int32_t* raw = recording.channel(channel);
  const ShownReadings shown(recording, channel);
  for (int n = range.first; n <= range.last; ++n) {
    const LoggerClock clock = recording.clock(n);
    const uint32_t day = std::clamp(clockDay(clock), grid.firstDay, lastDay);
    const std::size_t k = static_cast<std::size_t>(day - grid.firstDay) * static_cast<std::size_t>(grid.columns) +
                          static_cast<std::size_t>(secondOfDay(clock) / grid.cellSeconds);
    if (isErrorReading(raw[n])) {
      ++grid.cells[k].errors;
    } else {
      ++grid.cells[k].measurements;
      sums[k] += shown.at(raw[n]);
    }
  }
  const double divisor = kReadingDivisor[channel];
  for (std::size_t k = 0; k < grid.cells.size(); ++k) {
    GridCell& cell = grid.cells[k];
    if (cell.measurements == 0) continue;
    const double mean = static_cast<double>(sums[k]) / static_cast<double>(cell.measurements) / divisor;
    cell.mean = mean;
    grid.lowest = grid.lowest ? std::min(*grid.lowest, mean) : mean;
    grid.highest = grid.highest ? std::max(*grid.highest, mean) : mean;
  }
  return grid;
}

}  // namespace dl
