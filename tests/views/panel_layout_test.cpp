#include "views/panel_layout.h"

#include <gtest/gtest.h>

#include "model/logger_models.h"
#include "tests/support/recordings.h"
#include "views/axis_scaling.h"
#include "views/table_text.h"

namespace dl {
namespace {

using test::describe;
using test::recordingWith;

// The table column of a channel with a switch.
int columnOf(int channel) {
  for (int column = 1; column <= kLayoutColumns; ++column)
    if (tableColumnChannel(column) == channel) return column;
  return -1;
}

// The chart range a channel is scaled on, and its divisor there.
struct ScaledOn {
  int range;
  double divisor;
};
ScaledOn rangeOf(int channel) {
  switch (channel) {
    case Humidity: return {kRangeHumidity, 10};
    case CarbonMonoxide:
    case CarbonDioxide: return {kRangeGas, 1};
    case AirVelocity: return {kRangeVelocity, 10};
    default: return {kRangeTemperature, 10};
  }
}

void expectOffers(const PanelLayout& l, const ChannelSet& offered, int32_t code) {
  for (const int ch : kSwitchedChannels) {
    const auto c = static_cast<std::size_t>(ch);
    EXPECT_EQ(l.switchOn[c], offered[c]) << "model " << code << " switch " << ch;
    EXPECT_EQ(l.columnShown[static_cast<std::size_t>(columnOf(ch))], offered[c])
        << "model " << code << " column of " << ch;
  }
  // Record number, date and time are always shown.
  for (int column = 1; column <= 3; ++column) EXPECT_TRUE(l.columnShown[static_cast<std::size_t>(column)]) << code;
  // The right axis is the humidity axis; the velocity axis is live only with velocity.
  EXPECT_EQ(l.rightAxisName, offered[Humidity] ? "RH (%)" : " ") << code;
  EXPECT_EQ(l.rightAxisLabels, offered[Humidity]) << code;
  EXPECT_EQ(l.velocityAxisDimmed, !offered[AirVelocity]) << code;
}

TEST(PanelLayout, EveryChannelAModelHasIsOfferedAndScaledFromItsReadings) {
  for (const LoggerModel& m : loggerModels()) {
    const PanelLayout l = panelLayoutFor(m.code);
    expectOffers(l, m.offered, m.code);
    for (const int ch : kSwitchedChannels) {
      if (!modelHasChannel(m, ch)) continue;
      const auto c = static_cast<std::size_t>(ch);
      EXPECT_TRUE(l.switchOn[c]) << "model " << m.code << " hides channel " << ch;
      if (!m.recorded[c]) continue;
      // A recorded channel alone switched on: its axis spans its readings.
      ChannelSwitches on{};
      on[c] = true;
      AxisScaling s;
      computeChartRanges(recordingWith(ch, {300, 340}, m.code, 'F'), on, s);
      const ScaledOn where = rangeOf(ch);
      EXPECT_DOUBLE_EQ(s.rangeMin[where.range], 300 / where.divisor) << "model " << m.code << " channel " << ch;
      EXPECT_DOUBLE_EQ(s.rangeMax[where.range], 340 / where.divisor) << "model " << m.code << " channel " << ch;
    }
  }
}

TEST(PanelLayout, AnAxisTheModelHoldsIgnoresTheReadings) {
  for (const LoggerModel& m : loggerModels()) {
    const struct {
      const std::optional<HeldAxis>& held;
      int channel;
    } axes[] = {{m.humidityAxis, Humidity}, {m.velocityAxis, AirVelocity}};
    for (const auto& a : axes) {
      AxisScaling s;
      computeChartRanges(recordingWith(a.channel, {300, 340}, m.code), {}, s);
      const ScaledOn where = rangeOf(a.channel);
      const double lowest = a.held ? a.held->lowest / where.divisor : 30.0;
      const double highest = a.held ? a.held->highest / where.divisor : 34.0;
      EXPECT_DOUBLE_EQ(s.rangeMin[where.range], lowest) << "model " << m.code << " channel " << a.channel;
      EXPECT_DOUBLE_EQ(s.rangeMax[where.range], highest) << "model " << m.code << " channel " << a.channel;
    }
  }
  // The model without humidity shows the whole humidity scale; it and the model
  // with carbon monoxide show the velocity axis's default.
  AxisScaling s;
  computeChartRanges(recordingWith(Humidity, {300, 340}, 96), {}, s);
  EXPECT_DOUBLE_EQ(s.rangeMax[kRangeHumidity], 100.0);
  for (const int32_t model : {96, 97}) {
    computeChartRanges(recordingWith(AirVelocity, {30, 34}, model), {}, s);
    EXPECT_DOUBLE_EQ(s.rangeMin[kRangeVelocity], 0.0) << model;
    EXPECT_DOUBLE_EQ(s.rangeMax[kRangeVelocity], 10.0) << model;
  }
}

TEST(PanelLayout, ACodeNoModelHasGetsTheFullLayoutAsTheClearedStateDoes) {
  ChannelSet everything{};
  for (const int ch : kSwitchedChannels) everything[static_cast<std::size_t>(ch)] = true;
  for (const int32_t code : {0, 95, 100, -1, kClearedStateModel}) expectOffers(panelLayoutFor(code), everything, code);
  // The model without humidity: a right axis named with one blank, no labels.
  const PanelLayout l = panelLayoutFor(96);
  EXPECT_EQ(l.rightAxisName, " ");
  EXPECT_FALSE(l.rightAxisLabels);
  EXPECT_FALSE(l.switchOn[Humidity]);
}

// A model that is not in the table, as a new row would describe it.
TEST(PanelLayout, ARowTheTableDoesNotHoldYetIsLaidOutByItsOwnFields) {
  const LoggerModel future{.code = 100,
                           .name = "40365",
                           .recorded = channelSet({AirTemp, Humidity, AirVelocity}),
                           .computed = channelSet({DewPoint, WetBulb}),
                           .recordWords = 3,
                           .blockRecords = 35,
                           .offered = channelSet({AirTemp, Humidity, DewPoint, WetBulb, AirVelocity}),
                           .humidityAxis = std::nullopt,
                           .velocityAxis = std::nullopt};
  const PanelLayout l = panelLayoutOf(&future);
  expectOffers(l, future.offered, future.code);
  EXPECT_FALSE(l.switchOn[CarbonDioxide]);
  EXPECT_FALSE(l.velocityAxisDimmed);
  // Without a row, everything.
  EXPECT_EQ(panelLayoutOf(nullptr).switchOn, panelLayoutFor(0).switchOn);
}

}  // namespace
}  // namespace dl
