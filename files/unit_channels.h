// Which channels follow the temperature unit of a recording.
#pragma once

#include "model/channels.h"

namespace dl {

// Air temperature, dew point and wet bulb are held in tenths of °F and shown, filed
// and exported in the recording's unit. The duct temperature is left as it is held.
constexpr bool followsTemperatureUnit(int ch) { return ch == AirTemp || ch == DewPoint || ch == WetBulb; }

}  // namespace dl
