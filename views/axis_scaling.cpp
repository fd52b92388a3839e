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
constexpr RangeRule kRules[4] = {
    {10, 32.0, 122.0, 0.2},   // temperature, degrees Fahrenheit
    {10, 0.0, 100.0, 0.2},    // humidity
    {1, 0.0, 1000.0, 2.0},    // gas, ppm
    {10, 0.0, 10.0, 0.2},     // velocity
};

// Least minimum and greatest maximum among the given channels.
void extremesOf(const RecordStore& store, std::initializer_list<int> channels, int32_t& p, int32_t& q) {
  p = std::numeric_limits<int32_t>::max();
  q = std::numeric_limits<int32_t>::min();
  for (int ch : channels) {
    p = std::min(p, store.logMinVal[ch]);
    q = std::max(q, store.logMaxVal[ch]);
  }
}

void setRange(AxisScaling& s, int range, int32_t p, int32_t q) {
  const RangeRule& r = kRules[range];
  double lo = scaledValue(p, static_cast<uint32_t>(r.divisor));
  double hi = scaledValue(q, static_cast<uint32_t>(r.divisor));
  if (isErrorReading(p)) {  // no valid reading among the covered channels
    lo = r.defaultMin;
    hi = r.defaultMax;
  }
  const int64_t span = static_cast<int64_t>(q) - p;
  if (span == 0 || span == 1) hi = lo + r.widening;  // a flat range still gets a height
  s.chartYAxisMinVal[range] = lo;
  s.chartYAxisMaxVal[range] = hi;
}

int32_t mapped(double value, double a, double b) {
  return scaledReading(static_cast<float>(a * value + b), 100);
}

}  // namespace

void computeChartRanges(const RecordStore& store, const ChannelSwitches& on, AxisScaling& s) {
  int32_t p, q;

  // Temperature: the switched-on ones of Tair, DP, WBT, or WBT alone.
  p = std::numeric_limits<int32_t>::max();
  q = std::numeric_limits<int32_t>::min();
  bool any = false;
  for (int ch : {Tair, DP, WBT}) {
    if (!on[ch]) continue;
    any = true;
    p = std::min(p, store.logMinVal[ch]);
    q = std::max(q, store.logMaxVal[ch]);
  }
  if (!any) extremesOf(store, {WBT}, p, q);
  setRange(s, kRangeTemperature, p, q);

  // Humidity, whatever its switch; fixed for the model without humidity.
  extremesOf(store, {RH}, p, q);
  if (store.currProductId == 96) { p = 0; q = 1000; }
  setRange(s, kRangeHumidity, p, q);

  // Gas: the switched-on ones of CO, CO2, or CO2 alone.
  if (on[CO] && on[CO2]) extremesOf(store, {CO, CO2}, p, q);
  else if (on[CO]) extremesOf(store, {CO}, p, q);
  else extremesOf(store, {CO2}, p, q);
  setRange(s, kRangeGas, p, q);

  // Velocity, whatever its switch; fixed for the models without it.
  extremesOf(store, {Vel}, p, q);
  if (store.currProductId == 96 || store.currProductId == 97) { p = 0; q = 100; }
  setRange(s, kRangeVelocity, p, q);
}

void computeChartMaps(AxisScaling& s) {
  const auto& lo = s.chartYAxisMinVal;
  const auto& hi = s.chartYAxisMaxVal;
  s.coefA = (hi[kRangeHumidity] - lo[kRangeHumidity]) / (hi[kRangeGas] - lo[kRangeGas]);
  s.coefB = hi[kRangeHumidity] - s.coefA * hi[kRangeGas];
  s.coefA_2 = (hi[kRangeHumidity] - lo[kRangeHumidity]) / (hi[kRangeVelocity] - lo[kRangeVelocity]);
  s.coefB_2 = hi[kRangeHumidity] - s.coefA_2 * hi[kRangeVelocity];
}

