#include "model/units.h"

#include <cmath>
#include <limits>

#include "model/channels.h"

namespace dl {

double scaledValue(int32_t raw, uint32_t divisor) { return static_cast<double>(raw) / static_cast<double>(divisor); }

namespace {
// Raw Fahrenheit readings (either side of 0) whose Celsius reading integer
// arithmetic gives bit for bit as the single-precision formula does.
constexpr int32_t kExactCelsiusRange = 1'000'000;

// Truncation toward zero that is defined for every float: NaN gives 0 and values
// beyond the 32-bit range saturate.
int32_t truncateToInt32(float v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
  if (v <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}
}  // namespace

int32_t scaledReading(float value, int32_t factor) {
  const float w = static_cast<float>(static_cast<double>(value) * static_cast<double>(static_cast<uint32_t>(factor)));
  const float s = w >= 0 ? static_cast<float>(w + 0.5) : static_cast<float>(w - 0.5);
  return truncateToInt32(s);
}

int32_t fahrenheitReadingToCelsius(int32_t raw) {
  // The exact quotient 5 (raw - 320) / 9 is never halfway between two integers, and
  // near the readings a logger holds the single-precision formula below is far too
  // close to it to round any other way: nearest integer arithmetic gives the same.
  if (raw >= -kExactCelsiusRange && raw <= kExactCelsiusRange) {
    const int32_t n = 5 * (raw - 320);
    return n >= 0 ? (2 * n + 9) / 18 : -((9 - 2 * n) / 18);
  }
  return scaledReading(static_cast<float>((scaledValue(raw, 10) - 32.0) * 5.0 / 9.0), 10);
}

double fahrenheitToCelsius(float f) { return 5.0 * (f - 32.0) / 9.0; }

double celsiusToFahrenheit(float t) { return 9.0 * t / 5.0 + 32.0; }

float saturationVapourPressure(float t) { return static_cast<float>(0.61121 * std::exp(17.502 * t / (t + 240.97))); }

float dewPointOf(float t, float rh) {
  const float es = saturationVapourPressure(t);
  const float e = static_cast<float>(es * rh / 100.0);  // es * rh is a float product
  const double l = std::log(e / 0.61121);
  return static_cast<float>(240.97 / (17.502 / l - 1.0));
}

float wetBulbOf(float t, float rh) {
  const float es = 10.0f * saturationVapourPressure(t);
  const float dp = dewPointOf(t, rh);
  const float e = es * rh / 100.0f;
  const float tk = static_cast<float>(t + 273.15);
  const float dk = static_cast<float>(dp + 273.15);
  // At saturation the dew point equals the air temperature and the slope below is
  // 0/0: the wet bulb then equals the dry bulb.
  if (tk == dk) return t;
  const float s = (es - e) / (tk - dk);
  if (!std::isfinite(s)) return t;
  float tw = static_cast<float>((0.6439204 * tk + dk * s) / (s + 0.6439204));
  for (int i = 0; i < 5; ++i) {
    const float esw = 10.0f * saturationVapourPressure(static_cast<float>(tw - 273.15));
    const float f = static_cast<float>(0.6439204 * (tk - tw) - (esw - e));
    if (f > -0.0001 && f < 0.0001) break;
    const float d = static_cast<float>(esw * (0.009137902 - 6106.396 / (tw * tw)) - 0.6439204);
    if (d == 0.0f || !std::isfinite(d)) break;
    tw = tw - f / d;
  }
  const float result = static_cast<float>(tw - 273.15);
  // Only absurd inputs get here with no number; fall back to the dry bulb.
  if (!std::isfinite(result)) return std::isfinite(t) ? t : 0.0f;
  return result;
}

ComputedReadings computeDewPointAndWetBulb(int32_t rawTair, int32_t rawRH) {
  if (rawTair <= 32666 && rawRH <= 32666) {
    const float tC = static_cast<float>(fahrenheitToCelsius(static_cast<float>(scaledValue(rawTair, 10))));
    const float rh = static_cast<float>(scaledValue(rawRH, 10));
    const float dpF = static_cast<float>(celsiusToFahrenheit(dewPointOf(tC, rh)));
    const float wbtF = static_cast<float>(celsiusToFahrenheit(wetBulbOf(tC, rh)));
    return {scaledReading(dpF, 10), scaledReading(wbtF, 10)};
  }
  if (rawTair == kErrorNoAirTemp) return {kErrorNoAirTemp, kErrorNoAirTemp};
  return {kErrorComputed, kErrorComputed};
}

}  // namespace dl
