// Recordings compared on the chart: File > Add to chart and a Ctrl-drop lay a data
// file over the current recording; the Compare recordings menu hides, removes and
// aligns them; the legend names them and the hover readout reads them; the table,
// the description and the click readout stay with the current recording.
#include <gtest/gtest.h>

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QCheckBox>
#include <QMouseEvent>
#include <QSettings>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QUrl>
#include <memory>

#include "app/gui/datalogger_app.h"
#include "app/gui/overlay_commands.h"
#include "files/data_file.h"
#include "gui_test_support.h"
#include "model/logger_clock.h"
#include "session/session.h"
#include "tests/support/recordings.h"
#include "ui/chart/chart_legend.h"
#include "ui/chart/chart_view.h"
#include "ui/chart/hover_readout.h"
#include "ui/window/main_window.h"
#include "ui/window/overlay_menu.h"
#include "ui/window/record_table_model.h"

namespace dl {
namespace {

using test::ScriptedDialogs;

int32_t clockAt(int day, int hour, int minute) {
  return static_cast<int32_t>((dayNumber(2024, 3, day) - 1) * 86400u + hour * 3600u + minute * 60u);
}
double keyOf(const QCPGraph* g, int point) { return (g->data()->constBegin() + point)->key; }
double valueOf(const QCPGraph* g, int point) { return (g->data()->constBegin() + point)->value; }

// Air temperatures (tenths of a degree Fahrenheit) from `tair` up by one a record,
// a minute apart.
Recording run(const std::string& id, int32_t start, int records, int32_t tair, int32_t model = 97) {
  LoggerDescription d = test::describe(model, 'F');
  d.id = id;
  test::Rows rows;
  for (int n = 0; n < records; ++n) rows.push_back({tair + n, 450 + n, 0, 0, 0, 0, 800});
  return test::recordingOf(d, rows, start, 60);
}

class OverlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    for (QSettings::Format f : {QSettings::NativeFormat, QSettings::IniFormat})
      QSettings::setPath(f, QSettings::UserScope, dir.filePath("preferences"));
    ini = test::writeSettings(dir.filePath("local.ini"), 3, {}, QStringLiteral("Y-M-D"), dir.path());
    app = std::make_unique<DataloggerApp>(ini.toStdString(), dialogs);
    app->startUp();
    current = file("current.txt", run("ROOM-12", clockAt(14, 10, 0), 6, 700));
    second = file("second.txt", run("ROOM-7", clockAt(15, 12, 30), 4, 650));
    w().resize(1280, 720);
    w().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w()));
    app->openFile(current);
    ASSERT_EQ(rec().size(), 6);
    showTairAndRhOnly();
  }

  // The channel switches: air temperature and humidity on, the others off.
  void showTairAndRhOnly() {
    for (int ch : {DewPoint, WetBulb, CarbonMonoxide, CarbonDioxide})
      if (w().channelSwitch(ch)->isChecked()) w().channelSwitch(ch)->click();
  }

  MainWindow& w() { return app->window(); }
  ChartView& chart() { return *w().chart(); }
  const Recording& rec() { return app->session().recording(); }
  const ChartOverlays& overlays() { return app->overlays().overlays(); }

  QString file(const QString& name, const Recording& r) {
    const QString path = dir.filePath(name);
    std::string error;
    EXPECT_TRUE(saveDataFile(path.toStdString(), r, DateOrder::YearMonthDay, &error)) << error;
    return path;
  }
  bool addThroughMenu(const QString& path) {
    const int before = overlays().size();
    dialogs.openPaths = {path};
    test::actionNamed(w(), "actionAddToChart")->trigger();
    return overlays().size() == before + 1;
  }
  bool drop(const QString& path, Qt::KeyboardModifiers modifiers) {
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(path)});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, modifiers);
    QCoreApplication::sendEvent(&w(), &enter);
    QDropEvent dropped(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, modifiers);
    QCoreApplication::sendEvent(&w(), &dropped);
    return dropped.isAccepted();
  }
  QStringList legendTexts() {
    QStringList texts;
    if (QCPLegend* legend = chartLegend(chart())) {
      for (int i = 0; i < legend->itemCount(); ++i)
        if (auto* item = dynamic_cast<ChartLegendItem*>(legend->item(i))) texts << item->text();
    }
    return texts;
  }
  Qt::PenStyle legendLine(const QString& text) {
    QCPLegend* legend = chartLegend(chart());
    for (int i = 0; legend && i < legend->itemCount(); ++i) {
      auto* item = dynamic_cast<ChartLegendItem*>(legend->item(i));
      if (item && item->text() == text) return item->line();
    }
    return Qt::NoPen;
  }
  // The hover box's text with the pointer over the current recording's record.
  QString hoverAt(int record) {
    chart().replot();
    // At the record's x, halfway down the plot (the curve may run along its edge).
    const QPointF p(chart().pointPixel(AirTemp, record).x(), chart().axisRect()->rect().center().y());
    QMouseEvent move(QEvent::MouseMove, p, chart().mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&chart(), &move);
    HoverReadout* hover = chart().findChild<HoverReadout*>();
    return hover && hover->isShown() ? hover->box()->text() : QString();
  }

  QTemporaryDir dir;
  QString ini, current, second;
  ScriptedDialogs dialogs;
  std::unique_ptr<DataloggerApp> app;
};

