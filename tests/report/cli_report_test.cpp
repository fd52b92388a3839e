// datalogger-cli report, run as the user runs it, its PDF read back with pdfinfo
// and pdftotext: what the pages say, how many there are, and what bad input gets.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QRegularExpression>
#include <string>
#include <vector>

#include "files/data_file.h"
#include "model/logger_clock.h"
#include "pdf_reading.h"
#include "tests/support/cli_run.h"
#include "tests/support/recordings.h"
#include "tests/support/scratch_files.h"

namespace dl {
namespace {

using test::CliRun;
using test::pdfLines;
using test::pdfPages;
using test::pdfText;

constexpr LoggerClock kFirstClock = 764150400;  // 2024-03-19 08:00:00

// A Fahrenheit logger with every channel of its model, one reading a minute:
// Tair 70.0 .. 74.9 °F (lowest first at record 1, highest first at record 50),
// CO2 500 + 5 ppm a record with one error reading at record 61.
Recording roomRecording(int records) {
  test::Rows rows;
  for (int i = 0; i < records; ++i) {
    // Index 60 is record 61, as records are numbered from 1. The report's table shows 32765 as
    // E02.
    const int32_t co2 = i == 60 ? 32765 : 500 + 5 * i;
    // Temperatures and humidity are in tenths, so 700 is 70.0, while CO and CO2 are whole ppm. The
    // 0 in fifth place has no column in the report's table.
    rows.push_back({700 + i % 50, 400 + i % 30, 500, 550, 0, i % 7, co2});
  }
  LoggerDescription d = test::describe(97, 'F', 60);
  d.id = "ROOM-7";
  // The spacing of the clocks equals the interval in the description, so record n falls n - 1
  // minutes after 08:00:00. The expected times below all rest on this.
  return test::recordingOf(d, rows, kFirstClock, 60);
}

// Gives each test its own folder with a data file of 120 records and a settings file, then runs
// the program on them as a separate process. A test may overwrite the data file before its run.
class CliReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    // A fatal failure here keeps the test body from running on a data file that was not written.
    ASSERT_TRUE(saveDataFile(data, roomRecording(120), DateOrder::YearMonthDay, &error)) << error;
    // Fixes the date order, so the texts expected below do not depend on the settings of whoever
    // runs the tests.
    test::writeText(settings, "[General]\nDate Format = Y-M-D\n");
  }

  // `prefix` goes before the program (an environment for it).
  CliRun run(const std::vector<std::string>& args, const std::string& prefix = "") {
    return test::runWithSettings(DL_CLI, settings, args, dir, prefix);
  }
  QString pdf(const char* name) const { return QString::fromStdString(dir.file(name)); }

  // Must stay the first member: the two paths below are made with dir.file(), and members are
  // initialised in the order they are declared.
  test::ScratchDir dir;
  std::string settings = dir.file("local.ini");
  std::string data = dir.file("room.txt");
};

TEST_F(CliReportTest, OnePageNamesTheLoggerItsRecordsAndTheirExtremes) {
  const CliRun r = run({"report", data, "-o", dir.file("r.pdf")});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(pdfPages(pdf("r.pdf")), 1);
  const QString text = pdfText(pdf("r.pdf"));
  // 120 records a minute apart span 119 minutes, hence 1:59:00 and a last record at 09:59:00.
  for (const char* expected : {"Logger ROOM-7, model 40362 (97)\n", "Logger ID Model Interval From To Span Records\n",
                               "ROOM-7 40362 (97) 1 min 2024-03-19 08:00:00 2024-03-19 09:59:00 1:59:00 120\n",
                               "Records 1 to 120 of 120, 2024-03-19 08:00:00 to 2024-03-19 09:59:00\n", "Page 1 of 1"})
    EXPECT_TRUE(text.contains(QLatin1String(expected))) << expected << "\n" << text.toStdString();
  // Each channel's lowest and highest with when they first came, the error reading counted.
  EXPECT_TRUE(text.contains(
      QRegularExpression(QStringLiteral("Tair °F 120 0 70.0 2024-03-19 08:00:00 74.9 2024-03-19 08:49:00 "))))
      << text.toStdString();
  // The error at record 61 leaves 119 measurements and 1 error. The highest is the last record's,
  // 500 + 5 * 119 = 1095.
  EXPECT_TRUE(text.contains(
      QRegularExpression(QStringLiteral("CO2 ppm 119 1 500 2024-03-19 08:00:00 1095 2024-03-19 09:59:00 "))))
      << text.toStdString();
  // The chart is drawn as vectors: its axis titles are text.
  EXPECT_TRUE(text.contains("Temperature (°F)")) << text.toStdString();
}

