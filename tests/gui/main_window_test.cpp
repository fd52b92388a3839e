// The main window over recordings built by hand: the edge cases of the chart and
// the table that a simulated download does not reach, and what the window shows of
// what its owner tells it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTableView>
#include <algorithm>
#include <cstdlib>
#include <map>
#include <vector>

#include "gui_test_support.h"
#include "model/logger_clock.h"
#include "tests/support/recordings.h"
#include "ui/chart/chart_legend.h"
#include "ui/chart/chart_view.h"
#include "ui/window/dialogs.h"
#include "ui/chart/hover_readout.h"
#include "ui/window/logger_settings_dialog.h"
#include "ui/window/main_window.h"
#include "ui/window/record_table_model.h"

namespace dl {
namespace {

using test::describe;
using test::recordingOf;
using test::Rows;

constexpr LoggerClock kFirstClock = 764150400;  // 2024-03-19 08:00:00

class WindowTest : public ::testing::Test {
 protected:
  WindowTest() {
    w.setRecording(recording);
    w.setDateOrder(DateOrder::YearMonthDay);
    w.startUpViews();
    // The cleared state, as the owner leaves it at start-up.
    w.showPanelFor(recording.model());
    w.showUnit(recording.description().unit);
    w.showSource(false, "");
    w.computeChartScaling();
    w.redrawChart(true);
    w.refillTable(false);
    w.resize(1200, 800);
    w.show();
  }

  // Records as a file load or a download leaves them, then the full refresh.
  void fill(int32_t model, char unit, const Rows& records, int32_t sampleInterval = 60) {
    recording = recordingOf(describe(model, unit, sampleInterval), records, kFirstClock, 60);
    w.setRecording(recording);
    w.showSource(true, "");
    w.showPanelFor(model);
    w.showUnit(unit);
    w.showDescription();
    refresh();
  }
  void refresh() {
    w.computeChartScaling();
    w.redrawChart(true);
    w.refillTable(true);
  }
  QVariant cell(int row, int column, int role = Qt::DisplayRole) {
    return w.tableModel()->data(w.tableModel()->index(row, column - 1), role);
  }
  bool red(int row, int column) {
    const QVariant v = cell(row, column, Qt::BackgroundRole);
    return v.isValid() && v.value<QBrush>().color() == QColor(0xFF, 0, 0);
  }