TEST_F(OverlayTest, AddToChartDrawsTheFileOverTheCurrentRecordingWhichKeepsTheTable) {
  const QString description = w().descriptionText();
  ASSERT_TRUE(addThroughMenu(second));
  EXPECT_EQ(dialogs.fileDialogTitles.back(), "Add to chart");
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_EQ(w().statusText(), "Added to the chart: ROOM-7 from 2024-03-15 12:30:00.");

  // The current recording, its table and description are as they were.
  EXPECT_EQ(rec().description().id, "ROOM-12");
  EXPECT_EQ(w().tableModel()->rowCount(), 6);
  EXPECT_EQ(w().descriptionText(), description);
  EXPECT_EQ(w().fileNameText(), current);

  // Its curves: the channels' colours, dashed, on the same time axis; the full
  // view takes in both days.
  QCPGraph* tair = chart().overlayCurve(0, AirTemp);
  ASSERT_NE(tair, nullptr);
  EXPECT_EQ(tair->dataCount(), 4);
  EXPECT_EQ(tair->pen().style(), Qt::DashLine);
  EXPECT_EQ(tair->pen().color(), chart().curve(AirTemp)->pen().color());
  EXPECT_EQ(chart().curve(AirTemp)->pen().style(), Qt::SolidLine);
  EXPECT_DOUBLE_EQ(keyOf(tair, 0), clockAt(15, 12, 30));
  EXPECT_DOUBLE_EQ(valueOf(tair, 1), 65.1);
  ASSERT_NE(chart().overlayCurve(0, Humidity), nullptr);
  EXPECT_EQ(chart().overlayCurve(0, DewPoint), nullptr);  // switched off, as for the current one
  EXPECT_LE(chart().xAxis->range().lower, clockAt(14, 10, 0));
  EXPECT_GE(chart().xAxis->range().upper, clockAt(15, 12, 33));

  // A second one gets the next line style, and only the channels its model has;
  // a click still reads the current recording.
  ASSERT_TRUE(addThroughMenu(file("third.txt", run("ROOM-9", clockAt(16, 8, 0), 3, 600, 96))));
  ASSERT_NE(chart().overlayCurve(1, AirTemp), nullptr);
  EXPECT_EQ(chart().overlayCurve(1, AirTemp)->pen().style(), Qt::DotLine);
  EXPECT_EQ(chart().overlayCurve(1, Humidity), nullptr);
  chart().xAxis->setRange(clockAt(14, 10, 0), clockAt(14, 10, 5));
  chart().replot();
  QSignalSpy clicked(&chart(), &ChartView::recordClicked);
  chart().placeCursorAt(chart().pointPixel(AirTemp, 3));
  ASSERT_EQ(clicked.count(), 1);
  EXPECT_EQ(clicked.at(0).at(0).toInt(), 3);
  EXPECT_EQ(w().table()->currentIndex().row(), 3);

  // Opening another current recording, or clearing, keeps the overlays.
  app->openFile(file("other.txt", run("ROOM-1", clockAt(14, 11, 0), 8, 710)));
  EXPECT_EQ(w().tableModel()->rowCount(), 8);
  EXPECT_NE(chart().overlayCurve(0, AirTemp), nullptr);
  app->session().clearCommand();
  EXPECT_NE(chart().overlayCurve(0, AirTemp), nullptr);
  EXPECT_NE(chart().overlayCurve(1, AirTemp), nullptr);
}

