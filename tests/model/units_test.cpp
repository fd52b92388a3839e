#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "model/units.h"

namespace dl {
namespace {

TEST(Float2Int, RoundsHalfAwayFromZeroAfterSinglePrecisionProduct) {
  struct Case {
    float value;
    int32_t factor;
    int32_t expected;
  };
  const Case cases[] = {
      {2.45f, 10, 25},   {-2.45f, 10, -25}, {0.04f, 10, 0},       {0.05f, 10, 1},   {-0.05f, 10, -1},
      {70.52f, 10, 705}, {0.0f, 10, 0},     {3266.7f, 10, 32667}, {5.0f, 100, 500}, {-0.004f, 100, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(scaledReading(c.value, c.factor), c.expected) << c.value << " x " << c.factor;
}

TEST(Float2Int, IsDefinedForEveryFloat) {
  EXPECT_EQ(scaledReading(std::numeric_limits<float>::quiet_NaN(), 10), 0);
  EXPECT_EQ(scaledReading(std::numeric_limits<float>::infinity(), 10), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(scaledReading(-std::numeric_limits<float>::infinity(), 10), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(scaledReading(1e30f, 10), std::numeric_limits<int32_t>::max());
}

TEST(Units, FahrenheitCelsius) {
  struct Case {
    int32_t raw;
    int32_t expected;
  };
  for (const Case& c : {Case{770, 250}, Case{-400, -400}, Case{321, 1}, Case{215, -58}, Case{212, -60}})
    EXPECT_EQ(fahrenheitReadingToCelsius(c.raw), c.expected) << c.raw;
  EXPECT_DOUBLE_EQ(fahrenheitToCelsius(212.0f), 100.0);
  EXPECT_NEAR(celsiusToFahrenheit(21.4f), 70.52, 1e-5);
  EXPECT_DOUBLE_EQ(scaledValue(-32768, 10), -3276.8);
}

// The Celsius reading is worked out with integers where that gives what the
// single-precision formula gives; the formula is the reference, for every raw
// reading on either side of the edge of that range.
TEST(Units, FahrenheitReadingToCelsiusIsThatOfTheSinglePrecisionFormula) {
  auto formula = [](int32_t raw) {
    return scaledReading(static_cast<float>((scaledValue(raw, 10) - 32.0) * 5.0 / 9.0), 10);
  };
  for (int32_t raw = -1'100'000; raw <= 1'100'000; ++raw)
    ASSERT_EQ(fahrenheitReadingToCelsius(raw), formula(raw)) << raw;
  for (int32_t raw : {INT32_MIN, INT32_MIN + 1, -123456789, 123456789, INT32_MAX - 1, INT32_MAX})
    EXPECT_EQ(fahrenheitReadingToCelsius(raw), formula(raw)) << raw;
}

TEST(Psychrometrics, KnownPoints) {
  EXPECT_EQ(saturationVapourPressure(0.0f), 0.61121f);
  EXPECT_NEAR(dewPointOf(25.0f, 50.0f), 13.86, 0.01);
  EXPECT_NEAR(wetBulbOf(25.0f, 50.0f), 17.85, 0.01);
  EXPECT_FLOAT_EQ(dewPointOf(25.0f, 0.0f), -240.97f);
}

TEST(Psychrometrics, StoredReadingsOfARecord) {
  // 77.0 °F and 50.0 % give 56.9 °F dew point and 64.1 °F wet bulb.
  const ComputedReadings r = computeDewPointAndWetBulb(770, 500);
  EXPECT_EQ(r.dp, 569);
  EXPECT_EQ(r.wbt, 641);
}

TEST(Psychrometrics, ErrorReadingsReplaceComputedChannels) {
  struct Case {
    int32_t tair, rh, expected;
  };
  const Case cases[] = {
      {32731, 500, 32731},  // no air temperature: E36
      {770, 32763, 32763},  // humidity error: E04
      {32700, 500, 32763},  // other air temperature error
      {32667, 500, 32763},  // 32667 is already an error reading here
      {32731, 32731, 32731},
  };
  for (const Case& c : cases) {
    const ComputedReadings r = computeDewPointAndWetBulb(c.tair, c.rh);
    EXPECT_EQ(r.dp, c.expected) << c.tair << "/" << c.rh;
    EXPECT_EQ(r.wbt, c.expected) << c.tair << "/" << c.rh;
  }
}

TEST(Psychrometrics, WetBulbAtSaturationIsTheAirTemperature) {
  for (float t : {-20.0f, 0.0f, 25.0f, 40.0f}) {
    const float wbt = wetBulbOf(t, 100.0f);
    EXPECT_TRUE(std::isfinite(wbt)) << t;
    EXPECT_NEAR(wbt, t, 0.05) << t;
  }
  const ComputedReadings r = computeDewPointAndWetBulb(770, 1000);
  EXPECT_EQ(r.wbt, 770);
  EXPECT_NEAR(r.dp, 770, 1);
}

TEST(Psychrometrics, NoRawInputGivesNaNOrHangs) {
  // Every raw temperature and humidity the logger can send, on a coarse grid.
  for (int32_t t = -32768; t <= 32666; t += 997) {
    for (int32_t h = -32768; h <= 32666; h += 1009) {
      const float tc = static_cast<float>(fahrenheitToCelsius(static_cast<float>(t / 10.0)));
      ASSERT_FALSE(std::isnan(wetBulbOf(tc, static_cast<float>(h / 10.0)))) << t << " " << h;
      computeDewPointAndWetBulb(t, h);
    }
  }
}

}  // namespace
}  // namespace dl
