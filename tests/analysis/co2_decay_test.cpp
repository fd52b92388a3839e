// The air change rate from a CO2 decay, and the decays found after CO2 peaks.
#include "analysis/co2_decay.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/recordings.h"

namespace dl {
namespace {

using test::recordingWith;

constexpr int32_t kE02 = 32765;

// CO2 falling from `outdoor + excess` towards `outdoor` at `ach` air changes per
// hour, one reading a minute for `minutes`, rounded to whole ppm as the logger
// gives them.
std::vector<int32_t> decayReadings(double outdoor, double excess, double ach, int minutes) {
  std::vector<int32_t> ppm;
  for (int m = 0; m <= minutes; ++m)
    ppm.push_back(static_cast<int32_t>(std::lround(outdoor + excess * std::exp(-ach * m / 60.0))));
  return ppm;
}

TEST(Co2DecayFit, KnownExponentialDecay) {
  const Recording r = recordingWith(CarbonDioxide, decayReadings(420, 1000, 2.5, 60));
  const std::optional<DecayFit> fit = fitCo2Decay(r, wholeRecording(r), 420);
  ASSERT_TRUE(fit);
  EXPECT_NEAR(fit->airChangesPerHour, 2.50, 0.005);
  EXPECT_GT(fit->r2, 0.999);
  EXPECT_LE(fit->r2, 1.0);
  EXPECT_EQ(fit->points, 61);
  EXPECT_EQ(fit->range, wholeRecording(r));
  EXPECT_EQ(fit->outdoorPpm, 420);
}

TEST(Co2DecayFit, OnlyMeasurementsAboveTheOutdoorLevel) {
  // A slow decay ending below the outdoor level; error readings in it.
  std::vector<int32_t> ppm = decayReadings(400, 600, 0.75, 120);
  ppm[10] = kE02;
  ppm[11] = kE02;
  ppm.push_back(399);
  ppm.push_back(400);
  const Recording r = recordingWith(CarbonDioxide, ppm);
  const std::optional<DecayFit> fit = fitCo2Decay(r, wholeRecording(r), 400);
  ASSERT_TRUE(fit);
  EXPECT_NEAR(fit->airChangesPerHour, 0.75, 0.005);
  EXPECT_EQ(fit->points, 121 - 2);
  // Against the wrong outdoor level the line fits worse.
  const std::optional<DecayFit> wrong = fitCo2Decay(r, wholeRecording(r), 300);
  ASSERT_TRUE(wrong);
  EXPECT_LT(wrong->airChangesPerHour, 0.7);
  EXPECT_LT(wrong->r2, fit->r2);
}

TEST(Co2DecayFit, ExactLineAndLevelLine) {
  // 420 + 2^k: ln falls by ln 2 a minute, 60 ln 2 = 41.59 per hour, exactly.
  const Recording r = recordingWith(CarbonDioxide, {420 + 1024, 420 + 512, 420 + 256, 420 + 128});
  const std::optional<DecayFit> fit = fitCo2Decay(r, wholeRecording(r), 420);
  ASSERT_TRUE(fit);
  EXPECT_NEAR(fit->airChangesPerHour, 60 * std::log(2.0), 1e-9);
  EXPECT_NEAR(fit->r2, 1.0, 1e-12);
  const Recording level = recordingWith(CarbonDioxide, {800, 800, 800});
  const std::optional<DecayFit> flat = fitCo2Decay(level, wholeRecording(level), 420);
  ASSERT_TRUE(flat);
  EXPECT_EQ(flat->airChangesPerHour, 0.0);
  EXPECT_EQ(flat->r2, 1.0);
}

TEST(Co2DecayFit, TooFewPointsSaysWhy) {
  const struct {
    std::vector<int32_t> ppm;
    int32_t model;
    const char* why;
  } cases[] = {
      {{900, 800}, 99, "fewer than three"},
      {{900, kE02, 800, 410}, 99, "(2 in the window)"},
      {{410, 415, 420, 400}, 99, "(0 in the window)"},
      {{900, 800, 700}, 50, "the model has no CO2"},
  };
  for (const auto& c : cases) {
    const Recording r = recordingWith(CarbonDioxide, c.ppm, c.model);
    std::string why;
    EXPECT_FALSE(fitCo2Decay(r, wholeRecording(r), 420, &why));
    EXPECT_NE(why.find(c.why), std::string::npos) << why;
  }
  // Nor does an empty range fit.
  const Recording r = recordingWith(CarbonDioxide, {900, 800, 700});
  EXPECT_FALSE(fitCo2Decay(r, {}, 420));
}

// A day's worth of a room: outdoor air with one-ppm noise, people coming in and
// CO2 rising, then leaving and CO2 falling at `ach`; twice.
std::vector<int32_t> occupiedRoom(double ach1, double ach2) {
  std::vector<int32_t> ppm;
  auto noise = [&](std::size_t i) { return static_cast<int32_t>(i * 7 % 3) - 1; };  // -1, 0, +1
  auto add = [&](double v) { ppm.push_back(static_cast<int32_t>(std::lround(v)) + noise(ppm.size())); };
  for (int m = 0; m < 30; ++m) add(430);
  for (int m = 0; m < 60; ++m) add(430 + 1100 * (1 - std::exp(-m / 20.0)));  // people in
  const double top = ppm.back();
  for (int m = 1; m <= 120; ++m) {
    double v = 430 + (top - 430) * std::exp(-ach1 * m / 60.0);
    if (m == 20) v += 12;  // a small bump: a door opened
    add(v);
  }
  for (int m = 0; m < 40; ++m) add(430 + 700 * (1 - std::exp(-m / 10.0)));
  const double second = ppm.back();
  for (int m = 1; m <= 180; ++m) add(430 + (second - 430) * std::exp(-ach2 * m / 60.0));
  return ppm;
}

TEST(Co2Decays, FoundAfterEachPeakDespiteNoise) {
  const Recording r = recordingWith(CarbonDioxide, occupiedRoom(3.0, 1.2));
  const std::vector<RecordRange> decays = findCo2Decays(r, 430);
  ASSERT_EQ(decays.size(), 2u);
  // Each starts at its peak (within a few readings) and fits its own rate.
  EXPECT_NEAR(decays[0].first, 89, 3);
  EXPECT_NEAR(decays[1].first, 249, 3);
  const double rates[] = {3.0, 1.2};
  for (std::size_t i = 0; i < decays.size(); ++i) {
    EXPECT_LT(decays[i].first, decays[i].last);
    const std::optional<DecayFit> fit = fitCo2Decay(r, decays[i], 430);
    ASSERT_TRUE(fit);
    EXPECT_NEAR(fit->airChangesPerHour, rates[i], 0.1 * rates[i]) << i;
    EXPECT_GT(fit->r2, 0.98) << i;
  }
  EXPECT_LT(decays[0].last, decays[1].first);
}

TEST(Co2Decays, NoneWithoutAPeakWorthIt) {
  // 60 ppm above outdoors and back: too small a peak.
  std::vector<int32_t> small = decayReadings(420, 60, 2, 60);
  small.insert(small.begin(), 30, 420);
  EXPECT_TRUE(findCo2Decays(recordingWith(CarbonDioxide, small), 420).empty());
  // Rising all the time, or level: no fall.
  std::vector<int32_t> rising;
  for (int m = 0; m < 100; ++m) rising.push_back(500 + 10 * m);
  EXPECT_TRUE(findCo2Decays(recordingWith(CarbonDioxide, rising), 420).empty());
  EXPECT_TRUE(findCo2Decays(recordingWith(CarbonDioxide, std::vector<int32_t>(100, 1500)), 420).empty());
  // A fall of a few minutes only.
  EXPECT_TRUE(findCo2Decays(recordingWith(CarbonDioxide, {1500, 1500, 1300, 1100, 1000, 1500, 1500}), 420).empty());
  EXPECT_TRUE(findCo2Decays(Recording{}, 420).empty());
}

TEST(Co2Decays, EndsWhereTheFallLevelsOut) {
  // Falling towards 600 ppm while the user assumes 420 outdoors: the decay ends
  // when no real fall has come for a while, not at the end of the recording.
  std::vector<int32_t> ppm = decayReadings(600, 900, 4, 300);
  const Recording r = recordingWith(CarbonDioxide, ppm);
  const std::vector<RecordRange> decays = findCo2Decays(r, 420);
  ASSERT_EQ(decays.size(), 1u);
  EXPECT_EQ(decays[0].first, 0);
  EXPECT_LT(decays[0].last, 150);
  // With the right outdoor level the fit gives the rate.
  const std::optional<DecayFit> fit = fitCo2Decay(r, findCo2Decays(r, 600).at(0), 600);
  ASSERT_TRUE(fit);
  EXPECT_NEAR(fit->airChangesPerHour, 4.0, 0.1);
}

}  // namespace
}  // namespace dl
