// The window's plain logic: axis ranges and maps, mapped rows, axis following,
// the x-axis conversion, the panel layout, curve points and markers, and the
// cursor readout text.
#include <gtest/gtest.h>

#include <memory>

#include "model/logger_clock.h"
#include "model/record_store.h"
#include "views/axis_scaling.h"
#include "views/panel_layout.h"
#include "views/widgets/chart_curve.h"
#include "views/widgets/cursor_readout_text.h"

namespace dl {
namespace {

// The extremes are initialised right after the clear, so a test can fold in its own readings with
// GetAllMaxMinVal without leftovers. The caller owns the store. Used as it is, it stands for a
// window with no recording loaded.
std::unique_ptr<RecordStore> emptyStore() {
  auto s = std::make_unique<RecordStore>();
  s->clearFile_InfoData();
  s->allMinMax_Init();
  return s;
}

// A store with `values` in one channel's row and their extremes taken.
std::unique_ptr<RecordStore> storeWith(int channel, const std::vector<int32_t>& values, int32_t model = 99) {
  // Values are raw readings: tenths for temperature, humidity and velocity, whole ppm for the
  // gases. Temperatures are stored in Fahrenheit, whatever the unit letter says.
  auto s = emptyStore();
  s->currProductId = model;
  for (size_t i = 0; i < values.size(); ++i) {
    s->at(channel, static_cast<int>(i)) = values[i];
    // Records lie one minute apart from clock 1000000, so record index 1 is at 1000060. Tests in
    // time mode count on these numbers.
    s->arrcRtc[i] = static_cast<int32_t>(1000000 + 60 * i);
    // Takes record i into the running extremes, so it has to come after the value is written. A
    // test that changes readings later and needs their range must call it again.
    s->GetAllMaxMinVal(static_cast<int>(i));
  }
  // The count bounds what the range, mapping and curve code reads. Without it the values written
  // above would not count as records.
  s->loggedRecNo = static_cast<int32_t>(values.size());
  s->eLengthNum = s->loggedRecNo;
  return s;
}

ChannelSwitches allOn() {
  // The braces start the switches at false, so channels outside kSwitchedChannels stay off.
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

TEST(ChartRanges, EmptyStoreGivesTheDefaultsAndTheirMaps) {
  auto s = emptyStore();
  AxisScaling a;
  a.coefA = a.coefB = a.coefA_2 = a.coefB_2 = 99;  // must be recomputed
  // Runs ranges and maps in one call. The maps follow from the default ranges: gas 0 to 1000 onto
  // humidity 0 to 100 gives a slope of 0.1 and offset 0, and velocity 0 to 10 onto the same axis
  // gives a slope of 10.
  chartMinMax_Map_process(*s, allOn(), a);
  EXPECT_DOUBLE_EQ(a.chartYAxisMinVal[0], 32.0);
  EXPECT_DOUBLE_EQ(a.chartYAxisMaxVal[0], 122.0);
  EXPECT_DOUBLE_EQ(a.chartYAxisMinVal[1], 0.0);
  EXPECT_DOUBLE_EQ(a.chartYAxisMaxVal[1], 100.0);
  EXPECT_DOUBLE_EQ(a.chartYAxisMinVal[2], 0.0);
  EXPECT_DOUBLE_EQ(a.chartYAxisMaxVal[2], 1000.0);
  EXPECT_DOUBLE_EQ(a.chartYAxisMinVal[3], 0.0);
  EXPECT_DOUBLE_EQ(a.chartYAxisMaxVal[3], 10.0);
  EXPECT_DOUBLE_EQ(a.coefA, 0.1);
  EXPECT_DOUBLE_EQ(a.coefB, 0.0);
  EXPECT_DOUBLE_EQ(a.coefA_2, 10.0);
  EXPECT_DOUBLE_EQ(a.coefB_2, 0.0);
}

// Values are raw readings while lo and hi are in display units; range is the index of the axis the
// channel belongs to: 0 temperature, 1 humidity, 2 gas, 3 velocity.
struct FlatCase {
  int channel;
  int range;
  std::vector<int32_t> values;
  double lo, hi;
};

// A range narrower than two raw steps is stretched upwards to two, which keeps the axis from
// having zero height. The step is the channel's own: 235 alone gives 23.5 to 23.7, but 400 ppm
// alone gives 400 to 402.
TEST(ChartRanges, FlatAndOneStepRangesAreWidened) {
  const FlatCase cases[] = {
      {Tair, 0, {235, 235}, 23.5, 23.7},
      {Tair, 0, {235, 236}, 23.5, 23.7},
      {Tair, 0, {235, 237}, 23.5, 23.7},  // two steps: not widened
      {CO2, 2, {400, 400, 400}, 400.0, 402.0},
      {RH, 1, {500, 501}, 50.0, 50.2},
      {Vel, 3, {30, 30}, 3.0, 3.2},
  };
  for (const FlatCase& c : cases) {
    auto s = storeWith(c.channel, c.values);
    AxisScaling a;
    computeChartRanges(*s, only({c.channel}), a);
    EXPECT_NEAR(a.chartYAxisMinVal[c.range], c.lo, 1e-9) << "channel " << c.channel;
    EXPECT_NEAR(a.chartYAxisMaxVal[c.range], c.hi, 1e-9) << "channel " << c.channel;
  }
}

// The temperature axis spans the union of the channels switched on: dew point from 50.0 and air
// temperature up to 72.0. The wet bulb's readings lie inside that span, so they could not show up
// in the first result by mistake.
TEST(ChartRanges, TemperatureRangeCoversTheSwitchedOnChannelsElseWetBulb) {
  auto s = emptyStore();
  s->currProductId = 97;
  const int32_t tair[] = {700, 720}, dp[] = {500, 520}, wbt[] = {600, 610};
  for (int i = 0; i < 2; ++i) {
    s->at(Tair, i) = tair[i];
    s->at(DP, i) = dp[i];
    s->at(WBT, i) = wbt[i];
    s->GetAllMaxMinVal(i);
  }
  s->loggedRecNo = 2;
  AxisScaling a;
  computeChartRanges(*s, only({Tair, DP}), a);
  EXPECT_DOUBLE_EQ(a.chartYAxisMinVal[0], 50.0);
  EXPECT_DOUBLE_EQ(a.chartYAxisMaxVal[0], 72.0);
  // With all three off the range is the wet bulb's, although it is off too.
  computeChartRanges(*s, only({RH, CO2}), a);
  EXPECT_DOUBLE_EQ(a.chartYAxisMinVal[0], 60.0);
  EXPECT_DOUBLE_EQ(a.chartYAxisMaxVal[0], 61.0);
}

TEST(ChartRanges, ChannelWithoutReadingsDoesNotDecideTheGasRange) {
  auto s = storeWith(CO2, {500, 900});
  // storeWith took the extremes before the CO row was filled. They are reset here and taken again
  // below, so that CO has met nothing but error readings while CO2 gets its 500 to 900 back.
  s->allMinMax_Init();
  for (int i = 0; i < 2; ++i) {
    s->at(CO, i) = 32763;
    s->GetAllMaxMinVal(i);
  }
  AxisScaling a;
  computeChartRanges(*s, only({CO, CO2}), a);  // CO has no valid reading
  EXPECT_DOUBLE_EQ(a.chartYAxisMinVal[2], 500.0);
  EXPECT_DOUBLE_EQ(a.chartYAxisMaxVal[2], 900.0);
  // Only CO switched on and it has nothing: the default.
  computeChartRanges(*s, only({CO}), a);
  EXPECT_DOUBLE_EQ(a.chartYAxisMinVal[2], 0.0);
  EXPECT_DOUBLE_EQ(a.chartYAxisMaxVal[2], 1000.0);
}

TEST(ChartRanges, ModelsWithoutHumidityOrVelocityHaveFixedRanges) {
  for (int32_t model : {96, 97}) {
    auto s = storeWith(RH, {300, 400}, model);
    // Velocity readings of 5.0 and 7.0 are present on purpose: the axis must stay at 0 to 10
    // because of the model, not because there is no data. For model 96 the same goes for humidity,
    // whose 30.0 to 40.0 would otherwise show.
    for (int i = 0; i < 2; ++i) s->at(Vel, i) = 50 + i * 20;
    for (int i = 0; i < 2; ++i) s->GetAllMaxMinVal(i);
    AxisScaling a;
    computeChartRanges(*s, allOn(), a);
    EXPECT_DOUBLE_EQ(a.chartYAxisMinVal[3], 0.0) << model;
    EXPECT_DOUBLE_EQ(a.chartYAxisMaxVal[3], 10.0) << model;
    if (model == 96) {
      EXPECT_DOUBLE_EQ(a.chartYAxisMinVal[1], 0.0);
      EXPECT_DOUBLE_EQ(a.chartYAxisMaxVal[1], 100.0);
    } else {
      EXPECT_DOUBLE_EQ(a.chartYAxisMinVal[1], 30.0);
      EXPECT_DOUBLE_EQ(a.chartYAxisMaxVal[1], 40.0);
    }
  }
}

// Pins the boundary between measurements and error readings: 32667 is the lowest value treated as
// an error, and 32666 still stretches the axis.
TEST(ChartRanges, ReadingOf32667IsLeftOutAnd32666Counts) {
  auto s = storeWith(CO2, {32667, 600, 700});
  AxisScaling a;
  computeChartRanges(*s, only({CO2}), a);
  EXPECT_DOUBLE_EQ(a.chartYAxisMaxVal[2], 700.0);
  auto t = storeWith(CO2, {32666, 600});
  // The same scaling is passed again, so the earlier maximum of 700 must be replaced and not
  // merged.
  computeChartRanges(*t, only({CO2}), a);
  EXPECT_DOUBLE_EQ(a.chartYAxisMaxVal[2], 32666.0);
}

TEST(ChartMaps, GasReadingsAreMappedOntoTheHumidityAxisInHundredths) {
  auto s = storeWith(CO2, {700, 32763, 400, 1000, 32667});
  AxisScaling a;
  // The maps are worked out from these ranges alone, in the order temperature, humidity, gas,
  // velocity. Gas 400 to 1000 onto humidity 20 to 80 gives slope 60 / 600 = 0.1 and offset 20 -
  // 0.1 * 400 = -20.
  a.chartYAxisMinVal = {32, 20, 400, 0};
  a.chartYAxisMaxVal = {122, 80, 1000, 10};
  computeChartMaps(a);
  EXPECT_NEAR(a.coefA, 0.1, 1e-12);
  EXPECT_NEAR(a.coefB, -20.0, 1e-12);
  // Needs the coefficients from computeChartMaps. A reading of 700 becomes 0.1 * 700 - 20 = 50.0,
  // stored as 5000 because mapped rows hold hundredths.
  writeMappedRows(*s, a);
  EXPECT_EQ(s->at(kMappedRowCO2, 0), 5000);   // 50.0 on the right axis
  EXPECT_EQ(s->at(kMappedRowCO2, 1), 32763);  // error readings pass unchanged
  EXPECT_EQ(s->at(kMappedRowCO2, 2), 2000);   // range ends onto range ends
  EXPECT_EQ(s->at(kMappedRowCO2, 3), 8000);
  EXPECT_EQ(s->at(kMappedRowCO2, 4), 32667);
  // Records beyond those held are not touched.
  s->at(kMappedRowCO2, 5) = 1234;
  writeMappedRows(*s, a);
  EXPECT_EQ(s->at(kMappedRowCO2, 5), 1234);
}

// The raw reading is divided by ten before the map is applied: 50 is 5.0 m/s, times the slope of
// 10 is 50.0 on the right axis, stored as 5000. Leaving out the division would put the curve ten
// times too high.
TEST(ChartMaps, VelocityIsMappedFromTenths) {
  auto s = storeWith(Vel, {50, 100});
  AxisScaling a;
  a.chartYAxisMinVal = {32, 0, 0, 0};
  a.chartYAxisMaxVal = {122, 100, 1000, 10};
  computeChartMaps(a);
  writeMappedRows(*s, a);
  EXPECT_EQ(s->at(kMappedRowVel, 0), 5000);   // 5.0 of 10 is 50 of 100
  EXPECT_EQ(s->at(kMappedRowVel, 1), 10000);
}

// The right axis is the reference the maps lead to, so going to the gas axis inverts the map: (30
// + 20) / 0.1 = 500. Going back applies it: 0.1 * 600 - 20 = 40. When the user moves one axis, the
// other must follow without drift, hence the velocity round trip.
TEST(AxisFollowing, GasAxisAndRightAxisTranslateBothWays) {
  AxisScaling a;
  a.coefA = 0.1;
  a.coefB = -20.0;
  const AxisRange gas = gasAxisFromChart(a, {30.0, 60.0});
  EXPECT_NEAR(gas.lower, 500.0, 1e-9);
  EXPECT_NEAR(gas.upper, 800.0, 1e-9);
  const AxisRange right = chartFromGasAxis(a, {600.0, 900.0});
  EXPECT_NEAR(right.lower, 40.0, 1e-9);
  EXPECT_NEAR(right.upper, 70.0, 1e-9);
  a.coefA_2 = 10.0;
  a.coefB_2 = 0.0;
  const AxisRange vel = velAxisFromChart(a, {20.0, 50.0});
  EXPECT_NEAR(vel.lower, 2.0, 1e-9);
  EXPECT_NEAR(vel.upper, 5.0, 1e-9);
  const AxisRange back = chartFromVelAxis(a, vel);
  EXPECT_NEAR(back.lower, 20.0, 1e-9);
  EXPECT_NEAR(back.upper, 50.0, 1e-9);
}

// Ranges are kept in Fahrenheit and converted just for display: (122 - 32) * 5 / 9 = 50.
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
  // With no records both modes offer the placeholder range 1 to 1000. A single record has no width
  // to show, so the call returns false and the caller has no new range to apply.
  auto s = emptyStore();
  AxisRange r;
  ASSERT_TRUE(chartXRange(*s, true, r));
  EXPECT_EQ(r, (AxisRange{1, 1000}));
  ASSERT_TRUE(chartXRange(*s, false, r));
  EXPECT_EQ(r, (AxisRange{1, 1000}));

  auto one = storeWith(Tair, {700});
  EXPECT_FALSE(chartXRange(*one, false, r));
  EXPECT_FALSE(chartXRange(*one, true, r));

  auto two = storeWith(Tair, {700, 710});
  ASSERT_TRUE(chartXRange(*two, false, r));
  EXPECT_EQ(r, (AxisRange{1, 2}));
  // Clock values are unsigned: one beyond 2^31 must not turn negative.
  two->arrcRtc[0] = static_cast<int32_t>(0x80000000u);
  // The second clock is 60 s past the first, so both ends have the top bit set and would come out
  // negative if read as signed.
  two->arrcRtc[1] = static_cast<int32_t>(0x80000000u + 60);
  ASSERT_TRUE(chartXRange(*two, true, r));
  EXPECT_DOUBLE_EQ(r.lower, 2147483648.0);
  EXPECT_DOUBLE_EQ(r.upper, 2147483708.0);
}

// Record numbers count from 1, so the clock is start + (record - 1) * interval: record 11 at 60 s
// lies at 1000000 + 10 * 60 = 1000600. The way back adds the 1 again, and forgetting it would
// shift the view by one record at each switch.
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
  // Recognisable values, to show that a refused conversion leaves the caller's range as it was. An
  // interval of zero would mean dividing by zero on the way to record numbers.
  AxisRange out{7, 8};
  EXPECT_FALSE(convertXRange({1, 100}, true, 0, 1000, out));
  EXPECT_FALSE(convertXRange({1000, 2000}, false, 0, 1000, out));
  EXPECT_FALSE(convertXRange({1000, 2000}, false, -60, 1000, out));
  EXPECT_EQ(out, (AxisRange{7, 8}));
}

// The axis position is a double and is cut down to whole seconds: 0.9 s after 23:59:59 still names
// the 14th, a full second names the 15th. Positions before the clock's start are held at
// 2000-01-01, and one far past its range must still give a label. In record mode the label is
// empty.
TEST(XAxis, DateLabelNamesTheFirstVisibleDay) {
  int32_t clock = 0;
  ASSERT_EQ(parseClockText("2024-03-14", "23:59:59", kYearMonthDay, clock), 0);
  EXPECT_EQ(axisDateLabel(true, clock + 0.9, kYearMonthDay), "[2024-03-14]");
  EXPECT_EQ(axisDateLabel(true, clock + 1.0, kYearMonthDay), "[2024-03-15]");
  EXPECT_EQ(axisDateLabel(true, clock, kDayMonthYear), "[14-03-2024]");
  EXPECT_EQ(axisDateLabel(true, -500, kYearMonthDay), "[2000-01-01]");
  EXPECT_EQ(axisDateLabel(true, 1e12, kYearMonthDay).front(), '[');
  EXPECT_EQ(axisDateLabel(false, clock, kYearMonthDay), "");
}

// ---- panel layout ----

TEST(PanelLayout, EachModelOffersItsChannels) {
  // shownColumns holds table column numbers, counted from 1. The rows differ in step with the
  // channels: model 98 lacks CO and column 8, model 97 lacks velocity and column 10, and model 96
  // lacks humidity, dew point and wet bulb along with columns 5 to 7.
  struct Case {
    int32_t model;
    std::vector<int> on;
    std::vector<int> shownColumns;
    const char* rightName;
    bool rightLabels;
    bool velDimmed;
  };
  // The last row is a model number without a layout of its own; it gets the full set, as model 99
  // does.
  const Case cases[] = {
      {96, {Tair, CO, CO2}, {1, 2, 3, 4, 8, 9}, " ", false, true},
      {97, {Tair, RH, DP, WBT, CO, CO2}, {1, 2, 3, 4, 5, 6, 7, 8, 9}, "RH (%)", true, true},
      {98, {Tair, RH, DP, WBT, CO2}, {1, 2, 3, 4, 5, 6, 7, 9}, "RH (%)", true, true},
      {99, {Tair, RH, DP, WBT, CO, CO2, Vel}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, "RH (%)", true, false},
      {0, {Tair, RH, DP, WBT, CO, CO2, Vel}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, "RH (%)", true, false},
  };
  for (const Case& c : cases) {
    const PanelLayout l = panelLayoutFor(c.model);
    // Channels missing from the list are checked to be off, so a switch that is on by mistake
    // fails too.
    for (int ch : kSwitchedChannels) {
      const bool expected = std::find(c.on.begin(), c.on.end(), ch) != c.on.end();
      EXPECT_EQ(l.switchOn[ch], expected) << "model " << c.model << " channel " << ch;
    }
    for (int col = 1; col <= kLayoutColumns; ++col) {
      const bool expected = std::find(c.shownColumns.begin(), c.shownColumns.end(), col) != c.shownColumns.end();
      EXPECT_EQ(l.columnShown[col], expected) << "model " << c.model << " column " << col;
    }
    EXPECT_EQ(l.rightAxisName, c.rightName) << c.model;
    EXPECT_EQ(l.rightAxisLabels, c.rightLabels) << c.model;
    EXPECT_EQ(l.velocityAxisDimmed, c.velDimmed) << c.model;
  }
}

TEST(PanelLayout, UnitLabels) {
  for (char unit : {'C', 'c'}) {
    const UnitLabels u = unitLabelsFor(unit);
    EXPECT_EQ(u.leftAxisName, "Temp.(C)");
    EXPECT_EQ(u.tairColumn, "Tair (C)");
    EXPECT_EQ(u.dpColumn, "DP (C)");
    EXPECT_EQ(u.wbtColumn, "WBT (C)");
  }
  // Letters other than C and c, the null character included, fall back to Fahrenheit.
  for (char unit : {'F', 'f', 'K', '\0'}) {
    const UnitLabels u = unitLabelsFor(unit);
    EXPECT_EQ(u.leftAxisName, "Temp.(F)");
    EXPECT_EQ(u.tairColumn, "Tair (F)");
    EXPECT_EQ(u.wbtColumn, "WBT (F)");
  }
}

// ---- curves ----

TEST(ChannelCurve, LeadingErrorsTakeTheFirstMeasurementAndGetMarkers) {
  // The leading errors have no earlier value to repeat, so they are drawn at the first
  // measurement, 215 as 21.5. Of the three, the first is marked as the start of the count and the
  // third as the end of the run; the one between gets no marker.
  auto s = storeWith(Tair, {32763, 32763, 32731, 215, 220});
  s->eUnit = 'F';
  AxisScaling a;
  ChannelCurve c;
  buildChannelCurve(*s, a, Tair, false, c);
  EXPECT_EQ(c.y, (std::vector<double>{21.5, 21.5, 21.5, 21.5, 22.0}));
  EXPECT_EQ(c.x, (std::vector<double>{1, 2, 3, 4, 5}));
  EXPECT_EQ(c.markers, (std::vector<int>{0, 2}));
}

TEST(ChannelCurve, MarkersAreThinnedWithinLongRuns) {
  // In a run of 25 errors, indexes 0 to 24, every tenth gets a marker (0, 10, 20), and so does the
  // last one, 24, so that the end of the gap stays visible.
  std::vector<int32_t> v(25, 32763);
  v.push_back(700);
  v.push_back(32763);  // a lone error after a measurement: counter is not reset
  v.push_back(700);
  auto s = storeWith(Tair, v);
  ChannelCurve c;
  buildChannelCurve(*s, AxisScaling{}, Tair, true, c);
  EXPECT_EQ(c.markers, (std::vector<int>{0, 10, 20, 24, 26}));
}

TEST(ChannelCurve, ErrorInsideTheCurveRepeatsTheLastValue) {
  auto s = storeWith(RH, {456, 32763, 32763, 470});
  ChannelCurve c;
  buildChannelCurve(*s, AxisScaling{}, RH, true, c);
  EXPECT_EQ(c.y, (std::vector<double>{45.6, 45.6, 45.6, 47.0}));
  EXPECT_EQ(c.x[1], 1000060);  // clock values in time mode
  // The last error of a run is marked, and so is a trailing error.
  EXPECT_EQ(c.markers, (std::vector<int>{1, 2}));
}

TEST(ChannelCurve, TemperaturesFollowTheUnitOthersDoNot) {
  // 212 is 21.2 F, which is (21.2 - 32) * 5 / 9 = -6.0 C. The same raw number as humidity stays
  // 21.2.
  auto s = storeWith(Tair, {212});
  s->at(RH, 0) = 212;
  s->at(DP, 0) = 212;
  s->eUnit = 'C';
  ChannelCurve c;
  buildChannelCurve(*s, AxisScaling{}, Tair, false, c);
  EXPECT_DOUBLE_EQ(c.y[0], -6.0);
  buildChannelCurve(*s, AxisScaling{}, DP, false, c);
  EXPECT_DOUBLE_EQ(c.y[0], -6.0);
  buildChannelCurve(*s, AxisScaling{}, RH, false, c);
  EXPECT_DOUBLE_EQ(c.y[0], 21.2);
}

TEST(ChannelCurve, GasIsDrawnFromItsMappedRow) {
  auto s = storeWith(CO2, {700, 32763});
  AxisScaling a;
  a.chartYAxisMinVal = {32, 20, 400, 0};
  a.chartYAxisMaxVal = {122, 80, 1000, 10};
  computeChartMaps(a);
  // A gas curve is read from the mapped row, so the maps and then the rows must be up to date
  // before the curve is built. Raw 700 is mapped to 5000 and drawn at 50.0; the error after it
  // repeats that height.
  writeMappedRows(*s, a);
  ChannelCurve c;
  buildChannelCurve(*s, a, CO2, false, c);
  EXPECT_DOUBLE_EQ(c.y[0], 50.0);
  EXPECT_DOUBLE_EQ(c.y[1], 50.0);
  EXPECT_EQ(c.markers, (std::vector<int>{1}));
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
  // Temperatures and humidity divide by 10, the channels with mapped rows by 100. So 68.5 is cut
  // to 68 and drawn at 6.8, and a velocity minimum of 1.9 is cut to 1 and drawn at 0.01.
  const Case cases[] = {
      {Tair, kRangeTemperature, 32.0, 'F', 3.2},  // the default range
      {Tair, kRangeTemperature, 32.0, 'C', 3.2},
      {WBT, kRangeTemperature, 68.5, 'F', 6.8},
      {RH, kRangeHumidity, 20.7, 'C', 2.0},
      {CO2, kRangeGas, 400.0, 'C', 4.0},
      {CO, kRangeGas, 0.0, 'C', 0.0},
      {Vel, kRangeVelocity, 1.9, 'C', 0.01},
  };
  for (const Case& k : cases) {
    auto s = storeWith(k.channel, {32763, 32763, 32763});
    s->eUnit = k.unit;
    AxisScaling a;
    a.chartYAxisMinVal[k.range] = k.minimum;
    computeChartMaps(a);
    writeMappedRows(*s, a);
    ChannelCurve c;
    buildChannelCurve(*s, a, k.channel, false, c);
    ASSERT_EQ(c.y.size(), 3u) << k.channel;
    for (double y : c.y) EXPECT_DOUBLE_EQ(y, k.drawnAt) << k.channel << " " << k.minimum;
    // Index 2 is marked because the records end there, though no measurement follows to close the
    // run.
    EXPECT_EQ(c.markers, (std::vector<int>{0, 2})) << k.channel;
  }
}

TEST(ChannelCurve, ReadingOf32667IsAnErrorReadingOnTheChartToo) {
  auto s = storeWith(Tair, {700, 32667, 710});
  s->eUnit = 'F';
  ChannelCurve c;
  buildChannelCurve(*s, AxisScaling{}, Tair, false, c);
  EXPECT_EQ(c.y, (std::vector<double>{70.0, 70.0, 71.0}));
  EXPECT_EQ(c.markers, (std::vector<int>{1}));
}

TEST(ChannelCurve, NoRecordsNoPoints) {
  auto s = emptyStore();
  ChannelCurve c;
  // Leftovers from an earlier build, which must be cleared even when there is nothing to draw.
  c.x = {1, 2};
  c.markers = {1};
  buildChannelCurve(*s, AxisScaling{}, Tair, true, c);
  EXPECT_TRUE(c.x.empty());
  EXPECT_TRUE(c.y.empty());
  EXPECT_TRUE(c.markers.empty());
}

// ---- cursor readout ----

TEST(CursorReadout, TextByChannel) {
  // The readout goes by the record index it is given, counted from 0, unlike the chart's record
  // axis, which starts at 1.
  auto s = emptyStore();
  int32_t start = 0;
  ASSERT_EQ(parseClockText("2008-05-17", "14:30:00", kYearMonthDay, start), 0);
  s->arrcRtc[0] = start;
  s->arrcRtc[12] = start;
  s->at(Tair, 12) = 234;
  s->at(RH, 0) = 456;
  s->at(CO2, 0) = 850;
  s->at(CO, 0) = 7;
  s->at(Vel, 0) = 25;
  // Error readings are shown as a code in place of value and unit. Both cases here fit 32767 minus
  // the reading: 32731 gives E36, 32667 gives E100.
  s->at(DP, 0) = 32731;
  s->at(WBT, 0) = 32667;
  s->eUnit = 'F';
  EXPECT_EQ(cursorReadoutText(*s, Tair, 12, kYearMonthDay), " Tair:12# 2008-05-17 14:30:00 23.4F");
  EXPECT_EQ(cursorReadoutText(*s, RH, 0, kYearMonthDay), " RH:0# 2008-05-17 14:30:00 45.6%");
  EXPECT_EQ(cursorReadoutText(*s, CO2, 0, kYearMonthDay), " CO2:0# 2008-05-17 14:30:00 850ppm");
  EXPECT_EQ(cursorReadoutText(*s, CO, 0, kYearMonthDay), " CO:0# 2008-05-17 14:30:00 7ppm");
  EXPECT_EQ(cursorReadoutText(*s, Vel, 0, kYearMonthDay), " Vel:0# 2008-05-17 14:30:00 2.5m/s");
  EXPECT_EQ(cursorReadoutText(*s, DP, 0, kYearMonthDay), " DP:0# 2008-05-17 14:30:00 E36");
  EXPECT_EQ(cursorReadoutText(*s, WBT, 0, kYearMonthDay), " WBT:0# 2008-05-17 14:30:00 E100");
  EXPECT_EQ(cursorReadoutText(*s, RH, 0, kDayMonthYear), " RH:0# 17-05-2008 14:30:00 45.6%");
  // The unit letter is printed as it is stored, so lower case converts to Celsius yet stays lower
  // case in the text.
  s->eUnit = 'c';
  s->at(Tair, 12) = 212;
  EXPECT_EQ(cursorReadoutText(*s, Tair, 12, kYearMonthDay), " Tair:12# 2008-05-17 14:30:00 -6.0c");
}

}  // namespace
}  // namespace dl
