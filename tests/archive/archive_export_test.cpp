// A history written out is the data file (or CSV) of the same records: byte for
// byte, but for the data file's date of writing.
#include <gtest/gtest.h>

#include <QDir>
#include <string>
#include <string_view>

#include "archive/history_export.h"
#include "files/csv_export.h"
#include "files/data_file.h"
#include "tests/archive/archive_engines.h"
#include "tests/support/cli_run.h"

namespace dl::test {
namespace {

// These tests check that records stored in the archive come back out as the text that writing the
// same records directly would give. Each test builds recordings in memory, stores them through the
// fixture's archive, fills in a HistoryExport and compares the exported text or file with an
// expected one. The export runs three ways: into a string, into a file and in pieces through a
// callback. Failed exports are checked too, for their message and for what they leave on disk.
constexpr int32_t kStart = 770000000;

// Two overlapping downloads of a Celsius model-97 logger across midnight, error
// readings included; and the recording their history is.
struct Downloads {
  Recording first, second, merged;
};

// One loop feeds three builders, so an overlapping record is identical in both downloads. Records
// 0 to 1999 go to the first and 1500 to 2999 to the second, so 500 are shared. At 30 seconds each,
// 3000 records span 25 hours, which crosses a midnight wherever the start falls.
Downloads overlapping() {
  LoggerDescription d = describe(97, 'C', 30);
  d.id = "EXP-7";
  RecordingBuilder a(d), b(d), all(d);
  for (int i = 0; i < 3000; ++i) {
    ChannelReadings r{};
    // The error value comes at records 7, 507, 1007 and so on; record 1507 lies in the overlap, so
    // both downloads carry that one.
    r[AirTemp] = i % 500 == 7 ? 32763 : 650 + i % 300;
    r[Humidity] = 300 + i % 400;
    r[DewPoint] = 500 + i % 50;
    r[WetBulb] = 550 + i % 60;
    r[CarbonMonoxide] = i % 1000 == 3 ? 32731 : i % 9;
    r[CarbonDioxide] = 400 + i;
    const LoggerClock clock = kStart + 30 * i;
    if (i < 2000) a.append(clock, r);
    if (i >= 1500) b.append(clock, r);
    all.append(clock, r);
  }
  Downloads out{a.finish(), b.finish(), {}};
  // The merged recording must describe the whole history, with its first clock and all 3000
  // records, because the expected file is written from this description.
  LoggerDescription whole = d;
  whole.startClock = kStart;
  whole.announcedCount = 3000;
  out.merged = withDescription(all.finish(), whole);
  return out;
}

class ArchiveExport : public ArchiveOnEngine {};

TEST_P(ArchiveExport, AHistoryIsTheDataFileOfItsRecords) {
  const Downloads d = overlapping();
  std::string why;
  ASSERT_TRUE(archive_->store(d.first, DownloadFacts{}, &why)) << why;
  ASSERT_TRUE(archive_->store(d.second, DownloadFacts{}, &why)) << why;

  HistoryExport what;
  what.id = "EXP-7";
  what.model = 97;
  what.dateOrder = DateOrder::DayMonthYear;
  what.today = "01-06-2024";
  std::string exported;
  int64_t records = 0;
  ASSERT_TRUE(writeHistory(*archive_, what, exported, &records, &why)) << why;
  // The downloads hold 2000 and 1500 records; the 500 they share count once, giving 3000 and not
  // 3500.
  EXPECT_EQ(records, 3000);
  std::string expected;
  writeDataFile(expected, d.merged, DateOrder::DayMonthYear, "15-06-2024");
  EXPECT_NE(exported, expected);
  EXPECT_EQ(withoutLine2(exported), withoutLine2(expected));

  what.format = RecordFormat::Csv;
  what.csv = CsvOptions{';', true};
  std::string csv, expectedCsv;
  ASSERT_TRUE(writeHistory(*archive_, what, csv, nullptr, &why)) << why;
  ASSERT_TRUE(writeCsv(expectedCsv, d.merged, DateOrder::DayMonthYear, what.csv));
  // The CSV is compared whole, with no line left out.
  EXPECT_EQ(csv, expectedCsv);
}

TEST_P(ArchiveExport, AWindowOfTheHistoryDescribesWhatItHolds) {
  const Downloads d = overlapping();
  std::string why;
  ASSERT_TRUE(archive_->store(d.first, DownloadFacts{}, &why)) << why;
  HistoryExport what;
  what.id = "EXP-7";
  what.model = 97;
  what.fromClock = kStart + 30 * 10;
  // Both ends of the window are included: records 10 to 19, clocks 770000300 to 770000570, make
  // ten.
  what.toClock = kStart + 30 * 19;
  what.today = "2024-06-01";
  what.dateOrder = DateOrder::YearMonthDay;
  const std::string path = dir_.file("window.txt");
  int64_t records = 0;
  ASSERT_TRUE(saveHistory(*archive_, what, path, &records, &why)) << why;
  EXPECT_EQ(records, 10);
  const DataFileRead back = readDataFileAt(path, DateOrder::YearMonthDay);
  ASSERT_EQ(back.outcome, DataFileOutcome::Ok) << back.reason;
  EXPECT_EQ(back.recording.size(), 10);
  EXPECT_EQ(back.recording.clock(0), kStart + 300);
  EXPECT_EQ(back.recording.description().id, "EXP-7");
  EXPECT_EQ(back.recording.description().sampleInterval, 30);

  what.id = "NOBODY";
  EXPECT_FALSE(saveHistory(*archive_, what, dir_.file("none.txt"), nullptr, &why));
  EXPECT_EQ(why, "the archive holds no logger NOBODY of model 97");
  // The failed lookup must not leave even an empty file under the new name.
  EXPECT_FALSE(ScratchDir::exists(dir_.file("none.txt")));
}

// A history longer than one piece of a streamed export (20000 records, about
// 1.4 MB of text): the file written as it streams holds the same bytes as the
// text built whole, in both formats.
TEST_P(ArchiveExport, AStreamedExportIsTheTextBuiltWhole) {
  LoggerDescription d = describe(99, 'F', 60);
  d.id = "EXP-LONG";
  RecordingBuilder b(d);
  for (int i = 0; i < 20000; ++i) {
    ChannelReadings r{};
    r[AirTemp] = i % 3000 == 11 ? 32760 : 600 + i % 350;
    r[Humidity] = 200 + i % 700;
    r[DewPoint] = 400 + i % 80;
    r[WetBulb] = 450 + i % 90;
    r[CarbonMonoxide] = i % 13;
    r[CarbonDioxide] = 400 + i % 2000;
    b.append(kStart + 60 * i, r);
  }
  std::string why;
  ASSERT_TRUE(archive_->store(b.finish(), DownloadFacts{}, &why)) << why;
  HistoryExport what;
  what.id = "EXP-LONG";
  what.dateOrder = DateOrder::YearMonthDay;
  what.today = "2024-06-01";
  for (const RecordFormat format : {RecordFormat::DataFile, RecordFormat::Csv}) {
    SCOPED_TRACE(format == RecordFormat::Csv ? "CSV" : "data file");
    what.format = format;
    std::string whole;
    ASSERT_TRUE(writeHistory(*archive_, what, whole, nullptr, &why)) << why;
    // The text must be larger than one piece, or the comparisons below would never cross a piece
    // boundary.
    ASSERT_GT(whole.size(), kTextFilePieceBytes);
    const std::string path = dir_.file("long.txt");
    int64_t records = 0;
    ASSERT_TRUE(saveHistory(*archive_, what, path, &records, &why)) << why;
    EXPECT_EQ(records, 20000);
    // Comparing inside EXPECT_TRUE keeps a failure from printing both texts, each over a megabyte.
    EXPECT_TRUE(readText(path) == whole);

    // Handed on in pieces (standard output), the same bytes.
    std::string joined;
    int pieces = 0;
    // Reset so that the count checked below comes from this call and not from saveHistory.
    records = 0;
    ASSERT_TRUE(writeHistoryInPieces(
        *archive_, what,
        [&](std::string_view piece, std::string*) {
          ++pieces;
          joined += piece;
          return true;
        },
        &records, &why))
        << why;
    EXPECT_EQ(records, 20000);
    EXPECT_GT(pieces, 1);
    EXPECT_TRUE(joined == whole);
  }
}

// What cannot be exported leaves the file that was there as it was, and nothing
// beside it: an unknown logger, and a target that is no regular file.
TEST_P(ArchiveExport, AFailedExportLeavesTheOldFile) {
  const Downloads d = overlapping();
  std::string why;
  ASSERT_TRUE(archive_->store(d.first, DownloadFacts{}, &why)) << why;
  HistoryExport what;
  what.model = 97;
  what.today = "2024-06-01";
  const std::string path = dir_.file("kept.txt");
  writeText(path, "old");
  what.id = "NOBODY";
  EXPECT_FALSE(saveHistory(*archive_, what, path, nullptr, &why));
  EXPECT_EQ(why, "the archive holds no logger NOBODY of model 97");
  EXPECT_EQ(readText(path), "old");

  // This logger is in the archive, so the failure now comes from the target and not from the
  // lookup.
  what.id = "EXP-7";
  const std::string folder = dir_.file("folder");
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder)));
  EXPECT_FALSE(saveHistory(*archive_, what, folder, nullptr, &why));
  EXPECT_EQ(why, "cannot write " + folder + ": Is a directory");
  EXPECT_TRUE(QDir(QString::fromStdString(folder)).isEmpty());
  // No temporary file left behind.
  const QStringList left = QDir(QString::fromStdString(dir_.file(""))).entryList(QDir::Files | QDir::Hidden);
  // The folder also holds kept.txt, so only names containing .tmp- count against the export.
  EXPECT_TRUE(left.filter(QStringLiteral(".tmp-")).isEmpty()) << left.join(' ').toStdString();
}

// Runs every test of the suite once on SQLite and once on PostgreSQL, so expected texts and
// messages must be the same on both.
INSTANTIATE_TEST_SUITE_P(Engines, ArchiveExport, ::testing::Values(Engine::Sqlite, Engine::Postgres), engineName);

}  // namespace
}  // namespace dl::test