TEST_F(OverlayTest, AFileThatCannotBeReadSaysWhyAndAddsNothing) {
  EXPECT_FALSE(addThroughMenu(dir.filePath("gone.txt")));
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages.back().title, "File Open Error! ");
  EXPECT_EQ(dialogs.messages.back().text, dir.filePath("gone.txt"));
  EXPECT_FALSE(dialogs.messages.back().detail.isEmpty());

  QFile junk(dir.filePath("junk.txt"));
  ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
  junk.write("no data here\n");
  junk.close();
  EXPECT_FALSE(addThroughMenu(junk.fileName()));
  ASSERT_EQ(dialogs.messages.size(), 2u);
  EXPECT_TRUE(dialogs.messages.back().detail.startsWith("not a data file"))
      << dialogs.messages.back().detail.toStdString();

  // Cancelled: nothing asked, nothing added.
  dialogs.openPaths.clear();
  test::actionNamed(w(), "actionAddToChart")->trigger();
  EXPECT_EQ(dialogs.messages.size(), 2u);
  EXPECT_TRUE(overlays().empty());
  EXPECT_EQ(rec().description().id, "ROOM-12");
  EXPECT_EQ(chart().overlayCurve(0, AirTemp), nullptr);
}

TEST_F(OverlayTest, ACtrlDropAddsWhereAPlainDropOpensAndNeitherLosesAnUnsavedDownload) {
  app->session().recordsReceived(run("KX-007", clockAt(14, 9, 0), 5, 690));
  ASSERT_TRUE(app->session().unsaved());
  ASSERT_TRUE(drop(second, Qt::ControlModifier));
  EXPECT_EQ(overlays().size(), 1);
  EXPECT_TRUE(dialogs.questions.empty());  // nothing is replaced, so nothing is asked
  EXPECT_EQ(rec().description().id, "KX-007");
  EXPECT_TRUE(app->session().unsaved());
  EXPECT_NE(chart().overlayCurve(0, AirTemp), nullptr);

  // The same drop without Ctrl is an Open, with its question.
  dialogs.answers = {false};
  ASSERT_TRUE(drop(second, Qt::NoModifier));
  ASSERT_EQ(dialogs.questions.size(), 1u);
  EXPECT_EQ(rec().description().id, "KX-007");
  EXPECT_EQ(overlays().size(), 1);
}

