// The whole program against the simulated logger on a pseudo-terminal: start-up
// and the automatic port search, download, the chart, the table, the cursor
// readout, Clear, Save and Open, Print and the exports, the logger settings dialog
// and exit. Dialogs are answered from a script.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <sys/stat.h>
#include <memory>

#include "app/gui/datalogger_app.h"
#include "app/gui/record_export.h"
#include "session/session.h"
#include "files/csv_export.h"
#include "gui_test_support.h"
#include "link/link.h"
#include "model/logger_clock.h"
#include "model/units.h"
#include "tests/support/model_codes.h"
#include "tests/support/scratch_files.h"
#include "tools/logger-sim/sim_data.h"
#include "views/panel_layout.h"
#include "views/table_text.h"
#include "ui/chart/chart_view.h"
#include "views/cursor_readout_text.h"
#include "ui/window/logger_settings_dialog.h"
#include "ui/window/main_window.h"
#include "ui/window/progress_popup.h"
#include "ui/window/record_table_model.h"

namespace dl {
namespace {

using test::ScriptedDialogs;
using test::SimLogger;
using test::waitFor;

constexpr int kSimPort = 3;

class ProgramTest : public ::testing::Test {
 protected:
  // Starts the simulator and the program: settings with COMPortNo `comPortNo` and
  // the simulator on COM3, start-up, the window shown, the automatic port search.
  void start(const QStringList& simArgs, int comPortNo = 1) {
    ASSERT_TRUE(dir.isValid());
    // The window's preferences (Open Recent) go to the scratch folder, never to
    // the user's own.
    for (QSettings::Format f : {QSettings::NativeFormat, QSettings::IniFormat})
      QSettings::setPath(f, QSettings::UserScope, dir.filePath("preferences"));
    sim = std::make_unique<SimLogger>(simArgs);
    ASSERT_FALSE(sim->device().isEmpty()) << "logger-sim did not start";
    iniPath = test::writeSettings(dir.filePath("local.ini"), comPortNo, {{kSimPort, sim->device()}},
                                  QStringLiteral("Y-M-D"), dir.path());
    ASSERT_FALSE(iniPath.isEmpty());
    app = std::make_unique<DataloggerApp>(iniPath.toStdString(), dialogs);
    app->startUp();
    app->show();
    w().resize(1300, 850);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w()));
    app->searchPorts();
  }

  MainWindow& w() { return app->window(); }
  const Recording& rec() { return app->session().recording(); }
  ChartView& chart() { return *w().chart(); }

  bool waitStatus(const char* text, int ms = 8000) {
    return waitFor([&] { return w().statusText() == QLatin1String(text); }, ms);
  }
  bool waitIdle(int ms = 8000) {
    return waitFor([&] { return app->link().state().phase == LinkPhase::Idle && !w().progressPopup()->isVisible(); },
                   ms);
  }
  void click(const char* control) {
    auto* b = qobject_cast<QAbstractButton*>(test::controlNamed(w(), control));
    ASSERT_NE(b, nullptr) << control;
    QTest::mouseClick(b, Qt::LeftButton);
  }
  void connected() { ASSERT_TRUE(waitStatus("Datalogger Connected.")) << w().statusText().toStdString(); }
  void download() {
    click("downloadButton");
    ASSERT_TRUE(waitStatus("Download OK!")) << w().statusText().toStdString();
    ASSERT_TRUE(waitIdle());
  }
  QString cell(int row, int column) {
    return w().tableModel()->data(w().tableModel()->index(row, column - 1), Qt::DisplayRole).toString();
  }
  bool cellRed(int row, int column) {
    const QVariant bg = w().tableModel()->data(w().tableModel()->index(row, column - 1), Qt::BackgroundRole);
    return bg.isValid() && bg.value<QBrush>().color() == QColor(0xFF, 0, 0);
  }
  AxisRange range(QCPAxis* a) { return {a->range().lower, a->range().upper}; }

  QTemporaryDir dir;
  ScriptedDialogs dialogs;
  std::unique_ptr<SimLogger> sim;
  std::unique_ptr<DataloggerApp> app;
  QString iniPath;
};

const QStringList kDay = {"--model", "97", "--records", "1440", "--interval", "60", "--errors"};

TEST_F(ProgramTest, StartUpSearchFindsTheLoggerOnAnotherPort) {
  start(kDay, /*comPortNo=*/1);
  connected();
  EXPECT_EQ(w().statusColour(), kColourBlue);
  // The search moved from COM1 (no device) to the simulator's COM3.
  EXPECT_TRUE(w().portAction(kSimPort)->isChecked());
  EXPECT_FALSE(w().portAction(1)->isChecked());
  EXPECT_TRUE(w().portAvailableMark(kSimPort));
  EXPECT_FALSE(w().portAvailableMark(1));
  EXPECT_TRUE(w().portAction(kSimPort)->text().contains(sim->device()));
  EXPECT_TRUE(waitFor([&] { return w().portLineText() == "COM3 opened."; }, 2000));
  // Connected without download: the description shows what the status announced.
  EXPECT_TRUE(w().descriptionText().startsWith("ID: SIM-001           Records: 1440\n"))
      << w().descriptionText().toStdString();
  EXPECT_EQ(w().fileNameText(), "V1.05");
  EXPECT_EQ(w().tableModel()->rowCount(), RecordTableModel::kBlankRows);
}

