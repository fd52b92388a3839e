// The points of one channel's curve as the chart draws it, built from the record
// store: error readings hold the last measured value and get thinned red markers.
// Plain C++, so that it is tested without a window.
#pragma once

#include <vector>

#include "model/record_store.h"
#include "views/axis_scaling.h"

namespace dl {

struct ChannelCurve {
  std::vector<double> x;      // clock values (time mode) or record numbers
  std::vector<double> y;      // in the units of the channel's axis
  std::vector<int> markers;   // records that get an error marker, rising
};

// Whether the chart draws the channel against the right axis (humidity and the
// mapped gas and velocity rows) rather than the left (temperatures).
constexpr bool channelOnRightAxis(int channel) { return channel == RH || channel >= CO; }

// The y range a channel's readings are scaled by: temperature, humidity, gas or velocity.
constexpr int channelRange(int channel) {
  switch (channel) {
    case RH: return kRangeHumidity;
    case CO:
    case CO2: return kRangeGas;
    case Vel: return kRangeVelocity;
    default: return kRangeTemperature;
  }
}

// Builds the curve of `channel` (one with a switch) over the records held. Scratch
// vectors of `out` are reused.
//
// An all-error curve is drawn flat at its range's minimum, truncated to whole units,
// divided by the channel's plot divisor.
void buildChannelCurve(const RecordStore& store, const AxisScaling& scaling, int channel,
                       bool timeMode, ChannelCurve& out);

}  // namespace dl
