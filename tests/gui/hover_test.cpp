// The chart's hover readout and legend on a plain plot with a recording: where the
// line goes, what the box says, when both go away, what a mouse move costs, that the
// plot's own handling of the mouse is untouched, and that the legend keeps clear of
// the curves.
//
// Built by tests/gui/CMakeLists.txt, inside if(TARGET dl_ui_window):
//   dl_add_gtest(gui_hover_tests
//     SOURCES hover_test.cpp gui_test_main.cpp
//     LIBS dl_ui_window dl_test_support Qt6::Test)
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QSignalSpy>
#include <memory>
#include <vector>

#include "model/logger_clock.h"
#include "tests/support/recordings.h"
#include "views/hover_text.h"
#include "ui/chart/chart_legend.h"
#include "ui/chart/hover_readout.h"

namespace dl {
namespace {

using test::describe;
using test::recordingOf;

// LoggerClock values here count seconds from 2000-01-01 00:00:00: 8844 whole days reach
// 2024-03-19, and the remaining 28800 seconds are the eight hours.
constexpr LoggerClock kFirstClock = 764150400;  // 2024-03-19 08:00:00
constexpr int kRecords = 10;

// Counts the paint events a widget gets.
class PaintCounter : public QObject {
 public:
  int paints = 0;
  // Returning false passes each event on to the watched widget, so counting does not change what
  // is painted.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

// A shown plot with a readout attached and ten records one minute apart. The helpers send
// synthetic mouse events straight to the plot, so a test can check the readout as soon as a helper
// returns, without waiting for the event loop.
class HoverTest : public ::testing::Test {
 protected:
  HoverTest() {
    test::Rows rows;
    // Temperature and humidity are held in tenths and CO2 in whole ppm, so record 9 holds 709, 409
    // and 809 and reads 70.9, 40.9 and 809. Each record differs from its neighbours, so a text
    // taken from the wrong one shows up in the comparison.
    for (int i = 0; i < kRecords; ++i) rows.push_back({700 + i, 400 + i, 0, 0, 0, 3, 800 + i});
    // An error reading is shown as its distance below 32767, so 32763 gives E04.
    rows[4][0] = 32763;  // an error reading
    recording = recordingOf(describe(99, 'F'), rows, kFirstClock, 60);
    // The readout is given a pointer to the fixture's own recording, which has to stay alive while
    // the readout can still use it.
    readout.setRecording(&recording);
    readout.setTimeMode(true);
    readout.setChannels({AirTemp, Humidity, CarbonDioxide});
    readout.setDateOrder(DateOrder::YearMonthDay);
    plot.resize(640, 420);
    // Half an interval is left free at each end, so the pointer can stand before the first record
    // or after the last and still be inside the plot's area.
    plot.xAxis->setRange(kFirstClock - 30, kFirstClock + 60 * (kRecords - 1) + 30);
    plot.yAxis->setRange(0, 100);
    plot.show();
    // The axis rectangle gets its final place in the layout step of a replot. Without one,
    // coordToPixel would work from stale geometry and the helpers would aim at the wrong pixels.
    plot.replot();
    QApplication::processEvents();
  }

