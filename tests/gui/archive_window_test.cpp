// The archive in the window: every download stored as it ends (complete or cut
// short), a store that fails said while the records stay, Store in archive after
// it, --no-archive; the Archive window's lists, open, range, export and delete;
// import of data files; the location preference. Over a scratch SQLite archive.
#include <gtest/gtest.h>

#include <QAction>
#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>
#include <string>
#include <vector>

#include "analysis/statistics.h"
#include "app/gui/analysis_controller.h"
#include "app/gui/archive_controller.h"
#include "ui/archive/archive_location_dialog.h"
#include "ui/archive/archive_texts.h"
#include "ui/archive/archive_window.h"
#include "app/gui/datalogger_app.h"
#include "app/gui/record_export.h"
#include "archive/archive.h"
#include "files/csv_export.h"
#include "files/data_file.h"
#include "gui_test_support.h"
#include "link/link.h"
#include "model/logger_clock.h"
#include "session/session.h"
#include "tests/support/recordings.h"
#include "tests/support/scratch_files.h"
#include "tests/support/workbook_reader.h"
#include "ui/window/main_window.h"
#include "ui/window/progress_popup.h"
#include "ui/window/record_table_model.h"

namespace dl {
namespace {

using test::ScriptedDialogs;
using test::SimLogger;
using test::waitFor;

constexpr int kSimPort = 3;
const QStringList kDay = {"--model", "97", "--records", "1440", "--interval", "60"};

// 2024-03-14 10:00:00 as a clock value.
int32_t march14() { return static_cast<int32_t>((dayNumber(2024, 3, 14) - 1) * 86400u + 10 * 3600u); }

// `count` records a minute apart from `first` minutes after march14, air
// temperature `base` + n.
Recording loggerRecords(const std::string& id, int32_t model, int first, int count, int base = 200) {
  LoggerDescription d = test::describe(model);
  d.id = id;
  test::Rows rows;
  for (int n = 0; n < count; ++n) rows.push_back({base + n, 450, 0, 0, 0, 0, 800});
  return test::recordingOf(d, rows, march14() + first * 60);
}

std::unique_ptr<Archive> openArchive(const QString& path) {
  std::string why;
  const std::optional<ArchiveLocation> location = ArchiveLocation::parse(path.toStdString(), &why);
  if (!location) {
    ADD_FAILURE() << why;
    return nullptr;
  }
  std::unique_ptr<Archive> a = Archive::open(*location, &why);
  EXPECT_NE(a, nullptr) << why;
  return a;
}

std::vector<DownloadSummary> downloadsIn(const QString& path) {
  std::unique_ptr<Archive> a = openArchive(path);
  if (!a) return {};
  std::string why;
  std::optional<std::vector<DownloadSummary>> d = a->downloads(nullptr, &why);
  EXPECT_TRUE(d.has_value()) << why;
  return d.value_or(std::vector<DownloadSummary>{});
}

// The program with its preferences and its archive in a scratch folder.
class ArchiveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    for (QSettings::Format f : {QSettings::NativeFormat, QSettings::IniFormat})
      QSettings::setPath(f, QSettings::UserScope, dir.filePath("preferences"));
    archivePath = dir.filePath("archive.sqlite");
  }

  // The program; with simulator options, the simulator on COM3 and the port search.
  void start(const ArchiveChoice& choice, const QStringList& simArgs = {}) {
    std::vector<std::pair<int, QString>> devices;
    if (!simArgs.isEmpty()) {
      sim = std::make_unique<SimLogger>(simArgs);
      ASSERT_FALSE(sim->device().isEmpty()) << "logger-sim did not start";
      devices.push_back({kSimPort, sim->device()});
    }
    const QString ini = test::writeSettings(dir.filePath("local.ini"), kSimPort, devices, "Y-M-D", dir.path());
    ASSERT_FALSE(ini.isEmpty());
    app = std::make_unique<DataloggerApp>(ini.toStdString(), dialogs);
    app->useArchive(choice);
    app->startUp();
    if (simArgs.isEmpty()) return;
    app->show();
    app->searchPorts();
    ASSERT_TRUE(waitStatus("Datalogger Connected.")) << w().statusText().toStdString();
  }
  void startStoring(const QStringList& simArgs = {}) { start(ArchiveChoice{true, archivePath}, simArgs); }

  MainWindow& w() { return app->window(); }
  const Recording& rec() { return app->session().recording(); }
  ArchiveController& archive() { return app->archive(); }
  ArchiveWindow& archiveWindow() { return *archive().archiveWindow(); }

  bool waitStatus(const QString& text, int ms = 10000) {
    return waitFor([&] { return w().statusText() == text; }, ms);
  }
  bool waitStatusStarting(const QString& text, int ms = 15000) {
    return waitFor([&] { return w().statusText().startsWith(text); }, ms);
  }
  // The stores and imports handed to the archive's thread have ended.
  bool waitArchive(int ms = 20000) {
    return waitFor([&] { return !archive().busy(); }, ms);
  }
  bool waitIdle() {
    return waitFor([&] { return app->link().state().phase == LinkPhase::Idle && !w().progressPopup()->isVisible(); },
                   10000);
  }
  void download() {
    auto* b = qobject_cast<QAbstractButton*>(test::controlNamed(w(), "downloadButton"));
    ASSERT_NE(b, nullptr);
    QTest::mouseClick(b, Qt::LeftButton);
  }
  void trigger(const char* action) {
    auto* a = w().findChild<QAction*>(QLatin1String(action));
    ASSERT_NE(a, nullptr) << action;
    a->trigger();
  }
  void click(const char* button) {
    auto* b = archiveWindow().findChild<QPushButton*>(QLatin1String(button));
    ASSERT_NE(b, nullptr) << button;
    ASSERT_TRUE(b->isEnabled()) << button;
    QTest::mouseClick(b, Qt::LeftButton);
    // What the button asked of the archive's thread has ended.
    ASSERT_TRUE(waitArchive()) << button;
  }
  QString cell(QTableWidget* t, int row, int column) {
    const QTableWidgetItem* item = t->item(row, column);
    return item ? item->text() : QStringLiteral("(none)");
  }