  Recording recording;
  test::ScriptedDialogs dialogs;
  MainWindow w{dialogs};
  ChartView& chart = *w.chart();
};

const Rows kTwoRecords = {{700, 456, 400, 500, 0, 5, 850}, {710, 460, 410, 510, 0, 6, 860}};

TEST_F(WindowTest, TableTextsAndErrorCells) {
  //          Tair   RH   DP     WBT  Tduct CO  CO2
  const Rows rows = {
      {215, 456, 32763, 500, 0, 5, 850}, {32667, 400, 400, 400, 0, 32731, 900}, {32666, 400, 400, 400, 0, 3, 950}};
  fill(97, 'F', rows);
  EXPECT_EQ(w.tableModel()->rowCount(), RecordTableModel::kBlankRows);  // 3 records, at least 5 rows
  EXPECT_EQ(cell(0, 1).toString(), "1  ");
  EXPECT_EQ(cell(2, 1).toString(), "3  ");
  EXPECT_EQ(cell(0, 4).toString(), "21.5  ");
  EXPECT_EQ(cell(0, 5).toString(), "45.6  ");
  EXPECT_EQ(cell(0, 9).toString(), "850  ");
  EXPECT_EQ(cell(0, 6).toString(), "E04  ");
  EXPECT_TRUE(red(0, 6));
  EXPECT_FALSE(red(0, 4));
  EXPECT_EQ(cell(1, 4).toString(), "E100  ");
  EXPECT_TRUE(red(1, 4));
  EXPECT_EQ(cell(1, 8).toString(), "E36  ");
  EXPECT_TRUE(red(1, 8));
  EXPECT_EQ(cell(2, 4).toString(), "3266.6  ");
  EXPECT_FALSE(red(2, 4));
  EXPECT_FALSE(cell(3, 1).isValid());  // rows 4 and 5 blank
  EXPECT_FALSE(red(3, 4));
  // The same readings in Celsius.
  recording = recordingOf(describe(97, 'C'), rows, kFirstClock);
  w.showUnit('C');
  refresh();
  EXPECT_EQ(cell(0, 4).toString(), "-5.8  ");
  EXPECT_EQ(w.tableModel()->headerData(3, Qt::Horizontal, Qt::DisplayRole).toString(), "Tair (C)");
  // A refill drops the red of the previous content.
  fill(97, 'F', kTwoRecords);
  EXPECT_FALSE(red(0, 6));
  // Emptying shows five blank rows again.
  w.refillTable(false);
  EXPECT_EQ(w.tableModel()->rowCount(), RecordTableModel::kBlankRows);
  EXPECT_FALSE(cell(0, 1).isValid());
}

TEST_F(WindowTest, ModelWithoutHumidityLeavesItsColumnsBlank) {
  fill(96, 'F', {{700, 0, 0, 0, 0, 5, 850}, {710, 0, 0, 0, 0, 6, 860}});
  EXPECT_EQ(cell(0, 5).toString(), "");
  EXPECT_EQ(cell(0, 6).toString(), "");
  EXPECT_EQ(cell(0, 8).toString(), "5  ");
  EXPECT_TRUE(w.table()->isColumnHidden(4));
  EXPECT_EQ(chart.yAxis2->label(), " ");
  EXPECT_FALSE(chart.yAxis2->tickLabels());
  // Its humidity range is fixed whatever the data.
  EXPECT_DOUBLE_EQ(chart.yAxis2->range().lower, 0.0);
  EXPECT_DOUBLE_EQ(chart.yAxis2->range().upper, 100.0);
}

// What the side panel and the table offer for each model, as a user reads them:
// the channel switches that can be used (the others dimmed and off), and the
// headers of the table's columns shown.
TEST_F(WindowTest, EachModelOffersTheSwitchesAndColumnsOfWhatItRecords) {
  const struct {
    int32_t model;
    const char* switches;  // the usable ones, in the panel's order
    const char* columns;
    const char* rightAxis;
  } cases[] = {
      {96, "Tair  Air temperature|CO|CO2", "No.|Date|Time|Tair (F)|CO (ppm)|CO2 (ppm)", " "},
      {97, "Tair  Air temperature|RH  Humidity|DP  Dew point|WBT  Wet bulb|CO|CO2",
       "No.|Date|Time|Tair (F)|RH (%)|DP (F)|WBT (F)|CO (ppm)|CO2 (ppm)", "RH (%)"},
      {98, "Tair  Air temperature|RH  Humidity|DP  Dew point|WBT  Wet bulb|CO2",
       "No.|Date|Time|Tair (F)|RH (%)|DP (F)|WBT (F)|CO2 (ppm)", "RH (%)"},
      // Its fifth record word is offered as velocity.
      {99, "Tair  Air temperature|RH  Humidity|DP  Dew point|WBT  Wet bulb|CO|CO2|Vel  Velocity",
       "No.|Date|Time|Tair (F)|RH (%)|DP (F)|WBT (F)|CO (ppm)|CO2 (ppm)|Vel (m/s)", "RH (%)"},
  };
  for (const auto& c : cases) {
    fill(c.model, 'F', kTwoRecords);
    QStringList usable;
    for (int ch : kSwitchedChannels) {
      const QCheckBox* box = w.channelSwitch(ch);
      ASSERT_TRUE(box->isVisible());
      // A switch the model does not offer is dimmed and off.
      EXPECT_EQ(box->isChecked(), box->isEnabled()) << c.model << " " << box->text().toStdString();
      if (box->isEnabled()) usable << box->text();
    }
    EXPECT_EQ(usable.join('|').toStdString(), c.switches) << c.model;
    QStringList columns;
    for (int column = 0; column < w.tableModel()->columnCount(); ++column)
      if (!w.table()->isColumnHidden(column))
        columns << w.tableModel()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    EXPECT_EQ(columns.join('|').toStdString(), c.columns) << c.model;
    EXPECT_EQ(chart.yAxis2->label().toStdString(), c.rightAxis) << c.model;
  }
}

TEST_F(WindowTest, SwitchingFrom97To96DropsTheHumidityCurvesAtTheNextRedraw) {
  fill(97, 'F', kTwoRecords);
  for (int ch : {Humidity, DewPoint, WetBulb}) EXPECT_NE(chart.curve(ch), nullptr) << ch;
  recording = recordingOf(describe(96, 'F'), kTwoRecords, kFirstClock);
  w.showPanelFor(96);
  for (int ch : {Humidity, DewPoint, WetBulb}) {
    EXPECT_FALSE(w.channelSwitch(ch)->isChecked()) << ch;
    EXPECT_FALSE(w.channelSwitch(ch)->isEnabled()) << ch;
    EXPECT_NE(chart.curve(ch), nullptr) << ch;  // setting the switches draws nothing
  }
  w.redraw();
  for (int ch : {Humidity, DewPoint, WetBulb}) EXPECT_EQ(chart.curve(ch), nullptr) << ch;
  EXPECT_NE(chart.curve(AirTemp), nullptr);
}

TEST_F(WindowTest, SingleRecordIsDrawnAsOnePoint) {
  fill(97, 'F', kTwoRecords);
  ASSERT_NE(chart.curve(AirTemp), nullptr);
  ASSERT_EQ(chart.curve(AirTemp)->dataCount(), 2);
  recording = recordingOf(describe(97, 'F'), {kTwoRecords[0]}, kFirstClock);
  w.redrawChart(true);
  // That record, not the previous recording's curves.
  ASSERT_NE(chart.curve(AirTemp), nullptr);
  ASSERT_EQ(chart.curve(AirTemp)->dataCount(), 1);
  EXPECT_DOUBLE_EQ(chart.curve(AirTemp)->data()->constBegin()->key, kFirstClock);
  EXPECT_DOUBLE_EQ(chart.xAxis->range().center(), kFirstClock);
  // Two records in record mode: 1 to 2.
  recording = recordingOf(describe(97, 'F'), kTwoRecords, kFirstClock);
  QTest::mouseClick(w.xAxisSwitch(), Qt::LeftButton);
  w.redrawChart(true);
  EXPECT_DOUBLE_EQ(chart.xAxis->range().lower, 1);
  EXPECT_DOUBLE_EQ(chart.xAxis->range().upper, 2);
}

TEST_F(WindowTest, BackAndForwardInTheViewMenuStepThroughTheZooms) {
  Rows rows;
  for (int i = 0; i < 100; ++i) rows.push_back({700 + i, 400});
  fill(97, 'F', rows);
  QAction* back = test::actionNamed(w, "actionZoomBack");
  QAction* forward = test::actionNamed(w, "actionZoomForward");
  ASSERT_NE(back, nullptr);
  ASSERT_NE(forward, nullptr);
  EXPECT_FALSE(back->isEnabled());
  const QCPRange full = chart.xAxis->range();
  chart.xAxis->setRange(full.lower, full.lower + full.size() / 4);  // a typed range
  EXPECT_TRUE(back->isEnabled());
  back->trigger();
  EXPECT_EQ(chart.xAxis->range(), full);
  EXPECT_TRUE(forward->isEnabled());
  forward->trigger();
  EXPECT_DOUBLE_EQ(chart.xAxis->range().size(), full.size() / 4);
}

TEST_F(WindowTest, TheLegendNamesTheCurvesDrawnAndTheLabelsGiveWay) {
  fill(97, 'F', kTwoRecords);
  QCPLegend* legend = chartLegend(chart);
  ASSERT_NE(legend, nullptr);
  int drawn = 0;
  for (int ch : kSwitchedChannels) {
    if (!chart.curve(ch)) continue;
    ++drawn;
    ASSERT_NE(chart.curveLabel(ch), nullptr);
    EXPECT_FALSE(chart.curveLabel(ch)->visible()) << ch;
  }
  EXPECT_EQ(legend->itemCount(), drawn);
  // A switch turned off takes its curve out of the legend at once.
  w.channelSwitch(CarbonDioxide)->click();
  ASSERT_FALSE(w.channelSwitch(CarbonDioxide)->isChecked());
  EXPECT_EQ(chart.curve(CarbonDioxide), nullptr);
  EXPECT_EQ(chartLegend(chart)->itemCount(), drawn - 1);
}

// The legend's texts in order.
std::vector<QString> legendTexts(const QCustomPlot& plot) {
  std::vector<QString> texts;
  const QCPLegend* legend = chartLegend(plot);
  for (int i = 0; legend && i < legend->itemCount(); ++i)
    if (const auto* item = dynamic_cast<const ChartLegendItem*>(legend->item(i))) texts.push_back(item->text());
  return texts;
}

TEST_F(WindowTest, ChannelsNoModelRecordsAreLeftOutOfTheLegendAndTheHoverBox) {
  // Model 99's layout switches velocity on; no model's records hold it.
  fill(99, 'F', kTwoRecords);
  ASSERT_TRUE(w.channelSwitch(AirVelocity)->isChecked());
  EXPECT_NE(chart.curve(AirVelocity), nullptr);  // the layout's curve stays
  const std::vector<QString> texts = legendTexts(chart);
  ASSERT_EQ(texts.size(), 6u);
  for (const QString& t : texts) EXPECT_FALSE(t.startsWith("Velocity")) << t.toStdString();
  HoverReadout* hover = chart.findChild<HoverReadout*>();
  ASSERT_NE(hover, nullptr);
  QTest::mouseMove(&chart, chart.axisRect()->rect().center());
  ASSERT_TRUE(hover->isShown());
  EXPECT_FALSE(hover->box()->text().contains("Vel")) << hover->box()->text().toStdString();
  EXPECT_TRUE(hover->box()->text().contains("CO2: ")) << hover->box()->text().toStdString();
}

TEST_F(WindowTest, ErrorReadingsGetSmallMarkersAndOneLegendEntry) {
  Rows rows(40, {700, 456, 400, 500, 0, 5, 850});
  for (int i = 0; i < 40; i += 5) rows[i][0] = rows[i][6] = 32763;  // in two channels
  fill(97, 'F', rows);
  ASSERT_NE(chart.markers(AirTemp), nullptr);
  ASSERT_NE(chart.markers(CarbonDioxide), nullptr);
  EXPECT_LE(chart.markers(AirTemp)->scatterStyle().size(), 3);
  const std::vector<QString> texts = legendTexts(chart);
  EXPECT_EQ(std::count(texts.begin(), texts.end(), QStringLiteral("error reading")), 1);
  EXPECT_EQ(texts.back(), "error reading");  // after the curves
  const auto* entry = dynamic_cast<const ChartLegendItem*>(chartLegend(chart)->item(int(texts.size()) - 1));
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->colour(), QColor(0xFF, 0, 0));
  EXPECT_EQ(entry->line(), Qt::NoPen);  // a dot, as the markers are

