// The chart alone over recordings built by hand: its zoom history and keys, the
// panning limits, the ticks and the zoom band, a single record, and the date label.
//
// Registered in tests/gui/CMakeLists.txt, in the block for the window over
// recordings built by hand:
//   dl_add_gtest(gui_chart_tests
//     SOURCES chart_test.cpp gui_test_main.cpp
//     LIBS dl_ui_window dl_test_support Qt6::Test)
#include <gtest/gtest.h>

#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <cmath>
#include <vector>

#include "model/logger_clock.h"
#include "tests/support/recordings.h"
#include "views/axis_scaling.h"
#include "views/chart_overlays.h"
#include "views/hover_text.h"
#include "ui/chart/chart_view.h"
#include "ui/chart/hover_readout.h"

namespace dl {
namespace {

using test::describe;
using test::recordingOf;
using test::Rows;

constexpr LoggerClock kFirstClock = 764150400;  // 2024-03-19 08:00:00

AxisRange rangeOf(const QCPAxis* a) { return {a->range().lower, a->range().upper}; }

ChannelSwitches allOn() {
  ChannelSwitches on{};
  for (int ch : kSwitchedChannels) on[ch] = true;
  return on;
}

// A chart bound the way the window binds it, with its date label beside it.
class ChartTest : public ::testing::Test {
 protected:
  ChartTest() {
    QObject::connect(&chart, &ChartView::axisDateLabelChanged, &dateLabel, &QLabel::setText);
    chart.bind(recording, scaling, [this] { return dateOrder; });
    chart.resize(900, 500);
    chart.show();
    draw(true);
  }

  // Records a minute apart from kFirstClock, then the full redraw.
  void fill(int records, bool timeMode = true) {
    Rows rows;
    for (int i = 0; i < records; ++i) rows.push_back({200 + i % 50, 500, 150, 120, 0, 400 + i % 7, 9});
    recording = recordingOf(describe(99, 'C', 60), rows, kFirstClock, 60);
    chart.setRecording(recording);
    draw(timeMode);
  }
  void draw(bool timeMode) {
    computeChartScaling(recording, allOn(), scaling);
    chart.redrawCurves(true, timeMode, allOn());
    chart.replot();
  }