TEST_F(ProgramTest, DownloadKeepsEveryRecordUnsavedAndDescribesIt) {
  start(kDay);
  connected();
  download();
  EXPECT_EQ(w().statusColour(), kColourBlue);
  EXPECT_EQ(rec().size(), 1440);
  EXPECT_TRUE(app->session().unsaved());
  EXPECT_TRUE(w().windowTitle().contains("SIM-001"));
  EXPECT_TRUE(w().descriptionText().contains("EndTime:   2024-03-15 08:59:00"));
}

TEST_F(ProgramTest, DownloadFillsTheTableWithTheRecordsSent) {
  start(kDay);
  connected();
  download();
  // Table: every record, texts as the cell texts give them, computed from what the
  // simulator sent; error readings on red.
  ASSERT_EQ(w().tableModel()->rowCount(), 1440);
  SimConfig cfg;
  cfg.model = 97;
  cfg.records = 1440;
  cfg.errors = true;
  const std::vector<int16_t> first = simRecordWords(cfg, 0);
  char expected[32];
  std::snprintf(expected, sizeof expected, "%.1f  ", scaledValue(fahrenheitReadingToCelsius(first[0]), 10));
  EXPECT_EQ(cell(0, 4), QLatin1String(expected));
  EXPECT_EQ(cell(0, 1), "1  ");
  EXPECT_EQ(cell(0, 2), "2024-03-14");
  EXPECT_EQ(cell(0, 3), "09:00:00");
  EXPECT_EQ(cell(1439, 3), "08:59:00");
  int errorCells = 0;
  for (int r = 0; r < 1440; ++r) {
    for (int c = 4; c <= 9; ++c) {
      bool isError = false;
      tableCellText(rec(), DateOrder::YearMonthDay, r, c, &isError);
      EXPECT_EQ(cellRed(r, c), isError) << r << "," << c;
      if (isError) {
        ++errorCells;
        EXPECT_TRUE(cell(r, c).startsWith('E')) << cell(r, c).toStdString();
      }
    }
  }
  EXPECT_GT(errorCells, 0);
  EXPECT_EQ(cell(1440 - 1, 10), "");  // no velocity column for this model

  // Layout of the model: no velocity.
  for (int ch : {AirTemp, Humidity, DewPoint, WetBulb, CarbonMonoxide, CarbonDioxide}) {
    EXPECT_TRUE(w().channelSwitch(ch)->isChecked()) << ch;
    EXPECT_TRUE(w().channelSwitch(ch)->isEnabled()) << ch;
  }
  EXPECT_FALSE(w().channelSwitch(AirVelocity)->isChecked());
  EXPECT_FALSE(w().channelSwitch(AirVelocity)->isEnabled());
  EXPECT_TRUE(w().table()->isColumnHidden(9));
  EXPECT_FALSE(w().table()->isColumnHidden(4));
}

TEST_F(ProgramTest, DownloadDrawsEverySwitchedOnChannelOverItsRange) {
  start(kDay);
  connected();
  download();
  // Chart: one curve of every record per switched-on channel, markers where the
  // readings were errors, the labels at the first points; the ranges applied.
  for (int ch : {AirTemp, Humidity, DewPoint, WetBulb, CarbonMonoxide, CarbonDioxide}) {
    ASSERT_NE(chart().curve(ch), nullptr) << ch;
    EXPECT_EQ(chart().curve(ch)->dataCount(), 1440) << ch;
    ASSERT_NE(chart().curveLabel(ch), nullptr) << ch;
    EXPECT_EQ(chart().curveLabel(ch)->text(), QLatin1String(kCurveLabel[ch]));
  }
  EXPECT_EQ(chart().curve(AirVelocity), nullptr);
  EXPECT_EQ(chart().curve(CarbonDioxide)->valueAxis(), chart().yAxis2);
  EXPECT_EQ(chart().curve(AirTemp)->valueAxis(), chart().yAxis);
  bool anyMarkers = false;
  for (int ch : kSwitchedChannels) anyMarkers = anyMarkers || chart().markers(ch) != nullptr;
  EXPECT_TRUE(anyMarkers);
  const AxisScaling& s = w().scaling();
  EXPECT_EQ(range(chart().yAxis), temperatureAxisRange(s, 'C'));
  EXPECT_EQ(range(chart().yAxis2), (AxisRange{s.rangeMin[1], s.rangeMax[1]}));
  EXPECT_NEAR(chart().gasAxis()->range().lower, s.rangeMin[2], 1e-6);
  EXPECT_NEAR(chart().gasAxis()->range().upper, s.rangeMax[2], 1e-6);
  EXPECT_DOUBLE_EQ(chart().xAxis->range().lower, rec().clock(0));
  EXPECT_DOUBLE_EQ(chart().xAxis->range().upper, rec().clock(1439));
  EXPECT_EQ(chart().axisDateLabel(), "[2024-03-14]");
  // The CO2 curve is drawn from the mapped row, the gas scale shows ppm.
  const int32_t co2 = rec().reading(CarbonDioxide, 5);
  if (!isErrorReading(co2)) {
    const double drawn = (chart().curve(CarbonDioxide)->data()->constBegin() + 5)->value;
    EXPECT_NEAR(drawn, s.gasScale * co2 + s.gasOffset, 0.01);
  }
}