  QTemporaryDir dir;
  QString archivePath;
  ScriptedDialogs dialogs;
  std::unique_ptr<SimLogger> sim;
  std::unique_ptr<DataloggerApp> app;
};

// ---- downloads stored as they end ----

TEST_F(ArchiveTest, EveryDownloadIsStoredTheMomentItEndsAndMergesIntoTheHistory) {
  startStoring(kDay);
  download();
  ASSERT_TRUE(waitStatus("Stored in the archive: 1440 records, 1440 new.")) << w().statusText().toStdString();
  EXPECT_EQ(w().statusColour(), kColourBlue);
  EXPECT_TRUE(dialogs.messages.empty());
  ASSERT_EQ(rec().size(), 1440);
  // Kept in the archive: letting it go from the window loses nothing.
  EXPECT_FALSE(app->session().unsaved());

  std::vector<DownloadSummary> stored = downloadsIn(archivePath);
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].id, rec().description().id);
  EXPECT_EQ(stored[0].model, 97);
  EXPECT_EQ(stored[0].records, 1440);
  EXPECT_TRUE(stored[0].complete);
  EXPECT_FALSE(stored[0].imported);
  EXPECT_EQ(QString::fromStdString(stored[0].port), "COM3 " + sim->device());
  const qint64 now = QDateTime::currentSecsSinceEpoch();
  EXPECT_LE(stored[0].pcTimeUtc, now);
  EXPECT_GT(stored[0].pcTimeUtc, now - 60);
  EXPECT_EQ(stored[0].utcOffsetSeconds, QDateTime::currentDateTime().offsetFromUtc());

  // Store in archive does not store the same download twice.
  trigger("actionArchiveStore");
  EXPECT_EQ(w().statusText(), "This download is in the archive already (download 1).");

  // The same logger read out again: the history holds each record once.
  ASSERT_TRUE(waitIdle());
  download();
  ASSERT_TRUE(waitStatus("Stored in the archive: 1440 records, 0 new.")) << w().statusText().toStdString();
  std::unique_ptr<Archive> a = openArchive(archivePath);
  std::string why;
  const std::optional<std::vector<LoggerSummary>> loggers = a->loggers(&why);
  ASSERT_TRUE(loggers) << why;
  ASSERT_EQ(loggers->size(), 1u);
  EXPECT_EQ(loggers->front().records, 1440);
  EXPECT_EQ(loggers->front().downloads, 2);
}

TEST_F(ArchiveTest, ACutShortDownloadIsStoredAsSuch) {
  startStoring({"--model", "97", "--records", "400", "--unplug-after", "4"});
  download();
  ASSERT_TRUE(waitStatusStarting("Stored in the archive (cut short): ", 30000)) << w().statusText().toStdString();
  // The failure was said first, as for any download cut short.
  bool failureSaid = false;
  for (const ScriptedDialogs::Shown& m : dialogs.messages) failureSaid = failureSaid || m.text == "Download failed!";
  EXPECT_TRUE(failureSaid);
  ASSERT_GT(rec().size(), 0);
  ASSERT_LT(rec().size(), 400);
  EXPECT_EQ(w().statusText(),
            QStringLiteral("Stored in the archive (cut short): %1 records, %1 new.").arg(rec().size()));
  const std::vector<DownloadSummary> stored = downloadsIn(archivePath);
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_FALSE(stored[0].complete);
  EXPECT_EQ(stored[0].records, rec().size());
}

TEST_F(ArchiveTest, AStoreThatFailsIsSaidAndTheRecordsStayUntilStoredAgain) {
  struct Case {
    const char* what;
    bool folder;  // else a file that is no database
  };
  for (const Case& c : {Case{"a folder", true}, Case{"a file that is no database", false}}) {
    SCOPED_TRACE(c.what);
    app.reset();
    sim.reset();
    dialogs = ScriptedDialogs();
    QDir(archivePath).removeRecursively();
    QFile::remove(archivePath);
    if (c.folder) {
      ASSERT_TRUE(QDir().mkpath(archivePath));
    } else {
      QFile f(archivePath);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(QByteArray("day.txt, not an archive\n").repeated(200));
    }
    startStoring(kDay);
    download();
    ASSERT_TRUE(waitStatusStarting("The download could not be stored in the archive: "))
        << w().statusText().toStdString();
    EXPECT_EQ(w().statusColour(), kColourRed);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].title, "Archive");
    EXPECT_EQ(dialogs.messages[0].text, "The download could not be stored in the archive.");
    EXPECT_TRUE(dialogs.messages[0].detail.contains(archivePath)) << dialogs.messages[0].detail.toStdString();
    // The reason is said, not only the failure.
    EXPECT_GT(w().statusText().size(), QString("The download could not be stored in the archive: ").size() + 5);
    // Nothing lost: the records stay, and still need saving.
    EXPECT_EQ(rec().size(), 1440);
    EXPECT_TRUE(app->session().unsaved());

    // Put right, Store in archive stores the download with its own facts.
    ASSERT_TRUE(waitIdle());
    QDir(archivePath).removeRecursively();
    QFile::remove(archivePath);
    trigger("actionArchiveStore");
    ASSERT_TRUE(waitArchive());
    EXPECT_EQ(w().statusText(), "Stored in the archive: 1440 records, 1440 new.");
    EXPECT_FALSE(app->session().unsaved());
    const std::vector<DownloadSummary> stored = downloadsIn(archivePath);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_TRUE(stored[0].complete);
    EXPECT_EQ(QString::fromStdString(stored[0].port), "COM3 " + sim->device());
  }
}

TEST_F(ArchiveTest, NoArchiveStoresNoDownload) {
  start(ArchiveChoice{false, archivePath}, kDay);
  download();
  ASSERT_TRUE(waitStatus("Download OK!"));
  ASSERT_TRUE(waitIdle());
  QTest::qWait(200);
  EXPECT_EQ(w().statusText(), "Download OK!");
  EXPECT_FALSE(QFileInfo::exists(archivePath));
  EXPECT_TRUE(app->session().unsaved());
  EXPECT_TRUE(dialogs.messages.empty());
  // Asked for, it is stored all the same, as the download it was.
  trigger("actionArchiveStore");
  ASSERT_TRUE(waitArchive());
  EXPECT_EQ(w().statusText(), "Stored in the archive: 1440 records, 1440 new.");
  const std::vector<DownloadSummary> stored = downloadsIn(archivePath);
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_FALSE(stored[0].imported);
  EXPECT_EQ(QString::fromStdString(stored[0].port), "COM3 " + sim->device());
}