  // Without error readings, no such entry.
  fill(97, 'F', kTwoRecords);
  const std::vector<QString> clean = legendTexts(chart);
  EXPECT_EQ(std::count(clean.begin(), clean.end(), QStringLiteral("error reading")), 0);
}

TEST_F(WindowTest, TheTableAndTheChartShowTheSameRecord) {
  Rows rows;
  for (int i = 0; i < 200; ++i) rows.push_back({700 + i % 40, 400});
  fill(97, 'F', rows);
  // A row chosen in the table marks its record on the chart.
  w.table()->setCurrentIndex(w.tableModel()->index(50, 0));
  ASSERT_NE(chart.recordMark(), nullptr);
  EXPECT_TRUE(chart.recordMark()->visible());
  EXPECT_DOUBLE_EQ(chart.recordMark()->point1->coords().x(), recording.clock(50));
  // Out of view, the chart pans to it and keeps its span.
  chart.xAxis->setRange(recording.clock(0), recording.clock(20));
  const double span = chart.xAxis->range().size();
  w.table()->setCurrentIndex(w.tableModel()->index(150, 0));
  EXPECT_TRUE(chart.xAxis->range().contains(recording.clock(150)));
  EXPECT_DOUBLE_EQ(chart.xAxis->range().size(), span);
  // A point clicked on the chart selects its row.
  chart.xAxis->setRange(recording.clock(95), recording.clock(105));
  chart.replot();
  QTest::mouseClick(&chart, Qt::LeftButton, Qt::NoModifier, chart.pointPixel(AirTemp, 100).toPoint());
  EXPECT_EQ(w.table()->currentIndex().row(), 100);
  // A new recording takes the mark away.
  fill(97, 'F', rows);
  EXPECT_FALSE(chart.recordMark()->visible());
}

TEST_F(WindowTest, EveryControlSaysWhatItDoes) {
  for (const char* name : {"connectButton", "downloadButton", "switchTair", "switchRH", "switchDP", "switchWBT",
                           "switchCO", "switchCO2", "switchVel", "xAxisSwitch", "cursorSwitch", "redrawButton",
                           "clearButton", "fileNameEdit", "descriptionBox", "table", "chart"}) {
    QWidget* c = test::controlNamed(w, name);
    ASSERT_NE(c, nullptr) << name;
    EXPECT_FALSE(c->toolTip().isEmpty()) << name;
  }
}

TEST_F(WindowTest, HelpMenuShowsTheShortcutsAndAboutAsInformationTables) {
  const auto rowOf = [](const test::ScriptedDialogs::Information& info, const QString& name) {
    for (const auto& [n, what] : info.rows)
      if (n == name) return what;
    return QStringLiteral("(none)");
  };
  test::actionNamed(w, "actionShortcuts")->trigger();
  test::actionNamed(w, "actionAbout")->trigger();
  EXPECT_TRUE(dialogs.messages.empty());  // no warning popups
  ASSERT_EQ(dialogs.informations.size(), 2u);
  const auto& shortcuts = dialogs.informations[0];
  EXPECT_EQ(shortcuts.title, "Keyboard shortcuts");
  EXPECT_EQ(rowOf(shortcuts, "Ctrl+O"), "Open");
  EXPECT_EQ(rowOf(shortcuts, "Alt+Left, Backspace"), "Back to the zoom before");
  EXPECT_EQ(shortcuts.rows.size(), 14u);
  const auto& about = dialogs.informations[1];
  EXPECT_EQ(about.title, "About datalogger");
  EXPECT_TRUE(about.text.contains("General Public License"));
  EXPECT_EQ(rowOf(about, "Licence"), "GPL-3.0-or-later");
  EXPECT_TRUE(rowOf(about, "Qt").startsWith(QString::fromLatin1(qVersion())));
  // No column is lined up with spaces any more.
  for (const auto& info : dialogs.informations)
    for (const auto& [name, what] : info.rows)
      EXPECT_FALSE(name.contains(QStringLiteral("  ")) || what.contains(QStringLiteral("  "))) << name.toStdString();
}

TEST(Popups, AMessageShowsItsReasonUnderTheTextAndALongerAccountBehindDetails) {
  const struct {
    const char* detail;
    const char* informative;
    const char* detailed;
  } cases[] = {
      {"cannot write /dev/full: No space left on device", "cannot write /dev/full: No space left on device", ""},
      {"a.txt: not a data file\nb.txt: no records", "a.txt: not a data file",
       "a.txt: not a data file\nb.txt: no records"},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.detail);
    const auto box = makeMessageBox(nullptr, "File Open Error! ", "/dev/full", QString::fromLatin1(c.detail));
    EXPECT_EQ(box->windowTitle(), "File Open Error! ");
    EXPECT_EQ(box->text(), "/dev/full");  // the old text stays as it was
    EXPECT_EQ(box->icon(), QMessageBox::Warning);
    EXPECT_EQ(box->informativeText(), QString::fromLatin1(c.informative));
    EXPECT_EQ(box->detailedText(), QString::fromLatin1(c.detailed));
  }
}