TEST_F(ProgramTest, AxesStayInStepThroughZoomWheelAndEdits) {
  start(kDay);
  connected();
  download();
  const AxisScaling& s = w().scaling();
  auto inStep = [&] {
    const AxisRange right = range(chart().yAxis2);
    const AxisRange gas = gasAxisFromChart(s, right);
    const AxisRange vel = velAxisFromChart(s, right);
    return std::abs(chart().gasAxis()->range().lower - gas.lower) < 1e-6 &&
           std::abs(chart().gasAxis()->range().upper - gas.upper) < 1e-6 &&
           std::abs(chart().velocityAxis()->range().lower - vel.lower) < 1e-6 &&
           std::abs(chart().velocityAxis()->range().upper - vel.upper) < 1e-6;
  };
  // The user zooms the right axis (as a rectangle zoom or the wheel does).
  chart().yAxis2->setRange(40, 60);
  EXPECT_TRUE(inStep());
  // The user changes the gas scale: the right axis follows, and the velocity axis.
  chart().gasAxis()->setRange(600, 900);
  EXPECT_NEAR(chart().yAxis2->range().lower, s.gasScale * 600 + s.gasOffset, 1e-9);
  EXPECT_TRUE(inStep());
  chart().velocityAxis()->setRange(2, 5);
  EXPECT_NEAR(chart().yAxis2->range().upper, s.velocityScale * 5 + s.velocityOffset, 1e-9);
  EXPECT_TRUE(inStep());

  // The wheel over the gas axis zooms that axis; the others follow.
  chart().replot();
  const QCPRange before = chart().gasAxis()->range();
  const QPointF over(chart().gasAxis()->axisRect()->right() + chart().yAxis2->offset() + 45,
                     chart().axisRect()->center().y());
  QWheelEvent wheel(over, chart().mapToGlobal(over), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(&chart(), &wheel);
  EXPECT_LT(chart().gasAxis()->range().size(), before.size());
  EXPECT_TRUE(inStep());

  // A typed range on the right axis.
  dialogs.axisAnswered = true;
  dialogs.axisLower = 10;
  dialogs.axisUpper = 30;
  const QPointF onRight(chart().axisRect()->right() + 15, chart().axisRect()->center().y());
  QTest::mouseDClick(&chart(), Qt::LeftButton, Qt::NoModifier, onRight.toPoint());
  EXPECT_EQ(range(chart().yAxis2), (AxisRange{10, 30}));
  EXPECT_TRUE(inStep());

  // Resizing keeps them aligned.
  w().resize(1100, 700);
  QTest::qWait(50);
  EXPECT_TRUE(inStep());

  // A rectangle zoom (style 0) zooms the x axis and both y axes; the others follow.
  chart().replot();
  const QCPRange x0 = chart().xAxis->range();
  const QRect area = chart().axisRect()->rect();
  QTest::mousePress(&chart(), Qt::LeftButton, Qt::NoModifier, area.topLeft() + QPoint(100, 50));
  QTest::mouseMove(&chart(), area.topLeft() + QPoint(200, 100));
  QTest::mouseMove(&chart(), area.topLeft() + QPoint(300, 150));
  QTest::mouseRelease(&chart(), Qt::LeftButton, Qt::NoModifier, area.topLeft() + QPoint(300, 150));
  EXPECT_LT(chart().xAxis->range().size(), x0.size());
  EXPECT_TRUE(inStep());

  // Full view puts back the ranges of the last drawing.
  test::actionNamed(w(), "actionFullView")->trigger();
  EXPECT_DOUBLE_EQ(chart().xAxis->range().lower, rec().clock(0));
  EXPECT_EQ(range(chart().yAxis2), (AxisRange{s.rangeMin[1], s.rangeMax[1]}));
  EXPECT_TRUE(inStep());
}

TEST_F(ProgramTest, CursorReadoutShowsThePointClicked) {
  start(kDay);
  connected();
  download();
  // Zoom in so that neighbouring points lie far apart.
  chart().xAxis->setRange(rec().clock(95), rec().clock(105));
  chart().replot();
  auto clickPoint = [&](int channel, int index) {
    const QPoint at = chart().pointPixel(channel, index).toPoint();
    QTest::mouseClick(&chart(), Qt::LeftButton, Qt::NoModifier, at);
  };
  auto readout = [&]() -> QString { return chart().readout() ? chart().readout()->text() : QString(); };

  clickPoint(AirTemp, 100);
  EXPECT_EQ(chart().readoutTicksLeft(), 3);
  ASSERT_TRUE(waitFor([&] { return !readout().isEmpty(); }, 2000));
  EXPECT_EQ(readout(), QString::fromStdString(cursorReadoutText(rec(), AirTemp, 100, DateOrder::YearMonthDay)));
  EXPECT_TRUE(readout().startsWith(" Tair:100# 2024-03-14 10:40:00 ")) << readout().toStdString();
  EXPECT_TRUE(chart().cursor()->visible());
  EXPECT_EQ(chart().readout()->brush().color(), QColor(0xFF, 0xFF, 0x00));
  EXPECT_TRUE(waitFor([&] { return chart().readoutTicksLeft() == 0; }, 2000));

  // A second click replaces the readout; the gas shows its true reading.
  clickPoint(CarbonDioxide, 98);
  ASSERT_TRUE(waitFor([&] { return readout().startsWith(" CO2:98#"); }, 2000));
  const int32_t v = rec().reading(CarbonDioxide, 98);
  EXPECT_TRUE(
      readout().endsWith(isErrorReading(v) ? QString::fromStdString(errorCodeText(v)) : QStringLiteral("%1ppm").arg(v)))
      << readout().toStdString();
  EXPECT_EQ(chart().itemCount(),
            1 /*cursor*/ + 1 /*readout*/ + 6 /*labels*/ + 2 /*hover line and box*/ + 1 /*the record's mark*/);

  // A redraw removes the readout; the next click draws a new one.
  w().redraw();
  EXPECT_EQ(chart().readout(), nullptr);
  chart().xAxis->setRange(rec().clock(95), rec().clock(105));
  chart().replot();
  clickPoint(Humidity, 101);
  ASSERT_TRUE(waitFor([&] { return readout().startsWith(" RH:101#"); }, 2000));

  // With the readout switched off a click hides the cursor and the readout.
  w().cursorSwitch()->setChecked(false);
  clickPoint(Humidity, 101);
  ASSERT_TRUE(waitFor([&] { return chart().readout() == nullptr; }, 2000));
  EXPECT_FALSE(chart().cursor()->visible());
}

TEST_F(ProgramTest, XAxisSwitchKeepsTheStretchInView) {
  start(kDay);
  connected();
  download();
  const double t0 = rec().clock(0);
  ASSERT_TRUE(w().xAxisSwitch()->isChecked());   // time mode from start-up
  chart().xAxis->setRange(t0 + 600, t0 + 1200);  // records 11 to 21
  QTest::mouseClick(w().xAxisSwitch(), Qt::LeftButton);
  ASSERT_FALSE(w().xAxisSwitch()->isChecked());
  EXPECT_DOUBLE_EQ(chart().xAxis->range().lower, 11);
  EXPECT_DOUBLE_EQ(chart().xAxis->range().upper, 21);
  EXPECT_FALSE(chart().timeMode());
  EXPECT_DOUBLE_EQ(chart().curve(AirTemp)->data()->constBegin()->key, 1);  // record numbers now
  EXPECT_EQ(chart().axisDateLabel(), "");
  QTest::mouseClick(w().xAxisSwitch(), Qt::LeftButton);
  EXPECT_DOUBLE_EQ(chart().xAxis->range().lower, t0 + 600);
  EXPECT_DOUBLE_EQ(chart().xAxis->range().upper, t0 + 1200);
  EXPECT_DOUBLE_EQ(chart().curve(AirTemp)->data()->constBegin()->key, t0);
  EXPECT_EQ(chart().axisDateLabel(), "[2024-03-14]");

  // A channel switch shows or hides its curve at once, without rescaling.
  const QCPRange y = chart().yAxis->range();
  QTest::mouseClick(w().channelSwitch(DewPoint), Qt::LeftButton);
  EXPECT_EQ(chart().curve(DewPoint), nullptr);
  EXPECT_EQ(chart().yAxis->range(), y);
  EXPECT_DOUBLE_EQ(chart().xAxis->range().lower, t0 + 600);
}

TEST_F(ProgramTest, ZoomStyleMenuChecksOneItem) {
  start(kDay);
  connected();
  EXPECT_TRUE(w().zoomAction(ZoomStyle::Rectangle)->isChecked());  // from start-up
  EXPECT_EQ(chart().zoomStyle(), ZoomStyle::Rectangle);
  w().zoomAction(ZoomStyle::AlongY)->trigger();
  EXPECT_EQ(chart().zoomStyle(), ZoomStyle::AlongY);
  for (const ZoomStyle style : kZoomStyles)
    EXPECT_EQ(w().zoomAction(style)->isChecked(), style == ZoomStyle::AlongY) << menuItemOf(style);
  EXPECT_EQ(chart().selectionRectMode(), QCP::srmZoom);
  w().zoomAction(ZoomStyle::Pan)->trigger();
  EXPECT_EQ(chart().selectionRectMode(), QCP::srmNone);
  EXPECT_TRUE(chart().interactions().testFlag(QCP::iRangeDrag));
}

TEST_F(ProgramTest, UnsavedDownloadIsGuardedOnClearConnectSearchAndExit) {
  start(kDay);
  connected();
  download();
  const int before = static_cast<int>(dialogs.questions.size());

  dialogs.answers = {false};
  click("clearButton");
  EXPECT_EQ(w().statusText(), "WARNING: Data is not store !");
  EXPECT_EQ(w().statusColour(), kColourRed);
  ASSERT_EQ(static_cast<int>(dialogs.questions.size()), before + 1);
  EXPECT_EQ(dialogs.questions.back().title, "Warning!");
  EXPECT_EQ(dialogs.questions.back().text, "The Data will be cleared! Are you Sure?");
  EXPECT_EQ(rec().size(), 1440);
  EXPECT_EQ(w().tableModel()->rowCount(), 1440);

  dialogs.answers = {false};
  click("connectButton");
  EXPECT_EQ(app->link().state().phase, LinkPhase::Idle);
  EXPECT_FALSE(w().progressPopup()->isVisible());
  EXPECT_EQ(rec().size(), 1440);

  dialogs.answers = {false};
  test::actionNamed(w(), "actionAutoConnect")->trigger();
  EXPECT_EQ(app->link().state().phase, LinkPhase::Idle);
  EXPECT_TRUE(app->session().unsaved());

  dialogs.answers = {false};
  w().close();
  EXPECT_FALSE(app->quitGranted());
  EXPECT_TRUE(w().isVisible());
  EXPECT_EQ(w().statusText(), "WARNING: Data is not store !");
  EXPECT_EQ(static_cast<int>(dialogs.questions.size()), before + 4);

  // Clear, answered yes: the cleared state, model 99 layout and an empty chart.
  dialogs.answers = {true};
  click("clearButton");
  EXPECT_EQ(rec().size(), 0);
  EXPECT_FALSE(app->session().unsaved());
  EXPECT_EQ(w().tableModel()->rowCount(), RecordTableModel::kBlankRows);
  EXPECT_EQ(cell(0, 1), "");
  for (int ch : kSwitchedChannels) {
    EXPECT_TRUE(w().channelSwitch(ch)->isChecked()) << ch;
    EXPECT_TRUE(w().channelSwitch(ch)->isEnabled()) << ch;
    EXPECT_EQ(chart().curve(ch), nullptr) << ch;
  }
  EXPECT_EQ(range(chart().xAxis), (AxisRange{1, 1000}));
  EXPECT_FALSE(test::controlNamed(w(), "fileNameEdit")->isEnabled());

  // Nothing unsaved: exit without a question.
  const int asked = static_cast<int>(dialogs.questions.size());
  test::actionNamed(w(), "actionExit")->trigger();
  EXPECT_TRUE(app->quitGranted());
  EXPECT_EQ(static_cast<int>(dialogs.questions.size()), asked);
}

TEST_F(ProgramTest, SaveAndOpenRoundTrip) {
  start(kDay);
  connected();
  download();
  std::vector<QString> texts;
  for (int r : {0, 1, 700, 1439}) {
    for (int c = 1; c <= 9; ++c) texts.push_back(cell(r, c));
  }
  const QString path = dir.filePath("day.txt");
  dialogs.savePaths = {path};
  test::actionNamed(w(), "actionSave")->trigger();
  EXPECT_EQ(dialogs.fileDialogTitles.back(), "Save File");
  // The settings' save path, with a name made of the logger ID and the first date.
  EXPECT_EQ(dialogs.fileDialogDirectories.back(), dir.filePath("SIM-001_2024-03-14.txt"));
  EXPECT_EQ(w().statusText(), "Save file completed.");
  EXPECT_EQ(w().statusColour(), kColourBlue);
  EXPECT_FALSE(app->session().unsaved());
  EXPECT_EQ(w().fileNameText(), path);
  EXPECT_TRUE(w().windowTitle().startsWith("day.txt"));
  const QByteArray saved = [&] {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }();
  ASSERT_FALSE(saved.isEmpty());

  // Saving over it, answered No: the file is not written again (a save replaces
  // the file by another, so its inode would change).
  const auto inode = [&] {
    struct stat st {};
    return ::stat(path.toLocal8Bit().constData(), &st) == 0 ? st.st_ino : ino_t{0};
  };
  const ino_t savedInode = inode();
  dialogs.savePaths = {path};
  dialogs.answers = {false};
  w().showStatus("", 0);
  test::actionNamed(w(), "actionSave")->trigger();
  EXPECT_EQ(dialogs.questions.back().text, "File  " + path + "  existed. Replace it?");
  EXPECT_EQ(w().statusText(), "");
  EXPECT_EQ(inode(), savedInode);
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), saved);
  }

  // A save that cannot be written is reported as a failure, and the name shown
  // stays that of the file last saved.
  dialogs.savePaths = {dir.path()};  // a folder
  test::actionNamed(w(), "actionSave")->trigger();
  ASSERT_FALSE(dialogs.messages.empty());
  EXPECT_EQ(dialogs.messages.back().title, "File Open Error! ");
  EXPECT_EQ(dialogs.messages.back().text, dir.path());
  EXPECT_NE(w().statusText(), "Save file completed.");
  EXPECT_EQ(app->session().sourceName(), path.toStdString());

  // Clear asks nothing now; Open reads the file back into the same views.
  const int asked = static_cast<int>(dialogs.questions.size());
  click("clearButton");
  EXPECT_EQ(static_cast<int>(dialogs.questions.size()), asked);
  EXPECT_EQ(rec().size(), 0);
  dialogs.openPaths = {path};
  test::actionNamed(w(), "actionOpen")->trigger();
  EXPECT_EQ(dialogs.fileDialogTitles.back(), "Open File");
  EXPECT_EQ(w().statusText(), "File Open OK.");
  EXPECT_EQ(rec().size(), 1440);
  EXPECT_EQ(app->session().source(), RecordingSource::File);
  EXPECT_EQ(w().fileNameText(), path);
  size_t k = 0;
  for (int r : {0, 1, 700, 1439}) {
    for (int c = 1; c <= 9; ++c) EXPECT_EQ(cell(r, c), texts[k++]) << r << "," << c;
  }
  EXPECT_EQ(chart().curve(AirTemp)->dataCount(), 1440);

  // A file that is refused leaves the records and their source as they were.
  const QString bad = dir.filePath("bad.txt");
  {
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a data file\r\n");
  }
  dialogs.openPaths = {bad};
  test::actionNamed(w(), "actionOpen")->trigger();
  EXPECT_EQ(dialogs.messages.back().title, "File Open Error! ");
  EXPECT_EQ(dialogs.messages.back().text, bad);
  // The popup's detail says why.
  EXPECT_TRUE(dialogs.messages.back().detail.contains("not a data file"))
      << dialogs.messages.back().detail.toStdString();
  EXPECT_EQ(rec().size(), 1440);
  EXPECT_EQ(app->session().sourceName(), path.toStdString());

  // Cancelling the dialog changes nothing.
  test::actionNamed(w(), "actionOpen")->trigger();
  EXPECT_EQ(rec().size(), 1440);
}