// ---- stores while another program holds the archive ----

// Another program's writing transaction on the archive (as a store of another
// program holds it), from now until released.
class OtherProgramsLock {
 public:
  explicit OtherProgramsLock(const QString& path) {
    db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kName);
    db_.setDatabaseName(path);
    held_ = db_.open() && QSqlQuery(db_).exec(QStringLiteral("BEGIN IMMEDIATE"));
  }
  ~OtherProgramsLock() {
    release();
    db_.close();
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(kName);
  }
  bool held() const { return held_; }
  void release() {
    if (held_) QSqlQuery(db_).exec(QStringLiteral("ROLLBACK"));
    held_ = false;
  }

 private:
  static constexpr const char* kName = "other-program";
  QSqlDatabase db_;
  bool held_ = false;
};

class ArchiveLockTest : public ArchiveTest {
 protected:
  void SetUp() override {
    ArchiveTest::SetUp();
    // An archive that is there already, as another program made it.
    std::unique_ptr<Archive> a = openArchive(archivePath);
    ASSERT_NE(a, nullptr);
    std::string why;
    ASSERT_TRUE(a->store(loggerRecords("ROOM-9", 97, 0, 10), DownloadFacts{}, &why)) << why;
  }
  int windowDownloadsStored() {
    int n = 0;
    for (const DownloadSummary& d : downloadsIn(archivePath)) n += d.id != "ROOM-9" ? 1 : 0;
    return n;
  }
  // The window's event loop turns meanwhile: a timer of its own keeps firing.
  void expectWindowTurnsFor(int ms) {
    int fired = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++fired; });
    timer.start(20);
    QTest::qWait(ms);
    EXPECT_GE(fired, 3);
  }
};

TEST_F(ArchiveLockTest, AStoreThatWaitsForALockKeepsTheWindowGoingAndLandsOnceReleased) {
  OtherProgramsLock lock(archivePath);
  ASSERT_TRUE(lock.held());
  startStoring(kDay);
  download();
  ASSERT_TRUE(waitStatus(QStringLiteral("Storing in the archive\u2026"))) << w().statusText().toStdString();
  expectWindowTurnsFor(600);
  EXPECT_TRUE(archive().busy());
  EXPECT_EQ(w().statusText(), QStringLiteral("Storing in the archive\u2026"));
  // Not kept yet: the records still count as unsaved, and are not stored twice.
  EXPECT_TRUE(app->session().unsaved());
  trigger("actionArchiveStore");
  EXPECT_EQ(w().statusText(), "These records are being stored in the archive.");
  EXPECT_EQ(windowDownloadsStored(), 0);

  lock.release();
  ASSERT_TRUE(waitStatus("Stored in the archive: 1440 records, 1440 new.")) << w().statusText().toStdString();
  EXPECT_FALSE(app->session().unsaved());
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_EQ(windowDownloadsStored(), 1);
  trigger("actionArchiveStore");
  EXPECT_EQ(w().statusText(), "This download is in the archive already (download 2).");
}

TEST_F(ArchiveLockTest, AStoreThatWaitsLongerThanTheArchiveAllowsSaysSoAndTheRecordsStayUnsaved) {
  OtherProgramsLock lock(archivePath);
  ASSERT_TRUE(lock.held());
  startStoring(kDay);
  download();
  ASSERT_TRUE(waitStatusStarting("The download could not be stored in the archive: ", 40000))
      << w().statusText().toStdString();
  EXPECT_TRUE(w().statusText().contains("is kept busy by another program")) << w().statusText().toStdString();
  EXPECT_EQ(w().statusColour(), kColourRed);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, "The download could not be stored in the archive.");
  EXPECT_TRUE(app->session().unsaved());
  EXPECT_EQ(windowDownloadsStored(), 0);

  // Once the other program is done, Store in archive stores it.
  lock.release();
  trigger("actionArchiveStore");
  ASSERT_TRUE(waitArchive());
  EXPECT_EQ(w().statusText(), "Stored in the archive: 1440 records, 1440 new.");
  EXPECT_FALSE(app->session().unsaved());
  EXPECT_EQ(windowDownloadsStored(), 1);
}

TEST_F(ArchiveLockTest, AStoreThatLandsAfterTheUserMovedOnLeavesTheNewRecordsUnsaved) {
  // A run that does not store: each download waits for Store in archive (records
  // handed over as the link does, without its outcome: cut short).
  start(ArchiveChoice{false, archivePath});
  app->session().recordsReceived(loggerRecords("KX-007", 97, 0, 5));
  OtherProgramsLock lock(archivePath);
  ASSERT_TRUE(lock.held());
  trigger("actionArchiveStore");
  EXPECT_TRUE(archive().busy());
  // The next download comes while the first one's store waits.
  app->session().recordsReceived(loggerRecords("KX-008", 97, 0, 7));
  ASSERT_TRUE(app->session().unsaved());
  lock.release();
  ASSERT_TRUE(waitArchive());
  EXPECT_EQ(w().statusText(), "Stored in the archive (cut short): 5 records, 5 new.");
  // KX-007 is in the archive; KX-008 is not, and still needs saving.
  EXPECT_TRUE(app->session().unsaved());
  const std::vector<DownloadSummary> stored = downloadsIn(archivePath);
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[1].id, "KX-007");
  trigger("actionArchiveStore");
  ASSERT_TRUE(waitArchive());
  EXPECT_EQ(w().statusText(), "Stored in the archive (cut short): 7 records, 7 new.");
  EXPECT_FALSE(app->session().unsaved());
}

