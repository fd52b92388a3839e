// File > Report in the window: where it sits in the menu, the file it proposes,
// and the report of what the chart shows with the limits switched on.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QSettings>
#include <QTemporaryDir>
#include <memory>

#include "app/gui/analysis_controller.h"
#include "app/gui/datalogger_app.h"
#include "app/gui/overlay_commands.h"
#include "files/data_file.h"
#include "model/logger_clock.h"
#include "pdf_reading.h"
#include "session/session.h"
#include "tests/gui/gui_test_support.h"
#include "tests/support/recordings.h"
#include "ui/chart/chart_view.h"
#include "ui/window/main_window.h"

namespace dl {
namespace {

// Runs the real application object with scripted dialogs, triggers its report action and checks
// both what the dialogs were asked and what the written PDF says. SetUp builds the app on settings
// in a temporary folder, and openRoom then loads a recording through a data file as a user would.
// Answers for the dialogs have to be queued before the action is triggered, because the action
// runs to its end inside trigger(). Each test then reads the recorded titles, messages and
// questions, or the PDF text.
constexpr LoggerClock kFirstClock = 764150400;  // 2024-03-19 08:00:00

// 120 records a minute apart; CO2 rising by 5 ppm a record from 500.
Recording roomRecording() {
  test::Rows rows;
  // CO2 passes a limit at a record that is easy to work out: index i reads 500 + 5i, so 600 is
  // reached exactly at index 20, which is record 21.
  for (int i = 0; i < 120; ++i) rows.push_back({700 + i % 50, 400, 500, 550, 0, 1, 500 + 5 * i});
  LoggerDescription d = test::describe(97, 'F', 60);
  d.id = "ROOM-7";
  return test::recordingOf(d, rows, kFirstClock, 60);
}

class ReportWindowTest : public ::testing::Test {
 protected:
  // The order matters: the settings paths are redirected before the app exists, so that
  // preferences are looked up in the temporary folder instead of the user's own, and the ini file
  // must be there before the app is given its path.
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    for (QSettings::Format f : {QSettings::NativeFormat, QSettings::IniFormat})
      QSettings::setPath(f, QSettings::UserScope, dir.filePath("preferences"));
    const QString ini = test::writeSettings(dir.filePath("local.ini"), 3, {}, QStringLiteral("Y-M-D"), dir.path());
    ASSERT_FALSE(ini.isEmpty());
    app = std::make_unique<DataloggerApp>(ini.toStdString(), dialogs);
    app->startUp();
  }
  // Saves the recording and opens it again, so a test starts from what the file holds. The count
  // of 120 confirms that the opening worked before any report is asked for.
  void openRoom() {
    std::string error;
    ASSERT_TRUE(saveDataFile(dir.filePath("room.txt").toStdString(), roomRecording(), DateOrder::YearMonthDay, &error));
    app->openFile(dir.filePath("room.txt"));
    ASSERT_EQ(app->session().recording().size(), 120);
  }
  QAction* reportAction() { return app->window().fileMenuItems().report; }