TEST(Popups, AnInformationPopupIsATableOfTwoColumns) {
  const auto box =
      makeInformationBox(nullptr, "About datalogger", "A <program> & more", {{"Qt", "6.4.2"}, {"Licence", "GPL"}});
  EXPECT_EQ(box->icon(), QMessageBox::Information);
  EXPECT_EQ(box->textFormat(), Qt::RichText);
  EXPECT_TRUE(box->text().contains("A &lt;program&gt; &amp; more"));
  EXPECT_EQ(box->text().count("<tr>"), 2);
  EXPECT_TRUE(box->text().contains("<td style=\"padding-right: 16px\"><b>Qt</b></td><td>6.4.2</td>"));
}

TEST_F(WindowTest, EmptyRecordingDrawsNoCurvesOverTheDefaultRanges) {
  for (int ch : kSwitchedChannels) EXPECT_EQ(chart.curve(ch), nullptr);
  EXPECT_DOUBLE_EQ(chart.xAxis->range().lower, 1);
  EXPECT_DOUBLE_EQ(chart.xAxis->range().upper, 1000);
  EXPECT_NEAR(chart.yAxis->range().lower, 0.0, 1e-9);  // 32..122 F shown in Celsius
  EXPECT_NEAR(chart.yAxis->range().upper, 50.0, 1e-9);
  EXPECT_NEAR(chart.gasAxis()->range().upper, 1000.0, 1e-9);
  EXPECT_NEAR(chart.velocityAxis()->range().upper, 10.0, 1e-9);
  EXPECT_EQ(chart.yAxis->label(), "Temp.(C)");
  EXPECT_FALSE(test::controlNamed(w, "descriptionBox")->isEnabled());
  EXPECT_EQ(chart.axisDateLabel(), "[2000-01-01]");
}