TEST_F(CliReportTest, WindowLimitsAndTitleShapeTheReport) {
  const CliRun r =
      run({"report", data, "-o", dir.file("w.pdf"), "--from", "2024-03-19T08:10:00", "--to", "2024-03-19T08:29:30",
           "--limit", "CO2>600", "--limit", "Tair<71.5", "--title", "Office 3, March"});
  ASSERT_EQ(r.status, 0) << r.err;
  const QString text = pdfText(pdf("w.pdf"));
  EXPECT_TRUE(text.startsWith("Office 3, March\n")) << text.toStdString();
  // A record exactly at the start of the window belongs to it, here record 11. The end, 08:29:30,
  // falls between two records, so the window closes with record 30 at 08:29:00.
  EXPECT_TRUE(text.contains("Records 11 to 30 of 120, 2024-03-19 08:10:00 to 2024-03-19 08:29:00\n"))
      << text.toStdString();
  // Over the window only: Tair 71.0 .. 72.9, CO2 550 .. 645.
  EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Tair °F 20 0 71.0 \\S+ \\S+ 72.9 "))))
      << text.toStdString();
  EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("CO2 ppm 20 0 550 \\S+ \\S+ 645 "))))
      << text.toStdString();
  // CO2 above 600 is records 22..30 (9 of them); Tair below 71.5 is records 11..15 (5).
  EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("CO2 > 600 ppm 9 0:09:00 45.0 % 1 0:09:00"))))
      << text.toStdString();
  // Both limits are strict: record 16 reads exactly 71.5 and is not below it, and record 21 reads
  // exactly 600 ppm and is not above it. The nine CO2 records are 45.0 % of the window's twenty.
  EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Tair < 71.5 °F 5 ")))) << text.toStdString();
  // The limits' names on the chart, besides the table's rows.
  EXPECT_EQ(text.count("CO2 > 600 ppm"), 2) << text.toStdString();
  EXPECT_EQ(text.count("Tair < 71.5 °F"), 2) << text.toStdString();
  // The program's version and the day of the run vary, so they are matched by pattern.
  EXPECT_TRUE(text.contains(QRegularExpression(
      QStringLiteral("Office 3, March - datalogger \\S+, report of \\d{4}-\\d\\d-\\d\\d Page 1 of 1"))))
      << text.toStdString();
}

TEST_F(CliReportTest, RecordTableRunsOnNumberedPagesWithItsHeaderOnEach) {
  // Enough records to fill more than one page of the table; the file from SetUp is replaced.
  const int records = 400;
  std::string error;
  ASSERT_TRUE(saveDataFile(data, roomRecording(records), DateOrder::YearMonthDay, &error)) << error;
  const CliRun r = run({"report", data, "-o", dir.file("t.pdf"), "--table"});
  ASSERT_EQ(r.status, 0) << r.err;
  const QString file = pdf("t.pdf");
  const int pages = pdfPages(file);
  // Page 3 is read further down. A third page also means that page 2 is full, which the count of
  // records per page relies on.
  ASSERT_GE(pages, 3);
  const QString header = QStringLiteral("No. Date Time Tair (F) RH (%) DP (F) WBT (F) CO (ppm) CO2 (ppm)");

  // Page 1 is the summary; the table begins on page 2 and runs to the end.
  EXPECT_FALSE(pdfText(file, 1, 1).contains(header));
  const QStringList second = pdfLines(file, 2);
  ASSERT_GE(second.size(), 3);
  EXPECT_EQ(second[0], header);
  EXPECT_EQ(second[1], "1 2024-03-19 08:00:00 70.0 40.0 50.0 55.0 0 500");
  // Measured from the page and not written as a number, so a change of font or margins does not
  // break the test.
  const int perPage = static_cast<int>(second.size()) - 2;  // the header and the page number
  // One summary page plus the records divided by the page size, rounded up. With 45 a page, 400
  // records would need (400 + 44) / 45 = 9 table pages, 10 in all.
  EXPECT_EQ(pages, 1 + (records + perPage - 1) / perPage) << perPage << " records a page";
  EXPECT_TRUE(second.back().startsWith("Logger ROOM-7, model 40362 (97) - datalogger ")) << second.back().toStdString();
  EXPECT_TRUE(second.back().endsWith(QStringLiteral("Page 2 of %1").arg(pages))) << second.back().toStdString();

  const QStringList third = pdfLines(file, 3);
  ASSERT_GE(third.size(), 2);
  EXPECT_EQ(third[0], header);
  // The numbering goes on where page 2 stopped, so no record is lost or repeated at the page
  // break.
  EXPECT_TRUE(third[1].startsWith(QStringLiteral("%1 ").arg(perPage + 1))) << third[1].toStdString();
  // The error reading is shown as the table shows it.
  EXPECT_TRUE(pdfText(file).contains("61 2024-03-19 09:00:00 71.0 40.0 50.0 55.0 4 E02\n"));

  const QStringList last = pdfLines(file, pages);
  ASSERT_GE(last.size(), 3);
  EXPECT_EQ(last[0], header);
  // The last line is the footer, so the last record is the one before it. Record 400 comes 399
  // minutes after 08:00:00, at 14:39:00.
  EXPECT_TRUE(last[last.size() - 2].startsWith("400 2024-03-19 14:39:00 ")) << last[last.size() - 2].toStdString();
  // One arg() call fills both places, since it replaces every %1.
  EXPECT_TRUE(last.back().endsWith(QStringLiteral("Page %1 of %1").arg(pages)));
}

