// Programs sharing one SQLite archive: two storing at the same time both succeed,
// and one killed while storing leaves the archive as it was before that store.
#include <gtest/gtest.h>
#include <signal.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>
#include <map>
#include <set>
#include <string>

#include "archive/archive.h"
#include "tests/support/scratch_files.h"

namespace dl::test {
namespace {

constexpr int32_t kFirst = 760000000;

void startChild(QProcess& p, const std::string& archive, const char* id, int count, int32_t first) {
  p.setProcessChannelMode(QProcess::SeparateChannels);
  p.start(QStringLiteral(ARCHIVE_STORE_CHILD_PATH),
          {QString::fromStdString(archive), QString::fromLatin1(id), QString::number(count), QString::number(first)});
  ASSERT_TRUE(p.waitForStarted(5000));
}

// Every listed download whole, and each history exactly what those downloads give.
void expectConsistent(Archive& archive) {
  std::string why;
  const auto downloads = archive.downloads(nullptr, &why);
  ASSERT_TRUE(downloads) << why;
  std::map<std::string, std::set<int32_t>> clocks;
  for (const DownloadSummary& s : *downloads) {
    const auto r = archive.download(s.number, &why);
    ASSERT_TRUE(r) << why;
    EXPECT_EQ(r->size(), kMaxRecords) << "download " << s.number;
    for (int i = 0; i < r->size(); ++i) clocks[s.id].insert(r->clock(i));
  }
  const auto loggers = archive.loggers(&why);
  ASSERT_TRUE(loggers) << why;
  ASSERT_EQ(loggers->size(), clocks.size());
  for (const LoggerSummary& l : *loggers) {
    EXPECT_EQ(l.records, static_cast<int64_t>(clocks[l.id].size())) << l.id;
    struct Count : Archive::HistorySink {
      int64_t n = 0;
      void begin(const LoggerDescription&) override {}
      void record(LoggerClock, const ChannelReadings&) override { ++n; }
    } count;
    ASSERT_TRUE(archive.streamHistory(l.id, l.model, kHistoryFirstClock, kHistoryLastClock, count, &why)) << why;
    EXPECT_EQ(count.n, l.records) << l.id;
  }
}

std::string integrityOf(const std::string& path) {
  std::string result;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "dl-test-integrity");
    db.setDatabaseName(QString::fromStdString(path));
    if (db.open()) {
      QSqlQuery q(db);
      if (q.exec("PRAGMA integrity_check") && q.next()) result = q.value(0).toString().toStdString();
    }
    db.close();
  }
  QSqlDatabase::removeDatabase("dl-test-integrity");
  return result;
}

TEST(ArchiveProcesses, TwoStoringIntoOneFileAtOnceBothSucceed) {
  ScratchDir dir;
  const std::string path = dir.file("shared.sqlite");
  // Both make the archive too: neither finds it there.
  QProcess a, b;
  startChild(a, path, "LOG-A", 4, kFirst);
  startChild(b, path, "LOG-B", 4, kFirst);
  ASSERT_TRUE(a.waitForFinished(60000));
  ASSERT_TRUE(b.waitForFinished(60000));
  EXPECT_EQ(a.exitCode(), 0) << a.readAllStandardError().toStdString();
  EXPECT_EQ(b.exitCode(), 0) << b.readAllStandardError().toStdString();

  std::string why;
  auto archive = Archive::open(*ArchiveLocation::parse(path), &why);
  ASSERT_TRUE(archive) << why;
  const auto downloads = archive->downloads(nullptr, &why);
  ASSERT_TRUE(downloads) << why;
  EXPECT_EQ(downloads->size(), 8u);
  const auto loggers = archive->loggers(&why);
  ASSERT_TRUE(loggers) << why;
  ASSERT_EQ(loggers->size(), 2u);
  // Four downloads, each overlapping the one before by half.
  for (const LoggerSummary& l : *loggers) EXPECT_EQ(l.records, kMaxRecords + 3 * kMaxRecords / 2);
  expectConsistent(*archive);
}

TEST(ArchiveProcesses, AProgramKilledWhileStoringLeavesTheArchiveAsItWas) {
  ScratchDir dir;
  const std::string path = dir.file("killed.sqlite");
  QProcess child;
  startChild(child, path, "LOG-K", 1000, kFirst);
  // Let it finish a few stores, then kill it: it is storing nearly all of its time.
  int stored = 0;
  QElapsedTimer t;
  t.start();
  while (stored < 3 && t.elapsed() < 30000 && child.state() == QProcess::Running) {
    if (child.canReadLine()) {
      if (child.readLine().startsWith("stored")) ++stored;
    } else {
      child.waitForReadyRead(50);
    }
  }
  ASSERT_EQ(stored, 3) << child.readAllStandardError().toStdString();
  QThread::msleep(25);
  ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
  ASSERT_TRUE(child.waitForFinished(5000));
  while (child.canReadLine())
    if (child.readLine().startsWith("stored")) ++stored;

  EXPECT_EQ(integrityOf(path), "ok");
  std::string why;
  auto archive = Archive::open(*ArchiveLocation::parse(path), &why);
  ASSERT_TRUE(archive) << why;
  const auto downloads = archive->downloads(nullptr, &why);
  ASSERT_TRUE(downloads) << why;
  // What was reported stored is there; the store under way is wholly there (its
  // commit came just before the kill) or not at all.
  EXPECT_GE(static_cast<int>(downloads->size()), stored);
  EXPECT_LE(static_cast<int>(downloads->size()), stored + 1);
  expectConsistent(*archive);
  // And it takes the next store.
  EXPECT_TRUE(archive->store(RecordingBuilder().finish(), DownloadFacts{}, &why)) << why;
}

}  // namespace
}  // namespace dl::test