TEST_F(WindowTest, XAxisSwitchWithoutSampleIntervalChangesNothing) {
  fill(97, 'F', kTwoRecords);
  recording = recordingOf(describe(97, 'F', 0), kTwoRecords, kFirstClock);
  const QCPRange x = chart.xAxis->range();
  QTest::mouseClick(w.xAxisSwitch(), Qt::LeftButton);
  EXPECT_EQ(chart.xAxis->range(), x);
  EXPECT_TRUE(chart.timeMode());  // curves still drawn against clock values
}

TEST_F(WindowTest, XAxisSwitchKeepsTheSameRecordsInView) {
  fill(97, 'F', kTwoRecords);
  ASSERT_DOUBLE_EQ(chart.xAxis->range().lower, kFirstClock);
  QTest::mouseClick(w.xAxisSwitch(), Qt::LeftButton);
  EXPECT_FALSE(chart.timeMode());
  EXPECT_DOUBLE_EQ(chart.xAxis->range().lower, 1);
  EXPECT_DOUBLE_EQ(chart.xAxis->range().upper, 2);
  EXPECT_DOUBLE_EQ(chart.curve(AirTemp)->data()->constBegin()->key, 1);  // record numbers, from 1
  EXPECT_EQ(chart.axisDateLabel(), "");
}

TEST_F(WindowTest, AllErrorChannelIsDrawnFlatAtItsRangeMinimumWithMarkers) {
  Rows recs(25, {32763, 456, 400, 500, 0, 5, 850});
  recs.push_back({32763, 460, 410, 510, 0, 6, 860});
  fill(97, 'F', recs);
  // Only Tair on: its range is the default 32..122, the curve lies at 32 / 10.
  for (int ch : {Humidity, DewPoint, WetBulb, CarbonMonoxide, CarbonDioxide}) w.channelSwitch(ch)->setChecked(false);
  w.redraw();
  ASSERT_NE(chart.curve(AirTemp), nullptr);
  EXPECT_DOUBLE_EQ(chart.yAxis->range().lower, 32.0);
  EXPECT_EQ(chart.curve(AirTemp)->dataCount(), 26);
  for (auto it = chart.curve(AirTemp)->data()->constBegin(); it != chart.curve(AirTemp)->data()->constEnd(); ++it) {
    EXPECT_DOUBLE_EQ(it->value, 3.2);
  }
  ASSERT_NE(chart.markers(AirTemp), nullptr);
  EXPECT_EQ(chart.markers(AirTemp)->dataCount(), 4);  // 1st, 11th, 21st and the last
  EXPECT_EQ(chart.curveLabel(AirTemp)->text(), "Air Temp.");
}

