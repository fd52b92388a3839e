// The analysis in the window: the statistics panel over the whole recording and
// the visible range, the checks kept among the user's preferences, the limits on
// the chart and in the table, the limits dialog, and the decay mode's fit picked
// by a drag.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDockWidget>
#include <QHeaderView>
#include <QListWidget>
#include <QScrollArea>
#include <QSettings>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <memory>

#include "analysis/record_range.h"
#include "analysis/records_in_view.h"
#include "analysis/decay_curve.h"
#include "ui/analysis/decay_drawing.h"
#include "ui/analysis/limit_drawing.h"
#include "analysis/limit_set.h"
#include "ui/analysis/limits_dialog.h"
#include "ui/analysis/statistics_panel.h"
#include "app/gui/analysis_controller.h"
#include "gui_test_support.h"
#include "tests/support/recordings.h"
#include "ui/chart/chart_view.h"
#include "ui/window/main_window.h"
#include "ui/window/record_table_model.h"

namespace dl {
namespace {

constexpr double kAch = 2.0;    // air changes per hour of the fixture's decay
constexpr int kDecayFrom = 20;  // the decay's first record
constexpr int kRecords = 60;

// A room over an hour at one-minute records (model 98, Fahrenheit): Tair 70, 71,
// 72 °F in turn with an error reading at record 5; RH 50 %; CO2 1200 ppm for the
// first three records (an excursion at the very start), 600 ppm, then from record
// 20 a fall from 1420 ppm towards 420 ppm at two air changes per hour.
Recording roomRecording() {
  test::Rows rows;
  for (int i = 0; i < kRecords; ++i) {
    const int32_t tair = i == 5 ? 32767 : 700 + (i % 3) * 10;
    int32_t co2 = i < 3 ? 1200 : 600;
    if (i >= kDecayFrom)
      co2 = static_cast<int32_t>(std::lround(420 + 1000 * std::exp(-kAch * (i - kDecayFrom) / 60.0)));
    rows.push_back({tair, 500, 400, 450, 0, 0, co2});
  }
  return test::recordingOf(test::describe(98, 'F', 60), rows, *parseIsoTime("2024-03-10T08:00:00"), 60);
}

// The user's preferences in a folder of the test's own.
class PreferencesFolder {
 public:
  PreferencesFolder() {
    QCoreApplication::setOrganizationName(QStringLiteral("datalogger-analysis-test"));
    QCoreApplication::setApplicationName(QStringLiteral("datalogger-analysis-test"));
    for (QSettings::Format f : {QSettings::NativeFormat, QSettings::IniFormat})
      QSettings::setPath(f, QSettings::UserScope, dir_.path());
  }

 private:
  QTemporaryDir dir_;
};

class AnalysisWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window = std::make_unique<MainWindow>(dialogs);
    window->resize(1300, 850);
    window->setDateOrder(DateOrder::YearMonthDay);
    analysis = std::make_unique<AnalysisController>(*window, window->analysisMenuItems());
    show(roomRecording());
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  }
  void TearDown() override {
    analysis.reset();
    window.reset();
  }

  // As the session shows a recording: panel, scaling, chart, table.
  void show(Recording r) {
    recording = std::move(r);
    window->setRecording(recording);
    window->showPanelFor(recording.model());
    window->showUnit(recording.description().unit);
    window->showSource(true, "room.txt");
    window->showDescription();
    window->computeChartScaling();
    window->redrawChart(true);
    window->refillTable(true);
    settle();
  }
  void settle() {
    QCoreApplication::processEvents();
    chart().replot();
  }

  ChartView& chart() { return *window->chart(); }
  StatisticsPanel& panel() { return analysis->panel(); }
  QPoint pixelOfRecord(int record, double fy = 0.5) {
    const QRect a = chart().axisRect()->rect();
    const double x = chart().xAxis->coordToPixel(recordX(recording, chart().timeMode(), record));
    return {static_cast<int>(std::lround(x)), a.top() + static_cast<int>(fy * a.height())};
  }
  void drag(QPoint from, QPoint to) {
    QTest::mousePress(&chart(), Qt::LeftButton, Qt::NoModifier, from);
    for (int i = 1; i <= 4; ++i) QTest::mouseMove(&chart(), from + (to - from) * i / 4);
    QTest::mouseRelease(&chart(), Qt::LeftButton, Qt::NoModifier, to);
    settle();
  }
  void setLimits(std::vector<Limit> limits, std::vector<AveragingGuideline> guidelines = {}, bool celsius = false) {
    analysis->setLimits({std::move(limits), std::move(guidelines), celsius});
    settle();
  }

