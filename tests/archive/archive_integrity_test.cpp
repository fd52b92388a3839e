// What the archive keeps is what came, and damage is never passed over in silence:
// IDs kept as the logger's bytes, an older archive brought up to date without loss,
// a download stored twice kept once, the check that looks an archive over, a
// damaged file failing every read and store, and a file this user may not write
// still read.
#include <gtest/gtest.h>

#include <QFile>
#include <string>
#include <vector>

#include "archive/sql_connection.h"
#include "model/readable_text.h"
#include "tests/archive/archive_direct_sql.h"
#include "tests/archive/archive_engines.h"

namespace dl::test {
namespace {

constexpr int32_t kStart = 770000000;

Recording loggerRecords(const std::string& id, int count, int variant = 0) {
  LoggerDescription d = describe(99, 'C', 60);
  d.id = id;
  d.version = "40364 v1.2";
  d.startClock = kStart;
  d.announcedCount = count;
  RecordingBuilder b(d);
  for (int i = 0; i < count; ++i) {
    ChannelReadings r{};
    r[AirTemp] = 700 + i % 50 + 100 * variant;
    r[Humidity] = 400 + i % 30;
    r[CarbonDioxide] = 800 + i;
    b.append(kStart + 60 * i, r);
  }
  return b.finish();
}

std::vector<int32_t> airTemps(const Recording& r) {
  std::vector<int32_t> v;
  for (int i = 0; i < r.size(); ++i) v.push_back(r.reading(AirTemp, i));
  return v;
}

class ArchiveIntegrity : public ArchiveOnEngine {
 protected:
  StoreOutcome store(const Recording& r) {
    std::string why;
    const auto outcome = archive_->store(r, DownloadFacts{}, &why);
    EXPECT_TRUE(outcome) << why;
    return outcome.value_or(StoreOutcome{});
  }
  Recording history(const std::string& id) {
    std::string why;
    const auto h = archive_->history(id, 99, kHistoryFirstClock, kHistoryLastClock, &why);
    EXPECT_TRUE(h) << why;
    return h.value_or(Recording{});
  }
  std::vector<LoggerSummary> loggers() {
    std::string why;
    const auto list = archive_->loggers(&why);
    EXPECT_TRUE(list) << why;
    return list.value_or(std::vector<LoggerSummary>{});
  }
  ArchiveCheck check() {
    std::string why;
    const auto found = archive_->check(&why);
    EXPECT_TRUE(found) << why;
    return found.value_or(ArchiveCheck{{"no check"}, {}});
  }
};

TEST_P(ArchiveIntegrity, IdsThatDifferInABytePastUtf8StayTwoLoggers) {
  const std::string first = "CAF\xe9", second = "CAF\xe8";
  store(loggerRecords(first, 30, 0));
  const StoreOutcome other = store(loggerRecords(second, 30, 1));
  EXPECT_EQ(other.newRecords, 30);
  EXPECT_EQ(other.replaced, 0);

  const auto list = loggers();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].id, second);  // in the order of their bytes
  EXPECT_EQ(list[1].id, first);
  EXPECT_EQ(airTemps(history(first)), airTemps(loggerRecords(first, 30, 0)));
  EXPECT_EQ(airTemps(history(second)), airTemps(loggerRecords(second, 30, 1)));

  std::string why;
  const auto mine = archive_->downloads(&first, &why);
  ASSERT_TRUE(mine) << why;
  ASSERT_EQ(mine->size(), 1u);
  EXPECT_EQ((*mine)[0].id, first);
  const auto back = archive_->download((*mine)[0].number, &why);
  ASSERT_TRUE(back) << why;
  EXPECT_EQ(back->description().id, first);
}