TEST_F(OverlayTest, HiddenRemovedAndRemovedAllThroughTheMenu) {
  ASSERT_TRUE(addThroughMenu(second));
  ASSERT_TRUE(addThroughMenu(file("third.txt", run("ROOM-9", clockAt(16, 8, 0), 3, 600))));
  OverlayMenu& menu = *w().overlayMenu();
  ASSERT_NE(menu.shownItem(1), nullptr);
  EXPECT_EQ(menu.shownItem(0)->text(), "ROOM-7 from 2024-03-15 12:30:00");
  EXPECT_TRUE(menu.shownItem(0)->isChecked());

  menu.shownItem(0)->trigger();  // unchecked: hidden
  EXPECT_FALSE(overlays().at(0).shown);
  EXPECT_EQ(chart().overlayCurve(0, AirTemp), nullptr);
  EXPECT_NE(chart().overlayCurve(1, AirTemp), nullptr);
  EXPECT_FALSE(legendTexts().contains("ROOM-7 from 2024-03-15 12:30:00"));
  EXPECT_FALSE(menu.shownItem(0)->isChecked());
  menu.shownItem(0)->trigger();
  EXPECT_NE(chart().overlayCurve(0, AirTemp), nullptr);

  menu.removeItem(0)->trigger();
  ASSERT_EQ(overlays().size(), 1);
  EXPECT_EQ(overlays().at(0).recording.description().id, "ROOM-9");
  EXPECT_EQ(menu.shownItem(0)->text(), "ROOM-9 from 2024-03-16 08:00:00");
  EXPECT_EQ(chart().overlayCurve(1, AirTemp), nullptr);
  // It keeps its dotted line.
  EXPECT_EQ(chart().overlayCurve(0, AirTemp)->pen().style(), Qt::DotLine);

  menu.removeAllItem()->trigger();
  EXPECT_TRUE(overlays().empty());
  EXPECT_EQ(chart().overlayCurve(0, AirTemp), nullptr);
  EXPECT_EQ(menu.shownItem(0), nullptr);
  EXPECT_EQ(legendTexts().size(), 2);  // Tair and RH of the current recording
}

TEST_F(OverlayTest, AlignStartsShiftsTheOverlaysByTheDifferenceOfTheStarts) {
  ASSERT_TRUE(addThroughMenu(second));
  QAction* align = test::actionNamed(w(), "actionAlignStarts");
  ASSERT_NE(align, nullptr);
  EXPECT_FALSE(align->isChecked());
  align->trigger();
  const double shift = double(clockAt(14, 10, 0)) - double(clockAt(15, 12, 30));
  QCPGraph* tair = chart().overlayCurve(0, AirTemp);
  ASSERT_NE(tair, nullptr);
  for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(keyOf(tair, i), clockAt(15, 12, 30) + 60.0 * i + shift) << i;
  EXPECT_DOUBLE_EQ(keyOf(tair, 0), keyOf(chart().curve(AirTemp), 0));
  EXPECT_DOUBLE_EQ(chart().overlayShift(0), shift);
  // The readings are untouched: only the time moves.
  EXPECT_DOUBLE_EQ(valueOf(tair, 1), 65.1);

  // On the record-number axis both start at record 1, aligned or not.
  w().xAxisSwitch()->click();
  ASSERT_FALSE(chart().timeMode());
  tair = chart().overlayCurve(0, AirTemp);
  ASSERT_NE(tair, nullptr);
  EXPECT_DOUBLE_EQ(keyOf(tair, 0), 1.0);
  EXPECT_DOUBLE_EQ(keyOf(tair, 3), 4.0);
  align->trigger();
  EXPECT_DOUBLE_EQ(keyOf(chart().overlayCurve(0, AirTemp), 0), 1.0);
  w().xAxisSwitch()->click();
  EXPECT_DOUBLE_EQ(keyOf(chart().overlayCurve(0, AirTemp), 0), clockAt(15, 12, 30));
}

TEST_F(OverlayTest, AlignStartsShowsTheFullViewOfWhereTheCurvesAreNow) {
  ASSERT_TRUE(addThroughMenu(second));
  // Unaligned, the view spans both days.
  EXPECT_DOUBLE_EQ(chart().xAxis->range().upper, clockAt(15, 12, 33));
  test::actionNamed(w(), "actionAlignStarts")->trigger();
  // Aligned, both lie within the current recording's six minutes: so does the view.
  EXPECT_DOUBLE_EQ(chart().xAxis->range().lower, clockAt(14, 10, 0));
  EXPECT_DOUBLE_EQ(chart().xAxis->range().upper, clockAt(14, 10, 5));
  test::actionNamed(w(), "actionAlignStarts")->trigger();
  EXPECT_DOUBLE_EQ(chart().xAxis->range().upper, clockAt(15, 12, 33));
}