TEST_F(ProgramTest, ExportsAndPrint) {
  start(kDay);
  connected();
  download();
  const QString csv = dir.filePath("day.csv");
  dialogs.savePaths = {csv};
  test::actionNamed(w(), "actionExportCsv")->trigger();
  std::string expected;
  writeCsv(expected, rec(), DateOrder::YearMonthDay);
  QFile f(csv);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll().toStdString(), expected);

  // Laid out as the user's preferences say.
  QSettings().setValue(QLatin1String(kCsvDelimiterKey), QStringLiteral("tab"));
  QSettings().setValue(QLatin1String(kCsvDecimalCommaKey), true);
  const QString tabbed = dir.filePath("day-tabbed.csv");
  dialogs.savePaths = {tabbed};
  test::actionNamed(w(), "actionExportCsv")->trigger();
  expected.clear();
  writeCsv(expected, rec(), DateOrder::YearMonthDay, CsvOptions{'\t', true});
  EXPECT_EQ(test::readText(tabbed.toStdString()), expected);
  QSettings().remove(QStringLiteral("export"));

  // The workbook: a zip archive, reported done; one that cannot be written says why.
  const QString book = dir.filePath("day.xlsx");
  dialogs.savePaths = {book};
  test::actionNamed(w(), "actionExportXlsx")->trigger();
  EXPECT_EQ(dialogs.fileDialogTitles.back(), "Export Excel workbook");
  EXPECT_EQ(w().statusText(), "Excel export completed.");
  {
    QFile x(book);
    ASSERT_TRUE(x.open(QIODevice::ReadOnly));
    EXPECT_TRUE(x.read(2) == "PK");
  }
  dialogs.savePaths = {dir.filePath("no-such-folder/day.xlsx")};
  test::actionNamed(w(), "actionExportXlsx")->trigger();
  EXPECT_EQ(dialogs.messages.back().title, "File Open Error! ");
  EXPECT_EQ(dialogs.messages.back().text, dir.filePath("no-such-folder/day.xlsx"));
  EXPECT_FALSE(dialogs.messages.back().detail.isEmpty());

  for (const char* name : {"chart.png", "chart.pdf"}) {
    const QString image = dir.filePath(name);
    dialogs.savePaths = {image};
    test::actionNamed(w(), "actionExportImage")->trigger();
    EXPECT_GT(QFileInfo(image).size(), 1000) << name;
  }
  QFile png(dir.filePath("chart.png"));
  ASSERT_TRUE(png.open(QIODevice::ReadOnly));
  EXPECT_TRUE(png.read(4).endsWith("PNG"));

  dialogs.printTo = dir.filePath("printed.pdf");
  test::actionNamed(w(), "actionPrint")->trigger();
  EXPECT_GT(QFileInfo(dialogs.printTo).size(), 1000);
  for (const auto& m : dialogs.messages) EXPECT_NE(m.text, "Occur Error in Printing!");
  // A printer that cannot be written to is reported.
  dialogs.printTo = dir.filePath("no-such-folder/printed.pdf");
  test::actionNamed(w(), "actionPrint")->trigger();
  ASSERT_FALSE(dialogs.messages.empty());
  EXPECT_EQ(dialogs.messages.back().title, "Warning!");
  EXPECT_EQ(dialogs.messages.back().text, "Occur Error in Printing!");
}

