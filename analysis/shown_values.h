// Values as the record table shows them: temperatures in the recording's unit (a
// Celsius recording's readings converted as the table converts them), humidity in
// %, gases in ppm, velocity in m/s. Every figure the analysis gives is computed
// from these, so that it agrees with what the user reads in the table.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "model/recording.h"

namespace dl {

// The channels the analysis covers for a model, in the table's column order
// (Tair, RH, DP, WBT, CO, CO2, Vel), those the model fills only.
std::vector<int> analysedChannels(int32_t model);
// Whether the model has the channel in the table (the analysis can cover it).
bool channelAnalysable(int32_t model, int channel);
// Whether a channel is a temperature (Tair, DP, WBT, Tduct).
bool isTemperatureChannel(int channel);

// Unit text of a channel's shown values: "C" or "F" (temperatures, by the
// recording's unit), "%", "ppm" or "m/s".
const char* shownUnitText(const Recording& recording, int channel);

// The shown value of a reading (raw, as stored in the recording), or nothing for an
// error reading.
std::optional<double> shownValue(const Recording& recording, int channel, int32_t raw);
// The same for record n of a channel.
inline std::optional<double> shownValueAt(const Recording& recording, int channel, int n) {
  return shownValue(recording, channel, recording.reading(channel, n));
}

// Channel names as the command line and the table headers spell them ("Tair",
// "RH", "DP", "WBT", "CO", "CO2", "Vel"); -1 for any other text.
int channelByShortName(const char* name, std::size_t length);

}  // namespace dl
