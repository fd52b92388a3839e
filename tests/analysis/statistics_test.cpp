// Statistics of each channel, from the values the table shows.
#include "analysis/statistics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "analysis/shown_values.h"
#include "tests/support/recordings.h"

namespace dl {
namespace {

using test::describe;
using test::recordingOf;
using test::recordingWith;

// A copy: the statistics are often a temporary.
ChannelStatistics statsOf(const RecordingStatistics& s, int channel) {
  for (const ChannelStatistics& c : s.channels)
    if (c.channel == channel) return c;
  ADD_FAILURE() << "no statistics of channel " << channel;
  return {};
}

TEST(ShownValues, ChannelsAreTheTableColumnsTheModelFills) {
  EXPECT_EQ(analysedChannels(96), (std::vector<int>{AirTemp, CarbonMonoxide, CarbonDioxide}));
  EXPECT_EQ(analysedChannels(98), (std::vector<int>{AirTemp, Humidity, DewPoint, WetBulb, CarbonDioxide}));
  EXPECT_EQ(analysedChannels(99),
            (std::vector<int>{AirTemp, Humidity, DewPoint, WetBulb, CarbonMonoxide, CarbonDioxide}));
  // No model fills velocity, nor the duct temperature the table has no column for.
  for (int32_t model = 96; model <= 99; ++model) {
    EXPECT_FALSE(channelAnalysable(model, AirVelocity)) << model;
    EXPECT_FALSE(channelAnalysable(model, DuctTemp)) << model;
  }
  EXPECT_FALSE(channelAnalysable(98, CarbonMonoxide));
  EXPECT_FALSE(channelAnalysable(50, AirTemp));
}

TEST(ShownValues, AreTheTableTexts) {
  const Recording celsius = recordingWith(AirTemp, {701}, 99, 'C');
  const Recording fahrenheit = recordingWith(AirTemp, {701}, 99, 'F');
  // 70.1 °F is 21.17 °C; the table shows 21.2.
  EXPECT_EQ(shownValue(celsius, AirTemp, 701), 21.2);
  EXPECT_EQ(shownValue(fahrenheit, AirTemp, 701), 70.1);
  EXPECT_EQ(shownValue(celsius, DewPoint, 1), -17.7);  // 0.1 °F: -17.72 °C
  EXPECT_EQ(shownValue(celsius, Humidity, 482), 48.2);
  EXPECT_EQ(shownValue(celsius, CarbonDioxide, 612), 612.0);
  EXPECT_FALSE(shownValue(celsius, CarbonDioxide, 32765));
  EXPECT_FALSE(shownValue(celsius, AirTemp, kErrorReadingFrom));
  EXPECT_EQ(shownValue(celsius, AirTemp, kErrorReadingFrom - 1).has_value(), true);
  EXPECT_STREQ(shownUnitText(celsius, WetBulb), "C");
  EXPECT_STREQ(shownUnitText(fahrenheit, AirTemp), "F");
  EXPECT_STREQ(shownUnitText(fahrenheit, Humidity), "%");
  EXPECT_STREQ(shownUnitText(fahrenheit, CarbonMonoxide), "ppm");
  EXPECT_STREQ(shownUnitText(fahrenheit, AirVelocity), "m/s");
}

TEST(ShownValues, ChannelShortNames) {
  const struct {
    const char* name;
    int channel;
  } cases[] = {{"Tair", AirTemp},      {"RH", Humidity},     {"DP", DewPoint}, {"WBT", WetBulb}, {"CO", CarbonMonoxide},
               {"CO2", CarbonDioxide}, {"Vel", AirVelocity}, {"co2", -1},      {"Tduct", -1},    {"", -1},
               {"CO22", -1},           {"Tai", -1}};
  for (const auto& c : cases) EXPECT_EQ(channelByShortName(c.name, std::strlen(c.name)), c.channel) << c.name;
  // The length counts, not a terminator.
  EXPECT_EQ(channelByShortName("CO2>1000", 3), CarbonDioxide);
  EXPECT_EQ(channelByShortName("CO2>1000", 2), CarbonMonoxide);
}

TEST(Statistics, FlatChannel) {
  const Recording r = recordingOf(describe(98, 'F'), {{700, 500}, {700, 500}, {700, 500}, {700, 500}});
  const RecordingStatistics s = computeStatistics(r, wholeRecording(r));
  EXPECT_EQ(s.range, (RecordRange{0, 3}));
  const ChannelStatistics t = statsOf(s, AirTemp);
  EXPECT_EQ(t.measurements, 4);
  EXPECT_EQ(t.errors, 0);
  EXPECT_EQ(t.min, 70.0);
  EXPECT_EQ(t.max, 70.0);
  EXPECT_EQ(t.minRecord, 0);  // the first of equal values
  EXPECT_EQ(t.maxRecord, 0);
  EXPECT_EQ(t.mean, 70.0);
  EXPECT_EQ(t.stdev, 0.0);
  ASSERT_TRUE(t.mkt);
  EXPECT_NEAR(*t.mkt, 70.0, 1e-9);
  const ChannelStatistics rh = statsOf(s, Humidity);
  EXPECT_EQ(rh.mean, 50.0);
  EXPECT_FALSE(rh.mkt);  // temperatures only
}

TEST(Statistics, ErrorReadingsAreCountedNotMeasured) {
  // CO2: 500, E02, 700, 600, E36.
  const Recording r = recordingWith(CarbonDioxide, {500, 32765, 700, 600, 32731});
  const ChannelStatistics c = statsOf(computeStatistics(r, wholeRecording(r)), CarbonDioxide);
  EXPECT_EQ(c.measurements, 3);
  EXPECT_EQ(c.errors, 2);
  EXPECT_EQ(c.min, 500.0);
  EXPECT_EQ(c.minRecord, 0);
  EXPECT_EQ(c.max, 700.0);
  EXPECT_EQ(c.maxRecord, 2);
  EXPECT_EQ(c.mean, 600.0);
  EXPECT_DOUBLE_EQ(*c.stdev, 100.0);  // sqrt((100² + 100² + 0) / 2)
}

TEST(Statistics, FirstOccurrenceAndWindow) {
  const Recording r = recordingWith(CarbonDioxide, {5, 3, 7, 3, 7, 9, 1});
  const RecordingStatistics s = computeStatistics(r, {1, 4});
  const ChannelStatistics c = statsOf(s, CarbonDioxide);
  EXPECT_EQ(c.measurements, 4);
  EXPECT_EQ(c.minRecord, 1);
  EXPECT_EQ(c.maxRecord, 2);
  EXPECT_EQ(c.mean, 5.0);
  // A range beyond the recording is clipped to it.
  EXPECT_EQ(computeStatistics(r, {-5, 100}).range, (RecordRange{0, 6}));
}

TEST(Statistics, NothingWithoutMeasurementsAndNoDeviationOfOne) {
  const Recording r = recordingWith(CarbonDioxide, {32765, 640, 32765});
  const ChannelStatistics one = statsOf(computeStatistics(r, {0, 1}), CarbonDioxide);
  EXPECT_EQ(one.measurements, 1);
  EXPECT_EQ(one.mean, 640.0);
  EXPECT_FALSE(one.stdev);
  const ChannelStatistics none = statsOf(computeStatistics(r, {2, 2}), CarbonDioxide);
  EXPECT_EQ(none.measurements, 0);
  EXPECT_EQ(none.errors, 1);
  EXPECT_FALSE(none.min);
  EXPECT_FALSE(none.max);
  EXPECT_FALSE(none.mean);
  EXPECT_FALSE(none.stdev);
  EXPECT_EQ(none.minRecord, -1);
  EXPECT_EQ(none.maxRecord, -1);
  const ChannelStatistics tair = statsOf(computeStatistics(r, {2, 2}), AirTemp);
  EXPECT_EQ(tair.mean, -17.8);  // raw 0: 0 °F
  // An empty recording: every channel, nothing in any.
  const RecordingStatistics empty = computeStatistics(Recording{}, wholeRecording(Recording{}));
  EXPECT_TRUE(empty.range.empty());
  ASSERT_EQ(empty.channels.size(), 6u);
  for (const ChannelStatistics& c : empty.channels) {
    EXPECT_EQ(c.measurements + c.errors, 0);
    EXPECT_FALSE(c.mean);
  }
}

TEST(Statistics, CelsiusFiguresComeFromTheShownReadings) {
  // 70.1 and 70.2 °F both show as 21.2 °C: no spread, although the exact
  // conversions differ.
  const Recording r = recordingWith(AirTemp, {701, 702}, 99, 'C');
  const ChannelStatistics t = statsOf(computeStatistics(r, wholeRecording(r)), AirTemp);
  EXPECT_EQ(t.min, 21.2);
  EXPECT_EQ(t.max, 21.2);
  EXPECT_DOUBLE_EQ(*t.mean, 21.2);
  EXPECT_EQ(t.stdev, 0.0);
}

TEST(Statistics, MeanKineticTemperatureByHand) {
  // 20.0 and 30.0 °C (68.0 and 86.0 °F): 10000 / -ln((e^(-10000/293.15) +
  // e^(-10000/303.15)) / 2) - 273.15 = 26.2598869160 °C, 79.2677964488 °F.
  const Recording celsius = recordingWith(AirTemp, {680, 860}, 99, 'C');
  const ChannelStatistics c = statsOf(computeStatistics(celsius, wholeRecording(celsius)), AirTemp);
  EXPECT_EQ(c.mean, 25.0);
  ASSERT_TRUE(c.mkt);
  EXPECT_NEAR(*c.mkt, 26.2598869160, 1e-9);
  const Recording fahrenheit = recordingWith(AirTemp, {680, 860}, 99, 'F');
  const ChannelStatistics f = statsOf(computeStatistics(fahrenheit, wholeRecording(fahrenheit)), AirTemp);
  EXPECT_EQ(f.mean, 77.0);
  ASSERT_TRUE(f.mkt);
  EXPECT_NEAR(*f.mkt, 79.2677964488, 1e-9);
  // Error readings are left out of it.
  const Recording withError = recordingWith(AirTemp, {680, 32763, 860}, 99, 'C');
  EXPECT_NEAR(*statsOf(computeStatistics(withError, wholeRecording(withError)), AirTemp).mkt, 26.2598869160, 1e-9);
}

TEST(Statistics, MeanKineticTemperatureOnlyOfTheAir) {
  // Dew point and wet bulb are temperatures with a unit, but no product is kept at
  // them: only the air's temperature gets one.
  for (const char unit : {'C', 'F'}) {
    const Recording r =
        recordingOf(describe(99, unit), {{700, 500, 400, 550, 0, 0, 600, 0}, {720, 520, 420, 570, 0, 0, 610, 0}});
    const RecordingStatistics s = computeStatistics(r, wholeRecording(r));
    SCOPED_TRACE(std::string(1, unit));
    EXPECT_TRUE(statsOf(s, AirTemp).mkt);
    for (const int channel : {Humidity, DewPoint, WetBulb, CarbonMonoxide, CarbonDioxide}) {
      const ChannelStatistics c = statsOf(s, channel);
      EXPECT_TRUE(c.mean) << kChannelName[channel];
      EXPECT_FALSE(c.mkt) << kChannelName[channel];
    }
  }
  EXPECT_TRUE(hasMeanKineticTemperature(DuctTemp));
}

TEST(Statistics, MeanKineticTemperatureOfExtremeReadings) {
  // Very cold readings: each term underflows a double on its own.
  const Recording cold = recordingWith(AirTemp, {-4500, -4550}, 99, 'F');  // -450 and -455 °F: 5.4 K, 2.6 K
  const ChannelStatistics c = statsOf(computeStatistics(cold, wholeRecording(cold)), AirTemp);
  ASSERT_TRUE(c.mkt);
  EXPECT_GT(*c.mkt, -455.0);
  EXPECT_LE(*c.mkt, -450.0);
  // Below absolute zero there is none.
  const Recording impossible = recordingWith(AirTemp, {-5000, 700}, 99, 'F');
  const ChannelStatistics i = statsOf(computeStatistics(impossible, wholeRecording(impossible)), AirTemp);
  EXPECT_TRUE(i.mean);
  EXPECT_FALSE(i.mkt);
}

TEST(Statistics, SameFiguresWhateverTheRecordingsSpread) {
  // The same window of readings in a recording whose other readings lie close by,
  // and in one where they lie far apart: the figures must not differ.
  const std::vector<int32_t> window = {701, 702, 680, 32763, 860, 680, 702};
  for (const char unit : {'C', 'F'}) {
    for (const int32_t far : {700, -20000, 30000}) {
      std::vector<int32_t> values = window;
      values.push_back(far);
      const Recording r = recordingWith(AirTemp, values, 99, unit);
      const ChannelStatistics t = statsOf(computeStatistics(r, {0, 6}), AirTemp);
      SCOPED_TRACE(std::string(1, unit) + " " + std::to_string(far));
      EXPECT_EQ(t.measurements, 6);
      EXPECT_EQ(t.errors, 1);
      EXPECT_EQ(t.min, unit == 'C' ? 20.0 : 68.0);
      EXPECT_EQ(t.minRecord, 2);
      EXPECT_EQ(t.max, unit == 'C' ? 30.0 : 86.0);
      EXPECT_EQ(t.maxRecord, 4);
      // Celsius: 21.2 21.2 20.0 30.0 20.0 21.2; Fahrenheit: 70.1 70.2 68 86 68 70.2.
      const double mean = unit == 'C' ? 133.6 / 6 : 432.5 / 6;
      EXPECT_NEAR(*t.mean, mean, 1e-12);
      ASSERT_TRUE(t.mkt);
      EXPECT_GT(*t.mkt, mean);
    }
  }
  // A shown extreme that several raw readings give: its first record counts.
  // 70.1 °F (record 1) and 70.2 °F (record 0) both show as 21.2 °C.
  for (const int32_t far : {650, -20000}) {
    const Recording r = recordingWith(AirTemp, {702, 701, 702, far}, 99, 'C');
    const ChannelStatistics t = statsOf(computeStatistics(r, {0, 2}), AirTemp);
    EXPECT_EQ(t.minRecord, 0) << far;
    EXPECT_EQ(t.maxRecord, 0) << far;
  }
}

TEST(Statistics, LargeSumsStayExact) {
  // A full logger's worth and a year at one-minute intervals of the highest
  // measurement and one lower: no loss (and no overflow) in the spread.
  for (const int records : {kMaxRecords, 525600}) {
    std::vector<int32_t> values(static_cast<std::size_t>(records), kErrorReadingFrom - 1);
    values.back() = kErrorReadingFrom - 2;
    const Recording r = recordingWith(CarbonDioxide, values);
    const ChannelStatistics c = statsOf(computeStatistics(r, wholeRecording(r)), CarbonDioxide);
    const double n = records;
    EXPECT_EQ(c.measurements, records);
    EXPECT_DOUBLE_EQ(*c.mean, kErrorReadingFrom - 1 - 1 / n) << records;
    EXPECT_DOUBLE_EQ(*c.stdev, std::sqrt(1 / n)) << records;  // squares (n - 1) / n, over n - 1
  }
}

}  // namespace
}  // namespace dl