  // A figure of the statistics panel ("Min") of a channel ("Tair"), whichever way
  // the panel has turned its table.
  QString statistic(const QString& figure, const QString& channel) {
    const QTableWidget* t = panel().statisticsView();
    const auto text = [](const QTableWidgetItem* item) { return item ? item->text() : QString(); };
    int row = -1, column = -1;
    if (panel().wide()) {
      for (int c = 0; c < t->columnCount(); ++c)
        if (text(t->horizontalHeaderItem(c)) == figure) column = c;
      for (int r = 0; r < t->rowCount(); ++r)
        if (text(t->item(r, 0)) == channel) row = r;
    } else {
      for (int r = 0; r < t->rowCount(); ++r)
        if (text(t->verticalHeaderItem(r)) == figure) row = r;
      for (int c = 0; c < t->columnCount(); ++c)
        if (text(t->horizontalHeaderItem(c)).startsWith(channel + " (")) column = c;
    }
    if (row < 0 || column < 0 || !t->item(row, column)) return QStringLiteral("<none>");
    return t->item(row, column)->text();
  }
  QVariant background(int record, int column) {
    const RecordTableModel* m = window->tableModel();
    return m->data(m->index(record, column - 1), Qt::BackgroundRole);
  }

  PreferencesFolder preferences;
  test::ScriptedDialogs dialogs;
  Recording recording;
  std::unique_ptr<MainWindow> window;
  std::unique_ptr<AnalysisController> analysis;
};

// ---- the statistics panel ----

// The Statistics panel item (in View and in Analysis) shows and hides the panel,
// by menu and by its shortcut, and is checked while the panel is shown, however
// the panel was closed.
TEST_F(AnalysisWindowTest, TheStatisticsPanelItemShowsAndHidesThePanel) {
  QAction* item = window->analysisMenuItems().statisticsPanel;
  ASSERT_TRUE(analysis->dock().isVisible());
  EXPECT_TRUE(item->isChecked());
  item->trigger();
  EXPECT_FALSE(analysis->dock().isVisible());
  EXPECT_FALSE(item->isChecked());
  QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_TRUE(analysis->dock().isVisible());
  EXPECT_TRUE(item->isChecked());
  analysis->dock().close();  // its own close button
  EXPECT_FALSE(item->isChecked());
  item->trigger();
  EXPECT_TRUE(analysis->dock().isVisible());
}

TEST_F(AnalysisWindowTest, PanelShowsTheFixturesFiguresOverTheWholeRecording) {
  analysis->refreshPanel();
  EXPECT_EQ(analysis->panelRange(), (RecordRange{0, kRecords - 1}));
  EXPECT_TRUE(analysis->dock().isVisible());
  EXPECT_EQ(statistic("Measurements", "Tair"), "59");  // record 5 is an error reading
  EXPECT_EQ(statistic("Errors", "Tair"), "1");
  EXPECT_EQ(statistic("Min", "Tair"), "70.0");
  EXPECT_EQ(statistic("Max", "Tair"), "72.0");
  EXPECT_EQ(statistic("Min at", "Tair"), "2024-03-10 08:00:00");
  EXPECT_EQ(statistic("Max at", "Tair"), "2024-03-10 08:02:00");  // the first of the maxima, record 2
  EXPECT_EQ(statistic("Min", "CO2"), "600");
  EXPECT_EQ(statistic("Max", "CO2"), "1420");
  EXPECT_EQ(statistic("Errors", "RH"), "0");
  // Beside the chart the panel turns its table, with the same figures.
  panel().setWide(!panel().wide());
  EXPECT_EQ(statistic("Max at", "Tair"), "2024-03-10 08:02:00");
  EXPECT_EQ(statistic("Mean", "RH"), "50.00");
  EXPECT_EQ(statistic("Stdev", "RH"), "0.00");
  EXPECT_TRUE(panel().rangeLabel()->text().contains("1\u201360 of 60")) << panel().rangeLabel()->text().toStdString();
  // No checks, no limits table.
  EXPECT_FALSE(panel().limitsView()->isVisibleTo(&panel()));
}