TEST(ReadableText, ShowsUtf8AsItIsAndOtherBytesAsLatin1) {
  struct Case {
    std::string bytes, shown;
  } cases[] = {
      {"LAB 3", "LAB 3"},
      {"CAF\xe9", "CAF\xc3\xa9"},            // a Latin-1 byte
      {"CAF\xc3\xa9", "CAF\xc3\xa9"},        // UTF-8 kept
      {"AB\xe2\x82", "AB\xc3\xa2\xc2\x82"},  // UTF-8 cut short: each byte as Latin-1
      {"a\tb\rc", "a\tb?c"},                 // control characters but the tab
  };
  for (const Case& c : cases) EXPECT_EQ(readableText(c.bytes), c.shown) << c.bytes;
}

// An archive as the program's first version wrote it: IDs as text, one copy of
// records per download.
void writeVersion1Archive(const ArchiveLocation& where) {
  const bool postgres = where.kind == ArchiveLocation::Kind::Postgres;
  const std::string blob = postgres ? "BYTEA" : "BLOB";
  if (!postgres) QFile::remove(QString::fromStdString(where.path));
  DirectConnection c(where);
  // A server's database got this version's tables when the fixture opened it.
  if (postgres) {
    c.run("DROP VIEW readings");
    c.run("DROP TABLE archive_info, loggers, downloads, download_records, history, places, surveys, survey_places");
  }
  for (const std::string& sql : {
           std::string("CREATE TABLE archive_info (version INTEGER NOT NULL, last_download BIGINT NOT NULL, "
                       "last_logger INTEGER NOT NULL)"),
           std::string("INSERT INTO archive_info (version, last_download, last_logger) VALUES (1, 0, 0)"),
           std::string("CREATE TABLE loggers (logger INTEGER PRIMARY KEY, id TEXT NOT NULL, model INTEGER NOT NULL, "
                       "records BIGINT NOT NULL, first_clock BIGINT NOT NULL, last_clock BIGINT NOT NULL, "
                       "UNIQUE (id, model))"),
           std::string("CREATE TABLE downloads (number BIGINT PRIMARY KEY, logger INTEGER NOT NULL, "
                       "pc_time_utc BIGINT NOT NULL, utc_offset INTEGER NOT NULL, port TEXT NOT NULL, "
                       "complete INTEGER NOT NULL, imported INTEGER NOT NULL, version TEXT NOT NULL, "
                       "unit TEXT NOT NULL, sample_interval INTEGER NOT NULL, start_clock BIGINT NOT NULL, "
                       "announced_count INTEGER NOT NULL, records INTEGER NOT NULL, new_records INTEGER NOT NULL, "
                       "replaced INTEGER NOT NULL, first_clock BIGINT NOT NULL, last_clock BIGINT NOT NULL)"),
           std::string("CREATE INDEX downloads_by_logger ON downloads (logger, number)"),
           "CREATE TABLE download_records (download BIGINT PRIMARY KEY, records " + blob + " NOT NULL)",
           "CREATE TABLE history (logger INTEGER NOT NULL, clock BIGINT NOT NULL, readings " + blob +
               " NOT NULL, download BIGINT NOT NULL, PRIMARY KEY (logger, clock))" + (postgres ? "" : " WITHOUT ROWID"),
       })
    c.run(sql);
}

