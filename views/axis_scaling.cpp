/*
 * Turns raw integer readings into the numbers the chart's axes are set by. The compute functions
 * fill an AxisScaling in two steps: extremes become ranges through setRange, then computeChartMaps
 * derives the gas and velocity maps from them, so the maps go stale if the ranges change without
 * it. mappedReading and the axis conversions read that result and leave it unchanged. The x-axis
 * functions take no scaling and work on record numbers or clock values.
 */
#include "views/axis_scaling.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <limits>

#include "model/logger_clock.h"
#include "model/units.h"

namespace dl {
namespace {

struct RangeRule {
  int32_t divisor;
  double defaultMin, defaultMax;
  double widening;
};
// Indexed by ChartRange, so the rows must keep its order. Widening is in axis units: 0.2 is two
// raw steps of a tenth.
constexpr RangeRule kRules[4] = {
    {10, 32.0, 122.0, 0.2},  // temperature, degrees Fahrenheit
    {10, 0.0, 100.0, 0.2},   // humidity
    {1, 0.0, 1000.0, 2.0},   // gas, ppm
    {10, 0.0, 10.0, 0.2},    // velocity
};

// Least minimum and greatest maximum among the given channels.
void extremesOf(const Recording& recording, std::initializer_list<int> channels, int32_t& p, int32_t& q) {
  p = std::numeric_limits<int32_t>::max();
  q = std::numeric_limits<int32_t>::min();
  for (int ch : channels) {
    p = std::min(p, recording.lowest(ch));
    q = std::max(q, recording.highest(ch));
  }
}

// The same over the current recording and the overlays whose model records them.
struct Extremes {
  const Recording& current;
  const std::vector<const Recording*>& overlays;