TEST_F(WindowTest, GasCurveLiesOnTheRightAxisWhereItsOwnAxisReadsItsValue) {
  fill(99, 'F', {{700, 400, 0, 0, 0, 32763, 600}, {710, 600, 0, 0, 0, 32763, 900}});  // CO: errors only
  const QCPGraph* co2 = chart.curve(CarbonDioxide);
  ASSERT_NE(co2, nullptr);
  EXPECT_EQ(co2->valueAxis(), chart.yAxis2);
  // The right axis spans humidity 40..60 and the gas axis beside it 600..900 ppm:
  // each drawn point sits where the gas axis shows its reading.
  const QCPRange right = chart.yAxis2->range();
  const QCPRange gas = chart.gasAxis()->range();
  EXPECT_NEAR(gas.lower, 600.0, 1e-6);
  EXPECT_NEAR(gas.upper, 900.0, 1e-6);
  const double ppm[] = {600, 900};
  int i = 0;
  for (auto it = co2->data()->constBegin(); it != co2->data()->constEnd(); ++it, ++i) {
    const double onGasAxis = gas.lower + (it->value - right.lower) / right.size() * gas.size();
    EXPECT_NEAR(onGasAxis, ppm[i], 0.5) << i;
  }
}

TEST_F(WindowTest, ReplacedRecordingIsListedFromTheNextRefillAndIsSafeBefore) {
  fill(97, 'F', Rows(8, kTwoRecords[0]));
  EXPECT_EQ(w.tableModel()->rowCount(), 8);
  // A smaller recording: the rows beyond it show blank until the table is refilled.
  const Recording smaller = recordingOf(describe(97, 'F'), kTwoRecords, kFirstClock);
  w.setRecording(smaller);
  EXPECT_EQ(cell(1, 4).toString(), "71.0  ");
  EXPECT_EQ(cell(7, 4).toString(), "");
  EXPECT_FALSE(red(7, 4));
  w.refillTable(true);
  EXPECT_EQ(w.tableModel()->rowCount(), RecordTableModel::kBlankRows);
  w.setRecording(recording);
}

TEST_F(WindowTest, DateOrderReachesTheTableAndTheDescription) {
  fill(97, 'F', kTwoRecords);
  EXPECT_EQ(cell(0, 2).toString(), "2024-03-19");
  w.setDateOrder(DateOrder::DayMonthYear);
  w.showDescription();
  w.refillTable(true);
  EXPECT_EQ(w.dateOrder(), DateOrder::DayMonthYear);
  EXPECT_EQ(cell(0, 2).toString(), "19-03-2024");
  EXPECT_TRUE(w.descriptionText().contains("StartTime: 19-03-2024 08:00:00")) << w.descriptionText().toStdString();
}

TEST_F(WindowTest, SourceNamesTheFileBoxAndTheTitle) {
  LoggerDescription d = describe(97, 'F');
  d.id = "ROOM-12";
  recording = recordingOf(d, kTwoRecords, kFirstClock);
  w.showSource(true, "/nonexistent/room12.txt");
  w.showDescription();
  w.redrawChart(true);
  EXPECT_EQ(w.fileNameText(), "/nonexistent/room12.txt");
  EXPECT_TRUE(w.descriptionText().startsWith("ID: ROOM-12           Records: 2\n"))
      << w.descriptionText().toStdString();
  EXPECT_TRUE(test::controlNamed(w, "descriptionBox")->isEnabled());
  EXPECT_TRUE(test::controlNamed(w, "fileNameEdit")->isEnabled());
  // A name that is no file on disk (a download): the title names the logger.
  EXPECT_EQ(w.windowTitle(), QString::fromUtf8("Logger ROOM-12 \u2013 datalogger"));
  // No source: the boxes are dimmed and the title is the program's.
  w.showSource(false, "");
  w.showDescription();
  w.redrawChart(true);
  EXPECT_FALSE(test::controlNamed(w, "descriptionBox")->isEnabled());
  EXPECT_EQ(w.windowTitle(), "datalogger");
}

TEST_F(WindowTest, ClearButtonLeavesTheClearingToTheOwner) {
  fill(97, 'F', kTwoRecords);
  QSignalSpy cleared(&w, &MainWindow::clearRequested);
  auto* clear = qobject_cast<QPushButton*>(test::controlNamed(w, "clearButton"));
  ASSERT_NE(clear, nullptr);
  QTest::mouseClick(clear, Qt::LeftButton);
  EXPECT_EQ(cleared.count(), 1);
  EXPECT_TRUE(dialogs.questions.empty());  // the window asks nothing itself
  EXPECT_NE(chart.curve(AirTemp), nullptr);
  EXPECT_EQ(cell(0, 1).toString(), "1  ");
}