TEST_F(AnalysisWindowTest, VisibleRangeFollowsZoomAndPanInBothXModes) {
  panel().setSpan(StatisticsPanel::Span::Visible);
  settle();
  EXPECT_EQ(analysis->panelRange(), (RecordRange{0, kRecords - 1}));

  // Time mode: the view from just before record 10 to just after record 29.
  chart().xAxis->setRange(recordX(recording, true, 10) - 20, recordX(recording, true, 29) + 20);
  settle();
  EXPECT_EQ(analysis->panelRange(), (RecordRange{10, 29}));
  EXPECT_EQ(statistic("Measurements", "Tair"), "20");

  // A pan by the keys moves the range with it.
  chart().setFocus();
  QTest::keyClick(&chart(), Qt::Key_Right);
  settle();
  EXPECT_EQ(analysis->panelRange(), (RecordRange{12, 31}));

  // Record numbers: 5.5..15.2 holds records 6..15.
  window->xAxisSwitch()->click();
  ASSERT_FALSE(chart().timeMode());
  chart().xAxis->setRange(5.5, 15.2);
  settle();
  EXPECT_EQ(analysis->panelRange(), (RecordRange{5, 14}));
  EXPECT_EQ(statistic("Errors", "Tair"), "1");  // record 5 is in view

  // Nothing in view, and back to the whole recording.
  chart().xAxis->setRange(100, 200);
  settle();
  EXPECT_TRUE(analysis->panelRange().empty());
  EXPECT_EQ(panel().statisticsView()->columnCount(), 0);
  panel().setSpan(StatisticsPanel::Span::Whole);
  settle();
  EXPECT_EQ(analysis->panelRange(), (RecordRange{0, kRecords - 1}));
}

TEST(ChartRecords, ViewEndsPickTheRecordsInside) {
  const Recording r = roomRecording();
  const double t0 = recordX(r, true, 0);
  struct Case {
    bool timeMode;
    double lower, upper;
    RecordRange expected;
  } cases[] = {
      {true, t0, t0 + 60, {0, 1}},       // both ends on a record
      {true, t0 + 1, t0 + 119, {1, 1}},  // between records
      {true, t0 - 1e6, t0 + 1e9, {0, kRecords - 1}},
      {true, t0 + 30, t0 + 50, {}},  // between two records: none
      {true, -5e9, -1e9, {}},        // outside the clock's range
      {false, 0.2, 1.0, {0, 0}},
      {false, 59.5, 80, {59, 59}},
      {false, 61, 70, {}},
      {false, 3, 2, {}},  // a reversed range
  };
  for (const Case& c : cases)
    EXPECT_EQ(recordsInView(r, c.timeMode, {c.lower, c.upper}), c.expected) << c.timeMode << " " << c.lower;
  EXPECT_TRUE(recordsInView(Recording(), true, {0, 1e9}).empty());
}

// ---- the checks kept ----

TEST_F(AnalysisWindowTest, LimitsAndPresetsAreKeptAcrossARestart) {
  const LimitSet set{{{CarbonDioxide, LimitDirection::Above, 1000}, {AirTemp, LimitDirection::Below, 68.5}},
                     {{CarbonMonoxide, 900, 87}},
                     false};
  analysis->setLimits(set);
  analysis->setUserPresets({{"Office", {{{Humidity, LimitDirection::Above, 55}}, {}, true}}});
  analysis->panel().setOutdoorPpm(410);

  // The program ends and starts again.
  analysis.reset();
  analysis = std::make_unique<AnalysisController>(*window, window->analysisMenuItems());
  EXPECT_EQ(analysis->limits(), set);
  ASSERT_EQ(analysis->userPresets().size(), 1u);
  EXPECT_EQ(analysis->userPresets()[0].name, "Office");
  EXPECT_EQ(analysis->userPresets()[0].set.limits, (std::vector<Limit>{{Humidity, LimitDirection::Above, 55}}));
  EXPECT_EQ(analysis->panel().outdoorPpm(), 410);
  // The new one draws the kept limits on the recording shown.
  EXPECT_EQ(analysis->limitDrawing().results().size(), 2u);
}

TEST(LimitSetTexts, GuidelinesReadBackAndMalformedOnesAreRefused) {
  const AveragingGuideline g{CarbonMonoxide, 900, 87};
  EXPECT_EQ(guidelineText(g), "CO/900>87");
  const auto back = parseGuideline(guidelineText({CarbonDioxide, 28800, 1234.5}));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->channel, CarbonDioxide);
  EXPECT_EQ(back->windowSeconds, 28800);
  EXPECT_EQ(back->value, 1234.5);
  for (const char* bad :
       {"", "CO>87", "CO/900", "XX/900>87", "CO/0>87", "CO/90.5>87", "CO/900>", "CO/900>8x", "CO>87/900", "CO/-60>5"})
    EXPECT_FALSE(parseGuideline(bad)) << bad;
}

