/*
 * Fills a table, one entry per raw value between the channel's lowest and highest reading, which
 * at() indexes by a reading's distance from the lowest.
 */
#include "analysis/shown_readings.h"

#include "analysis/shown_values.h"
#include "model/units.h"

namespace dl {

ShownReadings::ShownReadings(const Recording& recording, int channel)
    : toCelsius_(isTemperatureChannel(channel) && recording.isCelsius()) {
  const int32_t lowest = recording.lowest(channel), highest = recording.highest(channel);
  // Widened to 64 bits so that extremes far apart cannot overflow. Leaving here keeps the table
  // empty, and at() then works without it.
  if (!toCelsius_ || highest < lowest || static_cast<int64_t>(highest) - lowest >= kMaxTable) return;
  lowest_ = lowest;
  table_.resize(static_cast<std::size_t>(highest - lowest + 1));
  for (std::size_t k = 0; k < table_.size(); ++k) table_[k] = convert(lowest + static_cast<int32_t>(k));
}

int32_t ShownReadings::convert(int32_t raw) { return fahrenheitReadingToCelsius(raw); }

}  // namespace dl