TEST_F(ArchiveLockTest, QuittingWhileAStoreWaitsQuitsOnceItHasLanded) {
  OtherProgramsLock lock(archivePath);
  ASSERT_TRUE(lock.held());
  startStoring(kDay);
  download();
  ASSERT_TRUE(waitStatus(QStringLiteral("Storing in the archive\u2026")));
  app->requestQuit();
  EXPECT_FALSE(app->quitGranted());
  EXPECT_EQ(w().statusText(), QStringLiteral("Quitting once the archive has stored what it was given\u2026"));
  expectWindowTurnsFor(300);
  EXPECT_FALSE(app->quitGranted());
  // Asked again meanwhile: still the one quit, no question.
  app->requestQuit();
  EXPECT_TRUE(dialogs.questions.empty());

  lock.release();
  ASSERT_TRUE(waitFor([&] { return app->quitGranted(); }, 20000));
  EXPECT_TRUE(dialogs.questions.empty());  // stored: nothing to lose
  EXPECT_EQ(windowDownloadsStored(), 1);
}

TEST_F(ArchiveLockTest, ADeleteThatWaitsForALockKeepsTheWindowGoing) {
  start(ArchiveChoice{false, archivePath});
  archive().browse();
  ArchiveWindow& aw = *archive().archiveWindow();
  aw.loggerTable()->selectRow(0);
  aw.downloadTable()->selectRow(0);
  ASSERT_TRUE(aw.selectedDownload().has_value());
  OtherProgramsLock lock(archivePath);
  ASSERT_TRUE(lock.held());
  archive().deleteDownload(1);
  EXPECT_EQ(w().statusText(), QStringLiteral("Deleting download 1 from the archive\u2026"));
  expectWindowTurnsFor(300);
  EXPECT_TRUE(archive().busy());
  lock.release();
  ASSERT_TRUE(waitArchive());
  EXPECT_EQ(w().statusText(), "Download 1 deleted from the archive.");
  EXPECT_TRUE(downloadsIn(archivePath).empty());
  EXPECT_EQ(aw.loggerTable()->rowCount(), 0);
}

// ---- the Archive window ----

// An archive holding logger ROOM-1 (two overlapping downloads, the second cut
// short) and logger ROOM-2.
class ArchiveWindowTest : public ArchiveTest {
 protected:
  void SetUp() override {
    ArchiveTest::SetUp();
    std::unique_ptr<Archive> a = openArchive(archivePath);
    ASSERT_NE(a, nullptr);
    DownloadFacts facts;
    facts.pcTimeUtc = 1710410400;  // 2024-03-14 10:00:00 UTC
    facts.utcOffsetSeconds = 3600;
    facts.port = "COM3 /dev/ttyUSB0";
    std::string why;
    ASSERT_TRUE(a->store(loggerRecords("ROOM-1", 97, 0, 60), facts, &why)) << why;
    facts.pcTimeUtc += 3600;
    facts.complete = false;
    ASSERT_TRUE(a->store(loggerRecords("ROOM-1", 97, 30, 60), facts, &why)) << why;
    facts.complete = true;
    ASSERT_TRUE(a->store(loggerRecords("ROOM-2", 99, 0, 10), facts, &why)) << why;
    start(ArchiveChoice{false, archivePath});
  }

  // Shows the window with ROOM-1 selected.
  void browseRoom1() {
    archive().browse();
    ASSERT_NE(archive().archiveWindow(), nullptr);
    QTableWidget* loggers = archiveWindow().loggerTable();
    for (int r = 0; r < loggers->rowCount(); ++r)
      if (cell(loggers, r, 0) == "ROOM-1") loggers->selectRow(r);
    ASSERT_TRUE(archiveWindow().selectedLogger().has_value());
    ASSERT_EQ(archiveWindow().selectedLogger()->id, "ROOM-1");
  }
  void selectDownload(int64_t number) {
    QTableWidget* t = archiveWindow().downloadTable();
    for (int r = 0; r < t->rowCount(); ++r)
      if (cell(t, r, 0) == QString::number(number)) t->selectRow(r);
    ASSERT_TRUE(archiveWindow().selectedDownload().has_value());
    ASSERT_EQ(archiveWindow().selectedDownload()->number, number);
  }
  // Records downloaded and not saved.
  void unsavedDownload() {
    app->session().recordsReceived(loggerRecords("KX-007", 97, 0, 5));
    ASSERT_TRUE(app->session().unsaved());
  }
};

TEST_F(ArchiveWindowTest, ListsTheLoggersAndTheSelectedLoggersDownloads) {
  browseRoom1();
  EXPECT_TRUE(archiveWindow().isVisible());
  EXPECT_FALSE(archiveWindow().isModal());
  QTableWidget* loggers = archiveWindow().loggerTable();
  ASSERT_EQ(loggers->rowCount(), 2);
  int room1 = cell(loggers, 0, 0) == "ROOM-1" ? 0 : 1;
  // The overlapping downloads merged: 90 records of ROOM-1, in two downloads.
  EXPECT_EQ(cell(loggers, room1, 1), modelText(97));
  EXPECT_EQ(cell(loggers, room1, 2), "90");
  EXPECT_EQ(cell(loggers, room1, 3), "2024-03-14 10:00:00");
  EXPECT_EQ(cell(loggers, room1, 4), "2024-03-14 11:29:00");
  EXPECT_EQ(cell(loggers, room1, 5), "2");
  EXPECT_EQ(cell(loggers, 1 - room1, 2), "10");

  QTableWidget* downloads = archiveWindow().downloadTable();
  ASSERT_EQ(downloads->rowCount(), 2);
  EXPECT_EQ(cell(downloads, 0, 1), "2024-03-14 11:00:00 +01:00");
  EXPECT_EQ(cell(downloads, 0, 2), "60");
  EXPECT_EQ(cell(downloads, 0, 3), "60");
  EXPECT_EQ(cell(downloads, 1, 3), "30");
  EXPECT_EQ(cell(downloads, 0, 4), "0");
  EXPECT_EQ(cell(downloads, 1, 4), "30");  // other readings for the same clock values
  EXPECT_EQ(cell(downloads, 0, 5), "complete");
  EXPECT_EQ(cell(downloads, 1, 5), "cut short");
  EXPECT_EQ(cell(downloads, 1, 6), "COM3 /dev/ttyUSB0");
  // The range is the logger's whole history.
  EXPECT_EQ(archiveWindow().rangeFrom(), march14());
  EXPECT_EQ(archiveWindow().rangeTo(), march14() + 89 * 60);

  // The other logger: its own download only.
  for (int r = 0; r < loggers->rowCount(); ++r)
    if (cell(loggers, r, 0) == "ROOM-2") loggers->selectRow(r);
  ASSERT_EQ(downloads->rowCount(), 1);
  EXPECT_EQ(cell(downloads, 0, 2), "10");
}

