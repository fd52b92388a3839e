// The chart axis whose units a channel's shown values are in: the left axis for
// the temperatures, the right axis for humidity, the gas and velocity axes for the
// mapped channels (they read in ppm and m/s where the mapped curves lie).
#pragma once

#include "model/channels.h"
#include "ui/chart/chart_view.h"

namespace dl {

inline QCPAxis* channelValueAxis(const ChartView& chart, int channel) {
  switch (channel) {
    case Humidity: return chart.yAxis2;
    case CarbonMonoxide:
    case CarbonDioxide: return chart.gasAxis();
    case AirVelocity: return chart.velocityAxis();
    default: return chart.yAxis;
  }
}

}  // namespace dl
