// Files in the window: the file named at start-up, a file dropped on the window,
// File > Open Recent, the data-loss question before Open, the name Save proposes,
// and what Clear leaves in the file name and description boxes.
#include <gtest/gtest.h>

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QUrl>
#include <memory>

#include "app/gui/datalogger_app.h"
#include "app/gui/file_commands.h"
#include "files/data_file.h"
#include "gui_test_support.h"
#include "link/link.h"
#include "model/logger_clock.h"
#include "session/session.h"
#include "tests/support/recordings.h"
#include "ui/window/main_window.h"
#include "ui/window/record_table_model.h"

namespace dl {
namespace {

using test::ScriptedDialogs;

// 2024-03-14 10:00:00 as a clock value.
int32_t march14() { return static_cast<int32_t>((dayNumber(2024, 3, 14) - 1) * 86400u + 10 * 3600u); }

Recording recordingFrom(const std::string& id, int records = 3) {
  LoggerDescription d = test::describe(97);
  d.id = id;
  test::Rows rows;
  for (int n = 0; n < records; ++n) rows.push_back({215 + n, 450, 0, 0, 0, 0, 800});
  return test::recordingOf(d, rows, march14());
}

TEST(ProposedSaveName, IsTheLoggerIdAndTheFirstDate) {
  struct Case {
    const char* id;
    const char* name;
  };
  for (const Case& c : {Case{"ROOM-12", "ROOM-12_2024-03-14.txt"}, Case{"  KX 7   ", "KX 7_2024-03-14.txt"},
                        Case{"A/B\\C:D*E?", "A_B_C_D_E__2024-03-14.txt"}, Case{"<x>|\"y\"", "_x___y__2024-03-14.txt"},
                        Case{"", "2024-03-14.txt"}}) {
    EXPECT_EQ(proposedSaveName(recordingFrom(c.id)), QString::fromLatin1(c.name)) << c.id;
  }
  // Without records there is no date, and nothing to propose.
  EXPECT_EQ(proposedSaveName(recordingFrom("ROOM-12", 0)), QString());
}

TEST(RecentFiles, TheLatestFirstOnceEachAndNoMoreThanEight) {
  QTemporaryDir dir;
  const auto p = [&](const QString& name) { return dir.filePath(name); };
  QStringList list;
  for (int k = 1; k <= 9; ++k) list = withRecentFile(list, p(QStringLiteral("f%1.txt").arg(k)));
  ASSERT_EQ(list.size(), kRecentFilesKept);
  EXPECT_EQ(list.front(), p("f9.txt"));
  EXPECT_EQ(list.back(), p("f2.txt"));  // the oldest went
  // A file opened again moves to the front however its path was spelled.
  list = withRecentFile(list, dir.path() + "/sub/../f5.txt");
  EXPECT_EQ(list.size(), kRecentFilesKept);
  EXPECT_EQ(list.front(), p("f5.txt"));
  EXPECT_EQ(list.count(p("f5.txt")), 1);
  EXPECT_EQ(list.back(), p("f2.txt"));
}

TEST(CommandLine, TheDataFileIsTheArgumentThatIsNoOption) {
  struct Case {
    QStringList args;
    const char* file;
  };
  const QString prog = QStringLiteral("datalogger");
  for (const Case& c : {Case{{prog}, ""}, Case{{prog, "day.txt"}, "day.txt"}, Case{{prog, "--settings", "x.ini"}, ""},
                        Case{{prog, "--settings", "x.ini", "day.txt"}, "day.txt"},
                        Case{{prog, "day.txt", "--settings", "x.ini"}, "day.txt"},
                        Case{{prog, "--", "-odd.txt"}, "-odd.txt"}, Case{{prog, "--"}, ""}}) {
    EXPECT_EQ(dataFileArgument(c.args), QString::fromLatin1(c.file)) << c.args.join(' ').toStdString();
  }
}

// The program over a settings file whose ports lead nowhere, its preferences in a
// scratch folder, and data files written there.
class FilesInWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    for (QSettings::Format f : {QSettings::NativeFormat, QSettings::IniFormat})
      QSettings::setPath(f, QSettings::UserScope, dir.filePath("preferences"));
    ini = test::writeSettings(dir.filePath("local.ini"), 3, {}, QStringLiteral("Y-M-D"), dir.path());
    ASSERT_FALSE(ini.isEmpty());
    app = startApp();
  }