TEST_F(ArchiveWindowTest, AnArchiveThatCannotBeReadIsSaidInTheWindow) {
  app->useArchive(ArchiveChoice{false, dir.path()});  // a folder
  archive().browse();
  EXPECT_TRUE(archiveWindow().problemLine()->isVisible());
  EXPECT_TRUE(archiveWindow().problemLine()->text().startsWith("The archive cannot be read: "));
  EXPECT_EQ(archiveWindow().loggerTable()->rowCount(), 0);
}

TEST_F(ArchiveWindowTest, OpeningADownloadAsksFirstThenSaysWhereItCameFrom) {
  unsavedDownload();
  browseRoom1();
  selectDownload(2);
  dialogs.answers = {false};
  click("openDownloadButton");
  ASSERT_EQ(dialogs.questions.size(), 1u);
  EXPECT_EQ(dialogs.questions[0].text, "The Data will be cleared! Are you Sure?");
  EXPECT_EQ(rec().description().id, "KX-007");

  dialogs.answers = {true};
  click("openDownloadButton");
  EXPECT_EQ(rec().description().id, "ROOM-1");
  ASSERT_EQ(rec().size(), 60);
  EXPECT_EQ(rec().clock(0), march14() + 30 * 60);
  EXPECT_EQ(app->session().source(), RecordingSource::Archive);
  EXPECT_FALSE(app->session().unsaved());
  EXPECT_EQ(w().fileNameText(), "Archive: logger ROOM-1, download 2");
  EXPECT_TRUE(w().windowTitle().startsWith("Archive: logger ROOM-1, download 2")) << w().windowTitle().toStdString();
  EXPECT_EQ(w().statusText(), "Opened from the archive: download 2, 60 records.");
  // Nothing to store: it is in the archive.
  trigger("actionArchiveStore");
  EXPECT_EQ(downloadsIn(archivePath).size(), 3u);
}

TEST_F(ArchiveWindowTest, OpeningARangeShowsThatStretchOfTheHistory) {
  browseRoom1();
  // 10:20 to 10:49: records of both downloads, each clock value once.
  auto* from = archiveWindow().findChild<QDateTimeEdit*>("historyFrom");
  auto* to = archiveWindow().findChild<QDateTimeEdit*>("historyTo");
  ASSERT_TRUE(from && to);
  from->setDateTime(clockDateTime(march14() + 20 * 60));
  to->setDateTime(clockDateTime(march14() + 49 * 60));
  click("openRangeButton");
  ASSERT_EQ(rec().size(), 30);
  EXPECT_EQ(rec().clock(0), march14() + 20 * 60);
  EXPECT_EQ(rec().clock(29), march14() + 49 * 60);
  // The later download's readings where the two overlap.
  EXPECT_EQ(rec().reading(AirTemp, 10), 200);
  EXPECT_EQ(w().fileNameText(), "Archive: logger ROOM-1, 2024-03-14 10:20:00 to 2024-03-14 10:49:00");
  EXPECT_TRUE(w().windowTitle().startsWith(w().fileNameText()));

  // A range with no records leaves the recording as it is.
  from->setDateTime(clockDateTime(march14() + 200 * 60));
  to->setDateTime(clockDateTime(march14() + 300 * 60));
  click("openRangeButton");
  EXPECT_EQ(rec().size(), 30);
  EXPECT_TRUE(w().statusText().startsWith("No records in that range")) << w().statusText().toStdString();
}

TEST_F(ArchiveWindowTest, ARangeLongerThanALoggersMemoryOpensWhole) {
  // A month a minute apart in two downloads, more than a logger holds at once.
  constexpr int kMonth = 43200;
  auto part = [](int first, int count, int base) {
    LoggerDescription d = test::describe(97);
    d.id = "MONTH-1";
    test::Rows rows;
    for (int n = 0; n < count; ++n) rows.push_back({base + n % 400, 300 + n % 500, 0, 0, 0, 0, 700 + n % 900});
    return test::recordingOf(d, rows, march14() + first * 60);
  };
  const Recording first = part(0, kMaxRecords, 150), second = part(kMaxRecords, kMonth - kMaxRecords, 90);
  {
    std::unique_ptr<Archive> a = openArchive(archivePath);
    ASSERT_NE(a, nullptr);
    std::string why;
    ASSERT_TRUE(a->store(first, DownloadFacts{}, &why)) << why;
    ASSERT_TRUE(a->store(second, DownloadFacts{}, &why)) << why;
  }
  archive().browse();
  QTableWidget* loggers = archiveWindow().loggerTable();
  for (int r = 0; r < loggers->rowCount(); ++r)
    if (cell(loggers, r, 0) == "MONTH-1") loggers->selectRow(r);
  ASSERT_EQ(archiveWindow().selectedLogger()->id, "MONTH-1");
  // The range offered is the whole history.
  click("openRangeButton");
  ASSERT_EQ(rec().size(), kMonth);
  EXPECT_EQ(rec().clock(kMonth - 1), march14() + 60 * (kMonth - 1));
  EXPECT_EQ(rec().reading(AirTemp, kMonth - 1), second.reading(AirTemp, second.size() - 1));
  EXPECT_EQ(w().statusText(), "Opened from the archive: 43200 records of logger MONTH-1.");
  const RecordTableModel& table = *w().tableModel();
  ASSERT_EQ(table.rowCount(), kMonth);
  EXPECT_EQ(table.data(table.index(kMonth - 1, 0), Qt::DisplayRole).toString().trimmed(), "43200");

  // The statistics run over all of it: what the two parts give, combined.
  app->analysis().refreshPanel();
  EXPECT_EQ(app->analysis().panelRange(), (RecordRange{0, kMonth - 1}));
  const RecordingStatistics whole = computeStatistics(rec(), wholeRecording(rec()));
  const RecordingStatistics a = computeStatistics(first, wholeRecording(first));
  const RecordingStatistics b = computeStatistics(second, wholeRecording(second));
  ASSERT_EQ(whole.channels.size(), a.channels.size());
  for (std::size_t k = 0; k < whole.channels.size(); ++k) {
    const ChannelStatistics &w = whole.channels[k], &x = a.channels[k], &y = b.channels[k];
    SCOPED_TRACE(w.channel);
    EXPECT_EQ(w.measurements, x.measurements + y.measurements);
    EXPECT_EQ(w.errors, x.errors + y.errors);
    if (!x.mean || !y.mean) continue;
    EXPECT_EQ(w.min, std::min(*x.min, *y.min));
    EXPECT_EQ(w.max, std::max(*x.max, *y.max));
    EXPECT_NEAR(*w.mean, (*x.mean * x.measurements + *y.mean * y.measurements) / w.measurements, 1e-9);
  }
}