TEST(LimitSetUnits, TemperaturesFollowTheRecordingsUnitAndAbsentChannelsDrop) {
  const LimitSet celsius{{{AirTemp, LimitDirection::Above, 26},
                          {CarbonDioxide, LimitDirection::Above, 1000},
                          {CarbonMonoxide, LimitDirection::Above, 30}},
                         {{DewPoint, 3600, 10}},
                         true};
  const LimitSet f = convertedTo(celsius, false);
  EXPECT_EQ(f.limits[0].value, 78.8);  // to a tenth, as the table shows
  EXPECT_EQ(f.limits[1].value, 1000);  // not a temperature
  EXPECT_EQ(f.guidelines[0].value, 50);
  EXPECT_EQ(convertedTo(f, true), celsius);

  // Model 98 has no CO; its recording in Fahrenheit.
  const LimitSet applied = applicableTo(celsius, roomRecording());
  ASSERT_EQ(applied.limits.size(), 2u);
  EXPECT_EQ(applied.limits[0].value, 78.8);
  EXPECT_EQ(applied.limits[1].channel, CarbonDioxide);
  EXPECT_FALSE(applied.celsius);
}

TEST(LimitSetBands, TheClosestBelowAndAboveOfAChannelMakeABand) {
  const Limit rhBelow30{Humidity, LimitDirection::Below, 30}, rhBelow20{Humidity, LimitDirection::Below, 20};
  const Limit rhAbove60{Humidity, LimitDirection::Above, 60}, rhAbove70{Humidity, LimitDirection::Above, 70};
  const Limit tBelow25{AirTemp, LimitDirection::Below, 25}, tAbove20{AirTemp, LimitDirection::Above, 20};
  const Limit co2Above{CarbonDioxide, LimitDirection::Above, 1000};
  using Bands = std::vector<std::pair<Limit, Limit>>;
  EXPECT_EQ(limitBands({rhAbove70, rhBelow20, rhAbove60, rhBelow30, co2Above}), (Bands{{rhBelow30, rhAbove60}}));
  EXPECT_EQ(limitBands({tBelow25, tAbove20}), Bands{});  // above below the below-limit: no room between
  EXPECT_EQ(limitBands({co2Above}), Bands{});
}

// ---- limits on the chart and in the table ----

TEST_F(AnalysisWindowTest, LimitsAreDrawnAsLinesAndTheirExcursionsShaded) {
  setLimits({{CarbonDioxide, LimitDirection::Above, 1000},
             {AirTemp, LimitDirection::Below, 69},
             {AirTemp, LimitDirection::Above, 73}});
  const LimitDrawing& drawing = analysis->limitDrawing();
  ASSERT_EQ(drawing.results().size(), 3u);
  // CO2 above 1000 ppm: the first three records and the start of the fall.
  const auto& co2Runs = drawing.results()[0].runs;
  ASSERT_EQ(co2Runs.size(), 2u);
  EXPECT_EQ(co2Runs[0], (RecordRange{0, 2}));
  EXPECT_EQ(co2Runs[1].first, kDecayFrom);
  // The line lies at 1000 ppm on the gas axis, where the CO2 curve reads 1000.
  const std::vector<double> ys = drawing.lineYs();
  EXPECT_NEAR(ys[0], chart().gasAxis()->coordToPixel(1000), 0.01);
  EXPECT_NEAR(ys[1], chart().yAxis->coordToPixel(69), 0.01);
  EXPECT_EQ(drawing.bands().size(), 1u);  // 69..73 °F

  // The shading: from the line up to the top, from before the first record to after the third.
  const QRect area = chart().axisRect()->rect();
  const std::vector<QRectF> rects = drawing.shadedRects();
  ASSERT_EQ(rects.size(), 2u);
  EXPECT_NEAR(rects[0].top(), area.top(), 0.5);
  EXPECT_NEAR(rects[0].bottom(), ys[0], 0.5);
  EXPECT_LE(rects[0].left(), pixelOfRecord(0).x());
  EXPECT_GT(rects[0].right(), pixelOfRecord(2).x());
  EXPECT_LT(rects[0].right(), pixelOfRecord(3).x());
  // On a layer of its own behind the grid and the curves.
  ASSERT_TRUE(drawing.layer());
  EXPECT_LT(drawing.layer()->index(), chart().layer(QStringLiteral("grid"))->index());

  // Zoomed to records 10..15 no excursion is in view; a recording without any has none.
  chart().xAxis->setRange(recordX(recording, true, 10), recordX(recording, true, 15));
  EXPECT_TRUE(drawing.shadedRects().empty());
  show(test::recordingOf(test::describe(98, 'F', 60), {{700, 500, 400, 450, 0, 0, 600}}));
  EXPECT_TRUE(analysis->limitDrawing().results()[0].runs.empty());
}

