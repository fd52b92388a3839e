// datalogger-cli's archive, run as a user runs it, on SQLite archives: the archive
// command's outputs and exit statuses, where the archive is, and the download that
// is stored after it is written. Each run has a home of its own, so that no
// user's preferences or data folder are read or written.
#include <gtest/gtest.h>

#include <QDir>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <fstream>
#include <string>
#include <vector>

#include "files/data_file.h"
#include "model/logger_clock.h"
#include "tests/archive/archive_direct_sql.h"
#include "tests/report/pdf_reading.h"
#include "tests/support/cli_run.h"
#include "tests/support/recordings.h"
#include "tests/support/scratch_files.h"
#include "tests/support/sim_process.h"

namespace dl::test {
namespace {

// Clock values count seconds from 2000-01-01 00:00:00: 770000000 is 8912 whole days and 3200
// seconds, hence 00:53:20. The times expected in the tests are this plus a minute per record, so
// record 179 falls at 03:52:20.
constexpr int32_t kStart = 770000000;  // 2024-05-26 00:53:20

// A model-99 logger's records a minute apart, from record `first`.
Recording recordsOf(const std::string& id, int first, int count) {
  LoggerDescription d = describe(99, 'F', 60);
  d.id = id;
  // Announcing exactly as many records as are appended makes the recording a complete download.
  d.announcedCount = count;
  RecordingBuilder b(d);
  for (int i = first; i < first + count; ++i) {
    ChannelReadings r{};
    // Temperatures and humidity are in tenths: 650 is written as 65.0. The two gases are whole
    // numbers.
    r[AirTemp] = 650 + i % 40;
    r[Humidity] = 400 + i % 20;
    r[DewPoint] = 500;
    r[WetBulb] = 550;
    r[CarbonMonoxide] = i % 7;
    // CO2 climbs by one with each record, so a limit or a minimum can be worked out from the
    // record number: record 101 is the first above 600.
    r[CarbonDioxide] = 500 + i;
    b.append(kStart + 60 * i, r);
  }
  return b.finish();
}

// Gives each test a scratch folder, an archive path in it and ways to run the program there.
// Nothing creates the archive beforehand; the first import of a test does.
class ArchiveCli : public ::testing::Test {
 protected:
  // Must stay declared before `archive`, whose initializer asks it for a path.
  ScratchDir dir;
  std::string archive = dir.file("archive.sqlite");