TEST_F(ProgramTest, QuitDuringDownloadKeepsTheRecordsReceived) {
  start({"--model", "97", "--records", "400", "--pace"});
  connected();
  click("downloadButton");
  ASSERT_TRUE(waitFor([&] { return app->link().recordsSoFar().size() >= 100; }, 5000));
  EXPECT_TRUE(w().progressPopup()->progressShown());
  EXPECT_TRUE(w().progressPopup()->isVisible());
  EXPECT_EQ(w().progressPopup()->announced(), 400);
  auto* quit = w().progressPopup()->findChild<QPushButton*>("quitButton");
  ASSERT_NE(quit, nullptr);
  QTest::mouseClick(quit, Qt::LeftButton);
  ASSERT_TRUE(waitStatus("Download failed!", 15000))
      << w().statusText().toStdString() << " state " << static_cast<uint32_t>(app->link().state().phase) << " recs "
      << app->link().recordsSoFar().size();
  EXPECT_EQ(w().statusColour(), kColourRed);
  ASSERT_TRUE(waitIdle());
  ASSERT_FALSE(dialogs.messages.empty());
  EXPECT_EQ(dialogs.messages.back().title, "Warning!");
  EXPECT_EQ(dialogs.messages.back().text, "Download failed!");
  EXPECT_GT(rec().size(), 0);
  EXPECT_LT(rec().size(), 400);
  EXPECT_TRUE(app->session().unsaved());
  EXPECT_EQ(w().tableModel()->rowCount(), std::max(5, rec().size()));
}