TEST_F(ArchiveWindowTest, DeletingADownloadAsksFirst) {
  browseRoom1();
  selectDownload(2);
  dialogs.answers = {false};
  click("deleteDownloadButton");
  ASSERT_EQ(dialogs.questions.size(), 1u);
  EXPECT_TRUE(dialogs.questions[0].text.startsWith(
      "Delete download 2 of logger ROOM-1 (2024-03-14 12:00:00 +01:00, 60 records)"))
      << dialogs.questions[0].text.toStdString();
  EXPECT_EQ(downloadsIn(archivePath).size(), 3u);

  dialogs.answers = {true};
  click("deleteDownloadButton");
  ASSERT_TRUE(waitArchive());
  EXPECT_EQ(w().statusText(), "Download 2 deleted from the archive.");
  EXPECT_EQ(downloadsIn(archivePath).size(), 2u);
  // The window shows what is left: the records only download 2 held are gone.
  ASSERT_EQ(archiveWindow().downloadTable()->rowCount(), 1);
  ASSERT_TRUE(archiveWindow().selectedLogger().has_value());
  EXPECT_EQ(archiveWindow().selectedLogger()->id, "ROOM-1");
  EXPECT_EQ(archiveWindow().selectedLogger()->records, 60);
}

TEST_F(ArchiveWindowTest, ExportWritesADataFileOrCsvOfTheDownloadAsItCame) {
  browseRoom1();
  selectDownload(1);
  std::unique_ptr<Archive> a = openArchive(archivePath);
  std::string why;
  const std::optional<Recording> expected = a->download(1, &why);
  ASSERT_TRUE(expected) << why;

  const QString txt = dir.filePath("room1.txt");
  dialogs.savePaths = {txt};
  click("exportDownloadButton");
  DataFileRead read = readDataFileAt(txt.toStdString(), DateOrder::YearMonthDay);
  ASSERT_EQ(read.outcome, DataFileOutcome::Ok) << read.reason;
  ASSERT_EQ(read.recording.size(), 60);
  EXPECT_EQ(read.recording.description().id, "ROOM-1");
  EXPECT_EQ(read.recording.clock(59), expected->clock(59));
  EXPECT_EQ(read.recording.reading(AirTemp, 59), expected->reading(AirTemp, 59));

  const QString csv = dir.filePath("room1.csv");
  dialogs.savePaths = {csv};
  click("exportDownloadButton");
  QFile f(csv);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  std::string text;
  ASSERT_TRUE(writeCsv(text, *expected, DateOrder::YearMonthDay));
  EXPECT_EQ(f.readAll().toStdString(), text);

  // An existing file is replaced only when the user agrees.
  dialogs.savePaths = {csv};
  dialogs.answers = {false};
  selectDownload(2);
  click("exportDownloadButton");
  ASSERT_FALSE(dialogs.questions.empty());
  EXPECT_TRUE(dialogs.questions.back().text.contains("Replace it?"));
  f.seek(0);
  EXPECT_EQ(f.readAll().toStdString(), text);
}

// The format goes by the name, as everywhere in the program: a workbook for .xlsx,
// CSV laid out as the user's preferences say, and a name no format has refused.
TEST_F(ArchiveWindowTest, ExportPicksTheFormatByNameAndLaysCsvOutAsPreferred) {
  browseRoom1();
  std::unique_ptr<Archive> a = openArchive(archivePath);
  std::string why;
  const std::optional<Recording> download = a->download(1, &why);
  ASSERT_TRUE(download) << why;
  const int32_t from = march14() + 20 * 60, to = march14() + 49 * 60;
  const std::optional<Recording> history = a->history("ROOM-1", 97, from, to, &why);
  ASSERT_TRUE(history) << why;
  QSettings().setValue(QLatin1String(kCsvDelimiterKey), QStringLiteral("|"));
  QSettings().setValue(QLatin1String(kCsvDecimalCommaKey), true);
  const CsvOptions preferred{'|', true};
  const auto written = [&](const QString& path) {
    EXPECT_TRUE(waitFor([&] { return QFileInfo::exists(path); }, 10000)) << path.toStdString();
    return test::readText(path.toStdString());
  };

  selectDownload(1);
  const QString csv = dir.filePath("room1.csv");
  dialogs.savePaths = {csv};
  click("exportDownloadButton");
  std::string expected;
  ASSERT_TRUE(writeCsv(expected, *download, DateOrder::YearMonthDay, preferred));
  EXPECT_EQ(written(csv), expected);

  archiveWindow().setRange(from, to);
  const QString rangeCsv = dir.filePath("range.csv");
  dialogs.savePaths = {rangeCsv};
  click("exportRangeButton");
  expected.clear();
  ASSERT_TRUE(writeCsv(expected, *history, DateOrder::YearMonthDay, preferred));
  EXPECT_EQ(written(rangeCsv), expected);

  for (const char* button : {"exportDownloadButton", "exportRangeButton"}) {
    SCOPED_TRACE(button);
    const QString book = dir.filePath(QStringLiteral("%1.XLSX").arg(QLatin1String(button)));
    dialogs.savePaths = {book};
    click(button);
    written(book);
    test::ScratchDir scratch;
    const test::Workbook wb = test::readWorkbook(scratch, book.toStdString());
    const int records = std::string(button) == "exportRangeButton" ? 30 : 60;
    EXPECT_EQ(wb.at("Records!A" + std::to_string(records + 1)).value, std::to_string(records));
    EXPECT_FALSE(wb.has("Records!A" + std::to_string(records + 2)));
    EXPECT_EQ(wb.at("Description!B2").value, "ROOM-1");
  }

  const QString unknown = dir.filePath("room1.json");
  dialogs.savePaths = {unknown};
  const std::size_t before = dialogs.messages.size();
  click("exportDownloadButton");
  ASSERT_TRUE(waitFor([&] { return dialogs.messages.size() > before; }, 10000));
  EXPECT_EQ(dialogs.messages.back().title, kFileError);
  EXPECT_TRUE(dialogs.messages.back().detail.startsWith("cannot tell the format of " + unknown))
      << dialogs.messages.back().detail.toStdString();
  EXPECT_FALSE(QFileInfo::exists(unknown));
}