  // Runs the program without naming an archive, for the tests that pass their own location or rely
  // on the configured one. The rest of the environment is inherited; only the three variables that
  // lead to a user's folders are redirected. The date order is fixed so that data files read the
  // same on any machine.
  CliRun cli(const QStringList& args) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", QString::fromStdString(dir.file("home")));
    env.insert("XDG_CONFIG_HOME", QString::fromStdString(dir.file("home/config")));
    env.insert("XDG_DATA_HOME", QString::fromStdString(dir.file("home/data")));
    return runProcess(QStringLiteral(DATALOGGER_CLI_PATH), QStringList{"--date-order", "Y-M-D"} + args, env);
  }
  // The location goes before the command, as a global option, so `args` starts with the command
  // itself or with further global options.
  CliRun onArchive(QStringList args) { return cli(QStringList{"--archive", QString::fromStdString(archive)} + args); }
  // Uses EXPECT because a function that returns a value cannot use ASSERT; a failed save is
  // reported here and the test goes on with the path.
  std::string dataFile(const std::string& name, const Recording& r) {
    const std::string path = dir.file(name);
    std::string error;
    EXPECT_TRUE(saveDataFile(path, r, DateOrder::YearMonthDay, &error)) << error;
    return path;
  }
};

TEST_F(ArchiveCli, ADamagedArchiveFailsWhatMeetsTheDamageAndTheCheckFindsIt) {
  // 3000 records give the history enough content for damage to its top page to matter.
  const std::string file = dataFile("big.txt", recordsOf("LAB-9", 0, 3000));
  ASSERT_EQ(onArchive({"archive", "import", QString::fromStdString(file)}).status, 0);
  CliRun r = onArchive({"archive", "check"});
  EXPECT_EQ(r.status, 0) << r.err;
  // rfind with position 0 matches only at the start, so this is a starts-with test; whatever
  // follows the first line is left open.
  EXPECT_EQ(r.out.rfind("The archive " + archive +
                            " is sound (checked the file's integrity and the record counts of 1 "
                            "loggers and 1 downloads).\n",
                        0),
            0u)
      << r.out;

  // 20 bytes of the history's top page overwritten.
  ArchiveLocation where;
  where.path = archive;
  // Asked before the damage is done, over a connection that is closed again when runOn returns, so
  // none is open while the file is changed behind SQLite's back.
  const int root = runOn(where, "SELECT rootpage FROM sqlite_master WHERE name = 'history'").toInt();
  {
    // Opening for both reading and writing keeps the contents; a stream opened for writing alone
    // would truncate the archive. The enclosing block closes the stream, so the bytes are flushed
    // before the next run reads the file.
    std::fstream f(archive, std::ios::in | std::ios::out | std::ios::binary);
    // SQLite numbers pages from 1, so page N starts at (N - 1) * 4096 with the page size assumed
    // here. Skipping 12 bytes passes over the header of a page that has child pages and lands on
    // its cell pointers.
    f.seekp((root - 1) * 4096L + 12);
    f.write("ZZZZZZZZZZZZZZZZZZZZ", 20);
  }
  const std::string damaged = "datalogger-cli: the archive " + archive + " is damaged: ";
  const std::string out = dir.file("history.txt");
  r = onArchive({"archive", "export", "--logger", "LAB-9", "-o", QString::fromStdString(out)});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err.rfind(damaged, 0), 0u) << r.err;
  // A failed export must not leave an output file that could be taken for the history.
  EXPECT_FALSE(ScratchDir::exists(out));
  // These twenty records are already in the history, yet the import must report the damage rather
  // than count them as known.
  r = onArchive({"archive", "import", QString::fromStdString(dataFile("more.txt", recordsOf("LAB-9", 0, 20)))});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("not imported: the archive " + archive + " is damaged: "), std::string::npos) << r.err;
  r = onArchive({"archive", "check"});
  EXPECT_EQ(r.status, 1);
  // Only the integrity check is named: on a damaged file the result does not claim the record
  // counts that the sound one listed.
  EXPECT_EQ(r.out.rfind("The archive " + archive + " is damaged (checked the file's integrity):\n", 0), 0u) << r.out;
}

TEST_F(ArchiveCli, IdsThatDifferInAByteStayApartAndShowAsTheWorkbookShowsThem) {
  // The IDs differ only in their last byte, 0xE9 against 0xE8, which are é and è in Latin-1. If
  // IDs were compared after a lossy conversion, the two files would merge into one logger.
  const std::string a = dataFile("a.txt", recordsOf("CAF\xe9", 0, 30));
  const std::string b = dataFile("b.txt", recordsOf("CAF\xe8", 0, 30));
  CliRun r = onArchive({"archive", "import", QString::fromStdString(a), QString::fromStdString(b)});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("download 2: Stored in the archive: 30 records, 30 new."), std::string::npos) << r.out;
  r = onArchive({"archive", "list"});
  ASSERT_EQ(r.status, 0) << r.err;
  // The list is in UTF-8, where è is C3 A8 and é is C3 A9. It is ordered by ID and not by import:
  // è comes first although it was download 2. Thirty records end 29 minutes after 00:53:20, at
  // 01:22:20.
  EXPECT_EQ(r.out,
            "CAF\xc3\xa8\t99\t30\t2024-05-26T00:53:20\t2024-05-26T01:22:20\t1\n"
            "CAF\xc3\xa9\t99\t30\t2024-05-26T00:53:20\t2024-05-26T01:22:20\t1\n");
  // --logger takes the ID as the list shows it.
  r = onArchive({"archive", "list", "--downloads", "--logger", QString::fromUtf8("CAF\xc3\xa9")});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(linesOf(r.out).size(), 1u) << r.out;
  EXPECT_NE(r.out.find("\tCAF\xc3\xa9\t"), std::string::npos) << r.out;
  r = onArchive({"archive", "export", "--logger", QString::fromUtf8("CAF\xc3\xa9"), "-o", "-"});
  ASSERT_EQ(r.status, 0) << r.err;
  // The data file carries the logger's original single byte, not the two UTF-8 bytes by which it
  // was selected.
  EXPECT_NE(r.out.find("ID= CAF\xe9\r\n"), std::string::npos);
}

