// Conversions between raw readings and values, Fahrenheit and Celsius, and the
// psychrometric formulas (dew point, wet-bulb temperature).
//
// Single precision is float and expressions are evaluated as C evaluates them, so
// stored dew point and wet-bulb readings match the logger family's own figures.
#pragma once

#include <cstdint>

namespace dl {

double scaledValue(int32_t raw, uint32_t divisor);
int32_t scaledReading(float value, int32_t factor);
int32_t fahrenheitReadingToCelsius(int32_t raw);
double fahrenheitToCelsius(float f);
double celsiusToFahrenheit(float t);
float saturationVapourPressure(float t);
float dewPointOf(float t, float rh);
float wetBulbOf(float t, float rh);

// Dew point and wet bulb of one record, in raw tenths of a degree Fahrenheit, from
// its raw air temperature (tenths of °F) and humidity (tenths of %); error readings
// where either input is one.
struct ComputedReadings {
  int32_t dp;
  int32_t wbt;
};
ComputedReadings computeDewPointAndWetBulb(int32_t rawTair, int32_t rawRH);

}  // namespace dl