TEST_F(ArchiveWindowTest, ExportOfARangeWritesTheMergedHistoryAsOneDataFile) {
  browseRoom1();
  archiveWindow().setRange(march14() + 20 * 60, march14() + 49 * 60);
  std::unique_ptr<Archive> a = openArchive(archivePath);
  std::string why;
  const std::optional<Recording> history = a->history("ROOM-1", 97, march14() + 20 * 60, march14() + 49 * 60, &why);
  ASSERT_TRUE(history) << why;
  ASSERT_EQ(history->size(), 30);

  const QString path = dir.filePath("range.txt");
  dialogs.savePaths = {path};
  click("exportRangeButton");
  EXPECT_EQ(w().statusText(), "Exported from the archive: 30 records to " + path + ".");
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  std::string expected;
  writeDataFile(expected, *history, DateOrder::YearMonthDay, todayDateText(DateOrder::YearMonthDay));
  EXPECT_EQ(f.readAll().toStdString(), expected);

  // Nothing in the range: no file.
  archiveWindow().setRange(march14() + 200 * 60, march14() + 300 * 60);
  const QString none = dir.filePath("none.txt");
  dialogs.savePaths = {none};
  click("exportRangeButton");
  EXPECT_FALSE(QFileInfo::exists(none));
  EXPECT_EQ(w().statusText(), "Not exported: no records in that range");
}

TEST_F(ArchiveWindowTest, ImportStoresDataFilesAndSaysWhichCouldNotBeRead) {
  const auto saved = [&](const QString& name, const Recording& r) {
    std::string error;
    EXPECT_TRUE(saveDataFile(dir.filePath(name).toStdString(), r, DateOrder::YearMonthDay, &error)) << error;
    return dir.filePath(name);
  };
  // ROOM-1 again, overlapping what the archive holds by 10 records; a new logger.
  const QString later = saved("later.txt", loggerRecords("ROOM-1", 97, 80, 20));
  const QString other = saved("other.txt", loggerRecords("ROOM-3", 98, 0, 5));
  QFile bad(dir.filePath("notes.txt"));
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  bad.write("shopping list\n");
  bad.close();

  archive().importFiles({later, bad.fileName(), other});
  ASSERT_TRUE(waitArchive());
  EXPECT_EQ(w().statusText(),
            "Imported into the archive: 2 files, 25 records, 15 new, 10 replaced. 1 file could not be read.");
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_TRUE(dialogs.messages[0].detail.startsWith("notes.txt: not a data file"))
      << dialogs.messages[0].detail.toStdString();

  const std::vector<DownloadSummary> stored = downloadsIn(archivePath);
  ASSERT_EQ(stored.size(), 5u);
  EXPECT_TRUE(stored[3].imported);
  EXPECT_EQ(stored[3].port, "later.txt");
  EXPECT_EQ(stored[3].newRecords, 10);
  EXPECT_EQ(stored[3].replaced, 10);
  EXPECT_EQ(stored[4].port, "other.txt");
  EXPECT_EQ(stored[4].id, "ROOM-3");

  // Through the menu: the file dialog, then the same.
  dialogs.openPaths = {saved("again.txt", loggerRecords("ROOM-3", 98, 0, 5))};
  trigger("actionArchiveImport");
  ASSERT_TRUE(waitArchive());
  EXPECT_EQ(w().statusText(), "Imported into the archive: 1 file, 5 records, 0 new.");
}

TEST_F(ArchiveWindowTest, CheckSaysWhatItFoundInAPopup) {
  trigger("actionArchiveCheck");
  ASSERT_TRUE(waitArchive());
  ASSERT_EQ(dialogs.informations.size(), 1u);
  EXPECT_TRUE(dialogs.messages.empty());
  const QString sound = "The archive " + archivePath +
                        " is sound (checked the file's integrity and the record counts of 2 loggers and 3 downloads).";
  EXPECT_EQ(dialogs.informations[0].text, sound);
  EXPECT_EQ(w().statusText(), sound);

  // A count gone wrong behind the program's back.
  {
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "dl-test-tamper");
    db.setDatabaseName(archivePath);
    ASSERT_TRUE(db.open());
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec("UPDATE loggers SET records = 5 WHERE model = 97")) << q.lastError().text().toStdString();
    db.close();
  }
  QSqlDatabase::removeDatabase("dl-test-tamper");
  trigger("actionArchiveCheck");
  ASSERT_TRUE(waitArchive());
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text,
            "The archive " + archivePath +
                " is damaged (checked the file's integrity and the record counts of 2 loggers and 3 downloads):");
  EXPECT_EQ(dialogs.messages[0].detail, "logger ROOM-1 of model 97 counts 5 records but its history holds 90");
}