  std::unique_ptr<DataloggerApp> startApp() {
    auto a = std::make_unique<DataloggerApp>(ini.toStdString(), dialogs);
    a->startUp();
    return a;
  }

  MainWindow& w() { return app->window(); }
  const Recording& rec() { return app->session().recording(); }

  QString dataFile(const QString& name, const std::string& id, int records = 3) {
    const QString path = dir.filePath(name);
    std::string error;
    EXPECT_TRUE(saveDataFile(path.toStdString(), recordingFrom(id, records), DateOrder::YearMonthDay, &error)) << error;
    return path;
  }
  // Records downloaded and not saved.
  void unsavedDownload() {
    app->session().recordsReceived(recordingFrom("KX-007", 5));
    ASSERT_TRUE(app->session().unsaved());
  }
  QStringList recentMenu() {
    QStringList paths;
    auto* menu = w().findChild<QMenu*>(QStringLiteral("menuOpenRecent"));
    if (!menu) return {QStringLiteral("no menu")};
    for (QAction* a : menu->actions()) paths << a->data().toString();
    return paths;
  }
  QAction* recentItem(const QString& path) {
    auto* menu = w().findChild<QMenu*>(QStringLiteral("menuOpenRecent"));
    for (QAction* a : menu->actions())
      if (a->data().toString() == path) return a;
    return nullptr;
  }
  // Drags `mime` over the window and drops it there; true when the window took it.
  bool drop(QMimeData& mime) {
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&w(), &enter);
    if (!enter.isAccepted()) return false;
    QDropEvent dropped(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&w(), &dropped);
    return dropped.isAccepted();
  }

  QTemporaryDir dir;
  QString ini;
  ScriptedDialogs dialogs;
  std::unique_ptr<DataloggerApp> app;
};

TEST_F(FilesInWindowTest, AFileNamedAtStartUpIsOpenedInPlaceOfThePortSearch) {
  const QString path = dataFile("day.txt", "ROOM-12");
  app->openOrSearch(path);
  EXPECT_EQ(w().statusText(), "File Open OK.");
  EXPECT_EQ(rec().size(), 3);
  EXPECT_EQ(w().fileNameText(), path);
  // No search was begun, so none of its popups will come.
  EXPECT_FALSE(app->link().state().searchingPorts);
  EXPECT_EQ(app->link().state().phase, LinkPhase::Idle);
  EXPECT_TRUE(dialogs.messages.empty());

  // A file that cannot be read is reported as Open reports it; still no search.
  auto second = startApp();
  second->openOrSearch(dir.filePath("gone.txt"));
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages.back().title, "File Open Error! ");
  EXPECT_EQ(dialogs.messages.back().text, dir.filePath("gone.txt"));
  EXPECT_FALSE(second->link().state().searchingPorts);

  // Without a file, start-up searches as ever.
  auto third = startApp();
  third->openOrSearch(QString());
  EXPECT_TRUE(third->link().state().searchingPorts);
}

TEST_F(FilesInWindowTest, AFileDroppedOnTheWindowIsOpened) {
  const QString path = dataFile("dropped.txt", "ROOM-12");
  QMimeData mime;
  mime.setUrls({QUrl(QStringLiteral("https://example.org/day.txt")), QUrl::fromLocalFile(path)});
  ASSERT_TRUE(drop(mime));
  EXPECT_EQ(w().statusText(), "File Open OK.");
  EXPECT_EQ(rec().size(), 3);
  EXPECT_EQ(app->session().sourceName(), path.toStdString());
  EXPECT_EQ(recentMenu(), QStringList{path});

  // Text, or addresses that are no local files, are not taken.
  QMimeData text;
  text.setText(QStringLiteral("hello"));
  EXPECT_FALSE(drop(text));
  QMimeData remote;
  remote.setUrls({QUrl(QStringLiteral("https://example.org/day.txt"))});
  EXPECT_FALSE(drop(remote));

  // A drop is an Open: over unsaved records it asks first, and No keeps them.
  unsavedDownload();
  dialogs.answers = {false};
  ASSERT_TRUE(drop(mime));
  ASSERT_FALSE(dialogs.questions.empty());
  EXPECT_EQ(dialogs.questions.back().text, "The Data will be cleared! Are you Sure?");
  EXPECT_EQ(rec().size(), 5);
  EXPECT_TRUE(app->session().unsaved());
}