  // The pixel follows the axis ranges and size in force at the call, so compute it after any
  // setRange or resize. The default y of 50 is the middle of the fixture's 0 to 100 range.
  QPointF pixelAt(double x, double y = 50) const {
    return QPointF(plot.xAxis->coordToPixel(x), plot.yAxis->coordToPixel(y));
  }
  // A move has no button that caused it, so the button argument stays NoButton and a drag is
  // expressed through the held buttons alone.
  void move(const QPointF& pixel, Qt::MouseButtons buttons = Qt::NoButton) {
    QMouseEvent event(QEvent::MouseMove, pixel, plot.mapToGlobal(pixel), Qt::NoButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(&plot, &event);
  }
  void press(const QPointF& pixel, QEvent::Type type) {
    // Qt reports the buttons held after the event: a press includes the left button, a release of
    // it no longer does.
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    QMouseEvent event(type, pixel, plot.mapToGlobal(pixel), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(&plot, &event);
  }
  void leave() {
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(&plot, &event);
  }
  // Expected texts come from the same channels and date order as the constructor sets, so this
  // fits only while a test leaves those settings alone. The literal strings in the tests check the
  // wording itself.
  std::string textOf(int record) const {
    return numberedHoverText(recording, record, {AirTemp, Humidity, CarbonDioxide}, DateOrder::YearMonthDay);
  }
  // Dark grey pixels (the dashed line's) in the plot as drawn now, in the column at x.
  int linePixelsAt(double x) {
    // Grabbing paints the widget from its existing paint buffers and starts no replot, so the
    // count reflects what the layers last drew.
    const QImage image = plot.grab().toImage();
    // The image is in device pixels while coordToPixel gives logical ones, hence the ratio. Adding
    // 0.5 rounds to the nearest column.
    const int column = static_cast<int>(plot.xAxis->coordToPixel(x) * image.devicePixelRatio() + 0.5);
    const QRect area = plot.axisRect()->rect();
    int count = 0;
    // One column on either side is searched too, as rounding or antialiasing can put the line a
    // pixel off.
    for (int dx = -1; dx <= 1; ++dx) {
      for (int y = area.top() + 1; y < area.bottom(); ++y) {
        const QColor c = image.pixelColor(column + dx, y);
        // Equal channels mean grey, which leaves coloured pixels out, and the limit leaves out
        // light greys and the white background: 0x9F counts, 0xA0 does not.
        if (c.red() < 0xA0 && c.red() == c.green() && c.green() == c.blue()) ++count;
      }
    }
    return count;
  }

  // The order of these three members matters. The readout needs a constructed plot, and since
  // members are destroyed in reverse it goes first, then the plot, then the recording. Were the
  // plot destroyed before it, the plot would delete a readout that is a member here.
  Recording recording;
  QCustomPlot plot;
  HoverReadout readout{plot};
};

TEST_F(HoverTest, LineAtTheNearestRecordAndTheBoxWithItsText) {
  struct Case {
    double x;    // where the pointer is, on the x axis
    int record;  // the record the readout shows
  };
  // The nearest record wins on either side of the midpoint between two: 20 seconds is a third of
  // an interval and stays at record 0, 40 seconds goes to record 1, and 275 is 4.58 intervals and
  // goes to record 5.
  const Case cases[] = {
      {kFirstClock - 25, 0},  {kFirstClock + 20, 0},  {kFirstClock + 40, 1},          {kFirstClock + 240, 4},
      {kFirstClock + 275, 5}, {kFirstClock + 535, 9}, {kFirstClock + 60 * 9 + 25, 9},
  };
  for (const Case& c : cases) {
    move(pixelAt(c.x));
    ASSERT_TRUE(readout.isShown()) << "x " << c.x;
    EXPECT_EQ(readout.record(), c.record) << "x " << c.x;
    const double lineX = kFirstClock + 60.0 * c.record;
    // The line runs through two points, so the same x in both makes it vertical.
    EXPECT_DOUBLE_EQ(readout.line()->point1->coords().x(), lineX) << "x " << c.x;
    EXPECT_DOUBLE_EQ(readout.line()->point2->coords().x(), lineX) << "x " << c.x;
    EXPECT_TRUE(readout.box()->visible());
    EXPECT_EQ(readout.box()->text().toStdString(), textOf(c.record)) << "x " << c.x;
  }
  // The last case left the pointer at record 9. Records are indexed from 0 but numbered from 1,
  // hence No. 10, and nine intervals of a minute give 08:09:00.
  EXPECT_EQ(readout.box()->text().toStdString(),
            "No. 10  2024-03-19 08:09:00\nTair: 70.9 \u00B0F\nRH: 40.9 %\nCO2: 809 ppm");
  // Record 4 holds the error reading, which takes the place of both value and unit while the other
  // channels read as usual.
  move(pixelAt(kFirstClock + 240));
  EXPECT_EQ(readout.box()->text().toStdString(), "No. 5  2024-03-19 08:04:00\nTair: E04\nRH: 40.4 %\nCO2: 804 ppm");
}

TEST_F(HoverTest, RecordNumbersOnTheXAxis) {
  // Without time mode a record stands at its number, so record 0 is at x = 1 and the range 0 to 11
  // leaves one unit free at each end.
  readout.setTimeMode(false);
  plot.xAxis->setRange(0, kRecords + 1);
  plot.replot();
  const struct {
    double x;
    // Positions beyond the ends are clamped: 0.2 lies nearest to number 0, which does not exist,
    // and gives record 0, while 10.9 lies nearest to 11 and gives record 9.
    int record;
  } cases[] = {{0.2, 0}, {1.4, 0}, {1.6, 1}, {7.0, 6}, {10.9, 9}};
  for (const auto& c : cases) {
    move(pixelAt(c.x));
    EXPECT_EQ(readout.record(), c.record) << "x " << c.x;
    EXPECT_DOUBLE_EQ(readout.line()->point1->coords().x(), c.record + 1.0) << "x " << c.x;
    EXPECT_EQ(readout.box()->text().toStdString(), textOf(c.record)) << "x " << c.x;
  }
}

TEST_F(HoverTest, GoneWhenThePointerLeavesOrThereAreNoRecords) {
  const QPointF inside = pixelAt(kFirstClock + 120);
  move(inside);
  ASSERT_TRUE(readout.isShown());
  leave();
  EXPECT_FALSE(readout.isShown());
  EXPECT_FALSE(readout.line()->visible());
  EXPECT_FALSE(readout.box()->visible());
  // -1 stands for no record, as 0 is a valid index.
  EXPECT_EQ(readout.record(), -1);

  // Over the axes and their labels, outside the plot's area.
  move(inside);
  ASSERT_TRUE(readout.isShown());
  move(QPointF(3, 3));
  EXPECT_FALSE(readout.isShown());
  // The x here is one that showed the readout a moment ago, so it is the y below the area that
  // hides it.
  move(QPointF(inside.x(), plot.axisRect()->rect().bottom() + 10));
  EXPECT_FALSE(readout.isShown());

  // No recording, or one without records: nothing shown, wherever the pointer is.
  move(inside);
  // The pointer is put back inside first, so that dropping the recording has a visible readout to
  // hide, with no further mouse move.
  readout.setRecording(nullptr);
  EXPECT_FALSE(readout.isShown());
  move(inside);
  EXPECT_FALSE(readout.isShown());
  const Recording none;
  readout.setRecording(&none);
  move(inside);
  EXPECT_FALSE(readout.isShown());
}

TEST_F(HoverTest, FollowsWhatTheWindowTellsItAfterARedraw) {
  // The pointer moves once, and each setter after that has to rebuild the box from the remembered
  // position.
  move(pixelAt(kFirstClock + 180));
  ASSERT_EQ(readout.record(), 3);
  readout.setChannels({CarbonDioxide});
  EXPECT_EQ(readout.box()->text().toStdString(), "No. 4  2024-03-19 08:03:00\nCO2: 803 ppm");
  readout.setDateOrder(DateOrder::DayMonthYear);
  EXPECT_EQ(readout.box()->text().toStdString(), "No. 4  19-03-2024 08:03:00\nCO2: 803 ppm");
  // A download adds records: the same place, a fresh text from the new recording.
  const Recording more = recordingOf(describe(99, 'F'), {{1}, {2}, {3}, {4}, {5}}, kFirstClock, 60);
  // Record 3 exists in the new recording as well, so the place holds. Its rows give just the first
  // reading, the rest count as zero, and so CO2 reads 0 ppm.
  readout.setRecording(&more);
  EXPECT_EQ(readout.record(), 3);
  EXPECT_EQ(readout.box()->text().toStdString(), "No. 4  19-03-2024 08:03:00\nCO2: 0 ppm");
}

TEST_F(HoverTest, TheBoxStaysInsideThePlotArea) {
  const QRect area = plot.axisRect()->rect();
  // The corners are taken two pixels inwards, because a pointer outside the area would hide the
  // readout.
  const QPointF corners[] = {area.topLeft() + QPointF(2, 2), area.topRight() + QPointF(-2, 2),
                             area.bottomLeft() + QPointF(2, -2), area.bottomRight() + QPointF(-2, -2),
                             QPointF(area.center())};
  for (const QPointF& p : corners) {
    move(p);
    ASSERT_TRUE(readout.isShown());
    const QRectF box(readout.box()->topLeft->pixelPosition(), readout.box()->bottomRight->pixelPosition());
    EXPECT_TRUE(QRectF(area).contains(box)) << "pointer " << p.x() << "," << p.y();
    // Staying inside the area is not enough: a box pushed back from an edge could end up under the
    // pointer and hide the very place being read.
    EXPECT_FALSE(box.contains(p)) << "the box covers the pointer at " << p.x() << "," << p.y();
  }
}

TEST_F(HoverTest, ABoxTooHighForEitherSideIsSeenWholeAllTheSame) {
  // Another recording read as well makes the box seven lines high; the plot is lower.
  const Recording other = recording;
  // The box has a heading and three channels for the main recording, then a name and two channels
  // for the other, 4 + 3 = 7 lines with six line breaks between them.
  readout.setOverlays({{&other, 0, {AirTemp, Humidity}, "RUN-2"}});
  plot.resize(640, 150);
  plot.replot();
  const QRect area = plot.axisRect()->rect();
  for (const double y : {area.top() + 2.0, area.center().y() + 0.0, area.bottom() - 2.0}) {
    move(QPointF(area.center().x(), y));
    ASSERT_TRUE(readout.isShown());
    ASSERT_EQ(readout.box()->text().count('\n'), 6);
    const QRectF box(readout.box()->topLeft->pixelPosition(), readout.box()->bottomRight->pixelPosition());
    // This confirms the situation the test is about: with the pointer at mid-height, a box higher
    // than half the area fits neither above nor below it.
    ASSERT_GT(box.height(), area.height() / 2.0);
    // The limit is the whole plot widget here, not the axis area, so the box may reach over the
    // axes as long as no line is cut off.
    EXPECT_TRUE(QRectF(plot.rect()).contains(box)) << "pointer at " << y << ": " << box.top() << ".." << box.bottom();
  }
}

TEST_F(HoverTest, ThreeRecordingsStandInColumnsWhereOneAboveTheOtherWouldNotFit) {
  // Three recordings of six channels: 21 lines, about a 720-high window's chart.
  const std::vector<int> six = {AirTemp, Humidity, DewPoint, WetBulb, CarbonMonoxide, CarbonDioxide};
  const Recording second = recording, third = recording;
  readout.setChannels(six);
  // Each recording takes a heading and six channels, so three of them make 21 lines and 20 line
  // breaks. The columns change the drawing and leave the text as it was.
  readout.setOverlays({{&second, 0, six, "RUN-2"}, {&third, 0, six, "RUN-3"}});
  plot.resize(800, 300);
  plot.replot();
  const QRect area = plot.axisRect()->rect();
  for (const QPointF p : {QPointF(area.center()), QPointF(area.left() + 5, area.top() + 5),
                          QPointF(area.right() - 5, area.bottom() - 5)}) {
    move(p);
    ASSERT_TRUE(readout.isShown());
    EXPECT_EQ(readout.box()->text().count('\n'), 20) << "the text reads as before";
    EXPECT_GT(readout.boxColumns(), 1);
    const QRectF box(readout.box()->topLeft->pixelPosition(), readout.box()->bottomRight->pixelPosition());
    EXPECT_LE(box.height(), area.height());
    EXPECT_TRUE(QRectF(area).contains(box))
        << box.left() << "," << box.top() << " " << box.width() << "x" << box.height();
  }
  // Drawn in its columns: text in each of them.
  const QImage image = plot.grab().toImage();
  const QRectF box(readout.box()->topLeft->pixelPosition(), readout.box()->bottomRight->pixelPosition());
  int darkColumns = 0;
  // The box is cut into thirds, and a band near the top of each is searched for a dark pixel. The
  // four-pixel inset keeps the frame and the neighbouring column out: in a box 300 wide the middle
  // part is searched from 104 to 196.
  for (int part = 0; part < 3; ++part) {
    bool dark = false;
    for (int x = int(box.left() + box.width() * part / 3 + 4);
         x < int(box.left() + box.width() * (part + 1) / 3 - 4) && !dark; ++x)
      for (int y = int(box.top() + 4); y < int(box.top() + 20) && !dark; ++y)
        dark = image.pixelColor(int(x * image.devicePixelRatio()), int(y * image.devicePixelRatio())).lightness() < 80;
    darkColumns += dark;
  }
  EXPECT_EQ(darkColumns, 3);

  // Room for them one above the other: a single column.
  plot.resize(800, 900);
  plot.replot();
  move(QPointF(plot.axisRect()->rect().topLeft()) + QPointF(5, 5));
  EXPECT_EQ(readout.boxColumns(), 1);
}

TEST_F(HoverTest, AMoveRedrawsItsOwnLayerNotThePlot) {
  PaintCounter paints;
  // Qt drops a filter object from the plot when it is destroyed, so the counter may go out of
  // scope before the plot does.
  plot.installEventFilter(&paints);
  // afterReplot is emitted by a replot of the whole plot, not by the redraw of a single layer,
  // which is what tells the two apart here.
  QSignalSpy replots(&plot, &QCustomPlot::afterReplot);
  // A buffered layer has its own paint buffer and can be redrawn alone. In a logical layer the
  // items would share a buffer with the curves, and a move would mean redrawing those as well.
  ASSERT_EQ(readout.layer()->mode(), QCPLayer::lmBuffered);
  EXPECT_EQ(readout.line()->layer(), readout.layer());
  EXPECT_EQ(readout.box()->layer(), readout.layer());

  const double x = kFirstClock + 300;
  // This is measured before the first move, while no line is there, and serves as the baseline for
  // both later counts.
  const int withoutLine = linePixelsAt(x);  // the axes' own, where they cross the column
  // The pointer goes from 290 to 309 seconds, which is 4.83 to 5.15 intervals, so the line stays
  // at record 5, the column being measured, while the box follows the pointer.
  for (int i = 0; i < 20; ++i) move(pixelAt(kFirstClock + 290 + i, 20 + i));
  QApplication::processEvents();
  EXPECT_EQ(replots.count(), 0);
  // Qt merges pending updates into fewer paint events, so twenty moves need not give twenty
  // paints.
  EXPECT_GT(paints.paints, 0);  // the window shows the redrawn layer
  EXPECT_GT(linePixelsAt(x), withoutLine + 20) << "the line is drawn without a replot";

  leave();
  QApplication::processEvents();
  EXPECT_EQ(replots.count(), 0);
  EXPECT_EQ(linePixelsAt(x), withoutLine) << "the line is gone without a replot";
}

TEST_F(HoverTest, ThePlotStillGetsEveryMouseEvent) {
  QSignalSpy moves(&plot, &QCustomPlot::mouseMove);
  QSignalSpy presses(&plot, &QCustomPlot::mousePress);
  QSignalSpy releases(&plot, &QCustomPlot::mouseRelease);
  // Dragging is off in a plain plot, so it is switched on for the pan to show that the events got
  // through.
  plot.setInteractions(QCP::iRangeDrag);
  plot.axisRect()->setRangeDrag(Qt::Horizontal);
  const QCPRange before = plot.xAxis->range();

  // Dragging pans the chart as it does without the readout.
  const QPointF from = pixelAt(kFirstClock + 300);
  move(from);
  press(from, QEvent::MouseButtonPress);
  // The left button has to be reported as held, or the plot would not take this as a drag.
  move(from + QPointF(80, 0), Qt::LeftButton);
  press(from + QPointF(80, 0), QEvent::MouseButtonRelease);
  // One move came before the press and one during the drag. Presses and releases have signals of
  // their own.
  EXPECT_EQ(moves.count(), 2);
  EXPECT_EQ(presses.count(), 1);
  EXPECT_EQ(releases.count(), 1);
  // Pulling the chart to the right brings earlier times into view, so the lower end falls while
  // the span stays the same.
  EXPECT_LT(plot.xAxis->range().lower, before.lower);
  EXPECT_NEAR(plot.xAxis->range().size(), before.size(), 1e-6);
}

TEST(HoverLifetimeTest, GoesWithThePlotOrBeforeIt) {
  {
    QCustomPlot plot;
    new HoverReadout(plot);  // the plot deletes it
  }
  QCustomPlot plot;
  const int items = plot.itemCount();
  const int layers = plot.layerCount();
  auto readout = std::make_unique<HoverReadout>(plot);
  // The readout adds two items, the line and the box. Both have to go with it, and its layer too,
  // or the plot would keep drawing what nobody updates.
  EXPECT_EQ(plot.itemCount(), items + 2);
  readout.reset();
  EXPECT_EQ(plot.itemCount(), items);
  EXPECT_EQ(plot.layerCount(), layers);
  QMouseEvent event(QEvent::MouseMove, QPointF(50, 50), QPointF(50, 50), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(&plot, &event);  // no readout left to reach
}

// ---- the legend ----

const std::vector<LegendEntry> kThreeCurves = {
    {0xD35400, "Air Temp.", "\u00B0C"}, {0x1F77B4, "Humidity", "%"}, {0x008B8B, "CO2", "ppm"}};

// The legend's entries in order (the cells its last row leaves empty skipped); null
// for an element that is not an entry.
std::vector<const ChartLegendItem*> itemsOf(const QCPLegend* legend) {
  std::vector<const ChartLegendItem*> items;
  // elementCount counts the cells of the grid, filled or not: seven entries at five to a row make
  // ten cells, of which seven are returned.
  for (int i = 0; i < legend->elementCount(); ++i) {
    if (const QCPLayoutElement* element = legend->elementAt(i))
      items.push_back(dynamic_cast<const ChartLegendItem*>(element));
  }
  return items;
}

// The constructor shows the plot but does not replot it, so a test has to replot after showLegend
// or a resize before it reads any rectangle.
class LegendTest : public ::testing::Test {
 protected:
  LegendTest() {
    plot.resize(800, 500);
    plot.xAxis->setRange(0, 100);
    plot.yAxis->setRange(0, 100);
    plot.show();
  }
  // The strip's entries and the plot's area do not meet.
  void expectClearOfTheArea() {
    const QCPLegend* legend = chartLegend(plot);
    // A fatal assertion ends this helper but not the test that called it, which goes on with its
    // next statement.
    ASSERT_NE(legend, nullptr);
    const QRect area = plot.axisRect()->rect();
    EXPECT_FALSE(legend->outerRect().intersects(area));
    EXPECT_LE(legend->outerRect().bottom(), area.top());
    const auto items = itemsOf(legend);
    for (std::size_t i = 0; i < items.size(); ++i) {
      ASSERT_NE(items[i], nullptr) << "entry " << i;
      const QRect r = items[i]->outerRect();
      EXPECT_FALSE(r.intersects(area)) << "entry " << i;
      EXPECT_TRUE(plot.rect().contains(r)) << "entry " << i;
      // An entry narrower than its own minimum hint would have its text cut.
      EXPECT_GE(r.width(), items[i]->minimumOuterSizeHint().width()) << "entry " << i;
    }
  }

  QCustomPlot plot;
};

TEST_F(LegendTest, EntriesForTheCurvesInOrder) {
  showLegend(plot, kThreeCurves);
  const QCPLegend* legend = chartLegend(plot);
  ASSERT_NE(legend, nullptr);
  const auto items = itemsOf(legend);
  ASSERT_EQ(items.size(), 3u);
  const char* texts[] = {"Air Temp. (\u00B0C)", "Humidity (%)", "CO2 (ppm)"};
  for (std::size_t i = 0; i < items.size(); ++i) {
    ASSERT_NE(items[i], nullptr);
    EXPECT_EQ(items[i]->text(), QString::fromUtf8(texts[i]));
    // The colour is a plain 0xRRGGBB number, and fromRgb makes it opaque although no alpha is
    // given.
    EXPECT_EQ(items[i]->colour(), QColor::fromRgb(kThreeCurves[i].colour));
  }
  plot.replot();
  // In one row, left to right.
  EXPECT_LT(items[0]->outerRect().right(), items[1]->outerRect().left());
  EXPECT_LT(items[1]->outerRect().right(), items[2]->outerRect().left());
  EXPECT_EQ(items[0]->outerRect().top(), items[2]->outerRect().top());
}

TEST_F(LegendTest, RefreshedInPlaceAndTakenAwayWithNoCurves) {
  // The row count and the top of the area are noted without a legend, so that its removal can be
  // checked against the exact starting state.
  const int rows = plot.plotLayout()->rowCount();
  plot.replot();
  const int fullTop = plot.axisRect()->rect().top();

  showLegend(plot, kThreeCurves);
  // The second call has fewer entries in another order, so leftovers of the first would show. An
  // empty unit leaves out the brackets as well.
  showLegend(plot, {{0x8C564B, "CO", "ppm"}, {0xD35400, "Air Temp.", ""}});
  EXPECT_EQ(plot.plotLayout()->rowCount(), rows + 1);  // one strip, refreshed
  const auto items = itemsOf(chartLegend(plot));
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0]->text(), "CO (ppm)");
  EXPECT_EQ(items[1]->text(), "Air Temp.");
  plot.replot();
  EXPECT_GT(plot.axisRect()->rect().top(), fullTop);

  showLegend(plot, {});
  EXPECT_EQ(chartLegend(plot), nullptr);
  EXPECT_EQ(plot.plotLayout()->rowCount(), rows);
  plot.replot();
  EXPECT_EQ(plot.axisRect()->rect().top(), fullTop);
}

TEST_F(LegendTest, ClearOfTheCurvesAndUnmovedByZooming) {
  showLegend(plot, kThreeCurves);
  plot.replot();
  expectClearOfTheArea();
  const QRect before = chartLegend(plot)->outerRect();
  // Both axes change at once. The long labels on the y axis move the left edge of the area, and
  // the strip has to follow it sideways while keeping its top and height.
  plot.xAxis->setRange(40, 41);
  plot.yAxis->setRange(-1000000, 5000000);  // wider tick labels: the area's edges move
  plot.replot();
  QApplication::processEvents();
  expectClearOfTheArea();
  const QRect after = chartLegend(plot)->outerRect();
  EXPECT_EQ(after.top(), before.top());
  EXPECT_EQ(after.height(), before.height());
  EXPECT_EQ(chartLegend(plot)->rect().left(), plot.axisRect()->rect().left()) << "lined up with the area";
}

TEST_F(LegendTest, WrapsOntoMoreRowsOnANarrowPlot) {
  std::vector<LegendEntry> seven;
  for (const char* name : {"Air Temp.", "Humidity", "Dew Point", "WBT", "CO", "CO2", "Velocity"})
    seven.push_back({0x000000, name, "unit"});
  const auto laidOut = [&](int width) {
    plot.resize(width, 500);
    plot.replot();
    QApplication::processEvents();  // a layout the new width asks for
  };
  showLegend(plot, seven);
  laidOut(1400);
  expectClearOfTheArea();
  auto items = itemsOf(chartLegend(plot));
  ASSERT_EQ(items.size(), 7u);
  EXPECT_EQ(items.back()->outerRect().top(), items.front()->outerRect().top()) << "one row";

  // Five entries a row: the last row has two, and cells empty after them.
  laidOut(5 * items.front()->minimumOuterSizeHint().width() + 120);
  expectClearOfTheArea();
  EXPECT_EQ(itemsOf(chartLegend(plot)).size(), 7u);
  showLegend(plot, kThreeCurves);  // refreshed from a grid with empty cells
  EXPECT_EQ(itemsOf(chartLegend(plot)).size(), 3u);
  showLegend(plot, seven);
  // The entries are fetched again, since pointers taken before the legend was refreshed may no
  // longer be valid.
  items = itemsOf(chartLegend(plot));
  ASSERT_EQ(items.size(), 7u);

  laidOut(320);
  expectClearOfTheArea();
  EXPECT_GT(items.back()->outerRect().top(), items.front()->outerRect().top()) << "more rows";
  // The extra rows take their height from the chart, which still has to keep a usable part of the
  // 500 pixels.
  EXPECT_GT(plot.axisRect()->rect().height(), 100);
  // The order stays: each entry after the one before, along the row or below it.
  for (std::size_t i = 1; i < items.size(); ++i) {
    const QRect a = items[i - 1]->outerRect(), b = items[i]->outerRect();
    // This is reading order: an entry is either in a lower row than the one before it, or in the
    // same row and further right.
    EXPECT_TRUE(b.top() > a.top() || (b.top() == a.top() && b.left() > a.left())) << "entry " << i;
  }

  // Widening again shows that the wrap follows the current width and does not stick at the largest
  // number of rows reached.
  laidOut(1400);
  expectClearOfTheArea();
  EXPECT_EQ(items.back()->outerRect().top(), items.front()->outerRect().top()) << "one row again";
}

}  // namespace
}  // namespace dl