  QTemporaryDir dir;
  test::ScriptedDialogs dialogs;
  // Declared last and so destroyed first, while the dialogs it was given and the temporary folder
  // still exist.
  std::unique_ptr<DataloggerApp> app;
};

TEST_F(ReportWindowTest, SitsInTheFileMenuAfterPrint) {
  auto* file = app->window().findChild<QMenu*>(QStringLiteral("menuFile"));
  ASSERT_NE(file, nullptr);
  const QList<QAction*> actions = file->actions();
  const qsizetype print = actions.indexOf(test::actionNamed(app->window(), "actionPrint"));
  ASSERT_GE(print, 0);
  ASSERT_LT(print + 1, actions.size());
  // Separators are actions of a menu too, so being at print + 1 means that not even a separator
  // stands between the two.
  EXPECT_EQ(actions[print + 1], reportAction());
}

TEST_F(ReportWindowTest, ReportsWhatTheChartShowsWithTheLimitsSwitchedOn) {
  openRoom();
  app->analysis().setLimits({{{CarbonDioxide, LimitDirection::Above, 600}}, {}, false});
  // Zoomed to records 11..30.
  const double t0 = static_cast<uint32_t>(kFirstClock);
  // The ends lie between records: 595 s comes just before index 10 at 600 s, and 1745 s just after
  // index 29 at 1740 s. That makes records 11 to 30, from 08:10 to 08:29.
  app->window().chart()->xAxis->setRange(t0 + 595, t0 + 1745);
  const QString file = dir.filePath("chosen.pdf");
  dialogs.savePaths.push_back(file);
  reportAction()->trigger();

  // The proposed name is made of the logger's ID and the day of the recording.
  EXPECT_EQ(dialogs.fileDialogDirectories.back(), QDir(dir.path()).filePath("ROOM-7_2024-03-19.pdf"));
  EXPECT_EQ(app->window().statusText(), "Report saved.");
  const QString text = test::pdfText(file);
  EXPECT_TRUE(text.contains("Records 11 to 30 of 120, 2024-03-19 08:10:00 to 2024-03-19 08:29:00"))
      << text.toStdString();
  // CO2 over 600 ppm in view: records 22..30.
  EXPECT_TRUE(text.contains("CO2 > 600 ppm 9 ")) << text.toStdString();
  EXPECT_EQ(test::pdfPages(file), 1);
}

TEST_F(ReportWindowTest, CancelRefuseAndNothingToReportWriteNothing) {
  // Without records the user gets a message and the file dialog is never reached.
  reportAction()->trigger();  // no records yet
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_TRUE(dialogs.fileDialogTitles.empty());

  openRoom();
  // No path is queued, which the scripted file dialog treats as a cancel; its title is still
  // recorded, so the dialog is known to have opened.
  reportAction()->trigger();  // the file dialog cancelled
  EXPECT_EQ(dialogs.fileDialogTitles.size(), 1u);

  const QString file = dir.filePath("old.pdf");
  {
    // The inner block closes the file, so its text is on disk before the app finds it there.
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("last week's");
  }
  dialogs.savePaths.push_back(file);
  dialogs.answers.push_back(false);  // not replaced
  reportAction()->trigger();
  ASSERT_FALSE(dialogs.questions.empty());
  EXPECT_TRUE(dialogs.questions.back().text.contains("Replace it?"));
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // The old content must be untouched after the refusal, which also shows that the file is not
  // opened for writing before the question is answered.
  EXPECT_EQ(f.readAll(), "last week's");

  // A folder that is not there is said.
  dialogs.savePaths.push_back(dir.filePath("no-such-folder/r.pdf"));
  // Messages gather over the whole test, so only the increase is checked.
  const std::size_t before = dialogs.messages.size();
  reportAction()->trigger();
  EXPECT_EQ(dialogs.messages.size(), before + 1);
}

TEST_F(ReportWindowTest, TheUserGivesTitleSiteAndNoteAndTheComparedRecordingsComeToo) {
  openRoom();
  // The same room a day later, compared with starts aligned.
  test::Rows rows;
  for (int i = 0; i < 120; ++i) rows.push_back({650, 400, 500, 550, 0, 1, 900});
  LoggerDescription d = test::describe(97, 'F', 60);
  d.id = "ROOM-8";
  const QString other = dir.filePath("other.txt");
  std::string error;
  // A start 86400 seconds later is the same time on the next day, which is the 2024-03-20 08:00:00
  // expected in the legend below.
  ASSERT_TRUE(saveDataFile(other.toStdString(), test::recordingOf(d, rows, kFirstClock + 86400, 60),
                           DateOrder::YearMonthDay, &error));
  dialogs.openPaths = {other};
  test::actionNamed(app->window(), "actionAddToChart")->trigger();
  ASSERT_EQ(app->overlays().overlays().size(), 1);
  test::actionNamed(app->window(), "actionAlignStarts")->trigger();

  // Cancelled at the heading: no file is asked for.
  dialogs.headings.push_back(std::nullopt);
  const std::size_t asked = dialogs.fileDialogTitles.size();
  reportAction()->trigger();
  ASSERT_EQ(dialogs.proposedHeadings.size(), 1u);
  EXPECT_EQ(dialogs.proposedHeadings[0].title, "Logger ROOM-7, model 40362 (97)");
  EXPECT_EQ(dialogs.fileDialogTitles.size(), asked);

  dialogs.headings.push_back(ReportHeading{"Office 3", "Building B", "Door kept shut"});
  const QString file = dir.filePath("heading.pdf");
  dialogs.savePaths.push_back(file);
  reportAction()->trigger();
  const QString text = test::pdfText(file);
  // Title, site and note must be the very first lines of the page, in this order and with nothing
  // between them.
  EXPECT_TRUE(text.startsWith("Office 3\nBuilding B\nDoor kept shut\n")) << text.toStdString();
  // The compared recording has its legend entry, as in the print.
  EXPECT_TRUE(text.contains("ROOM-8 from 2024-03-20 08:00:00")) << text.toStdString();
}

}  // namespace
}  // namespace dl
