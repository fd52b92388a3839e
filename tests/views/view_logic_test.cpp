// The window's plain logic: axis ranges and maps, mapped readings, axis following,
// the x-axis conversion, the zoom history, the panel layout, curve points and markers, and the
// cursor readout text, and the overlays' shifts and records.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "model/logger_clock.h"
#include "model/recording.h"
#include "tests/support/recordings.h"
#include "views/axis_scaling.h"
#include "views/panel_layout.h"
#include "views/chart_curve.h"
#include "views/chart_overlays.h"
#include "views/cursor_readout_text.h"
#include "views/zoom_history.h"

namespace dl {
namespace {

using test::describe;
using test::recordingOf;
using test::recordingWith;
using test::Rows;

ChannelSwitches allOn() {
  ChannelSwitches on{};
  for (int ch : kSwitchedChannels) on[ch] = true;
  return on;
}

ChannelSwitches only(std::initializer_list<int> channels) {
  ChannelSwitches on{};
  for (int ch : channels) on[ch] = true;
  return on;
}

// ---- ranges and maps ----

TEST(ChartRanges, EmptyRecordingGivesTheDefaultsAndTheirMaps) {
  AxisScaling a;
  a.gasScale = a.gasOffset = a.velocityScale = a.velocityOffset = 99;  // must be recomputed
  a.rangeMin.fill(-5);
  a.rangeMax.fill(5);
  computeChartScaling(Recording{}, allOn(), a);
  EXPECT_DOUBLE_EQ(a.rangeMin[0], 32.0);
  EXPECT_DOUBLE_EQ(a.rangeMax[0], 122.0);
  EXPECT_DOUBLE_EQ(a.rangeMin[1], 0.0);
  EXPECT_DOUBLE_EQ(a.rangeMax[1], 100.0);
  EXPECT_DOUBLE_EQ(a.rangeMin[2], 0.0);
  EXPECT_DOUBLE_EQ(a.rangeMax[2], 1000.0);
  EXPECT_DOUBLE_EQ(a.rangeMin[3], 0.0);
  EXPECT_DOUBLE_EQ(a.rangeMax[3], 10.0);
  EXPECT_DOUBLE_EQ(a.gasScale, 0.1);
  EXPECT_DOUBLE_EQ(a.gasOffset, 0.0);
  EXPECT_DOUBLE_EQ(a.velocityScale, 10.0);
  EXPECT_DOUBLE_EQ(a.velocityOffset, 0.0);
}

struct FlatCase {
  int channel;
  int range;
  std::vector<int32_t> values;
  double lo, hi;
};

TEST(ChartRanges, FlatAndOneStepRangesAreWidened) {
  const FlatCase cases[] = {
      {AirTemp, 0, {235, 235}, 23.5, 23.7},
      {AirTemp, 0, {235, 236}, 23.5, 23.7},
      {AirTemp, 0, {235, 237}, 23.5, 23.7},  // two steps: not widened
      {CarbonDioxide, 2, {400, 400, 400}, 400.0, 402.0},
      {Humidity, 1, {500, 501}, 50.0, 50.2},
      {AirVelocity, 3, {30, 30}, 3.0, 3.2},
  };
  for (const FlatCase& c : cases) {
    const Recording r = recordingWith(c.channel, c.values);
    AxisScaling a;
    computeChartRanges(r, only({c.channel}), a);
    EXPECT_NEAR(a.rangeMin[c.range], c.lo, 1e-9) << "channel " << c.channel;
    EXPECT_NEAR(a.rangeMax[c.range], c.hi, 1e-9) << "channel " << c.channel;
  }
}

TEST(ChartRanges, TemperatureRangeCoversTheSwitchedOnChannelsElseWetBulb) {
  //                                        Tair RH DP   WBT
  const Recording s = recordingOf(describe(97), {{700, 0, 500, 600}, {720, 0, 520, 610}});
  AxisScaling a;
  computeChartRanges(s, only({AirTemp, DewPoint}), a);
  EXPECT_DOUBLE_EQ(a.rangeMin[0], 50.0);
  EXPECT_DOUBLE_EQ(a.rangeMax[0], 72.0);
  // With all three off the range is the wet bulb's, although it is off too.
  computeChartRanges(s, only({Humidity, CarbonDioxide}), a);
  EXPECT_DOUBLE_EQ(a.rangeMin[0], 60.0);
  EXPECT_DOUBLE_EQ(a.rangeMax[0], 61.0);
}

TEST(ChartRanges, ChannelWithoutReadingsDoesNotDecideTheGasRange) {
  //                                              CO     CO2
  const Recording s = recordingOf(describe(99), {{0, 0, 0, 0, 0, 32763, 500}, {0, 0, 0, 0, 0, 32763, 900}});
  AxisScaling a;
  computeChartRanges(s, only({CarbonMonoxide, CarbonDioxide}), a);  // CO has no valid reading
  EXPECT_DOUBLE_EQ(a.rangeMin[2], 500.0);
  EXPECT_DOUBLE_EQ(a.rangeMax[2], 900.0);
  // Only CO switched on and it has nothing: the default.
  computeChartRanges(s, only({CarbonMonoxide}), a);
  EXPECT_DOUBLE_EQ(a.rangeMin[2], 0.0);
  EXPECT_DOUBLE_EQ(a.rangeMax[2], 1000.0);
}

TEST(ChartRanges, ModelsWithoutHumidityOrVelocityHaveFixedRanges) {
  for (int32_t model : {96, 97}) {
    //                                           RH                    Vel
    const Recording s = recordingOf(describe(model), {{0, 300, 0, 0, 0, 0, 0, 50}, {0, 400, 0, 0, 0, 0, 0, 70}});
    AxisScaling a;
    computeChartRanges(s, allOn(), a);
    EXPECT_DOUBLE_EQ(a.rangeMin[3], 0.0) << model;
    EXPECT_DOUBLE_EQ(a.rangeMax[3], 10.0) << model;
    if (model == 96) {
      EXPECT_DOUBLE_EQ(a.rangeMin[1], 0.0);
      EXPECT_DOUBLE_EQ(a.rangeMax[1], 100.0);
    } else {
      EXPECT_DOUBLE_EQ(a.rangeMin[1], 30.0);
      EXPECT_DOUBLE_EQ(a.rangeMax[1], 40.0);
    }
  }
}

TEST(ChartRanges, ReadingOf32667IsLeftOutAnd32666Counts) {
  AxisScaling a;
  computeChartRanges(recordingWith(CarbonDioxide, {32667, 600, 700}), only({CarbonDioxide}), a);
  EXPECT_DOUBLE_EQ(a.rangeMax[2], 700.0);
  computeChartRanges(recordingWith(CarbonDioxide, {32666, 600}), only({CarbonDioxide}), a);
  EXPECT_DOUBLE_EQ(a.rangeMax[2], 32666.0);
}

TEST(ChartMaps, GasReadingsAreMappedOntoTheHumidityAxisInHundredths) {
  AxisScaling a;
  a.rangeMin = {32, 20, 400, 0};
  a.rangeMax = {122, 80, 1000, 10};
  computeChartMaps(a);
  EXPECT_NEAR(a.gasScale, 0.1, 1e-12);
  EXPECT_NEAR(a.gasOffset, -20.0, 1e-12);
  for (int gas : {CarbonMonoxide, CarbonDioxide}) {
    EXPECT_EQ(mappedReading(a, gas, 700), 5000) << gas;  // 50.0 on the right axis
    EXPECT_EQ(mappedReading(a, gas, 400), 2000) << gas;  // range ends onto range ends
    EXPECT_EQ(mappedReading(a, gas, 1000), 8000) << gas;
    EXPECT_EQ(mappedReading(a, gas, 32763), 32763) << gas;  // error readings pass unchanged
    EXPECT_EQ(mappedReading(a, gas, 32667), 32667) << gas;
  }
  // Channels drawn on their own axes are not mapped.
  EXPECT_EQ(mappedReading(a, AirTemp, 700), 700);
  EXPECT_EQ(mappedReading(a, Humidity, 456), 456);
}

TEST(ChartMaps, VelocityIsMappedFromTenths) {
  AxisScaling a;
  a.rangeMin = {32, 0, 0, 0};
  a.rangeMax = {122, 100, 1000, 10};
  computeChartMaps(a);
  EXPECT_EQ(mappedReading(a, AirVelocity, 50), 5000);  // 5.0 of 10 is 50 of 100
  EXPECT_EQ(mappedReading(a, AirVelocity, 100), 10000);
  EXPECT_EQ(mappedReading(a, AirVelocity, 32731), 32731);
}

TEST(AxisFollowing, GasAxisAndRightAxisTranslateBothWays) {
  AxisScaling a;
  a.gasScale = 0.1;
  a.gasOffset = -20.0;
  const AxisRange gas = gasAxisFromChart(a, {30.0, 60.0});
  EXPECT_NEAR(gas.lower, 500.0, 1e-9);
  EXPECT_NEAR(gas.upper, 800.0, 1e-9);
  const AxisRange right = chartFromGasAxis(a, {600.0, 900.0});
  EXPECT_NEAR(right.lower, 40.0, 1e-9);
  EXPECT_NEAR(right.upper, 70.0, 1e-9);
  a.velocityScale = 10.0;
  a.velocityOffset = 0.0;
  const AxisRange vel = velAxisFromChart(a, {20.0, 50.0});
  EXPECT_NEAR(vel.lower, 2.0, 1e-9);
  EXPECT_NEAR(vel.upper, 5.0, 1e-9);
  const AxisRange back = chartFromVelAxis(a, vel);
  EXPECT_NEAR(back.lower, 20.0, 1e-9);
  EXPECT_NEAR(back.upper, 50.0, 1e-9);
}

TEST(AxisFollowing, TemperatureAxisShowsCelsiusForEitherLetterCase) {
  AxisScaling a;  // 32..122 F
  for (char unit : {'C', 'c'}) {
    const AxisRange r = temperatureAxisRange(a, unit);
    EXPECT_NEAR(r.lower, 0.0, 1e-9);
    EXPECT_NEAR(r.upper, 50.0, 1e-9);
  }
  const AxisRange f = temperatureAxisRange(a, 'F');
  EXPECT_DOUBLE_EQ(f.lower, 32.0);
  EXPECT_DOUBLE_EQ(f.upper, 122.0);
}

// ---- x axis ----

TEST(XAxis, FullViewRanges) {
  const Recording empty;
  EXPECT_EQ(chartXRange(empty, true), (AxisRange{1, 1000}));
  EXPECT_EQ(chartXRange(empty, false), (AxisRange{1, 1000}));

  const Recording three = recordingWith(AirTemp, {700, 710, 720});
  EXPECT_EQ(chartXRange(three, false), (AxisRange{1, 3}));
  EXPECT_EQ(chartXRange(three, true), (AxisRange{1000000, 1000120}));
  // Clock values are unsigned: one beyond 2^31 must not turn negative.
  const Recording late = recordingOf(describe(99), {{700}, {710}}, static_cast<int32_t>(0x80000000u));
  const AxisRange r = chartXRange(late, true);
  EXPECT_DOUBLE_EQ(r.lower, 2147483648.0);
  EXPECT_DOUBLE_EQ(r.upper, 2147483708.0);
  // Clocks out of order (an edited file) still give a rising range.
  const Recording backwards = recordingOf(describe(99), {{700}, {710}}, 1000000, -60);
  EXPECT_EQ(chartXRange(backwards, true), (AxisRange{999940, 1000000}));
}

// A single record (or records all at one second) lies in the middle of a range
// of its own, never an empty one.
TEST(XAxis, SingleRecordGetsARangeAroundIt) {
  struct Case {
    int32_t sampleInterval;
    int records;
    int32_t step;
    bool timeMode;
    AxisRange expected;
  };
  const Case cases[] = {
      {60, 1, 60, false, {0, 2}},          {60, 1, 60, true, {999940, 1000060}},
      {2, 1, 60, true, {999998, 1000002}}, {0, 1, 60, true, {999999, 1000001}},  // no interval: a second either side
      {60, 3, 0, true, {999940, 1000060}},                                       // every record at the same second
  };
  for (const Case& c : cases) {
    const Recording rec = recordingOf(describe(99, 'C', c.sampleInterval), Rows(c.records, {700}), 1000000, c.step);
    EXPECT_EQ(chartXRange(rec, c.timeMode), c.expected) << c.sampleInterval << " " << c.records << " " << c.timeMode;
  }
}

TEST(XAxis, PanStopsAtTheEndsOfTheData) {
  const AxisRange data{1, 100};
  struct Case {
    AxisRange visible;
    double shift, allowed;
  };
  const Case cases[] = {
      {{10, 20}, 5, 5},     // inside: as asked
      {{10, 20}, -15, -9},  // stops at the first record
      {{85, 95}, 20, 5},    // stops at the last record
      {{1, 11}, -3, 0},     // already at the start
      {{-5, 5}, -3, 0},     // already past the start: no further
      {{-5, 5}, 3, 3},      // but back towards the data
      {{0, 200}, 10, 0},    // wider than the data: stays
      {{0, 200}, -10, 0},  {{40, 50}, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(clampedPan(c.visible, data, c.shift), c.allowed) << c.visible.lower << " " << c.shift;
  }
}

TEST(XAxis, SwitchKeepsTheSameStretchOfRecords) {
  AxisRange t;
  ASSERT_TRUE(convertXRange({11, 21}, true, 60, 1000000, t));
  EXPECT_DOUBLE_EQ(t.lower, 1000600);
  EXPECT_DOUBLE_EQ(t.upper, 1001200);
  AxisRange r;
  ASSERT_TRUE(convertXRange(t, false, 60, 1000000, r));
  EXPECT_DOUBLE_EQ(r.lower, 11);
  EXPECT_DOUBLE_EQ(r.upper, 21);

  ASSERT_TRUE(convertXRange({1, 1000}, true, 1, 5000, t));
  EXPECT_DOUBLE_EQ(t.lower, 5000);
  EXPECT_DOUBLE_EQ(t.upper, 5999);
  // Fractions are kept, not rounded.
  ASSERT_TRUE(convertXRange({1000030, 1000090}, false, 60, 1000000, r));
  EXPECT_DOUBLE_EQ(r.lower, 1.5);
  EXPECT_DOUBLE_EQ(r.upper, 2.5);
}

TEST(XAxis, SwitchWithoutSampleIntervalChangesNothing) {
  AxisRange out{7, 8};
  EXPECT_FALSE(convertXRange({1, 100}, true, 0, 1000, out));
  EXPECT_FALSE(convertXRange({1000, 2000}, false, 0, 1000, out));
  EXPECT_FALSE(convertXRange({1000, 2000}, false, -60, 1000, out));
  EXPECT_EQ(out, (AxisRange{7, 8}));
}

TEST(XAxis, DateLabelNamesTheFirstVisibleDay) {
  LoggerClock clock = 0;
  ASSERT_EQ(parseClockText("2024-03-14", "23:59:59", DateOrder::YearMonthDay, clock), 0);
  EXPECT_EQ(axisDateLabel(true, clock + 0.9, DateOrder::YearMonthDay), "[2024-03-14]");
  EXPECT_EQ(axisDateLabel(true, clock + 1.0, DateOrder::YearMonthDay), "[2024-03-15]");
  EXPECT_EQ(axisDateLabel(true, clock, DateOrder::DayMonthYear), "[14-03-2024]");
  EXPECT_EQ(axisDateLabel(true, -500, DateOrder::YearMonthDay), "[2000-01-01]");
  EXPECT_EQ(axisDateLabel(true, 1e12, DateOrder::YearMonthDay).front(), '[');
  EXPECT_EQ(axisDateLabel(false, clock, DateOrder::YearMonthDay), "");
}

// ---- zoom history ----

ChartViewRanges viewOf(double x) { return {{x, x + 10}, {0, 50}, {0, 100}}; }

TEST(ZoomHistory, BackAndForwardWalkTheStepsAndANewStepDropsThoseAhead) {
  ZoomHistory h;
  h.reset(viewOf(0));
  EXPECT_FALSE(h.canGoBack());
  EXPECT_FALSE(h.back());
  h.record(viewOf(1));
  h.record(viewOf(2));
  h.record(viewOf(2));  // nothing changed: no step
  EXPECT_EQ(h.back(), viewOf(1));
  EXPECT_EQ(h.back(), viewOf(0));
  EXPECT_FALSE(h.back());
  EXPECT_EQ(h.forward(), viewOf(1));
  EXPECT_TRUE(h.canGoForward());
  h.record(viewOf(5));
  EXPECT_FALSE(h.canGoForward());
  EXPECT_FALSE(h.forward());
  EXPECT_EQ(h.back(), viewOf(1));
  h.reset(viewOf(9));
  EXPECT_FALSE(h.canGoBack());
  EXPECT_FALSE(h.canGoForward());
}

TEST(ZoomHistory, OneGestureIsOneStep) {
  ZoomHistory h;
  h.reset(viewOf(0));
  h.record(viewOf(0), 7);  // a gesture that has not moved yet
  h.record(viewOf(1), 7);
  h.record(viewOf(2), 7);
  h.record(viewOf(3), 7);
  h.record(viewOf(3));  // nothing changed meanwhile: the gesture goes on
  h.record(viewOf(4), 7);
  h.record(viewOf(5), 8);  // the next gesture
  h.record(viewOf(6), 8);
  EXPECT_EQ(h.back(), viewOf(4));
  EXPECT_EQ(h.back(), viewOf(0));
  EXPECT_FALSE(h.canGoBack());

  // After Back the same gesture number starts a new step rather than rewriting one.
  h.record(viewOf(7), 8);
  EXPECT_EQ(h.back(), viewOf(0));

  // A gesture that ends where it began leaves no step.
  ZoomHistory g;
  g.reset(viewOf(0));
  g.record(viewOf(1), 3);
  g.record(viewOf(0), 3);
  EXPECT_FALSE(g.canGoBack());
  g.record(viewOf(2), 3);
  EXPECT_EQ(g.back(), viewOf(0));
}

// ---- panel layout ----

TEST(PanelLayout, UnitLabels) {
  for (char unit : {'C', 'c'}) {
    const UnitLabels u = unitLabelsFor(unit);
    EXPECT_EQ(u.leftAxisName, "Temp.(C)");
    EXPECT_EQ(u.tairColumn, "Tair (C)");
    EXPECT_EQ(u.dpColumn, "DP (C)");
    EXPECT_EQ(u.wbtColumn, "WBT (C)");
  }
  for (char unit : {'F', 'f', 'K', '\0'}) {
    const UnitLabels u = unitLabelsFor(unit);
    EXPECT_EQ(u.leftAxisName, "Temp.(F)");
    EXPECT_EQ(u.tairColumn, "Tair (F)");
    EXPECT_EQ(u.wbtColumn, "WBT (F)");
  }
}

// ---- curves ----

TEST(ChannelCurve, LeadingErrorsTakeTheFirstMeasurementAndGetMarkers) {
  const Recording s = recordingWith(AirTemp, {32763, 32763, 32731, 215, 220}, 99, 'F');
  AxisScaling a;
  ChannelCurve c;
  buildChannelCurve(s, a, AirTemp, false, c);
  EXPECT_EQ(c.y, (std::vector<double>{21.5, 21.5, 21.5, 21.5, 22.0}));
  EXPECT_EQ(c.x, (std::vector<double>{1, 2, 3, 4, 5}));
  EXPECT_EQ(c.markers, (std::vector<int>{0, 2}));
}

TEST(ChannelCurve, MarkersAreThinnedWithinLongRuns) {
  std::vector<int32_t> v(25, 32763);
  v.push_back(700);
  v.push_back(32763);  // a lone error after a measurement: counter is not reset
  v.push_back(700);
  ChannelCurve c;
  buildChannelCurve(recordingWith(AirTemp, v), AxisScaling{}, AirTemp, true, c);
  EXPECT_EQ(c.markers, (std::vector<int>{0, 10, 20, 24, 26}));
}

TEST(ChannelCurve, ErrorInsideTheCurveRepeatsTheLastValue) {
  ChannelCurve c;
  buildChannelCurve(recordingWith(Humidity, {456, 32763, 32763, 470}), AxisScaling{}, Humidity, true, c);
  EXPECT_EQ(c.y, (std::vector<double>{45.6, 45.6, 45.6, 47.0}));
  EXPECT_EQ(c.x[1], 1000060);  // clock values in time mode
  // The last error of a run is marked, and so is a trailing error.
  EXPECT_EQ(c.markers, (std::vector<int>{1, 2}));
}

TEST(ChannelCurve, TemperaturesFollowTheUnitOthersDoNot) {
  const Recording s = recordingOf(describe(99, 'C'), {{212, 212, 212}});
  ChannelCurve c;
  buildChannelCurve(s, AxisScaling{}, AirTemp, false, c);
  EXPECT_DOUBLE_EQ(c.y[0], -6.0);
  buildChannelCurve(s, AxisScaling{}, DewPoint, false, c);
  EXPECT_DOUBLE_EQ(c.y[0], -6.0);
  buildChannelCurve(s, AxisScaling{}, Humidity, false, c);
  EXPECT_DOUBLE_EQ(c.y[0], 21.2);
}

TEST(ChannelCurve, GasAndVelocityAreDrawnThroughTheirMaps) {
  AxisScaling a;
  a.rangeMin = {32, 20, 400, 0};
  a.rangeMax = {122, 80, 1000, 10};
  computeChartMaps(a);
  ChannelCurve c;
  buildChannelCurve(recordingWith(CarbonDioxide, {700, 32763}), a, CarbonDioxide, false, c);
  EXPECT_DOUBLE_EQ(c.y[0], 50.0);
  EXPECT_DOUBLE_EQ(c.y[1], 50.0);
  EXPECT_EQ(c.markers, (std::vector<int>{1}));
  // Velocity 2.5 of 0..10 onto 20..80; the unit letter plays no part.
  buildChannelCurve(recordingWith(AirVelocity, {25, 100}, 99, 'C'), a, AirVelocity, false, c);
  EXPECT_DOUBLE_EQ(c.y[0], 35.0);
  EXPECT_DOUBLE_EQ(c.y[1], 80.0);
  EXPECT_TRUE(c.markers.empty());
}

TEST(ChannelCurve, MappedValueBeyondTheErrorReadingsIsDrawnAsOne) {
  // Scaling from CO2 alone (a flat 400 widened to 400..402) puts CO readings far
  // above the right axis; one that lands at 32667 hundredths or more is taken for
  // an error reading, like any reading there.
  //                                              RH             CO    CO2
  const Recording s = recordingOf(describe(99), {{0, 0, 0, 0, 0, 1, 400}, {0, 1000, 0, 0, 0, 1000, 400}});
  AxisScaling a;
  computeChartScaling(s, only({CarbonDioxide}), a);
  ASSERT_DOUBLE_EQ(a.rangeMax[kRangeGas], 402.0);
  ChannelCurve c;
  buildChannelCurve(s, a, CarbonMonoxide, false, c);
  EXPECT_EQ(c.markers, (std::vector<int>{1}));
  EXPECT_DOUBLE_EQ(c.y[1], c.y[0]);
}

TEST(ChannelCurve, AllErrorCurveLiesAtItsRangeMinimumInWholeUnits) {
  // The channel's own range minimum, truncated, over its plot divisor; the unit
  // letter plays no part.
  struct Case {
    int channel;
    int range;
    double minimum;
    char unit;
    double drawnAt;
  };
  const Case cases[] = {
      {AirTemp, kRangeTemperature, 32.0, 'F', 3.2},  // the default range
      {AirTemp, kRangeTemperature, 32.0, 'C', 3.2}, {WetBulb, kRangeTemperature, 68.5, 'F', 6.8},
      {Humidity, kRangeHumidity, 20.7, 'C', 2.0},   {CarbonDioxide, kRangeGas, 400.0, 'C', 4.0},
      {CarbonMonoxide, kRangeGas, 0.0, 'C', 0.0},   {AirVelocity, kRangeVelocity, 1.9, 'C', 0.01},
  };
  for (const Case& k : cases) {
    const Recording s = recordingWith(k.channel, {32763, 32763, 32763}, 99, k.unit);
    AxisScaling a;
    a.rangeMin[k.range] = k.minimum;
    computeChartMaps(a);
    ChannelCurve c;
    buildChannelCurve(s, a, k.channel, false, c);
    ASSERT_EQ(c.y.size(), 3u) << k.channel;
    for (double y : c.y) EXPECT_DOUBLE_EQ(y, k.drawnAt) << k.channel << " " << k.minimum;
    EXPECT_EQ(c.markers, (std::vector<int>{0, 2})) << k.channel;
  }
}

TEST(ChannelCurve, ReadingOf32667IsAnErrorReadingOnTheChartToo) {
  ChannelCurve c;
  buildChannelCurve(recordingWith(AirTemp, {700, 32667, 710}, 99, 'F'), AxisScaling{}, AirTemp, false, c);
  EXPECT_EQ(c.y, (std::vector<double>{70.0, 70.0, 71.0}));
  EXPECT_EQ(c.markers, (std::vector<int>{1}));
}

TEST(ChannelCurve, NoRecordsNoPoints) {
  ChannelCurve c;
  c.x = {1, 2};
  c.markers = {1};
  buildChannelCurve(Recording{}, AxisScaling{}, AirTemp, true, c);
  EXPECT_TRUE(c.x.empty());
  EXPECT_TRUE(c.y.empty());
  EXPECT_TRUE(c.markers.empty());
}

// ---- cursor readout ----

// Thirteen records, all at one clock value: record 12 holds air temperature,
// record 0 the other channels.
Recording readoutRecording(char unit, int32_t tairOf12) {
  LoggerClock start = 0;
  EXPECT_EQ(parseClockText("2008-05-17", "14:30:00", DateOrder::YearMonthDay, start), 0);
  //         Tair  RH   DP     WBT    Tduct CO CO2  Vel
  Rows rows{{0, 456, 32731, 32667, 0, 7, 850, 25}};
  rows.resize(12, std::vector<int32_t>{});
  rows.push_back({tairOf12});
  return recordingOf(describe(99, unit), rows, start, 0);
}

TEST(CursorReadout, TextByChannel) {
  const Recording s = readoutRecording('F', 234);
  EXPECT_EQ(cursorReadoutText(s, AirTemp, 12, DateOrder::YearMonthDay), " Tair:12# 2008-05-17 14:30:00 23.4F");
  EXPECT_EQ(cursorReadoutText(s, Humidity, 0, DateOrder::YearMonthDay), " RH:0# 2008-05-17 14:30:00 45.6%");
  EXPECT_EQ(cursorReadoutText(s, CarbonDioxide, 0, DateOrder::YearMonthDay), " CO2:0# 2008-05-17 14:30:00 850ppm");
  EXPECT_EQ(cursorReadoutText(s, CarbonMonoxide, 0, DateOrder::YearMonthDay), " CO:0# 2008-05-17 14:30:00 7ppm");
  EXPECT_EQ(cursorReadoutText(s, AirVelocity, 0, DateOrder::YearMonthDay), " Vel:0# 2008-05-17 14:30:00 2.5m/s");
  EXPECT_EQ(cursorReadoutText(s, DewPoint, 0, DateOrder::YearMonthDay), " DP:0# 2008-05-17 14:30:00 E36");
  EXPECT_EQ(cursorReadoutText(s, WetBulb, 0, DateOrder::YearMonthDay), " WBT:0# 2008-05-17 14:30:00 E100");
  EXPECT_EQ(cursorReadoutText(s, Humidity, 0, DateOrder::DayMonthYear), " RH:0# 17-05-2008 14:30:00 45.6%");
  const Recording c = readoutRecording('c', 212);
  EXPECT_EQ(cursorReadoutText(c, AirTemp, 12, DateOrder::YearMonthDay), " Tair:12# 2008-05-17 14:30:00 -6.0c");
}

TEST(CursorReadout, NothingOutsideTheRecordsOrChannels) {
  const Recording s = readoutRecording('F', 234);
  for (int index : {13, -1, kMaxRecords})
    EXPECT_EQ(cursorReadoutText(s, AirTemp, index, DateOrder::YearMonthDay), "") << index;
  EXPECT_EQ(cursorReadoutText(s, -1, 0, DateOrder::YearMonthDay), "");
  EXPECT_EQ(cursorReadoutText(s, kChannelCount, 0, DateOrder::YearMonthDay), "");
  EXPECT_EQ(cursorReadoutText(Recording{}, AirTemp, 0, DateOrder::YearMonthDay), "");
}

// ---- overlays ----

TEST(ChannelCurve, AnotherRecordingsUnitIsTheOneAskedFor) {
  // 212.0 F is 100.0 C; humidity is no temperature.
  const Recording f = recordingOf(describe(99, 'F'), {{2120, 500}});
  AxisScaling s;
  ChannelCurve c;
  buildChannelCurve(f, s, AirTemp, true, c, true);
  EXPECT_DOUBLE_EQ(c.y[0], 100.0);
  buildChannelCurve(f, s, AirTemp, true, c, false);
  EXPECT_DOUBLE_EQ(c.y[0], 212.0);
  buildChannelCurve(f, s, Humidity, true, c, true);
  EXPECT_DOUBLE_EQ(c.y[0], 50.0);
}

TEST(ChartOverlays, LineStylesInTurnAndShiftsOnlyWhenAligningInTimeMode) {
  const Recording current = recordingOf(describe(97), {{700}, {701}}, 5000, 60);
  ChartOverlays list;
  for (int k = 0; k < 5; ++k) list.add(recordingOf(describe(97), {{600}}, 2000 + k, 60), "run.txt");
  EXPECT_EQ(list.at(0).line, OverlayLine::Dashed);
  EXPECT_EQ(list.at(1).line, OverlayLine::Dotted);
  EXPECT_EQ(list.at(4).line, OverlayLine::Dashed);  // round again
  list.remove(1);
  list.remove(7);  // not there: nothing happens
  EXPECT_EQ(list.size(), 4);
  EXPECT_EQ(list.at(1).line, OverlayLine::DashDot);  // a removal changes no other's style

  EXPECT_EQ(list.xShift(0, current, true), 0);
  list.setAlignStarts(true);
  EXPECT_EQ(list.xShift(0, current, true), 3000);
  EXPECT_EQ(list.xShift(1, current, true), 2998);
  EXPECT_EQ(list.xShift(0, current, false), 0);     // record numbers are never shifted
  EXPECT_EQ(list.xShift(0, Recording(), true), 0);  // nothing to align with
  // Clock values are unsigned: a start past 2^31 still shifts by the difference.
  const Recording late = recordingOf(describe(97), {{700}}, static_cast<int32_t>(0x80000010u), 60);
  EXPECT_EQ(list.xShift(0, late, true), double(0x80000010u) - 2000.0);
}

TEST(ChartOverlays, ARecordOnlyWithinHalfAnIntervalOfItsRecords) {
  const Recording overlay = recordingOf(describe(97, 'C', 60), {{1}, {2}, {3}}, 1000, 60);
  const struct {
    double x;
    bool timeMode;
    double shift;
    int record;
  } cases[] = {
      {969, true, 0, -1},  {970, true, 0, 0},    {1029, true, 0, 0},  {1031, true, 0, 1},  {1150, true, 0, 2},
      {1151, true, 0, -1}, {1100, true, 100, 0}, {2000, true, 0, -1}, {0.4, false, 0, -1}, {0.6, false, 0, 0},
      {2.4, false, 0, 1},  {3.5, false, 0, 2},   {3.6, false, 0, -1},
  };
  for (const auto& c : cases) EXPECT_EQ(overlayRecordAt(overlay, c.x, c.timeMode, c.shift), c.record) << c.x;
  EXPECT_EQ(overlayRecordAt(Recording(), 1000, true, 0), -1);
}

TEST(ChartOverlays, LabelIsTheIdAndTheFirstRecordsDateAndTime) {
  LoggerDescription d = describe(97);
  d.id = "  ROOM-7 ";
  const int32_t start = static_cast<int32_t>((dayNumber(2024, 3, 10) - 1) * 86400u + 8 * 3600u);
  const Recording r = recordingOf(d, {{1}}, start);
  EXPECT_EQ(overlayLabel(r, DateOrder::YearMonthDay), "ROOM-7 from 2024-03-10 08:00:00");
  EXPECT_EQ(overlayLabel(r, DateOrder::DayMonthYear), "ROOM-7 from 10-03-2024 08:00:00");
  d.id = "   ";
  EXPECT_EQ(overlayLabel(recordingOf(d, {{1}}, start), DateOrder::YearMonthDay), "from 2024-03-10 08:00:00");
  EXPECT_EQ(overlayLabel(Recording(), DateOrder::YearMonthDay), "---------");
}

}  // namespace
}  // namespace dl
