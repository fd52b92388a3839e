// The points of one channel's curve as the chart draws it, built from a recording:
// error readings hold the last measured value and get thinned red markers; gas and
// velocity are drawn through the scaling's maps onto the right axis. Plain C++, so
// that it is tested without a window.
#pragma once

#include <cstdint>
#include <vector>

#include "model/recording.h"
#include "views/axis_scaling.h"

namespace dl {

struct ChannelCurve {
  std::vector<double> x;     // clock values (time mode) or record numbers
  std::vector<double> y;     // in the units of the channel's axis
  std::vector<int> markers;  // records that get an error marker, rising
  // The readings the points come from: the raw readings, or for gas and velocity
  // their places on the right axis in hundredths. Kept to reuse its storage.
  std::vector<int32_t> drawn;
};

// Whether the chart draws the channel against the right axis (humidity and the
// mapped gas and velocity) rather than the left (temperatures).
constexpr bool channelOnRightAxis(int channel) { return channel == Humidity || channel >= CarbonMonoxide; }

// The y range a channel's readings are scaled by: temperature, humidity, gas or velocity.
constexpr int channelRange(int channel) {
  switch (channel) {
    case Humidity: return kRangeHumidity;
    case CarbonMonoxide:
    case CarbonDioxide: return kRangeGas;
    case AirVelocity: return kRangeVelocity;
    default: return kRangeTemperature;
  }
}

// Divisor from a drawn reading to the plotted value: tenths for the temperatures
// and humidity, hundredths for the mapped gas and velocity.
inline constexpr int32_t kCurveDivisor[kChannelCount] = {10, 10, 10, 10, 10, 100, 100, 100};

// Builds the curve of `channel` (one with a switch) over the recording's records.
// Scratch vectors of `out` are reused.
//
// An all-error curve is drawn flat at its range's minimum, truncated to whole units,
// divided by the channel's curve divisor.
void buildChannelCurve(const Recording& recording, const AxisScaling& scaling, int channel, bool timeMode,
                       ChannelCurve& out);
// The same in the temperature unit asked for (Celsius or Fahrenheit), whatever the
// recording's own: a recording drawn over another is drawn in that one's unit.
void buildChannelCurve(const Recording& recording, const AxisScaling& scaling, int channel, bool timeMode,
                       ChannelCurve& out, bool celsius);

}  // namespace dl