TEST_F(ArchiveCli, ImportListExportAndDelete) {
  const std::string week1 = dataFile("week1.txt", recordsOf("LAB-3", 0, 100));
  // Records 80 to 179, of which 80 to 99 are also in the first file: 100 records, 80 of them new,
  // and 180 in the merged history.
  const std::string week2 = dataFile("week2.txt", recordsOf("LAB-3", 80, 100));
  CliRun r = onArchive({"archive", "import", QString::fromStdString(week1), QString::fromStdString(week2)});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, week1 + ": download 1: Stored in the archive: 100 records, 100 new.\n" + week2 +
                       ": download 2: Stored in the archive: 100 records, 80 new.\n");

  r = onArchive({"archive", "list"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "LAB-3\t99\t180\t2024-05-26T00:53:20\t2024-05-26T03:52:20\t2\n");

  r = onArchive({"archive", "list", "--downloads", "--logger", "LAB-3"});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto lines = linesOf(r.out);
  ASSERT_EQ(lines.size(), 2u) << r.out;
  // The leading time depends on when and in which zone the test runs, so only its form is checked.
  // The counts after the model are records, new and replaced; the last is 0 because the twenty
  // shared records are identical.
  const QRegularExpression line(
      "^2\t\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d[+-]\\d\\d:\\d\\d\tLAB-3\t99\t100\t80\t0\tcomplete$");
  EXPECT_TRUE(line.match(QString::fromStdString(lines[1])).hasMatch()) << lines[1];
  // Listing an unknown logger's downloads gives an empty list, whereas exporting an unknown logger
  // is an error.
  EXPECT_EQ(onArchive({"archive", "list", "--downloads", "--logger", "NONE"}).out, "");

  // The history as a data file: the file of the merged records, but for its date.
  const std::string out = dir.file("history.txt");
  r = onArchive({"archive", "export", "--logger", "LAB-3", "-o", QString::fromStdString(out)});
  ASSERT_EQ(r.status, 0) << r.err;
  std::string expected;
  writeDataFile(expected, recordsOf("LAB-3", 0, 180), DateOrder::YearMonthDay, "2000-01-01");
  EXPECT_EQ(withoutLine2(readText(out)), withoutLine2(expected));

  // A window of it, as CSV; --to with a date alone takes in the day.
  const std::string csvFile = dir.file("window.CSV");
  // From 03:50 on there are records at 03:50:20, 03:51:20 and 03:52:20, which with the heading
  // line make four lines. The upper-case extension must still select CSV, and the model is given
  // by name where the lists show its code.
  r = onArchive({"archive", "export", "--logger", "LAB-3", "--model", "40364", "--from", "2024-05-26T03:50", "--to",
                 "2024-05-26", "-o", QString::fromStdString(csvFile), "--delimiter", ";"});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto csv = linesOf(readText(csvFile));
  ASSERT_EQ(csv.size(), 4u) << r.out;
  // Rows are numbered from 1 within the window, not by their position in the history.
  EXPECT_EQ(csv[1].substr(0, 22), "1;2024-05-26T03:50:20;");
  EXPECT_EQ(csv[3].substr(0, 22), "3;2024-05-26T03:52:20;");

  // One download as it came, then deleted.
  r = onArchive({"archive", "export", "--download", "2", "-o", "-"});
  ASSERT_EQ(r.status, 0) << r.err;
  std::string second;
  // All 100 records come back, including the twenty that were not new: the archive keeps a
  // download whole, apart from what it added to the history.
  writeDataFile(second, recordsOf("LAB-3", 80, 100), DateOrder::YearMonthDay, "2000-01-01");
  EXPECT_EQ(withoutLine2(r.out), withoutLine2(second));
  r = onArchive({"archive", "delete", "--download", "2"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "Deleted download 2.\n");
  // Only records 100 to 179 leave the history. The shared records 80 to 99 stay, since download 1
  // holds them too, so it now ends at record 99, 02:32:20.
  EXPECT_EQ(onArchive({"archive", "list"}).out, "LAB-3\t99\t100\t2024-05-26T00:53:20\t2024-05-26T02:32:20\t1\n");
}

TEST_F(ArchiveCli, FailuresExitWithOneAndSayWhy) {
  // Makes the archive exist and hold something, so that the cases below fail for the reason they
  // name.
  ASSERT_EQ(onArchive({"archive", "import", QString::fromStdString(dataFile("a.txt", recordsOf("X", 0, 5)))}).status,
            0);
  struct Case {
    QStringList args;
    std::string err;
  };
  const std::string notDb = dir.file("notes.txt");
  writeText(notDb, "not a database\n");
  // The whole error output is compared, so a further line, such as the hint that follows a usage
  // error, would fail the case.
  const Case cases[] = {
      {{"archive", "export", "--logger", "NONE", "-o", "-"}, "datalogger-cli: the archive holds no logger NONE\n"},
      {{"archive", "export", "--download", "9", "-o", "-"}, "datalogger-cli: the archive holds no download 9\n"},
      {{"archive", "delete", "--download", "9"}, "datalogger-cli: the archive holds no download 9\n"},
      {{"archive", "import", "missing.txt"}, "datalogger-cli: missing.txt not imported: No such file or directory\n"},
  };
  for (const Case& c : cases) {
    const CliRun r = onArchive(c.args);
    EXPECT_EQ(r.status, 1) << c.args.join(' ').toStdString();
    EXPECT_EQ(r.err, c.err) << c.args.join(' ').toStdString();
  }
  // Goes through cli, since onArchive would name the fixture's own archive.
  const CliRun r = cli({"--archive", QString::fromStdString(notDb), "archive", "list"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "datalogger-cli: " + notDb + " is not an archive: the file is not a database\n");
}

// An ID with a blank is filed whole; one with a line end in it is written so that
// it reads back, and a file whose header a line end once shifted is refused, never
// stored as a whole download of none of its records.
TEST_F(ArchiveCli, ImportsTakeTheWholeIdAndRefuseAShiftedHeader) {
  CliRun r = onArchive({"archive", "import", QString::fromStdString(dataFile("lab3.txt", recordsOf("LAB 3", 0, 5)))});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(onArchive({"archive", "list"}).out, "LAB 3\t99\t5\t2024-05-26T00:53:20\t2024-05-26T00:57:20\t1\n");

  const std::string shifted = dir.file("shifted.txt");
  writeText(shifted,
            "   #99\r\nDate: 2024-05-26\r\nID= x\ry\r\nSample_Rate= 00:01:00\r\nTotal_Records= 1\r\nUnit: F\r\n"
            "    1  2024-05-26 00:53:20   65.0   40.0   50.0   55.0      0    500 \r\n");
  r = onArchive({"archive", "import", QString::fromStdString(shifted)});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "datalogger-cli: " + shifted +
                       " not imported: header line 4 (Sample_Rate=) cannot be read; header line 5 (Total_Records=) "
                       "cannot be read\n");

  r = onArchive({"archive", "import", QString::fromStdString(dataFile("cr.txt", recordsOf("x\ry", 0, 5)))});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string listed = onArchive({"archive", "list"}).out;
  // Two loggers of five records each.
  const std::string row = "\t99\t5\t2024-05-26T00:53:20\t2024-05-26T00:57:20\t1\n";
  const std::size_t first = listed.find(row);
  ASSERT_NE(first, std::string::npos) << listed;
  // The second search starts behind the first match, so one row cannot count twice. The refused
  // file has added no row with these counts in its place.
  EXPECT_NE(listed.find(row, first + row.size()), std::string::npos) << listed;
}

TEST_F(ArchiveCli, UsageErrorsExitWithTwo) {
  // Covers a missing or unknown command, an unknown option, selectors that are missing or exclude
  // each other, unreadable values and an archive command with the archive turned off. The large
  // model number is 2^32 + 97: cut to 32 bits it would pass as the valid code 97.
  const QStringList cases[] = {
      {"archive"},
      {"archive", "frob"},
      {"archive", "list", "--bogus"},
      {"archive", "list", "--logger", "X"},
      {"archive", "export", "--logger", "X"},
      {"archive", "export", "--logger", "X", "--download", "1", "-o", "-"},
      {"archive", "export", "--logger", "X", "--from", "yesterday", "-o", "-"},
      {"archive", "export", "--logger", "X", "--model", "12", "-o", "-"},
      {"archive", "export", "--logger", "X", "--model", "4294967393", "-o", "-"},  // 97 beyond 32 bits
      {"archive", "delete"},
      {"archive", "delete", "--download", "two"},
      {"--no-archive", "archive", "list"},
  };
  for (const QStringList& args : cases) {
    const CliRun r = onArchive(args);
    // Status 2 separates a wrong command line from status 1, which a well-formed command gives
    // when it fails, for instance on an unknown logger.
    EXPECT_EQ(r.status, 2) << args.join(' ').toStdString() << ": " << r.err;
    EXPECT_NE(r.err.find("Try 'datalogger-cli --help'."), std::string::npos) << r.err;
  }
  EXPECT_NE(onArchive({"archive", "export", "--logger", "X", "--model", "12", "-o", "-"})
                .err.find("archive export: --model needs a model code (96 to 99) or name (40361 to 40364)\n"),
            std::string::npos);
  // A password in the URL is refused, and never repeated.
  const CliRun r = cli({"--archive", "postgresql://lab:s3cret@db/loggers", "archive", "list"});
  EXPECT_EQ(r.status, 2);
  // The refusal tells the user where a password may go instead.
  EXPECT_NE(r.err.find("PGPASSWORD or ~/.pgpass"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("s3cret"), std::string::npos) << r.err;
}

TEST_F(ArchiveCli, PlacesAreSetListedAndNamedInPlaceOfALogger) {
  // LAB-3 in the office for its first hour, then in the classroom; LAB-4 takes
  // over the office.
  const std::string a = dataFile("a.txt", recordsOf("LAB-3", 0, 120));
  const std::string b = dataFile("b.txt", recordsOf("LAB-4", 60, 60));
  ASSERT_EQ(onArchive({"archive", "import", QString::fromStdString(a), QString::fromStdString(b)}).status, 0);
  CliRun r = onArchive({"archive", "place", "--logger", "LAB-3", "--from", "2024-05-26", "Office 3"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "Logger LAB-3 stands in Office 3 from 2024-05-26T00:00:00 on.\n");
  // Setting a later place ends the earlier one at the same instant, as the list below shows; no
  // end is given by hand. The dash there marks a place that still holds.
  ASSERT_EQ(onArchive({"archive", "place", "--logger", "LAB-3", "--from", "2024-05-26T01:53:20", "Classroom"}).status,
            0);
  ASSERT_EQ(onArchive({"archive", "place", "--logger", "LAB-4", "--from", "2024-05-26T01:53:20", "Office 3"}).status,
            0);
  r = onArchive({"archive", "list", "--places"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "LAB-3\t99\t2024-05-26T00:00:00\t2024-05-26T01:53:20\tOffice 3\n"
            "LAB-3\t99\t2024-05-26T01:53:20\t-\tClassroom\n"
            "LAB-4\t99\t2024-05-26T01:53:20\t-\tOffice 3\n");

  // The office's history: LAB-3's first hour, then LAB-4's.
  r = onArchive({"archive", "export", "--place", "Office 3", "-o", "-"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> lines = linesOf(r.out);
  // Six header lines, then records 0 to 59 of LAB-3 and 60 to 119 of LAB-4. A place's end is
  // exclusive: LAB-3's own record at 01:53:20 is already in the classroom and must not appear as
  // well.
  ASSERT_EQ(lines.size(), 6u + 120u);
  EXPECT_NE(lines[6].find("2024-05-26 00:53:20"), std::string::npos) << lines[6];
  EXPECT_NE(lines[6 + 60].find("2024-05-26 01:53:20"), std::string::npos) << lines[66];
  // The header has room for one ID and gives the logger that stands there last, though the first
  // sixty records are LAB-3's.
  EXPECT_EQ(lines[2], "ID= LAB-4");

  r = onArchive(
      {"archive", "stats", "--place", "Office 3", "--from", "2024-05-26T01:00:00", "--limit", "CO2>600", "--json"});
  ASSERT_EQ(r.status, 0) << r.err;
  // Record 7, at 01:00:20, is the first in the range, so records 7 to 119 make 113. The limit does
  // not filter them, although CO2 exceeds 600 only from record 101 on.
  EXPECT_NE(r.out.find("\"records\": 113"), std::string::npos) << r.out;
  // Chosen by logger, the statistics take in all 120 of its records, in both places.
  r = onArchive({"archive", "stats", "--logger", "LAB-3", "--daily", "--csv"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("2024-05-26,CO2,ppm,120,0,500,"), std::string::npos) << r.out;

  const std::string pdf = dir.file("office.pdf");
  r = onArchive({"archive", "report", "--place", "Office 3", "-o", QString::fromStdString(pdf)});
  ASSERT_EQ(r.status, 0) << r.err;
  // Titled with the place, over its 120 records.
  const QString text = pdfText(QString::fromStdString(pdf), 1, 1);
  EXPECT_TRUE(text.startsWith("Office 3\n")) << text.toStdString();
  EXPECT_TRUE(text.contains("Records 1 to 120 of 120")) << text.toStdString();
}

TEST_F(ArchiveCli, BadPlacesAndRangesAreRefusedAndChangeNothing) {
  ASSERT_EQ(
      onArchive({"archive", "import", QString::fromStdString(dataFile("a.txt", recordsOf("LAB-3", 0, 30)))}).status, 0);
  // With no --from the place holds from 2000-01-01 00:00:00, the start of the logger's clock, as
  // the last check of this test shows.
  ASSERT_EQ(onArchive({"archive", "place", "--logger", "LAB-3", "Office 3"}).status, 0);
  const struct {
    QStringList args;
    int status;
    std::string message;
  } refused[] = {
      {{"archive", "place", "--logger", "LAB-3", QString(65, 'x')},
       2,
       "datalogger-cli: archive place: a place name has at most 64 characters (this one has 65)\n"},
      {{"archive", "place", "--logger", "LAB-3", "Office\n3"},
       2,
       "datalogger-cli: archive place: a place name may not hold control characters\n"},
      {{"archive", "place", "--logger", "NOBODY", "Office 3"},
       1,
       "datalogger-cli: the archive holds no logger NOBODY\n"},
      {{"archive", "export", "--place", "Attic", "-o", "-"}, 1, "datalogger-cli: the archive holds no place Attic\n"},
      {{"archive", "stats", "--place", "Office 3", "--from", "2025-01-01"},
       1,
       "datalogger-cli: the archive holds no records of place Office 3 from 2025-01-01 00:00:00 on\n"},
      {{"archive", "stats", "--logger", "LAB-3", "--to", "2020-01-01"},
       1,
       "datalogger-cli: the archive holds no records of logger LAB-3 in that time range\n"},
      {{"archive", "stats", "--logger", "NOBODY"}, 1, "datalogger-cli: the archive holds no logger NOBODY\n"},
      {{"archive", "stats", "--logger", "LAB-3", "--place", "Office 3"}, 2, ""},
      {{"archive", "report", "--logger", "LAB-3"}, 2, ""},
  };
  for (const auto& c : refused) {
    const CliRun r = onArchive(c.args);
    EXPECT_EQ(r.status, c.status) << c.args.join(' ').toStdString() << ": " << r.err;
    if (!c.message.empty()) {
      // Compares the first line with its line end, since a usage error goes on with a hint.
      // Without any line end, npos + 1 wraps to 0, the substring is empty and the comparison
      // fails, as it should.
      EXPECT_EQ(r.err.substr(0, r.err.find('\n') + 1), c.message);
    }
  }
  const CliRun r = onArchive({"archive", "list", "--places"});
  // The one place set at the start, unchanged: no refused command has stored, moved or ended
  // anything.
  EXPECT_EQ(r.out, "LAB-3\t99\t2000-01-01T00:00:00\t-\tOffice 3\n");
}

TEST_F(ArchiveCli, TheArchiveIsTheWindowsChoiceElseTheDefaultFile) {
  const std::string file = dataFile("a.txt", recordsOf("WHERE", 0, 5));
  // Neither an option nor a preference names an archive yet, so the file in the data folder is
  // created, along with the folders leading to it.
  ASSERT_EQ(cli({"archive", "import", QString::fromStdString(file)}).status, 0);
  EXPECT_TRUE(ScratchDir::exists(dir.file("home/data/datalogger/archive.sqlite")));

  const std::string chosen = dir.file("chosen.sqlite");
  QDir().mkpath(QString::fromStdString(dir.file("home/config/datalogger")));
  // Written by hand in the form the window's preferences have, to show that the command line
  // follows the same choice.
  writeText(dir.file("home/config/datalogger/datalogger.conf"), "[archive]\nlocation=" + chosen + "\n");
  ASSERT_EQ(cli({"archive", "import", QString::fromStdString(file)}).status, 0);
  EXPECT_TRUE(ScratchDir::exists(chosen));
  // The last column counts one download. Had the second import gone to the default file again,
  // that file would hold two.
  EXPECT_EQ(cli({"archive", "list"}).out, "WHERE\t99\t5\t2024-05-26T00:53:20\t2024-05-26T00:57:20\t1\n");
}

// Adds downloads from a simulated logger to the fixture. The settings file is named on each run,
// so the date format comes from it and not from a user's own settings.
class ArchiveCliDownload : public ArchiveCli {
 protected:
  std::string ini;
  void SetUp() override {
    ini = dir.file("local.ini");
    writeText(ini, "[General]\r\nDate Format = Y-M-D\r\n");
  }
  // `before` takes the global options that decide about the archive, so a test can name one, turn
  // it off or do both.
  CliRun download(QStringList before, const std::string& device, const std::string& out) {
    return cli(before + QStringList{"--settings", QString::fromStdString(ini), "--device",
                                    QString::fromStdString(device), "download", "-o", QString::fromStdString(out)});
  }
};

TEST_F(ArchiveCliDownload, ADownloadIsStoredOnceWrittenAndSaysSo) {
  // One simulator serves all four downloads and gives the same records each time; that is what
  // makes the second store report 0 new.
  SimProcess sim({"--records", "60", "--id", "SIM-9"});
  ASSERT_TRUE(sim.started());
  const QStringList where{"--archive", QString::fromStdString(archive)};
  CliRun r = download(where, sim.device(), dir.file("one.txt"));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "Download OK!\nStored in the archive: 60 records, 60 new.\n");
  r = download(where, sim.device(), dir.file("two.txt"));
  EXPECT_EQ(r.err, "Download OK!\nStored in the archive: 60 records, 0 new.\n");
  // --no-archive wins over an archive named on the same command line, and nothing is said about
  // storing.
  r = download(QStringList{"--no-archive"} + where, sim.device(), dir.file("three.txt"));
  EXPECT_EQ(r.err, "Download OK!\n");
  const auto lines = linesOf(onArchive({"archive", "list", "--downloads"}).out);
  // A download that adds no records is still listed as one; the run with --no-archive is not.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("\tSIM-9\t97\t60\t60\t0\tcomplete"), std::string::npos) << lines[0];

  // An archive that cannot be used: the file is written all the same, the status says the store failed.
  const std::string notDb = dir.file("notes.sqlite");
  writeText(notDb, "not a database\n");
  r = download({"--archive", QString::fromStdString(notDb)}, sim.device(), dir.file("four.txt"));
  // The success message comes first because the file is written before the store is tried; the
  // failed store alone turns the status to 1.
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "Download OK!\ndatalogger-cli: not stored in the archive: " + notDb +
                       " is not an archive: the file is not a database\n");
  // The failed store must cost no data: apart from the date line, the file equals the one from the
  // first run.
  EXPECT_EQ(withoutLine2(readText(dir.file("four.txt"))), withoutLine2(readText(dir.file("one.txt"))));
}

TEST_F(ArchiveCliDownload, ACutShortDownloadIsStoredAsSuch) {
  // The simulator spoils a block's checksum, so the download ends early with 25 of the 200
  // records.
  SimProcess sim({"--records", "200", "--bad-checksum-block", "2"});
  ASSERT_TRUE(sim.started());
  const CliRun r = download({"--archive", QString::fromStdString(archive)}, sim.device(), dir.file("short.txt"));
  // The status is 1 although the store succeeded, because the download itself was not complete.
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("Stored in the archive: 25 records, 25 new.\n"), std::string::npos) << r.err;
  const auto lines = linesOf(onArchive({"archive", "list", "--downloads"}).out);
  ASSERT_EQ(lines.size(), 1u);
  // The records that did arrive are kept, and the mark tells this download from a complete one of
  // 25 records.
  EXPECT_NE(lines[0].find("\t25\t25\t0\tcut short"), std::string::npos) << lines[0];
}

}  // namespace
}  // namespace dl::test