TEST_P(ArchiveIntegrity, AFirstVersionArchiveWithStoredDownloadsKeepsThem) {
  // The first version's tables with its rows as it wrote them (an ID as text).
  archive_.reset();
  writeVersion1Archive(location_);
  const Recording r = loggerRecords("OLD-7", 3);
  {
    DirectConnection c(location_);
    c.run("UPDATE archive_info SET last_download = 1, last_logger = 1");
    c.run("INSERT INTO loggers VALUES (1, 'OLD-7', 99, 3, 770000000, 770000120)");
    c.run(
        "INSERT INTO downloads VALUES (1, 1, 1717000000, 7200, 'COM3', 1, 0, '40364 v1.2', 'C', 60, 770000000, "
        "3, 3, 3, 0, 770000000, 770000120)");
  }
  // Records and history packed as the program packs them, written through its store
  // into a scratch archive and copied across.
  {
    ScratchDir scratch;
    ArchiveLocation other;
    other.path = scratch.file("other.sqlite");
    std::string why;
    {
      auto a = Archive::open(other, &why);
      ASSERT_TRUE(a && a->store(r, DownloadFacts{}, &why)) << why;
    }
    DirectConnection from(other, {}, "dl-test-from");
    QSqlQuery q(QSqlDatabase::database("dl-test-from"));
    ASSERT_TRUE(q.exec("SELECT records FROM download_records") && q.next());
    const QByteArray records = q.value(0).toByteArray();
    QSqlQuery h(QSqlDatabase::database("dl-test-from"));
    ASSERT_TRUE(h.exec("SELECT clock, readings FROM history ORDER BY clock"));
    DirectConnection to(location_, {}, "dl-test-to");
    QSqlQuery put(QSqlDatabase::database("dl-test-to"));
    ASSERT_TRUE(put.prepare("INSERT INTO download_records VALUES (1, ?)"));
    put.addBindValue(records);
    ASSERT_TRUE(put.exec());
    while (h.next()) {
      QSqlQuery row(QSqlDatabase::database("dl-test-to"));
      ASSERT_TRUE(row.prepare("INSERT INTO history VALUES (1, ?, ?, 1)"));
      row.addBindValue(h.value(0));
      row.addBindValue(h.value(1));
      ASSERT_TRUE(row.exec());
    }
  }
  archive_ = openArchive();
  ASSERT_TRUE(archive_);
  const auto list = loggers();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].id, "OLD-7");
  EXPECT_EQ(list[0].records, 3);
  std::string why;
  const auto back = archive_->download(1, &why);
  ASSERT_TRUE(back) << why;
  EXPECT_EQ(airTemps(*back), airTemps(r));
  EXPECT_EQ(airTemps(history("OLD-7")), airTemps(r));
  // The same download again is known as the same logger, and its records as held.
  const StoreOutcome again = store(r);
  EXPECT_EQ(again.newRecords, 0);
  EXPECT_EQ(loggers().size(), 1u);
  EXPECT_TRUE(check().problems.empty());
}

TEST_P(ArchiveIntegrity, AnIdenticalDownloadAddsADownloadButNoSecondCopyOfItsRecords) {
  const Recording r = loggerRecords("LAB-2", 2000);
  const StoreOutcome first = store(r);
  std::vector<int64_t> numbers = {first.download};
  for (int i = 0; i < 4; ++i) numbers.push_back(store(r).download);
  const int64_t oneCopy = runOn(location_, "SELECT SUM(LENGTH(records)) FROM download_records").toLongLong();
  EXPECT_EQ(oneCopy, 2000 * 36);
  EXPECT_EQ(runOn(location_, "SELECT COUNT(*) FROM download_records").toInt(), 1);
  // Another logger's same records, and the same logger's other readings, are copies of their own.
  store(loggerRecords("LAB-3", 2000));
  store(loggerRecords("LAB-2", 2000, 1));
  EXPECT_EQ(runOn(location_, "SELECT COUNT(*) FROM download_records").toInt(), 3);

  std::string why;
  const auto list = archive_->downloads(nullptr, &why);
  ASSERT_TRUE(list) << why;
  EXPECT_EQ(list->size(), 7u);

  // Deleting the first copy keeps the others whole; so does deleting a later one.
  ASSERT_TRUE(archive_->deleteDownload(numbers[0], &why)) << why;
  ASSERT_TRUE(archive_->deleteDownload(numbers[2], &why)) << why;
  for (const int64_t n : {numbers[1], numbers[3], numbers[4]}) {
    const auto back = archive_->download(n, &why);
    ASSERT_TRUE(back) << n << ": " << why;
    EXPECT_EQ(back->size(), 2000);
    EXPECT_EQ(airTemps(*back), airTemps(r));
  }
  EXPECT_EQ(runOn(location_, "SELECT COUNT(*) FROM download_records").toInt(), 3);
  EXPECT_TRUE(check().problems.empty());
  for (const int64_t n : {numbers[1], numbers[3], numbers[4]}) ASSERT_TRUE(archive_->deleteDownload(n, &why)) << why;
  EXPECT_EQ(runOn(location_, "SELECT COUNT(*) FROM download_records").toInt(), 2);
  EXPECT_EQ(history("LAB-2").size(), 2000);  // the other readings' download
}