TEST_F(ProgramTest, ClosingDuringADownloadAsksToStopItAndQuit) {
  start({"--model", "97", "--records", "400", "--pace"});
  connected();
  click("downloadButton");
  ASSERT_TRUE(waitFor([&] { return app->link().recordsSoFar().size() >= 50; }, 5000));
  const auto asked = [&] { return !dialogs.questions.empty() ? dialogs.questions.back().text : QString(); };

  // Answered no, the download goes on as if nothing had been asked: the window's
  // close button and Ctrl+Q (which reaches the exit command through the modal
  // progress popup) alike.
  dialogs.answers = {false};
  w().close();
  EXPECT_EQ(asked(), "A download is under way. Stop it and quit?");
  dialogs.questions.clear();
  dialogs.answers = {false};
  QTest::keyClick(w().progressPopup(), Qt::Key_Q, Qt::ControlModifier);
  EXPECT_EQ(asked(), "A download is under way. Stop it and quit?");
  EXPECT_FALSE(app->quitGranted());
  EXPECT_EQ(app->link().state().phase, LinkPhase::Download);
  EXPECT_TRUE(w().progressPopup()->isVisible());
  const int before = app->link().recordsSoFar().size();
  ASSERT_TRUE(waitFor([&] { return app->link().recordsSoFar().size() > before; }, 5000));

  // Answered yes: the download is quit through the link, what came is kept as for
  // any stopped download, and the quit is granted once the link has ended it,
  // without the failure popup nobody would read.
  dialogs.answers = {true};
  const size_t messages = dialogs.messages.size();
  w().close();
  EXPECT_FALSE(app->quitGranted());  // not before the logger has been told
  ASSERT_TRUE(waitFor([&] { return app->quitGranted(); }, 15000));
  EXPECT_EQ(app->link().state().phase, LinkPhase::Idle);
  EXPECT_FALSE(w().progressPopup()->isVisible());
  EXPECT_GT(rec().size(), 0);
  EXPECT_LT(rec().size(), 400);
  EXPECT_EQ(dialogs.messages.size(), messages);
  // The one question asked was the stop question, not the data-loss one as well.
  EXPECT_EQ(asked(), "A download is under way. Stop it and quit?");
}