TEST_F(FilesInWindowTest, OpenAsksBeforeUnsavedRecordsAreReplaced) {
  const QString path = dataFile("day.txt", "ROOM-12");
  unsavedDownload();

  // No: no file dialog, and the records stay unsaved as they were.
  dialogs.answers = {false};
  dialogs.openPaths = {path};
  test::actionNamed(w(), "actionOpen")->trigger();
  ASSERT_EQ(dialogs.questions.size(), 1u);
  EXPECT_EQ(dialogs.questions.back().title, "Warning!");
  EXPECT_EQ(dialogs.questions.back().text, "The Data will be cleared! Are you Sure?");
  EXPECT_TRUE(dialogs.fileDialogTitles.empty());
  EXPECT_EQ(rec().size(), 5);
  EXPECT_TRUE(app->session().unsaved());
  EXPECT_EQ(app->session().source(), RecordingSource::Logger);

  // Yes: the file replaces them.
  dialogs.answers = {true};
  test::actionNamed(w(), "actionOpen")->trigger();
  EXPECT_EQ(rec().size(), 3);
  EXPECT_FALSE(app->session().unsaved());
  EXPECT_EQ(w().statusText(), "File Open OK.");

  // Records that came from a file need no question.
  dialogs.openPaths = {path};
  test::actionNamed(w(), "actionOpen")->trigger();
  EXPECT_EQ(dialogs.questions.size(), 2u);
}

TEST_F(FilesInWindowTest, OpenRecentListsTheFilesOpenedAndSavedAndForgetsTheGoneOnes) {
  const QString a = dataFile("a.txt", "ROOM-12");
  const QString b = dataFile("b.txt", "ROOM-12", 4);
  EXPECT_FALSE(w().findChild<QMenu*>(QStringLiteral("menuOpenRecent"))->isEnabled());  // nothing yet
  app->openFile(a);
  app->openFile(b);
  app->openFile(a);
  EXPECT_EQ(recentMenu(), (QStringList{a, b}));
  // A file saved joins them; a file that could not be read does not.
  const QString saved = dir.filePath("saved.txt");
  dialogs.savePaths = {saved};
  test::actionNamed(w(), "actionSave")->trigger();
  ASSERT_EQ(w().statusText(), "Save file completed.");
  const QString notData = dir.filePath("notes.txt");
  {
    QFile f(notData);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a data file\r\n");
  }
  app->openFile(notData);
  EXPECT_EQ(recentMenu(), (QStringList{saved, a, b}));

  // The list outlives the program, and its items open their files.
  app.reset();
  app = startApp();
  EXPECT_EQ(recentMenu(), (QStringList{saved, a, b}));
  ASSERT_NE(recentItem(b), nullptr);
  recentItem(b)->trigger();
  EXPECT_EQ(rec().size(), 4);
  EXPECT_EQ(app->session().sourceName(), b.toStdString());
  EXPECT_EQ(recentMenu(), (QStringList{b, saved, a}));

  // A recent file that is gone: reported as Open reports it, then dropped.
  ASSERT_TRUE(QFile::remove(a));
  const size_t messages = dialogs.messages.size();
  recentItem(a)->trigger();
  ASSERT_EQ(dialogs.messages.size(), messages + 1);
  EXPECT_EQ(dialogs.messages.back().title, "File Open Error! ");
  EXPECT_EQ(dialogs.messages.back().text, a);
  EXPECT_EQ(rec().size(), 4);  // what was shown stays
  EXPECT_EQ(recentMenu(), (QStringList{b, saved}));
  EXPECT_EQ(QSettings().value("recentFiles").toStringList(), (QStringList{b, saved}));
}

TEST_F(FilesInWindowTest, SaveAndTheExportsProposeTheLoggerIdAndDateInTheSaveFolder) {
  const struct {
    const char* action;
    const char* name;
  } cases[] = {{"actionSave", "ROOM_12_2024-03-14.txt"},
               {"actionExportCsv", "ROOM_12_2024-03-14.csv"},
               {"actionExportXlsx", "ROOM_12_2024-03-14.xlsx"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.action);
    app->session().recordsReceived(recordingFrom("ROOM/12"));
    test::actionNamed(w(), c.action)->trigger();  // cancelled
    ASSERT_FALSE(dialogs.fileDialogDirectories.empty());
    EXPECT_EQ(dialogs.fileDialogDirectories.back(), dir.filePath(QLatin1String(c.name)));
    // Nothing to save: only the folder.
    app->session().clear();
    test::actionNamed(w(), c.action)->trigger();
    EXPECT_EQ(dialogs.fileDialogDirectories.back(), dir.path());
  }
}

