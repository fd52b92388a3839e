// The chart's y ranges, the two linear maps that put the gas and velocity readings
// onto the chart's right axis, and the maths that keeps the gas and velocity axes
// in step with the right axis. Plain C++.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/logger_clock.h"
#include "model/recording.h"

namespace dl {

// The four y ranges.
enum ChartRange : int { kRangeTemperature = 0, kRangeHumidity = 1, kRangeGas = 2, kRangeVelocity = 3 };

struct AxisScaling {
  // Engineering units: degrees Fahrenheit, %, ppm, velocity units. The defaults are
  // those of an empty recording.
  std::array<double, 4> rangeMin{32.0, 0.0, 0.0, 0.0};
  std::array<double, 4> rangeMax{122.0, 100.0, 1000.0, 10.0};
  // On the right axis: gasScale * ppm + gasOffset, velocityScale * velocity + velocityOffset.
  double gasScale = 0.1, gasOffset = 0.0;
  double velocityScale = 10.0, velocityOffset = 0.0;
};

// The channel switches as the chart reads them, indexed by channel (Tduct unused).
using ChannelSwitches = std::array<bool, kChannelCount>;

// The four ranges from the extremes of the switched-on channels.
void computeChartRanges(const Recording& recording, const ChannelSwitches& on, AxisScaling& s);
// The two maps from the gas and velocity ranges onto the humidity range.
void computeChartMaps(AxisScaling& s);
// Both, in that order: run before every full redraw.
void computeChartScaling(const Recording& recording, const ChannelSwitches& on, AxisScaling& s);
// The same with further recordings drawn over the current one: the ranges take in
// the readings of the channels each draws (those switched on that its model
// records). The fixed ranges of a model stay the current recording's.
void computeChartScaling(const Recording& recording, const std::vector<const Recording*>& overlays,
                         const ChannelSwitches& on, AxisScaling& s);

// Whether a channel's curve is drawn through one of the maps (CO, CO2, Vel).
constexpr bool channelIsMapped(int channel) {
  return channel == CarbonMonoxide || channel == CarbonDioxide || channel == AirVelocity;
}
// A raw gas or velocity reading as it lies on the right axis, in hundredths; an
// error reading passes through unchanged. Other channels' readings are returned as
// they are.
int32_t mappedReading(const AxisScaling& s, int channel, int32_t raw);

struct AxisRange {
  double lower = 0;
  double upper = 0;
  bool operator==(const AxisRange&) const = default;
};

// Gas and velocity axes following the chart's right axis, and back.
AxisRange gasAxisFromChart(const AxisScaling& s, AxisRange chartRight);
AxisRange chartFromGasAxis(const AxisScaling& s, AxisRange gas);
AxisRange velAxisFromChart(const AxisScaling& s, AxisRange chartRight);
AxisRange chartFromVelAxis(const AxisScaling& s, AxisRange vel);

// The left axis range as shown: the temperature range, converted to Celsius for a
// Celsius unit.
AxisRange temperatureAxisRange(const AxisScaling& s, char unit);

// The x range of a full view: clock values of the first and last record in time
// mode, record numbers 1..n otherwise, 1..1000 without records. A single record
// lies in the middle of a range one sample interval (at least a second) either
// side in time mode, one record either side otherwise.
AxisRange chartXRange(const Recording& recording, bool timeMode);

// The shift a pan of `shift` may make of the visible range without leaving the
// data range: it stops at either end, and never moves a range that already lies
// past the end it would move towards.
double clampedPan(AxisRange visible, AxisRange data, double shift);

// The x-axis switch: converts the visible x range between record numbers and clock
// values so that the same stretch of records stays in view. False (and `out`
// untouched) when the result would be an empty range, e.g. a sample interval of 0.
bool convertXRange(AxisRange in, bool toTime, int32_t sampleInterval, LoggerClock firstClock, AxisRange& out);

// The label naming the day the visible time axis begins on: "[date]" in time mode,
// empty in record mode.
std::string axisDateLabel(bool timeMode, double xLower, DateOrder dateOrder);

}  // namespace dl
