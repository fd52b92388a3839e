/*
 * Rates a CO2, temperature or humidity value as one of four indoor categories. Temperature and
 * humidity share one search over tables in whole tenths; CO2 is judged by its excess over the
 * outdoor level against rising upper bounds.
 */
#include "analysis/indoor_categories.h"

namespace dl {

namespace {

// The lowest and highest value of categories I, II and III, in tenths.
struct CategoryRanges {
  int32_t low[3];
  int32_t high[3];
};

constexpr CategoryRanges kHeatingSeason = {{210, 200, 190}, {230, 240, 250}};
constexpr CategoryRanges kCoolingSeason = {{235, 230, 220}, {255, 260, 270}};
constexpr CategoryRanges kHumidity = {{300, 250, 200}, {500, 600, 700}};

// The ranges nest, so the search runs from the narrowest: 205 in the heating season misses
// 210..230 but fits 200..240, which gives II.
IndoorCategory categoryIn(const CategoryRanges& ranges, int32_t value) {
  for (int c = 0; c < 3; ++c)
    if (value >= ranges.low[c] && value <= ranges.high[c]) return static_cast<IndoorCategory>(c);
  return IndoorCategory::IV;
}

}  // namespace

IndoorCategory co2Category(double ppm, double outdoorPpm) {
  const double excess = ppm - outdoorPpm;
  // A reading below the outdoor level has a negative excess and counts as I.
  if (excess <= 550) return IndoorCategory::I;
  if (excess <= 800) return IndoorCategory::II;
  if (excess <= 1350) return IndoorCategory::III;
  return IndoorCategory::IV;
}

IndoorCategory temperatureCategory(int32_t tenthsCelsius, bool heatingSeason) {
  return categoryIn(heatingSeason ? kHeatingSeason : kCoolingSeason, tenthsCelsius);
}

IndoorCategory humidityCategory(int32_t tenthsPercent) { return categoryIn(kHumidity, tenthsPercent); }

}  // namespace dl