TEST_F(FilesInWindowTest, AFailedOpenOrSaveSaysWhatFailedAndTheStatusLineTellsOfIt) {
  w().showStatus("Datalogger Connected.", kColourBlue);
  const QString gone = dir.filePath("gone.txt");
  app->openFile(gone);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages.back().title, "File Open Error! ");
  EXPECT_EQ(dialogs.messages.back().text, gone);
  EXPECT_FALSE(dialogs.messages.back().detail.isEmpty());
  EXPECT_EQ(w().statusText(), "File Open Error! ");
  EXPECT_EQ(w().statusColour(), kColourRed);

  // A folder where the file should go: the reason names what could not be written.
  unsavedDownload();
  const QString inTheWay = dir.filePath("in-the-way.txt");
  ASSERT_TRUE(QDir().mkdir(inTheWay));
  dialogs.savePaths = {inTheWay};
  test::actionNamed(w(), "actionSave")->trigger();
  ASSERT_EQ(dialogs.messages.size(), 2u);
  EXPECT_EQ(dialogs.messages.back().title, "File Open Error! ");
  EXPECT_EQ(dialogs.messages.back().text, inTheWay);
  EXPECT_EQ(dialogs.messages.back().detail, "cannot write " + inTheWay + ": Is a directory");
  EXPECT_TRUE(app->session().unsaved());
}

TEST_F(FilesInWindowTest, AFileLongerThanALoggersMemoryOpensWithEveryRecordInTheTable) {
  // A month at one-minute intervals, as an archive's export writes it.
  constexpr int kMonth = 43200;
  LoggerDescription d = test::describe(97);
  d.id = "MONTH-1";
  test::Rows rows;
  for (int n = 0; n < kMonth; ++n) rows.push_back({200 + n % 400, 450, 0, 0, 0, 0, 800 + n % 700});
  const QString path = dir.filePath("month.txt");
  std::string error;
  ASSERT_TRUE(saveDataFile(path.toStdString(), test::recordingOf(d, rows, march14()), DateOrder::YearMonthDay, &error))
      << error;

  app->openFile(path);
  EXPECT_EQ(w().statusText(), "File Open OK.");
  ASSERT_EQ(rec().size(), kMonth);
  EXPECT_EQ(rec().clock(kMonth - 1), march14() + 60 * (kMonth - 1));
  const RecordTableModel& table = *w().tableModel();
  ASSERT_EQ(table.rowCount(), kMonth);
  EXPECT_EQ(table.data(table.index(kMonth - 1, 0), Qt::DisplayRole).toString().trimmed(), "43200");
  EXPECT_EQ(table.data(table.index(kMonth - 1, 1), Qt::DisplayRole).toString(), "2024-04-13");
  EXPECT_EQ(table.data(table.index(kMonth - 1, 2), Qt::DisplayRole).toString(), "09:59:00");
  EXPECT_TRUE(w().descriptionText().contains("Records: 43200")) << w().descriptionText().toStdString();
}

TEST_F(FilesInWindowTest, ClearEmptiesTheNameAndDescriptionAndTheWarning) {
  const QString path = dataFile("day.txt", "ROOM-12");
  app->openFile(path);
  ASSERT_EQ(w().fileNameText(), path);
  ASSERT_TRUE(w().descriptionText().startsWith("ID: ROOM-12"));
  auto* clear = qobject_cast<QPushButton*>(test::controlNamed(w(), "clearButton"));
  ASSERT_NE(clear, nullptr);
  clear->click();
  EXPECT_EQ(w().fileNameText(), "");
  EXPECT_EQ(w().descriptionText(), "");
  EXPECT_EQ(w().statusText(), "");
  EXPECT_FALSE(w().windowTitle().contains("day.txt"));

  // Over unsaved records the question's red warning goes with them.
  unsavedDownload();
  dialogs.answers = {true};
  clear->click();
  ASSERT_FALSE(dialogs.questions.empty());
  EXPECT_EQ(w().statusText(), "");
  EXPECT_NE(w().statusColour(), kColourRed);
  EXPECT_EQ(w().descriptionText(), "");
}

}  // namespace
}  // namespace dl