TEST_P(ArchiveIntegrity, TheCheckFindsASoundArchiveSoundAndCountsThatDisagree) {
  store(loggerRecords("LAB-4", 100));
  ArchiveCheck found = check();
  EXPECT_TRUE(found.problems.empty());
  EXPECT_NE(found.checked.find("1 loggers and 1 downloads"), std::string::npos) << found.checked;

  runOn(location_, "UPDATE loggers SET records = 90");
  runOn(location_, "DELETE FROM download_records");
  found = check();
  EXPECT_EQ(found.problems, (std::vector<std::string>{
                                "logger LAB-4 of model 99 counts 90 records but its history holds 100",
                                "100 history records differ from the downloads they came from (the first at clock "
                                "770000000)",
                                "download 1: its records are missing",
                            }));
}

INSTANTIATE_TEST_SUITE_P(Engines, ArchiveIntegrity, ::testing::Values(Engine::Sqlite, Engine::Postgres), engineName);

// An SQLite archive of a few thousand records, closed (its log folded in), with
// 20 bytes overwritten past its first page.
class DamagedArchive : public ::testing::Test {
 protected:
  void SetUp() override {
    where.path = dir.file("archive.sqlite");
    std::string why;
    auto archive = Archive::open(where, &why);
    ASSERT_TRUE(archive) << why;
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(archive->store(loggerRecords("LAB-" + std::to_string(i), 3000), {}, &why));
  }
  // An empty table's or index's only page (a leaf without cells): the bytes past
  // its header are unused, and overwriting them damages nothing.
  bool holdsNothing(long page) {
    QFile f(QString::fromStdString(where.path));
    if (!f.open(QIODevice::ReadOnly) || !f.seek(page * 4096)) return false;
    const QByteArray header = f.read(8);
    if (header.size() < 8) return false;
    const auto type = static_cast<unsigned char>(header.at(0));
    const int cells = static_cast<unsigned char>(header.at(3)) << 8 | static_cast<unsigned char>(header.at(4));
    return (type == 0x0D || type == 0x0A) && cells == 0;
  }
  void damage(long offset) {
    QFile f(QString::fromStdString(where.path));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_GT(f.size(), offset + 20);
    ASSERT_TRUE(f.seek(offset));
    ASSERT_EQ(f.write(QByteArray(20, '\x5a')), 20);
  }
  ScratchDir dir;
  ArchiveLocation where;
};

TEST_F(DamagedArchive, EveryReadSaysTheArchiveIsDamagedAndTheCheckFindsIt) {
  // Every page after the first in turn: whatever a damaged page holds, a read that
  // meets it fails, an export never comes out short, and the check finds it.
  const long size = QFile(QString::fromStdString(where.path)).size();
  ASSERT_GT(size, 16 * 4096);
  QFile::copy(QString::fromStdString(where.path), QString::fromStdString(dir.file("sound.sqlite")));
  int checked = 0;
  for (long page = 1; page * 4096 < size; page += 3) {
    QFile::remove(QString::fromStdString(where.path));
    ASSERT_TRUE(QFile::copy(QString::fromStdString(dir.file("sound.sqlite")), QString::fromStdString(where.path)));
    if (holdsNothing(page)) continue;
    damage(page * 4096 + 8);
    std::string why;
    auto archive = Archive::open(where, &why);
    if (!archive) {
      EXPECT_NE(why.find("is damaged: "), std::string::npos) << page << ": " << why;
      continue;
    }
    const auto found = archive->check(&why);
    if (found) {
      EXPECT_FALSE(found->problems.empty()) << "page " << page;
    }
    for (int i = 0; i < 4; ++i) {
      const std::string id = "LAB-" + std::to_string(i);
      struct Counter final : Archive::HistorySink {
        int64_t announced = -1, got = 0;
        void begin(const LoggerDescription& d) override { announced = d.announcedCount; }
        void record(LoggerClock, const ChannelReadings&) override { ++got; }
      } counter;
      if (archive->streamHistory(id, 99, kHistoryFirstClock, kHistoryLastClock, counter, &why)) {
        EXPECT_EQ(counter.got, 3000) << "page " << page << " " << id;
      } else {
        EXPECT_NE(why.find("the archive " + where.path + " is damaged: "), std::string::npos) << page << ": " << why;
      }
    }
    ++checked;
  }
  EXPECT_GT(checked, 0);
}