TEST_F(ArchiveWindowTest, APlaceIsSetForTheSelectedLoggerAndRemembered) {
  browseRoom1();
  archiveWindow().setRange(march14() + 30 * 60, march14() + 89 * 60);
  dialogs.texts = {"Office 3"};
  click("setPlaceButton");
  ASSERT_EQ(dialogs.textsAsked.size(), 1u);
  EXPECT_EQ(dialogs.textsAsked[0].detail, "");  // nothing remembered yet
  EXPECT_EQ(w().statusText().toStdString(), "Logger ROOM-1 stands in Office 3 from 2024-03-14 10:30:00 on.");
  std::unique_ptr<Archive> a = openArchive(archivePath);
  std::string why;
  const auto places = a->places(&why);
  ASSERT_TRUE(places) << why;
  ASSERT_EQ(places->size(), 1u);
  EXPECT_EQ((*places)[0].id, "ROOM-1");
  EXPECT_EQ((*places)[0].fromClock, march14() + 30 * 60);
  EXPECT_EQ((*places)[0].name, "Office 3");

  // Offered again for the same logger; a name that cannot be a place's is said
  // and changes nothing.
  dialogs.texts = {"Office\t4"};
  click("setPlaceButton");
  ASSERT_EQ(dialogs.textsAsked.size(), 2u);
  EXPECT_EQ(dialogs.textsAsked[1].detail, "Office 3");
  ASSERT_FALSE(dialogs.messages.empty());
  EXPECT_EQ(dialogs.messages.back().text, "The place could not be set.");
  EXPECT_TRUE(dialogs.messages.back().detail.startsWith("a place name may not hold control characters"));
  EXPECT_EQ(a->places(&why)->size(), 1u);
}

TEST_F(ArchiveTest, AfterADownloadIsStoredTheWindowAsksWhereTheLoggerWas) {
  startStoring(kDay);
  dialogs.texts = {"Classroom 2"};
  download();
  ASSERT_TRUE(waitIdle());
  ASSERT_TRUE(waitArchive());
  ASSERT_TRUE(waitArchive());  // the place, set after the store
  ASSERT_EQ(dialogs.textsAsked.size(), 1u);
  EXPECT_TRUE(dialogs.textsAsked[0].text.startsWith("Where was this logger"))
      << dialogs.textsAsked[0].text.toStdString();
  std::unique_ptr<Archive> a = openArchive(archivePath);
  std::string why;
  const auto places = a->places(&why);
  ASSERT_TRUE(places) << why;
  ASSERT_EQ(places->size(), 1u);
  EXPECT_EQ((*places)[0].name, "Classroom 2");
  EXPECT_EQ((*places)[0].fromClock, rec().clock(0));

  // The next download offers the same place.
  download();
  ASSERT_TRUE(waitIdle());
  ASSERT_TRUE(waitArchive());
  ASSERT_EQ(dialogs.textsAsked.size(), 2u);
  EXPECT_EQ(dialogs.textsAsked[1].detail, "Classroom 2");
}

TEST_F(ArchiveWindowTest, TheLocationIsAPreferenceThatNeverKeepsAPassword) {
  // --archive wins over the preference for this run only.
  QSettings().setValue(kArchiveLocationKey, dir.filePath("preferred.sqlite"));
  EXPECT_EQ(archive().locationText(), archivePath);
  app->useArchive(ArchiveChoice{true, QString()});
  EXPECT_EQ(archive().locationText(), dir.filePath("preferred.sqlite"));
  // Empty: the default file.
  archive().setPreferredLocation(QString());
  EXPECT_FALSE(QSettings().contains(kArchiveLocationKey));
  EXPECT_EQ(archive().locationText(), ArchiveController::defaultLocation());
  EXPECT_TRUE(ArchiveController::defaultLocation().endsWith("/datalogger/archive.sqlite"));
  // A choice is used at once, and kept.
  archive().setPreferredLocation(" " + archivePath + " ");
  EXPECT_EQ(QSettings().value(kArchiveLocationKey).toString(), archivePath);
  archive().browse();
  EXPECT_EQ(archiveWindow().loggerTable()->rowCount(), 2);

  // The dialog refuses a URL with a password in it, and says why.
  ArchiveLocationDialog dialog(archivePath, ArchiveController::defaultLocation(), QString());
  dialog.show();
  dialog.edit()->setText("postgresql://me:secret@db.example/loggers");
  dialog.accept();
  EXPECT_NE(dialog.result(), QDialog::Accepted);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_FALSE(dialog.problemLine()->text().isEmpty());
  EXPECT_FALSE(dialog.problemLine()->text().contains("secret"));
  dialog.edit()->setText("postgresql://me@db.example:5433/loggers");
  dialog.accept();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.location(), "postgresql://me@db.example:5433/loggers");
}

TEST(ArchiveCommandLine, TheArchiveOptionsValueIsNoDataFile) {
  const QString prog = QStringLiteral("datalogger");
  EXPECT_EQ(dataFileArgument({prog, "--archive", "a.sqlite", "day.txt"}), "day.txt");
  EXPECT_EQ(dataFileArgument({prog, "--archive", "postgresql://h/db"}), "");
  EXPECT_EQ(dataFileArgument({prog, "--no-archive", "day.txt"}), "day.txt");
}

TEST(ArchiveTexts, StoreOutcomesAndPcTimes) {
  EXPECT_EQ(storedText(StoreOutcome{1, 1440, 60, 0}, true), "Stored in the archive: 1440 records, 60 new.");
  EXPECT_EQ(storedText(StoreOutcome{2, 1440, 60, 12}, true),
            "Stored in the archive: 1440 records, 60 new, 12 replaced.");
  EXPECT_EQ(storedText(StoreOutcome{3, 700, 0, 0}, false), "Stored in the archive (cut short): 700 records, 0 new.");
  // The PC's own local time, with its offset, whatever this machine's zone.
  EXPECT_EQ(downloadTimeText(1710410400, 0), "2024-03-14 10:00:00 +00:00");
  EXPECT_EQ(downloadTimeText(1710410400, -5 * 3600 - 1800), "2024-03-14 04:30:00 -05:30");
  // Clock values and date-times both ways, across a daylight-saving change.
  for (LoggerClock clock :
       {0, march14(), static_cast<int32_t>((dayNumber(2024, 3, 31) - 1) * 86400u + 2 * 3600u + 30 * 60)})
    EXPECT_EQ(dateTimeClock(clockDateTime(clock)), clock);
  EXPECT_EQ(dateTimeClock(QDateTime(QDate(1999, 12, 31), QTime(23, 0))), 0);
}

}  // namespace
}  // namespace dl