TEST_F(AnalysisWindowTest, TableCellsBeyondALimitAreTintedButNotRed) {
  setLimits({{CarbonDioxide, LimitDirection::Above, 1000}, {AirTemp, LimitDirection::Below, 70.5}});
  constexpr int kTairColumn = 4, kCo2Column = 9, kRhColumn = 5;
  const QVariant beyond = background(1, kCo2Column);
  ASSERT_TRUE(beyond.canConvert<QBrush>());
  const QColor tint = beyond.value<QBrush>().color();
  EXPECT_TRUE(tint.isValid());
  EXPECT_FALSE(tint.red() > 200 && tint.green() < 80 && tint.blue() < 80) << tint.name().toStdString();
  EXPECT_FALSE(background(3, kCo2Column).isValid());  // 600 ppm
  EXPECT_FALSE(background(1, kRhColumn).isValid());   // no limit on RH
  // Below-limits get a tint of their own; an error reading stays red.
  const QVariant cool = background(0, kTairColumn);  // 70.0 °F
  ASSERT_TRUE(cool.isValid());
  EXPECT_NE(cool.value<QBrush>().color(), tint);
  EXPECT_FALSE(background(1, kTairColumn).isValid());  // 71.0 °F
  EXPECT_EQ(background(5, kTairColumn).value<QBrush>().color(), QColor(0xFF, 0, 0));

  // Taking the limits away takes the tint away.
  setLimits({});
  EXPECT_FALSE(background(1, kCo2Column).isValid());
}

TEST_F(AnalysisWindowTest, TheStatisticsDockShowsEveryChannelRowInASmallWindow) {
  window->resize(1280, 720);
  test::Rows rows;
  for (int i = 0; i < kRecords; ++i) rows.push_back({700 + i % 3, 500, 400, 450, 0, 5, 600});
  show(test::recordingOf(test::describe(99, 'C', 60), rows, *parseIsoTime("2024-03-10T08:00:00"), 60));
  ASSERT_TRUE(QTest::qWaitFor([&] { return panel().statisticsView()->rowCount() == 6; }, 2000));
  for (int i = 0; i < 5; ++i) settle();
  QTableWidget* stats = panel().statisticsView();
  auto* scroll = qobject_cast<QScrollArea*>(analysis->dock().widget());
  ASSERT_NE(scroll, nullptr);
  ASSERT_TRUE(stats->isVisible());
  const QRect last = stats->visualItemRect(stats->item(stats->rowCount() - 1, 0));
  EXPECT_LE(last.bottom(), stats->viewport()->height());  // the table needs no scrolling of its own
  const QPoint bottom = stats->viewport()->mapTo(scroll->viewport(), last.bottomLeft());
  EXPECT_LE(bottom.y(), scroll->viewport()->height());  // nor the dock
  // The chart and the table keep most of the window.
  EXPECT_LE(analysis->dock().height(), window->height() / 2);
}

// ---- the limits dialog ----

