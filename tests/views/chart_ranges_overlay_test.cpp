// The chart's y ranges with recordings drawn over the current one: they take in
// the overlays' readings of the channels drawn, so that no overlay is cut.
//
// Built by tests/views/CMakeLists.txt:
//   target_sources(views_core_tests PRIVATE chart_ranges_overlay_test.cpp)
#include <gtest/gtest.h>

#include "tests/support/recordings.h"
#include "views/axis_scaling.h"
#include "views/panel_layout.h"

namespace dl {
namespace {

using test::describe;
using test::recordingOf;

ChannelSwitches switches(std::initializer_list<int> channels) {
  ChannelSwitches on{};
  for (int ch : channels) on[ch] = true;
  return on;
}

// Rows of Tair, RH, DP, WBT, Tduct, CO, CO2.
const Recording kCurrent =
    recordingOf(describe(99, 'F'), {{700, 400, 500, 550, 0, 3, 800}, {720, 450, 520, 560, 0, 5, 900}});
const Recording kWarmerAndMoreCo2 =
    recordingOf(describe(99, 'F'), {{650, 300, 500, 550, 0, 2, 1500}, {800, 600, 520, 560, 0, 9, 2400}});

TEST(ChartRangesWithOverlays, TheOverlaysReadingsWidenTheRangesOfTheChannelsDrawn) {
  const ChannelSwitches on = switches({AirTemp, Humidity, CarbonDioxide});
  AxisScaling alone, both;
  computeChartScaling(kCurrent, on, alone);
  computeChartScaling(kCurrent, {&kWarmerAndMoreCo2}, on, both);
  EXPECT_DOUBLE_EQ(alone.rangeMax[kRangeGas], 900);
  EXPECT_DOUBLE_EQ(both.rangeMin[kRangeGas], 800);
  EXPECT_DOUBLE_EQ(both.rangeMax[kRangeGas], 2400);
  EXPECT_DOUBLE_EQ(both.rangeMin[kRangeTemperature], 65.0);
  EXPECT_DOUBLE_EQ(both.rangeMax[kRangeTemperature], 80.0);
  EXPECT_DOUBLE_EQ(both.rangeMin[kRangeHumidity], 30.0);
  EXPECT_DOUBLE_EQ(both.rangeMax[kRangeHumidity], 60.0);
  // The maps follow: the overlay's highest CO2 lies at the top of the right axis.
  EXPECT_NEAR(both.gasScale * 2400 + both.gasOffset, both.rangeMax[kRangeHumidity], 1e-9);
  // No overlays: the same as the current recording alone.
  AxisScaling none;
  computeChartScaling(kCurrent, {}, on, none);
  EXPECT_EQ(none.rangeMin, alone.rangeMin);
  EXPECT_EQ(none.rangeMax, alone.rangeMax);
}

TEST(ChartRangesWithOverlays, AnEmptyCurrentRecordingTakesTheOverlaysRanges) {
  // After Connect the current recording has no records yet.
  const Recording empty = recordingOf(describe(99, 'F'), {});
  AxisScaling s;
  computeChartScaling(empty, {&kWarmerAndMoreCo2}, switches({AirTemp, CarbonDioxide}), s);
  EXPECT_DOUBLE_EQ(s.rangeMin[kRangeGas], 1500);
  EXPECT_DOUBLE_EQ(s.rangeMax[kRangeGas], 2400);
  EXPECT_DOUBLE_EQ(s.rangeMin[kRangeTemperature], 65.0);
  EXPECT_DOUBLE_EQ(s.rangeMax[kRangeTemperature], 80.0);
}

TEST(ChartRangesWithOverlays, ChannelsNotDrawnOrNotRecordedLeaveTheRangesAlone) {
  AxisScaling alone, both;
  // CO2 switched off: the overlay's CO2 is not drawn (the gas range is the
  // current recording's CO2, as without overlays); its humidity is not drawn either.
  const ChannelSwitches on = switches({AirTemp});
  computeChartScaling(kCurrent, on, alone);
  computeChartScaling(kCurrent, {&kWarmerAndMoreCo2}, on, both);
  EXPECT_EQ(both.rangeMin[kRangeGas], alone.rangeMin[kRangeGas]);
  EXPECT_EQ(both.rangeMax[kRangeGas], alone.rangeMax[kRangeGas]);
  EXPECT_EQ(both.rangeMax[kRangeHumidity], alone.rangeMax[kRangeHumidity]);
  // A model without CO holds zeros there: with CO on, they do not pull the range to 0.
  const Recording noCo = recordingOf(describe(98, 'F'), {{700, 400, 500, 550, 0, 0, 1000}});
  computeChartScaling(kCurrent, {&noCo}, switches({CarbonMonoxide, CarbonDioxide}), both);
  EXPECT_DOUBLE_EQ(both.rangeMin[kRangeGas], 3);
  EXPECT_DOUBLE_EQ(both.rangeMax[kRangeGas], 1000);
  // The current model's fixed ranges stay fixed.
  const Recording model96 = recordingOf(describe(96, 'F'), {{700, 0, 0, 0, 0, 3, 800}});
  computeChartScaling(model96, {&kWarmerAndMoreCo2}, switches({AirTemp, Humidity}), both);
  EXPECT_DOUBLE_EQ(both.rangeMin[kRangeHumidity], 0);
  EXPECT_DOUBLE_EQ(both.rangeMax[kRangeHumidity], 100);
}

}  // namespace
}  // namespace dl