TEST_F(OverlayTest, TheAxesTakeInTheOverlaysShownAlsoWithoutCurrentRecords) {
  // A run with far more CO2 and a warmer air than the current one.
  LoggerDescription d = test::describe(97, 'F');
  d.id = "HIGH";
  test::Rows rows;
  for (int n = 0; n < 4; ++n) rows.push_back({800 + n, 450, 0, 0, 0, 0, 2000 + 100 * n});
  const QString high = file("high.txt", test::recordingOf(d, rows, clockAt(14, 10, 0), 60));
  w().channelSwitch(CarbonDioxide)->click();
  ASSERT_TRUE(addThroughMenu(high));
  EXPECT_LE(chart().gasAxis()->range().lower, 800.001);
  EXPECT_GE(chart().gasAxis()->range().upper, 2299.999);
  EXPECT_GE(chart().yAxis->range().upper, 80.299);
  for (int i = 0; i < 4; ++i) {
    const QCPGraph* co2 = chart().overlayCurve(0, CarbonDioxide);
    ASSERT_NE(co2, nullptr);
    EXPECT_TRUE(chart().yAxis2->range().contains(valueOf(co2, i))) << "the overlay's CO2 is cut at " << i;
  }
  // The current recording emptied, as Connect empties it: the overlay still sets the axes.
  app->session().clear();
  ASSERT_TRUE(rec().empty());
  // (The cleared panel switches CO on too: the overlay's CO readings of 0 count.)
  EXPECT_DOUBLE_EQ(chart().gasAxis()->range().lower, 0);
  EXPECT_DOUBLE_EQ(chart().gasAxis()->range().upper, 2300);
  // Hidden, it leaves them at the next redraw.
  w().overlayMenu()->shownItem(0)->trigger();
  w().redraw();
  EXPECT_DOUBLE_EQ(chart().gasAxis()->range().upper, 1000);
}

TEST_F(OverlayTest, TheHoverReadoutShowsTheOverlaysValuesWhereTheyHaveARecord) {
  ASSERT_TRUE(addThroughMenu(second));
  // Unaligned, the overlay lies on another day: nothing of it under the current records.
  EXPECT_EQ(hoverAt(2), "No. 3  2024-03-14 10:02:00\nTair: 70.2 \u00B0F\nRH: 45.2 %");

  test::actionNamed(w(), "actionAlignStarts")->trigger();
  EXPECT_EQ(hoverAt(2),
            "No. 3  2024-03-14 10:02:00\nTair: 70.2 \u00B0F\nRH: 45.2 %\n"
            "ROOM-7  2024-03-15 12:32:00\nTair: 65.2 \u00B0F\nRH: 45.2 %");
  // Past its last record (it has four) it adds nothing.
  EXPECT_EQ(hoverAt(4), "No. 5  2024-03-14 10:04:00\nTair: 70.4 \u00B0F\nRH: 45.4 %");

  // Hidden, it is not read.
  w().overlayMenu()->shownItem(0)->trigger();
  EXPECT_EQ(hoverAt(2), "No. 3  2024-03-14 10:02:00\nTair: 70.2 \u00B0F\nRH: 45.2 %");
}

TEST_F(OverlayTest, TheLegendNamesEachOverlayByItsLoggerAndStart) {
  ASSERT_TRUE(addThroughMenu(second));
  ASSERT_TRUE(drop(file("third.txt", run("ROOM-9", clockAt(16, 8, 0), 3, 600)), Qt::ControlModifier));
  const QStringList texts = legendTexts();
  ASSERT_EQ(texts.size(), 4) << texts.join('|').toStdString();
  EXPECT_EQ(texts[0], "Air Temp. (\u00B0F)");
  EXPECT_EQ(texts[2], "ROOM-7 from 2024-03-15 12:30:00");
  EXPECT_EQ(texts[3], "ROOM-9 from 2024-03-16 08:00:00");
  EXPECT_EQ(legendLine(texts[2]), Qt::DashLine);
  EXPECT_EQ(legendLine(texts[3]), Qt::DotLine);
  EXPECT_EQ(legendLine(texts[0]), Qt::SolidLine);
}

}  // namespace
}  // namespace dl
