// Limits: records, time and runs beyond them; their texts; the presets.
#include "analysis/limits.h"

#include <gtest/gtest.h>

#include "analysis/limit_presets.h"
#include "tests/support/recordings.h"

namespace dl {
namespace {

using test::recordingWith;

// Numerically this is above the limits of 1000 used below, so an error reading has to be dropped
// before the comparison or it would count as beyond the limit.
constexpr int32_t kE02 = 32765;

TEST(Limits, ExcursionsAtTheStartAndTheEnd) {
  // CO2 > 1000 at 60 s: beyond at 0-1, 4, 6-7; the error reading at 3 and the
  // readings within at 2 and 5 end the runs.
  const Recording r = recordingWith(CarbonDioxide, {1200, 1100, 900, kE02, 1300, 800, 1500, 1600});
  const LimitResult res = evaluateLimit(r, wholeRecording(r), {CarbonDioxide, LimitDirection::Above, 1000});
  // Records 0, 1, 4, 6 and 7 are beyond, and each stands for one 60 s interval, which gives the
  // 300 s.
  EXPECT_EQ(res.records, 5);
  EXPECT_EQ(res.seconds, 300);
  // The divisor is 7, not 8: the error reading at 3 is no measurement and stays out of the share.
  EXPECT_DOUBLE_EQ(res.percent, 100.0 * 5 / 7);  // of the measurements
  EXPECT_EQ(res.excursions, 3);
  // Runs 0-1 and 6-7 tie at two records, 2 * 60 s.
  EXPECT_EQ(res.longestSeconds, 120);
  // Both ends of a range are inclusive. The last run has no reading within the limit after it, so
  // it must be closed when the records run out, or it would be lost.
  EXPECT_EQ(res.runs, (std::vector<RecordRange>{{0, 1}, {4, 4}, {6, 7}}));
}

// The error reading lies between readings that are all beyond the limit. Bridging it would give
// one run 0-3 of 240 s. The share is still 100 %, since 3 of 3 measurements are beyond.
TEST(Limits, AnErrorReadingEndsARun) {
  const Recording r = recordingWith(CarbonDioxide, {1200, kE02, 1300, 1400});
  const LimitResult res = evaluateLimit(r, wholeRecording(r), {CarbonDioxide, LimitDirection::Above, 1000});
  EXPECT_EQ(res.records, 3);
  EXPECT_EQ(res.runs, (std::vector<RecordRange>{{0, 0}, {2, 3}}));
  EXPECT_EQ(res.longestSeconds, 120);
  EXPECT_DOUBLE_EQ(res.percent, 100.0);
}

TEST(Limits, StrictlyBeyondInTheShownUnit) {
  // 70.1 °F shows as 21.2 °C: not below 21.2, but below 21.25; below 70.1 °F
  // counts the Fahrenheit readings under it only.
  const Recording celsius = recordingWith(AirTemp, {701, 702, 680, 860}, 99, 'C');
  // The stored tenths of °F are the same as above and only the unit differs, so differing counts
  // come from the unit the limit is compared in.
  const Recording fahrenheit = recordingWith(AirTemp, {701, 702, 680, 860}, 99, 'F');
  // The comparison uses the rounded shown value. Unrounded, 70.1 °F is 21.17 °C and would fall
  // below 21.2, so the first case would count 2 instead of 1.
  const struct {
    const Recording& recording;
    Limit limit;
    int records;
  } cases[] = {
      {celsius, {AirTemp, LimitDirection::Below, 21.2}, 1},   // 20.0 only
      {celsius, {AirTemp, LimitDirection::Below, 21.25}, 3},  // 21.2, 21.2, 20.0
      {celsius, {AirTemp, LimitDirection::Above, 30.0}, 0},   // 30.0 is not above 30
      {celsius, {AirTemp, LimitDirection::Above, 29.9}, 1},    {fahrenheit, {AirTemp, LimitDirection::Below, 70.1}, 1},
      {fahrenheit, {AirTemp, LimitDirection::Above, 70.1}, 2},
  };
  // The limit's text carries no unit, so the message adds the recording's to tell the two apart.
  for (const auto& c : cases)
    EXPECT_EQ(evaluateLimit(c.recording, wholeRecording(c.recording), c.limit).records, c.records)
        << limitText(c.limit) << " " << c.recording.description().unit;
}

TEST(Limits, WindowsAndChannelsWithoutMeasurements) {
  const Recording r = recordingWith(CarbonDioxide, {1200, 1100, 900, 1300});
  const Limit above{CarbonDioxide, LimitDirection::Above, 1000};
  // A window that starts inside a run: the run starts with the window.
  const LimitResult window = evaluateLimit(r, {1, 3}, above);
  // Record 0 is beyond the limit too, but a run may not reach outside the window, so the first one
  // is record 1 alone. The share is likewise of the window's three measurements.
  EXPECT_EQ(window.runs, (std::vector<RecordRange>{{1, 1}, {3, 3}}));
  EXPECT_DOUBLE_EQ(window.percent, 100.0 * 2 / 3);
  // No measurements: nothing beyond, no share.
  const Recording errors = recordingWith(CarbonDioxide, {kE02, kE02});
  const LimitResult none = evaluateLimit(errors, wholeRecording(errors), above);
  EXPECT_EQ(none.records, 0);
  // With no measurements the share must be exactly 0, not the NaN that 0 / 0 would give.
  EXPECT_EQ(none.percent, 0.0);
  EXPECT_TRUE(none.runs.empty());
  // Velocity readings of 0 are not measurements: no model has the channel.
  const LimitResult vel = evaluateLimit(r, wholeRecording(r), {AirVelocity, LimitDirection::Below, 1});
  // A 0 is below 1, so without a check that the model has the channel all four records would
  // count.
  EXPECT_EQ(vel.records, 0);
  EXPECT_EQ(vel.excursions, 0);
  // Nor is an empty range anything.
  EXPECT_EQ(evaluateLimit(r, {}, above).records, 0);
}

TEST(Limits, ParseAndText) {
  const struct {
    const char* text;
    int channel;
    LimitDirection direction;
    double value;
    // What limitText gives back is the plain form: blanks around the sign go, and 1e1 becomes 10.
    const char* back;
  } good[] = {
      {"CO2>1000", CarbonDioxide, LimitDirection::Above, 1000, "CO2>1000"},
      {"Tair<-5.5", AirTemp, LimitDirection::Below, -5.5, "Tair<-5.5"},
      {"RH > 60", Humidity, LimitDirection::Above, 60, "RH>60"},
      {"DP<0.1", DewPoint, LimitDirection::Below, 0.1, "DP<0.1"},
      {"WBT>1e1", WetBulb, LimitDirection::Above, 10, "WBT>10"},
      {"Vel>2", AirVelocity, LimitDirection::Above, 2, "Vel>2"},
      {"CO>87", CarbonMonoxide, LimitDirection::Above, 87, "CO>87"},
  };
  for (const auto& g : good) {
    const std::optional<Limit> l = parseLimit(g.text);
    // This has to be an ASSERT, because the lines after it dereference the optional.
    ASSERT_TRUE(l) << g.text;
    EXPECT_EQ(l->channel, g.channel) << g.text;
    EXPECT_EQ(l->direction, g.direction) << g.text;
    // Exact equality is meant: 0.1 must parse to the same double as the literal.
    EXPECT_EQ(l->value, g.value) << g.text;
    EXPECT_EQ(limitText(*l), g.back) << g.text;
  }
  // The text is split at its first sign, so "CO2<>3" and "CO2>>3" leave ">3" as the value and fail
  // as numbers, while ">3" has an empty channel name. 1e999 is too large for a double and is
  // refused, not taken as infinity.
  const struct {
    const char* text;
    const char* why;
  } bad[] = {
      {"CO2=1000", "a limit is a channel"},
      {"CO2", "a limit is a channel"},
      {"", "a limit is a channel"},
      {"Foo>3", "unknown channel"},
      {">3", "unknown channel"},
      {"co2>3", "unknown channel"},
      {"CO2>", "not a number"},
      {"CO2>12x", "not a number"},
      {"CO2>>3", "not a number"},
      {"CO2>nan", "not a number"},
      {"CO2>inf", "not a number"},
      {"CO2>1e999", "not a number"},
      {"CO2>+3", "not a number"},
      {"CO2<>3", "not a number"},
  };
  for (const auto& b : bad) {
    std::string why;
    EXPECT_FALSE(parseLimit(b.text, &why)) << b.text;
    // Only a part of the message is matched, so its remaining wording can change freely.
    EXPECT_NE(why.find(b.why), std::string::npos) << b.text << ": " << why;
  }
}

TEST(LimitPresets, TheNamedBands) {
  // Comparing texts checks channel, direction, value and order in one go.
  auto values = [](const LimitPreset& p) {
    std::vector<std::string> texts;
    for (const Limit& l : p.limits) texts.push_back(limitText(l));
    return texts;
  };
  const std::vector<LimitPreset> c = builtInLimitPresets(true);
  ASSERT_EQ(c.size(), 5u);
  EXPECT_EQ(values(c[0]), (std::vector<std::string>{"CO2>800", "CO2>1000", "CO2>1400"}));
  EXPECT_EQ(values(c[1]), (std::vector<std::string>{"CO2>1000", "CO2>2000"}));
  // This preset works through averaging guidelines, so a user of presets must not take empty
  // limits to mean an empty preset.
  EXPECT_TRUE(c[2].limits.empty());
  ASSERT_EQ(c[2].guidelines.size(), 4u);
  EXPECT_EQ(values(c[3]), (std::vector<std::string>{"Tair<20", "Tair>26"}));
  EXPECT_EQ(values(c[4]), (std::vector<std::string>{"RH<30", "RH>60"}));
  // The argument false gives the temperature band in °F: 20 * 1.8 + 32 = 68 and 26 * 1.8 + 32 =
  // 78.8.
  EXPECT_EQ(values(builtInLimitPresets(false)[3]), (std::vector<std::string>{"Tair<68", "Tair>78.8"}));
  for (const LimitPreset& p : c) EXPECT_FALSE(p.name.empty());
}

}  // namespace
}  // namespace dl