void writeMappedRows(RecordStore& store, const AxisScaling& s) {
  const int n = std::clamp(store.loggedRecNo, 0, kStoreCapacity);
  const int32_t* co = store.row(CO);
  const int32_t* co2 = store.row(CO2);
  const int32_t* vel = store.row(Vel);
  int32_t* mCo = store.row(kMappedRowCO);
  int32_t* mCo2 = store.row(kMappedRowCO2);
  int32_t* mVel = store.row(kMappedRowVel);
  for (int i = 0; i < n; ++i) {
    mCo2[i] = isErrorReading(co2[i]) ? co2[i] : mapped(co2[i], s.coefA, s.coefB);
    mCo[i] = isErrorReading(co[i]) ? co[i] : mapped(co[i], s.coefA, s.coefB);
    mVel[i] = isErrorReading(vel[i]) ? vel[i] : mapped(scaledValue(vel[i], 10), s.coefA_2, s.coefB_2);
  }
}

void chartMinMax_Map_process(RecordStore& store, const ChannelSwitches& on, AxisScaling& s) {
  computeChartRanges(store, on, s);
  computeChartMaps(s);
  writeMappedRows(store, s);
}

AxisRange gasAxisFromChart(const AxisScaling& s, AxisRange r) {
  return {(r.lower - s.coefB) / s.coefA, (r.upper - s.coefB) / s.coefA};
}
AxisRange chartFromGasAxis(const AxisScaling& s, AxisRange g) {
  return {s.coefA * g.lower + s.coefB, s.coefA * g.upper + s.coefB};
}
AxisRange velAxisFromChart(const AxisScaling& s, AxisRange r) {
  return {(r.lower - s.coefB_2) / s.coefA_2, (r.upper - s.coefB_2) / s.coefA_2};
}
AxisRange chartFromVelAxis(const AxisScaling& s, AxisRange v) {
  return {s.coefA_2 * v.lower + s.coefB_2, s.coefA_2 * v.upper + s.coefB_2};
}

AxisRange temperatureAxisRange(const AxisScaling& s, char eUnit) {
  AxisRange r{s.chartYAxisMinVal[kRangeTemperature], s.chartYAxisMaxVal[kRangeTemperature]};
  if (eUnit == 'C' || eUnit == 'c') {
    r.lower = fahrenheitToCelsius(static_cast<float>(r.lower));
    r.upper = fahrenheitToCelsius(static_cast<float>(r.upper));
  }
  return r;
}

bool chartXRange(const RecordStore& store, bool timeMode, AxisRange& out) {
  const int n = std::clamp(store.loggedRecNo, 0, kStoreCapacity);
  AxisRange r{1, 1000};
  if (n > 0) {
    if (timeMode) {
      r.lower = static_cast<uint32_t>(store.arrcRtc[0]);
      r.upper = static_cast<uint32_t>(store.arrcRtc[n - 1]);
    } else {
      r.lower = 1;
      r.upper = n;
    }
  }
  if (!(r.lower < r.upper)) return false;
  out = r;
  return true;
}

bool convertXRange(AxisRange in, bool toTime, int32_t sampleRate, int32_t firstClock, AxisRange& out) {
  if (sampleRate <= 0) return false;
  const double rate = sampleRate;
  const double t0 = static_cast<uint32_t>(firstClock);
  AxisRange r;
  if (toTime) {
    r = {(in.lower - 1) * rate + t0, (in.upper - 1) * rate + t0};
  } else {
    r = {(in.lower - t0) / rate + 1, (in.upper - t0) / rate + 1};
  }
  if (!(r.lower < r.upper)) return false;
  out = r;
  return true;
}

std::string axisDateLabel(bool timeMode, double xLower, int dateFormat) {
  if (!timeMode) return {};
  uint32_t clock = 0;
  if (xLower > 0) {
    clock = xLower >= 4294967295.0 ? 4294967295u : static_cast<uint32_t>(xLower);
  }
  const ClockText t = formatClockValue(clock, dateFormat);
  char buf[24];
  std::snprintf(buf, sizeof buf, "[%s]", t.date);
  return buf;
}

}  // namespace dl