TEST_F(AnalysisWindowTest, TheLimitsDialogTakesPresetsAndSavesTheUsersOwn) {
  LimitsDialog dialog({{{CarbonDioxide, LimitDirection::Above, 1500}}, {}, true}, {}, true, window.get());
  EXPECT_EQ(dialog.limits().limits, (std::vector<Limit>{{CarbonDioxide, LimitDirection::Above, 1500}}));
  ASSERT_GE(dialog.presetList()->count(), 5);

  // The CO guidelines preset: trailing means, no plain limits.
  int coPreset = -1, bandPreset = -1;
  for (int i = 0; i < dialog.presetList()->count(); ++i) {
    const QString name = dialog.presetList()->item(i)->text();
    if (name.startsWith("CO WHO")) coPreset = i;
    if (name.startsWith("Temperature band")) bandPreset = i;
  }
  ASSERT_GE(coPreset, 0);
  ASSERT_GE(bandPreset, 0);
  dialog.usePreset(coPreset);
  EXPECT_TRUE(dialog.limits().limits.empty());
  EXPECT_EQ(dialog.limits().guidelines.size(), 4u);
  dialog.addPreset(bandPreset);
  EXPECT_EQ(dialog.limits().limits.size(), 2u);
  EXPECT_EQ(dialog.limits().guidelines.size(), 4u);

  // Saved under the band's name, the user's version replaces the built-in one.
  dialog.removeRow(0);  // the 15 min guideline
  dialog.saveAsPreset(QString::fromStdString(offeredPresets({}, true)[static_cast<std::size_t>(bandPreset)].name));
  ASSERT_EQ(dialog.userPresets().size(), 1u);
  const int offered = dialog.presetList()->count();
  EXPECT_EQ(offered, static_cast<int>(offeredPresets({}, true).size()));
  EXPECT_EQ(dialog.userPresets()[0].set.guidelines.size(), 3u);
  dialog.usePreset(bandPreset);
  EXPECT_EQ(dialog.limits().guidelines.size(), 3u);
  // Deleting it brings the built-in band back.
  dialog.deletePreset(bandPreset);
  EXPECT_TRUE(dialog.userPresets().empty());
  dialog.usePreset(bandPreset);
  EXPECT_TRUE(dialog.limits().guidelines.empty());
  EXPECT_EQ(dialog.limits().limits.size(), 2u);
}

TEST_F(AnalysisWindowTest, TheLimitsDialogShowsEveryBoxWholeAndWrapsLongPresetNames) {
  LimitsDialog dialog({}, {{"Storage room for the vaccines of the east wing, summer months", {}}}, true, window.get());
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  QTableWidget* rows = dialog.rowsView();
  // After Use and after a row added by hand: each box fits its column.
  for (int i = 0; i < dialog.presetList()->count(); ++i) {
    dialog.usePreset(i);
    dialog.addRow(CarbonDioxide, LimitsDialog::kMeanAbove, 1000, 480);
    QCoreApplication::processEvents();
    for (int r = 0; r < rows->rowCount(); ++r)
      for (int c = 0; c < rows->columnCount(); ++c)
        EXPECT_GE(rows->columnWidth(c), rows->cellWidget(r, c)->sizeHint().width())
            << "preset " << i << " row " << r << " column " << c;
  }
  // The window column is no wider than what it holds.
  const int last = rows->columnCount() - 1;
  EXPECT_LE(rows->columnWidth(last),
            std::max(rows->cellWidget(0, last)->sizeHint().width(), rows->horizontalHeader()->sectionSizeHint(last)));
  // A name longer than the list is wide goes onto more lines, whole.
  QListWidget* list = dialog.presetList();
  QListWidgetItem* longest = list->item(list->count() - 1);
  ASSERT_TRUE(longest->text().startsWith("Storage room"));
  QCoreApplication::processEvents();
  const QRect shown = list->visualItemRect(longest);
  ASSERT_GT(list->fontMetrics().horizontalAdvance(longest->text()), list->viewport()->width());
  EXPECT_LE(shown.width(), list->viewport()->width());
  EXPECT_GE(shown.height(), 2 * list->fontMetrics().height());
}

// ---- the decay mode ----