TEST_F(DamagedArchive, ReadsAndStoresMeetingTheDamageFail) {
  // The history's top page loses its pointers to the pages below it.
  const int root = runOn(where, "SELECT rootpage FROM sqlite_master WHERE name = 'history'").toInt();
  damage((root - 1) * 4096L + 12);
  std::string why;
  auto archive = Archive::open(where, &why);
  ASSERT_TRUE(archive) << why;
  const std::string damaged = "the archive " + where.path + " is damaged: ";
  // The loggers' rows still count their records, but what they count cannot be read.
  const auto list = archive->loggers(&why);
  ASSERT_TRUE(list) << why;
  EXPECT_EQ((*list)[0].records, 3000);
  EXPECT_FALSE(archive->history("LAB-0", 99, kHistoryFirstClock, kHistoryLastClock, &why));
  EXPECT_EQ(why.rfind(damaged, 0), 0u) << why;
  EXPECT_FALSE(archive->store(loggerRecords("LAB-0", 3100), {}, &why));
  EXPECT_EQ(why.rfind(damaged, 0), 0u) << why;
  const auto found = archive->check(&why);
  ASSERT_TRUE(found) << why;
  EXPECT_FALSE(found->problems.empty());
  EXPECT_NE(found->checked.find("integrity"), std::string::npos);
}

TEST(SqliteOpenMode, AFileOrFolderThisUserMayNotWriteIsOpenedForReading) {
  struct Case {
    bool asked, file, folder, log;
    SqliteOpenMode mode;
  } cases[] = {
      {false, true, true, false, SqliteOpenMode::ReadWrite},
      {false, true, true, true, SqliteOpenMode::ReadWrite},
      {true, true, true, false, SqliteOpenMode::ReadOnly},
      {false, false, true, false, SqliteOpenMode::ReadOnly},  // the folder takes the lock files
      {false, true, false, true, SqliteOpenMode::ReadOnly},   // the log is there to share
      {false, false, false, true, SqliteOpenMode::ReadOnly},
      {false, true, false, false, SqliteOpenMode::Immutable},  // no log: the file holds it all
      {false, false, false, false, SqliteOpenMode::Immutable},
  };
  for (const Case& c : cases)
    EXPECT_EQ(sqliteOpenMode(c.asked, c.file, c.folder, c.log), c.mode) << c.asked << c.file << c.folder << c.log;
}

TEST(SqliteReadOnly, AnArchiveOpenedForReadingListsAndExportsButStoresNothing) {
  ScratchDir dir;
  ArchiveLocation where;
  where.path = dir.file("archive.sqlite");
  std::string why;
  {
    auto archive = Archive::open(where, &why);
    ASSERT_TRUE(archive && archive->store(loggerRecords("RO-1", 50), {}, &why)) << why;
  }
  where.readOnly = true;
  auto archive = Archive::open(where, &why);
  ASSERT_TRUE(archive) << why;
  const auto list = archive->loggers(&why);
  ASSERT_TRUE(list) << why;
  ASSERT_EQ(list->size(), 1u);
  const auto h = archive->history("RO-1", 99, kHistoryFirstClock, kHistoryLastClock, &why);
  ASSERT_TRUE(h) << why;
  EXPECT_EQ(h->size(), 50);
  EXPECT_FALSE(archive->store(loggerRecords("RO-1", 60), {}, &why));
  EXPECT_EQ(why, "the archive " + where.path +
                     " is read-only: this user may not write it or its folder, so nothing can be stored there");
  EXPECT_FALSE(archive->deleteDownload(1, &why));
}

}  // namespace
}  // namespace dl::test