TEST_F(ProgramTest, BehindTheProgressPopupTheWindowTakesNoCommandsButItsCloseButtonAsks) {
  start({"--model", "97", "--records", "400", "--pace"});
  connected();
  click("downloadButton");
  ASSERT_TRUE(waitFor([&] { return app->link().recordsSoFar().size() >= 50; }, 5000));
  ASSERT_TRUE(w().progressPopup()->isVisible());
  // No modal window: Qt would drop the close button's event of the window it blocks
  // before the window ever saw it.
  EXPECT_EQ(QGuiApplication::modalWindow(), nullptr);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

  // Clicks, keys and the wheel meant for the window do nothing.
  QSignalSpy clear(&w(), &MainWindow::clearRequested);
  QSignalSpy download(&w(), &MainWindow::downloadRequested);
  QSignalSpy open(&w(), &MainWindow::openRequested);
  click("clearButton");
  click("downloadButton");
  QTest::keyClick(&w(), Qt::Key_O, Qt::ControlModifier);
  QTest::keyClick(&chart(), Qt::Key_Plus);
  const QCPRange x = chart().xAxis->range();
  const QPointF centre = chart().axisRect()->rect().center();
  QWheelEvent wheel(centre, chart().mapToGlobal(centre), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(&chart(), &wheel);
  EXPECT_EQ(clear.count(), 0);
  EXPECT_EQ(download.count(), 0);
  EXPECT_EQ(open.count(), 0);
  EXPECT_EQ(chart().xAxis->range(), x);
  EXPECT_TRUE(dialogs.fileDialogTitles.empty());

  // Ctrl+Q, from either window, asks the stop question; so does the close button.
  dialogs.answers = {false, false};
  QTest::keyClick(&w(), Qt::Key_Q, Qt::ControlModifier);
  ASSERT_EQ(dialogs.questions.size(), 1u);
  EXPECT_EQ(dialogs.questions.back().text, "A download is under way. Stop it and quit?");
  QCloseEvent closing;
  QApplication::sendEvent(w().windowHandle(), &closing);
  ASSERT_EQ(dialogs.questions.size(), 2u);
  EXPECT_EQ(dialogs.questions.back().text, "A download is under way. Stop it and quit?");
  EXPECT_FALSE(app->quitGranted());
  EXPECT_EQ(app->link().state().phase, LinkPhase::Download);

  // The popup's own Quit still works, and once it is gone the window takes commands again.
  QTest::mouseClick(w().progressPopup()->findChild<QPushButton*>("quitButton"), Qt::LeftButton);
  ASSERT_TRUE(waitIdle(15000));
  dialogs.answers = {false};  // the data-loss question of Clear
  click("clearButton");
  EXPECT_EQ(clear.count(), 1);
}

TEST_F(ProgramTest, SilentLoggerCannotBeConnected) {
  start({"--silent"});
  ASSERT_TRUE(waitStatus("Cannot connect Datalogger!", 15000));
  EXPECT_EQ(w().statusColour(), kColourRed);
  ASSERT_FALSE(dialogs.messages.empty());
  EXPECT_EQ(dialogs.messages.back().title, "Warning!");
  EXPECT_EQ(dialogs.messages.back().text, "Cannot connect Datalogger!");
  // The detail names the ports the search asked: COM3 is the simulator.
  EXPECT_TRUE(dialogs.messages.back().detail.startsWith("no answer from the logger on COM3 (" + sim->device()))
      << dialogs.messages.back().detail.toStdString();
  EXPECT_TRUE(waitIdle());
  // The window stays usable.
  EXPECT_TRUE(test::controlNamed(w(), "downloadButton")->isEnabled());
}

TEST_F(ProgramTest, ASecondCopyIsToldTheLoggerIsInUseByAnotherProgram) {
  start(kDay, /*comPortNo=*/kSimPort);
  connected();  // this copy holds the logger on COM3
  const QString inUse = sim->device() + " (COM3) is in use by another program";
  ScriptedDialogs secondDialogs;
  DataloggerApp second(iniPath.toStdString(), secondDialogs);
  second.startUp();
  second.show();
  const auto toldInUse = [&](const char* text) {
    for (const auto& m : secondDialogs.messages)
      if (m.title == "Warning!" && m.text == QLatin1String(text) && m.detail == inUse) return true;
    return false;
  };
  const auto dump = [&] {
    std::string all;
    for (const auto& m : secondDialogs.messages) all += (m.text + " / " + m.detail + "\n").toStdString();
    return all;
  };

  // The start-up search: no port can be opened, and the popups say why.
  second.searchPorts();
  ASSERT_TRUE(waitFor([&] { return second.window().statusText() == "Cannot connect Datalogger!"; }, 15000));
  EXPECT_TRUE(toldInUse("Invalid port number!")) << dump();
  EXPECT_TRUE(toldInUse("Cannot connect Datalogger!")) << dump();

  // Connect.
  secondDialogs.messages.clear();
  second.session().connectLogger();
  ASSERT_TRUE(waitFor([&] { return !secondDialogs.messages.empty(); }, 15000));
  EXPECT_TRUE(toldInUse("Cannot connect Datalogger!")) << dump();

  // Choosing the port.
  secondDialogs.messages.clear();
  second.window().portAction(kSimPort)->trigger();
  EXPECT_TRUE(toldInUse("Invalid port number!")) << dump();

  // The first copy goes on undisturbed.
  download();
  EXPECT_EQ(rec().size(), 1440);
}

TEST_F(ProgramTest, LoggerSettingsDialogSetsTheId) {
  start(kDay);
  connected();
  LoggerSettingsDialog* d = w().loggerSettingsDialog();
  EXPECT_EQ(d->idText(), "SIM-001");  // the info reply filled the ID box
  test::actionNamed(w(), "actionLoggerSettings")->trigger();
  EXPECT_TRUE(d->isVisible());
  EXPECT_EQ(app->link().state().phase, LinkPhase::Setting);
  d->setIdText("ROOM-12");
  QTest::mouseClick(d->setIdButton(), Qt::LeftButton);
  EXPECT_EQ(w().progressPopup()->text(), "Setting...");
  ASSERT_TRUE(waitStatus("Setting OK!"));
  EXPECT_EQ(w().statusColour(), kColourBlue);
  EXPECT_TRUE(d->isVisible());  // stays open for another try
  EXPECT_EQ(app->link().state().phase, LinkPhase::Setting);
  QTest::mouseClick(d->syncClockButton(), Qt::LeftButton);
  ASSERT_TRUE(
      waitFor([&] { return app->link().state().phase == LinkPhase::Setting && !w().progressPopup()->isVisible(); }));
  EXPECT_EQ(w().statusText(), "Setting OK!");
  QTest::mouseClick(d->exitButton(), Qt::LeftButton);
  EXPECT_FALSE(d->isVisible());
  EXPECT_EQ(app->link().state().phase, LinkPhase::Idle);

  // The logger now answers with the new ID.
  click("connectButton");
  connected();
  EXPECT_TRUE(w().descriptionText().startsWith("ID: ROOM-12 "));
  EXPECT_EQ(d->idText(), "ROOM-12");
}

TEST_F(ProgramTest, ExitWritesThePortFoundBack) {
  start(kDay, /*comPortNo=*/1);
  connected();
  download();
  dialogs.answers = {true};
  test::actionNamed(w(), "actionExit")->trigger();
  EXPECT_TRUE(app->quitGranted());
  EXPECT_EQ(dialogs.questions.back().text, "The Data will be cleared! Are you Sure?");
  app->shutDown();
  QFile f(iniPath);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(f.readAll());
  EXPECT_TRUE(text.contains(QRegularExpression("COMPortNo\\s*=\\s*3"))) << text.toStdString();
  // The port mapping survives the write-back.
  EXPECT_TRUE(text.contains(sim->device())) << text.toStdString();
}

// Layout and table of each model after a download.
class ModelLayoutTest : public ProgramTest, public ::testing::WithParamInterface<int> {};

TEST_P(ModelLayoutTest, LayoutFollowsTheModel) {
  const int model = GetParam();
  start({"--model", QString::number(model), "--records", "60", "--unit", "F"});
  connected();
  download();
  EXPECT_EQ(rec().model(), model);
  const PanelLayout l = panelLayoutFor(model);
  for (int ch : kSwitchedChannels) {
    EXPECT_EQ(w().channelSwitch(ch)->isChecked(), l.switchOn[ch]) << ch;
    EXPECT_EQ(w().channelSwitch(ch)->isEnabled(), l.switchOn[ch]) << ch;
    EXPECT_EQ(chart().curve(ch) != nullptr, l.switchOn[ch]) << ch;
  }
  for (int c = 1; c <= kLayoutColumns; ++c) {
    EXPECT_EQ(w().table()->isColumnHidden(c - 1), !l.columnShown[c]) << c;
    // Every channel the model has is filled.
    const int ch = tableColumnChannel(c);
    if (ch >= 0 && ch != AirVelocity) {
      EXPECT_EQ(!cell(0, c).isEmpty(), modelHasChannel(model, ch)) << c;
    }
  }
  EXPECT_EQ(chart().yAxis2->label().toStdString(), l.rightAxisName);
  EXPECT_EQ(chart().yAxis2->tickLabels(), l.rightAxisLabels);
  // Fahrenheit labels from the logger's unit.
  EXPECT_EQ(chart().yAxis->label(), "Temp.(F)");
  EXPECT_EQ(w().tableModel()->headerData(3, Qt::Horizontal, Qt::DisplayRole).toString(), "Tair (F)");
  EXPECT_EQ(w().tableModel()->headerData(6, Qt::Horizontal, Qt::DisplayRole).toString(), "WBT (F)");
  char expected[32];
  std::snprintf(expected, sizeof expected, "%.1f  ", scaledValue(rec().reading(AirTemp, 0), 10));
  EXPECT_EQ(cell(0, 4), QLatin1String(expected));
}

INSTANTIATE_TEST_SUITE_P(Models, ModelLayoutTest, ::testing::ValuesIn(test::everyModelCode()));

}  // namespace
}  // namespace dl