// The status bar's labels from left to right, as they stand in it.
std::vector<QLabel*> statusBarLabels(const MainWindow& window) {
  std::vector<QLabel*> labels;
  for (QLabel* l : window.statusBar()->findChildren<QLabel*>())
    if (l->isVisible()) labels.push_back(l);
  std::sort(labels.begin(), labels.end(), [](QLabel* a, QLabel* b) { return a->x() < b->x(); });
  return labels;
}

// The colour a label's text is painted in: of the pixels drawn, the one that
// stands out most from the background (the most common colour).
QColor inkOf(QLabel& label) {
  const QImage image = label.grab().toImage();
  std::map<QRgb, int> count;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) ++count[image.pixel(x, y)];
  const QColor background(
      std::max_element(count.begin(), count.end(), [](auto& a, auto& b) { return a.second < b.second; })->first);
  const auto distance = [&](QRgb p) {
    const QColor c(p);
    return std::abs(c.red() - background.red()) + std::abs(c.green() - background.green()) +
           std::abs(c.blue() - background.blue());
  };
  QRgb ink = background.rgb();
  for (const auto& [p, n] : count)
    if (distance(p) > distance(ink)) ink = p;
  return QColor(ink);
}

TEST_F(WindowTest, StatusPortLineAndPopupsShowWhatTheOwnerSays) {
  // The status line at the left of the status bar, the port line at its right,
  // each showing its text as drawn; the status line in the owner's colour.
  w.showStatus("Datalogger Connected.", kColourBlue);
  w.showPortLine("COM3 opened.");
  QTest::qWait(10);
  std::vector<QLabel*> labels = statusBarLabels(w);
  ASSERT_EQ(labels.size(), 2u);
  EXPECT_EQ(labels[0]->text(), "Datalogger Connected.");
  EXPECT_EQ(labels[1]->text(), "COM3 opened.");
  EXPECT_EQ(inkOf(*labels[0]), QColor(0, 0, 0xFF));
  EXPECT_EQ(w.statusText(), "Datalogger Connected.");
  EXPECT_EQ(w.statusColour(), kColourBlue);
  w.showStatus("WARNING: Data is not store !", kColourRed);
  QTest::qWait(10);
  EXPECT_EQ(labels[0]->text(), "WARNING: Data is not store !");
  EXPECT_EQ(inkOf(*labels[0]), QColor(0xFF, 0, 0));
  EXPECT_EQ(w.statusColour(), kColourRed);
  EXPECT_EQ(w.portLineText(), "COM3 opened.");
  w.showMessage("Error", "No data");
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].title, "Error");
  EXPECT_EQ(dialogs.messages[0].text, "No data");
  dialogs.answers = {false, true};
  EXPECT_FALSE(w.askYesNo("Warning!", "Sure?"));
  EXPECT_TRUE(w.askYesNo("Warning!", "Sure?"));
  EXPECT_EQ(dialogs.questions.size(), 2u);
}

TEST_F(WindowTest, TheLoggerIdBoxTakesNoMoreThanTheLoggerKeeps) {
  // The logger keeps 10 characters: an eleventh typed would be lost after "Setting OK!".
  LoggerSettingsDialog* d = w.loggerSettingsDialog();
  QSignalSpy asked(d, &LoggerSettingsDialog::setIdRequested);
  d->setIdText("");
  d->show();
  auto* box = d->findChild<QLineEdit*>(QStringLiteral("idBox"));
  ASSERT_NE(box, nullptr);
  QTest::keyClicks(box, QStringLiteral("ABCDEFGHIJK"));
  EXPECT_EQ(box->text(), "ABCDEFGHIJ");
  QTest::mouseClick(d->setIdButton(), Qt::LeftButton);
  ASSERT_EQ(asked.size(), 1);
  EXPECT_EQ(asked[0][0].toString(), "ABCDEFGHIJ");
  d->setIdText(QStringLiteral("KLMNOPQRSTU"));
  EXPECT_EQ(d->idText(), "KLMNOPQRST");
  d->hide();
}

TEST_F(WindowTest, TheDescriptionShowsItsFourLinesWholeAtTheLongest) {
  auto* box = w.findChild<QPlainTextEdit*>(QStringLiteral("descriptionBox"));
  ASSERT_NE(box, nullptr);
  // The longest lines: an ID of eleven characters, and every record, or all but one
  // of those announced (a download that ended short).
  for (const int held : {32000, 31999}) {
    LoggerDescription d = describe(97);
    d.id = "GREENHOUSE1";
    d.announcedCount = 32000;
    recording = recordingOf(d, Rows(static_cast<std::size_t>(held), {700, 456, 400, 500, 0, 5, 850}), kFirstClock, 60);
    w.setRecording(recording);
    w.showSource(true, "day.txt");
    w.showDescription();
    QApplication::processEvents();
    ASSERT_EQ(box->toPlainText().count('\n'), 3);
    EXPECT_TRUE(box->toPlainText().contains(held == 32000 ? "Records: 32000" : "Records: 31999 of 32000"));
    // Nothing to scroll either way: every line fits whole.
    EXPECT_EQ(box->horizontalScrollBar()->maximum(), 0) << held;
    EXPECT_EQ(box->verticalScrollBar()->maximum(), 0) << held;
    EXPECT_FALSE(box->horizontalScrollBar()->isVisible()) << held;
  }
}