  QPoint inPlot(double fx, double fy) const {
    const QRect a = chart.axisRect()->rect();
    return {a.left() + static_cast<int>(fx * a.width()), a.top() + static_cast<int>(fy * a.height())};
  }
  void drag(QPoint from, QPoint to) {
    QTest::mousePress(&chart, Qt::LeftButton, Qt::NoModifier, from);
    for (int i = 1; i <= 4; ++i) QTest::mouseMove(&chart, from + (to - from) * i / 4);
    QTest::mouseRelease(&chart, Qt::LeftButton, Qt::NoModifier, to);
  }
  void wheel(QPoint at, int delta) {
    QWheelEvent e(at, chart.mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(&chart, &e);
  }
  void key(int k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(&chart, static_cast<Qt::Key>(k), m); }

  Recording recording;
  AxisScaling scaling;
  DateOrder dateOrder = DateOrder::YearMonthDay;
  QLabel dateLabel;
  ChartView chart;
};

// ---- the hover box through the view's changes ----

// The pointer stays where it is while the keys, the wheel, a zoom or Back change the
// view under it: the box names the record now under the pointer each time.
TEST_F(ChartTest, TheHoverBoxFollowsEveryChangeOfTheView) {
  fill(200);
  HoverReadout hover(chart);
  hover.setRecording(&recording);
  hover.setTimeMode(true);
  hover.setChannels({AirTemp, CarbonDioxide});
  hover.setDateOrder(dateOrder);
  chart.setFocus();
  const QPoint pointer = inPlot(0.8, 0.5);
  const auto expectUnderThePointer = [&](const char* change) {
    const int record = nearestRecord(recording, chart.xAxis->pixelToCoord(pointer.x()), true);
    EXPECT_TRUE(hover.isShown()) << change;
    EXPECT_EQ(hover.record(), record) << change;
    EXPECT_EQ(hover.box()->text().toStdString(),
              numberedHoverText(recording, record, {AirTemp, CarbonDioxide}, dateOrder))
        << change;
    EXPECT_DOUBLE_EQ(hover.line()->point1->coords().x(), recording.clock(record)) << change;
    return record;
  };
  QTest::mouseMove(&chart, pointer);
  int before = expectUnderThePointer("first move");
  const auto changed = [&](const char* change) {
    const int now = expectUnderThePointer(change);
    EXPECT_NE(now, before) << change << ": the view did not change under the pointer";
    before = now;
  };
  key(Qt::Key_Plus);
  changed("+");
  key(Qt::Key_Right);
  changed("right arrow");
  key(Qt::Key_Left, Qt::AltModifier);
  changed("Alt+Left");
  chart.fullView();  // Home
  changed("full view");
  wheel(inPlot(0.3, 0.5), 240);  // the wheel about another place than the pointer's
  changed("wheel");
  drag(inPlot(0.2, 0.3), pointer);  // the zoom ends where the pointer stays
  changed("drag zoom");
}

// ---- zoom history ----

TEST_F(ChartTest, EachKindOfZoomIsOneStepBackAndForward) {
  fill(200);
  QSignalSpy history(&chart, &ChartView::zoomHistoryChanged);
  const AxisRange full = rangeOf(chart.xAxis);
  const AxisRange fullLeft = rangeOf(chart.yAxis);
  EXPECT_FALSE(chart.canGoBack());

  drag(inPlot(0.2, 0.2), inPlot(0.6, 0.7));  // a rectangle zoom
  const AxisRange zoomed = rangeOf(chart.xAxis);
  ASSERT_LT(zoomed.upper - zoomed.lower, full.upper - full.lower);
  ASSERT_EQ(history.count(), 1);
  EXPECT_EQ(history.at(0).at(0).toBool(), true);
  EXPECT_EQ(history.at(0).at(1).toBool(), false);

  for (int i = 0; i < 3; ++i) {  // one burst of the wheel, the pointer moving on
    wheel(inPlot(0.5, 0.5), 120);
    QTest::mouseMove(&chart, inPlot(0.5 + 0.01 * i, 0.5));
  }
  const AxisRange wheeled = rangeOf(chart.xAxis);
  ASSERT_LT(wheeled.upper - wheeled.lower, zoomed.upper - zoomed.lower);

  chart.xAxis->setRange(kFirstClock + 600, kFirstClock + 1200);  // a typed range, as the window sets it
  chart.fullView();
  EXPECT_EQ(rangeOf(chart.xAxis), full);

  chart.back();
  EXPECT_EQ(rangeOf(chart.xAxis), (AxisRange{kFirstClock + 600.0, kFirstClock + 1200.0}));
  chart.back();
  EXPECT_EQ(rangeOf(chart.xAxis), wheeled);
  chart.back();
  EXPECT_EQ(rangeOf(chart.xAxis), zoomed);
  EXPECT_NE(rangeOf(chart.yAxis), fullLeft);
  chart.back();
  EXPECT_EQ(rangeOf(chart.xAxis), full);
  EXPECT_EQ(rangeOf(chart.yAxis), fullLeft);
  EXPECT_FALSE(chart.canGoBack());
  chart.back();  // at the start: stays
  EXPECT_EQ(rangeOf(chart.xAxis), full);

  chart.forward();
  EXPECT_EQ(rangeOf(chart.xAxis), zoomed);
  EXPECT_TRUE(chart.canGoForward());
  EXPECT_EQ(history.last().at(0).toBool(), true);
  EXPECT_EQ(history.last().at(1).toBool(), true);

  // The gas axis follows the right axis the history puts back.
  EXPECT_EQ(rangeOf(chart.gasAxis()), gasAxisFromChart(scaling, rangeOf(chart.yAxis2)));
}

TEST_F(ChartTest, ANewDrawingOrAnXAxisSwitchStartsTheHistoryAfresh) {
  fill(200);
  chart.xAxis->setRange(kFirstClock + 600, kFirstClock + 1200);
  ASSERT_TRUE(chart.canGoBack());
  QSignalSpy history(&chart, &ChartView::zoomHistoryChanged);
  fill(100);
  EXPECT_FALSE(chart.canGoBack());
  ASSERT_EQ(history.count(), 1);
  EXPECT_FALSE(history.at(0).at(0).toBool());

  chart.xAxis->setRange(kFirstClock + 600, kFirstClock + 1200);
  ASSERT_TRUE(chart.switchXAxisMode(false, allOn()));
  EXPECT_FALSE(chart.canGoBack());
}

TEST_F(ChartTest, KeysZoomAboutTheCentrePanAndWalkTheHistory) {
  fill(1000);
  const AxisRange full = rangeOf(chart.xAxis);
  const double centre = (full.lower + full.upper) / 2;

  key(Qt::Key_Plus);
  const AxisRange in = rangeOf(chart.xAxis);
  EXPECT_NEAR((in.lower + in.upper) / 2, centre, 1e-6);
  EXPECT_NEAR(in.upper - in.lower, 0.8 * (full.upper - full.lower), 1e-6);
  key(Qt::Key_Plus);
  key(Qt::Key_Minus);
  EXPECT_NEAR(rangeOf(chart.xAxis).upper - rangeOf(chart.xAxis).lower, in.upper - in.lower, 1e-6);

  // Arrows pan a tenth of the range; up moves the y axes.
  key(Qt::Key_Right);
  EXPECT_NEAR(rangeOf(chart.xAxis).lower, in.lower + 0.1 * (in.upper - in.lower), 1e-6);
  const AxisRange left = rangeOf(chart.yAxis);
  key(Qt::Key_Up);
  EXPECT_GT(rangeOf(chart.yAxis).lower, left.lower);
  EXPECT_EQ(rangeOf(chart.gasAxis()), gasAxisFromChart(scaling, rangeOf(chart.yAxis2)));

  // Back with Alt+Left and Backspace, forward with Alt+Right.
  key(Qt::Key_Left, Qt::AltModifier);
  EXPECT_EQ(rangeOf(chart.yAxis), left);
  key(Qt::Key_Backspace);
  EXPECT_NEAR(rangeOf(chart.xAxis).lower, in.lower, 1e-6);
  key(Qt::Key_Right, Qt::AltModifier);
  EXPECT_NEAR(rangeOf(chart.xAxis).lower, in.lower + 0.1 * (in.upper - in.lower), 1e-6);
}

TEST_F(ChartTest, KeyZoomFollowsTheZoomStyle) {
  fill(100);
  const AxisRange x = rangeOf(chart.xAxis), y = rangeOf(chart.yAxis);
  chart.setZoomStyle(ZoomStyle::AlongX);
  key(Qt::Key_Plus);
  EXPECT_LT(rangeOf(chart.xAxis).upper - rangeOf(chart.xAxis).lower, x.upper - x.lower);
  EXPECT_EQ(rangeOf(chart.yAxis), y);
  chart.setZoomStyle(ZoomStyle::AlongY);
  const AxisRange x1 = rangeOf(chart.xAxis);
  key(Qt::Key_Plus);
  EXPECT_EQ(rangeOf(chart.xAxis), x1);
  EXPECT_LT(rangeOf(chart.yAxis).upper - rangeOf(chart.yAxis).lower, y.upper - y.lower);
}

TEST_F(ChartTest, PanningByKeysOrDragStopsAtTheEndsOfTheData) {
  fill(100, false);  // records 1..100
  chart.xAxis->setRange(10, 30);
  for (int i = 0; i < 10; ++i) key(Qt::Key_Left);
  EXPECT_EQ(rangeOf(chart.xAxis), (AxisRange{1, 21}));
  for (int i = 0; i < 60; ++i) key(Qt::Key_Right);
  EXPECT_EQ(rangeOf(chart.xAxis), (AxisRange{80, 100}));

  // A drag in the pan style: far to the left shows the last records and stops.
  chart.setZoomStyle(ZoomStyle::Pan);
  chart.xAxis->setRange(40, 60);
  chart.replot();
  for (int i = 0; i < 3; ++i) drag(inPlot(0.9, 0.5), inPlot(0.0, 0.5));  // about 18 records each
  EXPECT_EQ(rangeOf(chart.xAxis), (AxisRange{80, 100}));
  // Each drag was one step, moves and all.
  chart.back();
  EXPECT_NEAR(rangeOf(chart.xAxis).upper - rangeOf(chart.xAxis).lower, 20, 1e-9);
  EXPECT_NEAR(rangeOf(chart.xAxis).lower, 76, 1);
  chart.back();
  chart.back();
  EXPECT_EQ(rangeOf(chart.xAxis), (AxisRange{40, 60}));

  // Dragging the x axis itself stops at the start.
  chart.setZoomStyle(ZoomStyle::Rectangle);
  chart.xAxis->setRange(10, 30);
  chart.replot();
  const QRect a = chart.axisRect()->rect();
  drag(QPoint(a.left() + 10, a.bottom() + 8), QPoint(a.right() - 10, a.bottom() + 8));
  EXPECT_EQ(rangeOf(chart.xAxis), (AxisRange{1, 21}));
}

// ---- ticks and the zoom band ----

TEST_F(ChartTest, RecordNumberTicksAreWholeRecords) {
  fill(32000, false);
  const AxisRange ranges[] = {{1, 32000}, {1, 12}, {1, 3}, {3.3, 7.9}, {100, 113}, {1, 26}};
  for (const AxisRange r : ranges) {
    chart.xAxis->setRange(r.lower, r.upper);
    chart.replot();
    const QVector<double> ticks = chart.xAxis->tickVector();
    ASSERT_FALSE(ticks.isEmpty()) << r.lower << ".." << r.upper;
    for (double t : ticks) EXPECT_EQ(t, std::round(t)) << r.lower << ".." << r.upper;
  }
}

// A tick label that would stick out of the widget is not drawn at all: the labels
// at both ends must fit, dates included, also when a tick lies on the plot's edge.
TEST_F(ChartTest, EveryTickLabelFitsInsideTheWidget) {
  const double midnight = kFirstClock - 8 * 3600;
  struct Case {
    bool timeMode;
    AxisRange x;
  };
  const Case cases[] = {
      {true, {midnight, midnight + 3 * 86400}},   // time and date under each tick
      {true, {midnight, midnight + 20 * 86400}},  // dates alone
      {true, {midnight + 600, midnight + 4200}}, {false, {0, 4000}}, {false, {1, 4320}},
  };
  for (const Case& c : cases) {
    fill(3 * 1440, c.timeMode);  // three days a minute apart
    chart.resize(500, 400);
    chart.xAxis->setRange(c.x.lower, c.x.upper);
    chart.replot();
    const QVector<double> ticks = chart.xAxis->tickVector();
    const QVector<QString> labels = chart.xAxis->tickVectorLabels();
    ASSERT_FALSE(ticks.isEmpty());
    const QFontMetrics fm(chart.xAxis->tickLabelFont());
    for (int i = 0; i < ticks.size(); ++i) {
      int width = 0;
      for (const QString& line : labels[i].split(QLatin1Char('\n')))
        width = std::max(width, fm.horizontalAdvance(line));
      const double x = chart.xAxis->coordToPixel(ticks[i]);
      EXPECT_GE(x - width / 2.0, 0) << labels[i].toStdString();
      EXPECT_LE(x + width / 2.0, chart.width()) << labels[i].toStdString();
    }
  }
}

TEST_F(ChartTest, ZoomBandSpansThePlotAcrossTheDirectionNotZoomed) {
  fill(100);
  const QRect a = chart.axisRect()->rect();
  const QPoint from = inPlot(0.2, 0.3), to = inPlot(0.5, 0.6);
  struct Case {
    ZoomStyle style;
    QRect band;
  };
  const Case cases[] = {
      {ZoomStyle::Rectangle, QRect(from, to)},
      {ZoomStyle::AlongX, QRect(QPoint(from.x(), a.top()), QPoint(to.x(), a.bottom()))},
      {ZoomStyle::AlongY, QRect(QPoint(a.left(), from.y()), QPoint(a.right(), to.y()))},
  };
  for (const Case& c : cases) {
    chart.setZoomStyle(c.style);
    const AxisRange x = rangeOf(chart.xAxis), y = rangeOf(chart.yAxis);
    QTest::mousePress(&chart, Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(&chart, (from + to) / 2);
    QTest::mouseMove(&chart, to);
    const int item = menuItemOf(c.style);
    EXPECT_EQ(chart.zoomBand(), c.band) << item;
    QTest::mouseRelease(&chart, Qt::LeftButton, Qt::NoModifier, to);
    EXPECT_TRUE(chart.zoomBand().isEmpty());
    // The band zooms what it spans across, and only that.
    EXPECT_EQ(rangeOf(chart.xAxis) == x, c.style == ZoomStyle::AlongY) << item;
    EXPECT_EQ(rangeOf(chart.yAxis) == y, c.style == ZoomStyle::AlongX) << item;
    chart.fullView();
  }
}

// ---- a single record ----

TEST_F(ChartTest, SingleRecordIsOnePointInTheMiddleAndNothingOfTheRecordingBefore) {
  for (bool timeMode : {true, false}) {
    fill(50, timeMode);
    QTest::mouseClick(&chart, Qt::LeftButton, Qt::NoModifier, chart.pointPixel(AirTemp, 10).toPoint());
    chart.cursorReadoutRefresh(true, true);
    ASSERT_NE(chart.readout(), nullptr);

    fill(1, timeMode);
    EXPECT_EQ(chart.readout(), nullptr);
    for (int ch : kSwitchedChannels) {
      const QCPGraph* g = chart.curve(ch);
      ASSERT_NE(g, nullptr) << ch;
      EXPECT_EQ(g->dataCount(), 1) << ch;
      EXPECT_NE(g->scatterStyle().shape(), QCPScatterStyle::ssNone) << ch;
    }
    const double key = chart.curve(AirTemp)->data()->constBegin()->key;
    EXPECT_DOUBLE_EQ(key, timeMode ? kFirstClock : 1);
    EXPECT_DOUBLE_EQ(chart.xAxis->range().center(), key);
    EXPECT_GT(chart.xAxis->range().size(), 0);

    // The point can be clicked for its readout.
    chart.replot();
    QTest::mouseClick(&chart, Qt::LeftButton, Qt::NoModifier, chart.pointPixel(AirTemp, 0).toPoint());
    chart.cursorReadoutRefresh(true, true);
    ASSERT_NE(chart.readout(), nullptr);
    EXPECT_TRUE(chart.readout()->text().contains(QStringLiteral("Tair:0# 2024-03-19 08:00:00")))
        << chart.readout()->text().toStdString();
  }
  // Curves of more records are lines without point markers.
  fill(2);
  EXPECT_EQ(chart.curve(AirTemp)->scatterStyle().shape(), QCPScatterStyle::ssNone);
}

// ---- long recordings ----

// A long recording stays fluid because QCustomPlot draws each graph from the
// minimum and maximum of the points in each pixel column: every graph (the
// curves, the error markers, a recording drawn over it) keeps that sampling, and
// none is drawn point by point with a shape at each point but the markers.
TEST_F(ChartTest, EveryGraphOfALongRecordingIsSampledPerPixelColumn) {
  Rows rows;
  for (int i = 0; i < 50000; ++i) {
    std::vector<int32_t> row(kChannelCount, 0);
    row[AirTemp] = i % 97 == 5 ? 32763 : 200 + i % 50;
    row[Humidity] = 500;
    row[CarbonMonoxide] = i % 211 == 7 ? 32765 : 3;
    row[CarbonDioxide] = 400 + i % 7;
    rows.push_back(row);
  }
  recording = recordingOf(describe(99, 'C', 60), rows, kFirstClock, 60);
  ChartOverlays overlays;
  overlays.add(recordingOf(describe(99, 'C', 60), rows, kFirstClock + 3600, 60), "other.txt");
  chart.setRecording(recording);
  chart.setOverlays(&overlays);
  draw(true);
  ASSERT_NE(chart.markers(AirTemp), nullptr);
  ASSERT_NE(chart.overlayCurve(0, AirTemp), nullptr);
  int markerGraphs = 0;
  for (int i = 0; i < chart.graphCount(); ++i) {
    const QCPGraph* g = chart.graph(i);
    SCOPED_TRACE(i);
    EXPECT_TRUE(g->adaptiveSampling());
    const bool markers = g == chart.markers(AirTemp) || g == chart.markers(CarbonMonoxide);
    markerGraphs += markers;
    EXPECT_EQ(g->scatterStyle().shape() != QCPScatterStyle::ssNone, markers);
    EXPECT_EQ(g->lineStyle() == QCPGraph::lsNone, markers);
  }
  EXPECT_EQ(markerGraphs, 2);
  chart.setOverlays(nullptr);
}

// ---- the date label ----

// The label beside the chart is connected after the chart is made; the first text
// the chart computes must still reach it, in every date order.
TEST(ChartDateLabel, ShowsTheDateInTheSettingsOrderAfterEveryRedraw) {
  struct Case {
    DateOrder order;
    const char* empty;
    const char* withRecords;
  };
  const Case cases[] = {
      {DateOrder::MonthDayYear, "[01-01-2000]", "[03-19-2024]"},
      {DateOrder::DayMonthYear, "[01-01-2000]", "[19-03-2024]"},
      {DateOrder::YearMonthDay, "[2000-01-01]", "[2024-03-19]"},
  };
  for (const Case& c : cases) {
    Recording recording;
    AxisScaling scaling;
    ChartView chart;
    QLabel label;
    QObject::connect(&chart, &ChartView::axisDateLabelChanged, &label, &QLabel::setText);
    chart.bind(recording, scaling, [&c] { return c.order; });
    chart.redrawCurves(true, true, allOn());
    EXPECT_EQ(label.text().toStdString(), c.empty) << dateOrderText(c.order);
    chart.redrawCurves(false, true, allOn());  // a redraw without rescaling keeps it
    EXPECT_EQ(label.text().toStdString(), c.empty) << dateOrderText(c.order);

    recording = recordingOf(describe(99), {{200}, {210}}, kFirstClock, 60);
    computeChartScaling(recording, allOn(), scaling);
    chart.redrawCurves(true, true, allOn());
    EXPECT_EQ(label.text().toStdString(), c.withRecords) << dateOrderText(c.order);

    recording = Recording();  // cleared again, as before a download
    chart.redrawCurves(true, true, allOn());
    EXPECT_EQ(label.text().toStdString(), c.empty) << dateOrderText(c.order);

    // Record numbers have no date.
    chart.redrawCurves(true, false, allOn());
    EXPECT_EQ(label.text().toStdString(), "") << dateOrderText(c.order);
  }
}

}  // namespace
}  // namespace dl