TEST_F(AnalysisWindowTest, ADecayPickedByADragGivesTheKnownAirChangeRate) {
  QAction* mode = analysis->decayAction();
  ASSERT_TRUE(mode->isEnabled());
  mode->trigger();
  ASSERT_TRUE(analysis->decayMode());
  EXPECT_TRUE(panel().decayPart()->isVisibleTo(&panel()));

  const QCPRange before = chart().xAxis->range();
  drag(pixelOfRecord(kDecayFrom, 0.3), pixelOfRecord(kRecords - 1, 0.6));
  // The drag picked the decay instead of zooming.
  EXPECT_EQ(chart().xAxis->range(), before);
  ASSERT_TRUE(analysis->decayFit());
  const DecayFit& fit = *analysis->decayFit();
  EXPECT_EQ(fit.range, (RecordRange{kDecayFrom, kRecords - 1}));
  EXPECT_NEAR(fit.airChangesPerHour, kAch, 0.01);
  EXPECT_EQ(fit.points, kRecords - kDecayFrom);
  EXPECT_GT(fit.r2, 0.999);
  // Shown on the chart (text, band, fitted curve) and in the panel.
  const QCPItemText* text = analysis->decayDrawing().resultItem();
  ASSERT_TRUE(text);
  EXPECT_TRUE(text->visible());
  EXPECT_TRUE(text->text().contains("2.00 air changes per hour")) << text->text().toStdString();
  EXPECT_TRUE(panel().decayResultLabel()->text().contains("2.00")) << panel().decayResultLabel()->text().toStdString();
  EXPECT_TRUE(analysis->decayDrawing().band());
  EXPECT_EQ(analysis->decayDrawing().curve().size(), static_cast<std::size_t>(kRecords - kDecayFrom));

  // The band stays on the records picked when the x axis shows record numbers.
  window->xAxisSwitch()->click();
  ASSERT_FALSE(chart().timeMode());
  const auto band = analysis->decayDrawing().band();
  ASSERT_TRUE(band);
  EXPECT_EQ(band->first, kDecayFrom + 0.5);  // record 21 less half a record
  EXPECT_EQ(band->second, kRecords + 0.5);
  window->xAxisSwitch()->click();
  ASSERT_TRUE(chart().timeMode());

  // A stretch without three usable points says so.
  analysis->fitDecay({5, 6});
  EXPECT_FALSE(analysis->decayFit());
  EXPECT_TRUE(text->text().startsWith("No fit")) << text->text().toStdString();

  // Leaving the mode takes the fit away and gives the chart its zoom drags back.
  mode->trigger();
  EXPECT_FALSE(analysis->decayMode());
  EXPECT_FALSE(text->visible());
  EXPECT_TRUE(analysis->decayDrawing().curve().empty());
  drag(pixelOfRecord(10, 0.3), pixelOfRecord(30, 0.6));
  EXPECT_LT(chart().xAxis->range().size(), before.size());
}

TEST_F(AnalysisWindowTest, TheDecaysFoundCanBePickedAndTheOutdoorLevelRefits) {
  analysis->setDecayMode(true);
  ASSERT_FALSE(analysis->foundDecays().empty());
  const RecordRange found = analysis->foundDecays().back();
  EXPECT_GE(found.first, kDecayFrom - 1);
  EXPECT_EQ(panel().foundDecaysBox()->count(), static_cast<int>(analysis->foundDecays().size()) + 1);
  emit panel().foundDecayChosen(static_cast<int>(analysis->foundDecays().size()) - 1);
  ASSERT_TRUE(analysis->decayFit());
  EXPECT_NEAR(analysis->decayFit()->airChangesPerHour, kAch, 0.05);

  // Another outdoor level refits the same records: not a straight line any more.
  panel().setOutdoorPpm(300);
  ASSERT_TRUE(analysis->decayFit());
  EXPECT_EQ(analysis->decayFit()->outdoorPpm, 300);
  EXPECT_LT(analysis->decayFit()->airChangesPerHour, kAch - 0.1);

  // An empty recording has no CO2 to fit: the mode ends and cannot be entered.
  show(Recording());
  EXPECT_FALSE(analysis->decayMode());
  EXPECT_FALSE(analysis->decayAction()->isEnabled());
}

TEST(DecayCurve, TheFittedCurveRunsThroughAnExactDecay) {
  test::Rows rows;
  for (int i = 0; i < 30; ++i)
    rows.push_back(
        {700, 500, 400, 450, 0, 0, static_cast<int32_t>(std::lround(400 + 2000 * std::exp(-3.0 * i / 60.0)))});
  const Recording r = test::recordingOf(test::describe(98, 'F', 60), rows);
  DecayFit fit;
  fit.range = {0, 29};
  fit.outdoorPpm = 400;
  fit.airChangesPerHour = 3.0;
  const std::vector<DecayCurvePoint> curve = fittedDecayCurve(r, fit);
  ASSERT_EQ(curve.size(), 30u);
  for (const DecayCurvePoint& p : curve)
    EXPECT_NEAR(p.ppm, 400 + 2000 * std::exp(-3.0 * p.record / 60.0), 1.0) << p.record;
  // Nothing above the outdoor level, nothing to draw.
  fit.outdoorPpm = 5000;
  EXPECT_TRUE(fittedDecayCurve(r, fit).empty());
}

}  // namespace
}  // namespace dl