TEST_F(CliReportTest, RecordTableOfAWindowHoldsItsRecordsOnly) {
  const CliRun r = run({"report", data, "-o", dir.file("t.pdf"), "--table", "--from", "2024-03-19T09:50:00"});
  ASSERT_EQ(r.status, 0) << r.err;
  // The summary and a single page of table.
  EXPECT_EQ(pdfPages(pdf("t.pdf")), 2);
  const QStringList table = pdfLines(pdf("t.pdf"), 2);
  ASSERT_EQ(table.size(), 12);  // header, records 111..120, page number
  EXPECT_TRUE(table[1].startsWith("111 2024-03-19 09:50:00 ")) << table[1].toStdString();
  // The header takes index 0, so index 10 is the window's tenth and last record.
  EXPECT_TRUE(table[10].startsWith("120 2024-03-19 09:59:00 ")) << table[10].toStdString();
}

TEST_F(CliReportTest, NeedsNoDisplay) {
  // The environment of the test run may itself name a display or a Qt platform. Both are removed,
  // so the program has to manage without them.
  const CliRun r =
      run({"report", data, "-o", dir.file("d.pdf")}, "env -u QT_QPA_PLATFORM -u DISPLAY -u WAYLAND_DISPLAY ");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(pdfPages(pdf("d.pdf")), 1);
}

TEST_F(CliReportTest, BadInputIsSaidAndWritesNothing) {
  // Shared by the cases, so a file left by one of them would show in the check after its run.
  const std::string out = dir.file("bad.pdf");
  struct Case {
    std::vector<std::string> args;
    // 2 when the command line itself is wrong, 1 when it is understood but the data or the files
    // cannot serve it. An unknown channel gives 2, a known channel this logger lacks gives 1.
    int status;
    // A piece of the message on standard error, enough to tell which refusal it was.
    const char* says;
  };
  // The time given to --to is refused for its space: date and time have to be joined by a T.
  const std::vector<Case> cases = {
      {{"report", data}, 2, "needs -o OUT.pdf"},
      {{"report", data, "-o", "-"}, 2, "needs -o OUT.pdf"},
      {{"report", "-o", out}, 2, "needs one data file"},
      {{"report", data, data, "-o", out}, 2, "needs one data file"},
      {{"report", data, "-o", out, "--limit", "CO2>>5"}, 2, "CO2>>5"},
      {{"report", data, "-o", out, "--limit", "Foo>5"}, 2, "unknown channel"},
      {{"report", data, "-o", out, "--limit"}, 2, "--limit needs"},
      {{"report", data, "-o", out, "--limit", "Vel>1"}, 1, "has no Vel"},
      {{"report", data, "-o", out, "--from", "2024-13-01T00:00:00"}, 2, "--from needs a time"},
      {{"report", data, "-o", out, "--to", "2024-03-19 09:00:00"}, 2, "--to needs a time"},
      {{"report", data, "-o", out, "--from", "2024-03-19T09:00:00", "--to", "2024-03-19T08:00:00"}, 2, "is after"},
      {{"report", data, "-o", out, "--from", "2025-01-01T00:00:00"}, 1, "no records between"},
      {{"report", data, "-o", out, "--title"}, 2, "--title needs"},
      {{"report", data, "-o", out, "--landscape"}, 2, "unknown option --landscape"},
      {{"report", dir.file("missing.txt"), "-o", out}, 1, "missing.txt"},
      {{"report", data, "-o", dir.file("no-such-folder/r.pdf")}, 1, "cannot write"},
  };
  for (const Case& c : cases) {
    // The command line as one text, to name the case in a failure message.
    std::string line;
    for (const std::string& a : c.args) line += a + " ";
    const CliRun r = run(c.args);
    EXPECT_EQ(r.status, c.status) << line << "\n" << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << line << "\n" << r.err;
    EXPECT_FALSE(test::ScratchDir::exists(out)) << line;
  }
}

TEST_F(CliReportTest, AFailedReportLeavesTheFileThatWasThere) {
  test::writeText(dir.file("old.pdf"), "the report of last week");
  // The limit names a channel the logger lacks, which shows only once the data file has been read.
  EXPECT_EQ(run({"report", data, "-o", dir.file("old.pdf"), "--limit", "Vel>1"}).status, 1);
  EXPECT_EQ(test::readText(dir.file("old.pdf")), "the report of last week");
  // A good report replaces it whole.
  ASSERT_EQ(run({"report", data, "-o", dir.file("old.pdf")}).status, 0);
  // pdfinfo can count pages only in a real PDF, so the old text is gone.
  EXPECT_EQ(pdfPages(pdf("old.pdf")), 1);
}

}  // namespace
}  // namespace dl
