// The indoor-environment categories of EN 16798-1:2019, Annex B (its default
// values): I is the highest level of expectation, IV lies outside III.
//
// - CO2 above the outdoor level: Table B.12 (default design CO2 concentrations
//   above the outdoor concentration, a CO2 emission of 20 l/h a person):
//   I <= 550 ppm, II <= 800 ppm, III <= 1350 ppm, IV above.
// - Temperature: Table B.4 (default ranges of the operative temperature for the
//   hourly calculation of heating and cooling, offices and spaces of like use,
//   sedentary activity about 1.2 met): heating season I 21.0-23.0 °C,
//   II 20.0-24.0 °C, III 19.0-25.0 °C; cooling season I 23.5-25.5 °C,
//   II 23.0-26.0 °C, III 22.0-27.0 °C; IV outside III. The loggers measure air
//   temperature, which stands in here for the operative temperature.
// - Relative humidity: Table B.13 (default design criteria for the humidity where
//   humidification or dehumidification is installed): I 30-50 %, II 25-60 %,
//   III 20-70 %, IV outside.
// Every range includes its ends.
#pragma once

#include <cstdint>

namespace dl {

enum class IndoorCategory : int { I = 0, II = 1, III = 2, IV = 3 };
constexpr int kIndoorCategoryCount = 4;
inline constexpr const char* kIndoorCategoryName[kIndoorCategoryCount] = {"I", "II", "III", "IV"};

IndoorCategory co2Category(double ppm, double outdoorPpm);
// Air temperature in tenths of a degree Celsius.
IndoorCategory temperatureCategory(int32_t tenthsCelsius, bool heatingSeason);
// Relative humidity in tenths of a percent.
IndoorCategory humidityCategory(int32_t tenthsPercent);

}  // namespace dl