  void of(std::initializer_list<int> channels, int32_t& p, int32_t& q) const {
    p = std::numeric_limits<int32_t>::max();
    q = std::numeric_limits<int32_t>::min();
    for (int ch : channels) {
      p = std::min(p, current.lowest(ch));
      q = std::max(q, current.highest(ch));
      for (const Recording* o : overlays) {
        // A channel the overlay's model does not record is passed over, so its column cannot
        // stretch the range.
        if (!o || !modelHasChannel(o->model(), ch)) continue;
        p = std::min(p, o->lowest(ch));
        q = std::max(q, o->highest(ch));
      }
    }
  }
};

void setRange(AxisScaling& s, int range, int32_t p, int32_t q) {
  const RangeRule& r = kRules[range];
  double lo = scaledValue(p, static_cast<uint32_t>(r.divisor));
  double hi = scaledValue(q, static_cast<uint32_t>(r.divisor));
  if (isErrorReading(p)) {  // no valid reading among the covered channels
    lo = r.defaultMin;
    hi = r.defaultMax;
  }
  // Taken in 64 bits, as the difference of two int32_t ends can overflow. Temperatures 685 to 686
  // become 68.5 to 68.7; without the widening, equal gas or velocity ends would make
  // computeChartMaps divide by zero.
  const int64_t span = static_cast<int64_t>(q) - p;
  if (span == 0 || span == 1) hi = lo + r.widening;  // a flat range still gets a height
  s.rangeMin[range] = lo;
  s.rangeMax[range] = hi;
}

// A value on the right axis, rounded to hundredths the way a reading is.
int32_t mapped(double value, double a, double b) { return scaledReading(static_cast<float>(a * value + b), 100); }

void computeRanges(const Recording& recording, const std::vector<const Recording*>& overlays, const ChannelSwitches& on,
                   AxisScaling& s) {
  const Extremes extremes{recording, overlays};
  int32_t p, q;

  // Temperature: the switched-on ones of Tair, DP, WBT, or WBT alone.
  p = std::numeric_limits<int32_t>::max();
  q = std::numeric_limits<int32_t>::min();
  bool any = false;
  for (int ch : {AirTemp, DewPoint, WetBulb}) {
    if (!on[ch]) continue;
    any = true;
    int32_t lo, hi;
    extremes.of({ch}, lo, hi);
    p = std::min(p, lo);
    q = std::max(q, hi);
  }
  // Overlays are left out here, as none of their temperature curves is switched on.
  if (!any) extremesOf(recording, {WetBulb}, p, q);
  setRange(s, kRangeTemperature, p, q);

  // Humidity, whatever its switch (the overlays' only when drawn), unless the
  // model holds the axis.
  const LoggerModel* model = loggerModel(recording.model());
  if (on[Humidity])
    extremes.of({Humidity}, p, q);
  else
    extremesOf(recording, {Humidity}, p, q);
  // Replaces the measured extremes altogether. The limits are in raw tenths, since setRange still
  // divides them by 10: a highest of 1000 puts the top at 100.
  if (model && model->humidityAxis) {
    p = model->humidityAxis->lowest;
    q = model->humidityAxis->highest;
  }
  setRange(s, kRangeHumidity, p, q);

  // Gas: the switched-on ones of CO, CO2, or CO2 alone.
  if (on[CarbonMonoxide] && on[CarbonDioxide])
    extremes.of({CarbonMonoxide, CarbonDioxide}, p, q);
  else if (on[CarbonMonoxide])
    extremes.of({CarbonMonoxide}, p, q);
  else if (on[CarbonDioxide])
    extremes.of({CarbonDioxide}, p, q);
  else
    extremesOf(recording, {CarbonDioxide}, p, q);
  setRange(s, kRangeGas, p, q);

  // Velocity, whatever its switch, unless the model holds the axis.
  extremes.of({AirVelocity}, p, q);
  if (model && model->velocityAxis) {
    p = model->velocityAxis->lowest;
    q = model->velocityAxis->highest;
  }
  setRange(s, kRangeVelocity, p, q);
}

}  // namespace

void computeChartRanges(const Recording& recording, const ChannelSwitches& on, AxisScaling& s) {
  computeRanges(recording, {}, on, s);
}

// Each map takes the lower end of its range to the humidity minimum and the upper end to the
// humidity maximum. With humidity 20 to 60 and gas 400 to 800, the scale is 40 / 400 = 0.1 and the
// offset 60 - 80 = -20, so 400 ppm lies at 20 and 800 at 60.
void computeChartMaps(AxisScaling& s) {
  const auto& lo = s.rangeMin;
  const auto& hi = s.rangeMax;
  s.gasScale = (hi[kRangeHumidity] - lo[kRangeHumidity]) / (hi[kRangeGas] - lo[kRangeGas]);
  s.gasOffset = hi[kRangeHumidity] - s.gasScale * hi[kRangeGas];
  s.velocityScale = (hi[kRangeHumidity] - lo[kRangeHumidity]) / (hi[kRangeVelocity] - lo[kRangeVelocity]);
  s.velocityOffset = hi[kRangeHumidity] - s.velocityScale * hi[kRangeVelocity];
}

void computeChartScaling(const Recording& recording, const ChannelSwitches& on, AxisScaling& s) {
  computeChartRanges(recording, on, s);
  computeChartMaps(s);
}

void computeChartScaling(const Recording& recording, const std::vector<const Recording*>& overlays,
                         const ChannelSwitches& on, AxisScaling& s) {
  computeRanges(recording, overlays, on, s);
  computeChartMaps(s);
}

int32_t mappedReading(const AxisScaling& s, int channel, int32_t raw) {
  // Tested before mapping: once scaled, an error code could no longer be recognised by
  // buildChannelCurve.
  if (isErrorReading(raw)) return raw;
  switch (channel) {
    case CarbonMonoxide:
    case CarbonDioxide: return mapped(raw, s.gasScale, s.gasOffset);
    // Velocity is stored in tenths and must be divided first: with the default map, raw 25 is 2.5,
    // lies at 25 and returns as 2500.
    case AirVelocity: return mapped(scaledValue(raw, 10), s.velocityScale, s.velocityOffset);
    default: return raw;
  }
}

// Solves the map for the reading, so the scale must not be zero: by the default map, 50 on the
// right axis is 500 ppm.
AxisRange gasAxisFromChart(const AxisScaling& s, AxisRange r) {
  return {(r.lower - s.gasOffset) / s.gasScale, (r.upper - s.gasOffset) / s.gasScale};
}
AxisRange chartFromGasAxis(const AxisScaling& s, AxisRange g) {
  return {s.gasScale * g.lower + s.gasOffset, s.gasScale * g.upper + s.gasOffset};
}
AxisRange velAxisFromChart(const AxisScaling& s, AxisRange r) {
  return {(r.lower - s.velocityOffset) / s.velocityScale, (r.upper - s.velocityOffset) / s.velocityScale};
}
AxisRange chartFromVelAxis(const AxisScaling& s, AxisRange v) {
  return {s.velocityScale * v.lower + s.velocityOffset, s.velocityScale * v.upper + s.velocityOffset};
}

AxisRange temperatureAxisRange(const AxisScaling& s, char unit) {
  AxisRange r{s.rangeMin[kRangeTemperature], s.rangeMax[kRangeTemperature]};
  // The stored range stays in Fahrenheit; the default 32 to 122 comes out as 0 to 50.
  if (unit == 'C' || unit == 'c') {
    r.lower = fahrenheitToCelsius(static_cast<float>(r.lower));
    r.upper = fahrenheitToCelsius(static_cast<float>(r.upper));
  }
  return r;
}

AxisRange chartXRange(const Recording& recording, bool timeMode) {
  const int n = recording.size();
  if (n == 0) return {1, 1000};
  // A single record would give the empty range 1 to 1, hence 0 to 2.
  if (!timeMode) return n == 1 ? AxisRange{0, 2} : AxisRange{1, static_cast<double>(n)};
  const double first = recording.clock(0);
  const double last = recording.clock(n - 1);
  if (first != last) return {std::min(first, last), std::max(first, last)};
  // One record, or every record at the same second.
  const double half = std::max<int32_t>(1, recording.description().sampleInterval);
  return {first - half, first + half};
}

// The inner min and max make the room left zero when the view is already past that end. With 40 to
// 60 visible of 1 to 100, a shift of -50 is cut to 1 - 40 = -39.
double clampedPan(AxisRange visible, AxisRange data, double shift) {
  if (shift < 0) return std::max(shift, std::min(0.0, data.lower - visible.lower));
  if (shift > 0) return std::min(shift, std::max(0.0, data.upper - visible.upper));
  return 0;
}

// Record 1 sits at firstClock and the others at even steps from it. With an interval of 60 and a
// first clock of 1000, records 1 to 11 become 1000 to 1600, and back.
bool convertXRange(AxisRange in, bool toTime, int32_t sampleInterval, LoggerClock firstClock, AxisRange& out) {
  if (sampleInterval <= 0) return false;
  const double rate = sampleInterval;
  const double t0 = firstClock;
  AxisRange r;
  if (toTime) {
    r = {(in.lower - 1) * rate + t0, (in.upper - 1) * rate + t0};
  } else {
    r = {(in.lower - t0) / rate + 1, (in.upper - t0) / rate + 1};
  }
  // Written as a negation so that NaN ends are refused too.
  if (!(r.lower < r.upper)) return false;
  out = r;
  return true;
}

std::string axisDateLabel(bool timeMode, double xLower, DateOrder dateOrder) {
  if (!timeMode) return {};
  uint32_t clock = 0;
  // Held to 32 bits before the cast, which is undefined for a double outside them; negative and
  // NaN values give clock 0.
  if (xLower > 0) {
    clock = xLower >= 4294967295.0 ? 4294967295u : static_cast<uint32_t>(xLower);
  }
  const ClockText t = formatClockValue(clock, dateOrder);
  char buf[24];
  std::snprintf(buf, sizeof buf, "[%s]", t.date);
  return buf;
}

}  // namespace dl