TEST_F(WindowTest, TheSideColumnScrollsInALowWindowAndEveryControlIsReached) {
  // The window fits a 1280 x 720 screen with room for a title bar and a task bar.
  EXPECT_LE(w.minimumSizeHint().width(), 1280);
  EXPECT_LE(w.minimumSizeHint().height(), 640);

  auto* scroll = w.findChild<QScrollArea*>(QStringLiteral("sideScroll"));
  ASSERT_NE(scroll, nullptr);
  w.resize(1280, 420);
  QApplication::processEvents();
  EXPECT_TRUE(scroll->verticalScrollBar()->isVisible());
  EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
  // Nothing cut sideways, the bar there or not.
  EXPECT_LE(scroll->widget()->width(), scroll->viewport()->width());
  for (const char* name :
       {"connectButton", "switchTair", "switchVel", "xAxisSwitch", "clearButton", "descriptionBox"}) {
    QWidget* control = test::controlNamed(w, name);
    ASSERT_NE(control, nullptr) << name;
    EXPECT_GE(scroll->viewport()->width(), control->mapTo(scroll->widget(), QPoint(control->width(), 0)).x()) << name;
    // Scrolled to, the whole control is in view.
    const QPoint centre = control->mapTo(scroll->widget(), control->rect().center());
    scroll->ensureVisible(centre.x(), centre.y(), control->width() / 2, control->height() / 2 + 1);
    const QRect shown(control->mapTo(scroll->viewport(), QPoint(0, 0)), control->size());
    EXPECT_TRUE(scroll->viewport()->rect().contains(shown)) << name;
  }
  w.resize(1280, 800);
  QApplication::processEvents();
  EXPECT_FALSE(scroll->verticalScrollBar()->isVisible());
}

TEST_F(WindowTest, TabRunsThroughTheChartTableAndPanelAndTheChartShowsItsFocus) {
  fill(99, 'C', kTwoRecords);  // every switch usable, and a source to describe
  w.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  chart.setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(chart.hasFocus());
  const QStringList expected = {"table",          "connectButton", "downloadButton", "switchTair",  "switchRH",
                                "switchDP",       "switchWBT",     "switchCO",       "switchCO2",   "switchVel",
                                "xAxisSwitch",    "cursorSwitch",  "redrawButton",   "clearButton", "fileNameEdit",
                                "descriptionBox", "chart"};
  QStringList visited;
  for (int k = 0; k < expected.size(); ++k) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    visited << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString());
  }
  EXPECT_EQ(visited.join(' ').toStdString(), expected.join(' ').toStdString());

  // The chart's frame in the highlight colour, there with the focus only.
  const QColor highlight = chart.palette().color(QPalette::Highlight);
  const auto framed = [&] {
    const QImage image = chart.grab().toImage();
    const int mid = image.width() / 2;
    return image.pixelColor(mid, 0) == highlight && image.pixelColor(0, image.height() / 2) == highlight &&
           image.pixelColor(mid, image.height() - 1) == highlight;
  };
  ASSERT_TRUE(chart.hasFocus());
  EXPECT_TRUE(framed());
  w.table()->setFocus(Qt::TabFocusReason);
  EXPECT_FALSE(framed());
}

// The ID box takes no control characters, not even from a logger's ID shown after
// a connect: Set ID never sends one.
TEST_F(WindowTest, TheIdBoxRefusesControlCharacters) {
  LoggerSettingsDialog* d = w.loggerSettingsDialog();
  auto* box = d->findChild<QLineEdit*>("idBox");
  ASSERT_NE(box, nullptr);
  QSignalSpy sent(d, &LoggerSettingsDialog::setIdRequested);
  box->clear();
  box->insert(QString("LAB\r\t3\x7f"));
  EXPECT_EQ(box->text(), "LAB3");
  QTest::keyClicks(box, "X");
  EXPECT_EQ(box->text(), "LAB3X");

  d->setIdText(QString("x\ry"));
  EXPECT_EQ(box->text(), "xy");
  QTest::mouseClick(d->setIdButton(), Qt::LeftButton);
  ASSERT_EQ(sent.count(), 1);
  EXPECT_EQ(sent.at(0).at(0).toString(), "xy");
}

}  // namespace
}  // namespace dl
