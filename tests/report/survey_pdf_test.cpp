// datalogger-cli survey -o OUT.pdf, run as the user runs it, its PDF read back
// with pdfinfo and pdftotext: the summary with the places in the order of the
// JSON and the legend of the categories, a page per place, the method; and the
// targets and input it refuses without writing anything.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <functional>
#include <string>
#include <vector>

#include "analysis/record_range.h"
#include "files/data_file.h"
#include "model/logger_clock.h"
#include "pdf_reading.h"
#include "tests/support/cli_run.h"
#include "tests/support/recordings.h"
#include "tests/support/scratch_files.h"

namespace dl {
namespace {

using test::CliRun;

// Runs the built survey command on three made-up recordings and reads back what it wrote, both as
// JSON and as PDF. The fixture writes the settings and recordings into a scratch folder before
// each test, and its run() puts every command line together from the test's own options, those
// recordings and a fixed range of two days. The first test takes the order of the places from the
// JSON run and then holds the PDF's table, chart and place pages to it. The second feeds targets
// and options that must be refused, and checks afterwards that what stood on disk is still there.
int32_t at(const char* iso) { return *parseIsoTime(iso); }
// The cast to unsigned keeps the remainder from going negative for a clock stored as a negative
// int32_t. Example: 120600 is one day and 34200 s, and 34200 / 3600 gives hour 9.
int hourOf(int32_t clock) { return static_cast<int>(static_cast<uint32_t>(clock) % 86400 / 3600); }

class SurveyPdfTest : public ::testing::Test {
 protected:
  // Declared before settings, whose initialiser calls dir.file(); members are initialised in the
  // order they are declared.
  test::ScratchDir dir;
  std::string settings = dir.file("local.ini");
  std::vector<std::string> files;

  void SetUp() override {
    test::writeText(settings, "[General]\nDate Format = Y-M-D\n");
    // Monday 2024-03-04 and Tuesday: HALL high from 09:00 to 10:59, LAB from
    // 08:00 to 08:59, QUIET never; so HALL is worst, then LAB, then QUIET.
    files = {file("quiet.txt", "QUIET", 60, [](int32_t) { return 500; }),
             file("hall.txt", "HALL", 60, [](int32_t c) { return hourOf(c) == 9 || hourOf(c) == 10 ? 2000 : 600; }),
             file("lab.txt", "LAB", 300, [](int32_t c) { return hourOf(c) == 8 ? 1500 : 600; })};
  }

  // Builds "survey", the caller's options, the recordings, then the range. args is taken by value,
  // so the insertions do not reach the case table of the second test. Both days of the range
  // count: skipping 2024-03-04..2024-03-05 leaves no occupied time.
  CliRun run(std::vector<std::string> args) {
    args.insert(args.begin(), "survey");
    args.insert(args.end(), files.begin(), files.end());
    for (const char* a : {"--from", "2024-03-04", "--to", "2024-03-05"}) args.push_back(a);
    return test::runWithSettings(DL_CLI, settings, args, dir);
  }

  // Writes one recording that covers both days without a gap and returns its path. ppm gets the
  // clock of each record and gives its CO2, while temperature and humidity stay constant, so that
  // the places differ in CO2 alone.
  std::string file(const char* name, const char* id, int32_t step, const std::function<int32_t(int32_t)>& ppm) {
    // Exactly two days of records: a step of 60 s gives 2880, one of 300 s gives 576. The same
    // number is announced in the description and appended below, so the file's count agrees with
    // its records.
    const int count = 2 * 86400 / step;
    LoggerDescription d = test::describe(98, 'C', step);
    d.id = id;
    d.announcedCount = count;
    RecordingBuilder b(d);
    for (int i = 0; i < count; ++i) {
      const int32_t clock = at("2024-03-04T00:00:00") + i * step;
      ChannelReadings r{};
      r[AirTemp] = 716;
      r[Humidity] = 450;
      r[CarbonDioxide] = ppm(clock);
      b.append(clock, r);
    }
    const std::string path = dir.file(name);
    std::string error;
    // EXPECT and not ASSERT, because a fatal assertion can only stand in a function that returns
    // void.
    EXPECT_TRUE(saveDataFile(path, b.finish(), DateOrder::YearMonthDay, &error)) << error;
    return path;
  }
};

// Where each text first stands in `text`, -1 for one missing.
std::vector<qsizetype> positions(const QString& text, const QStringList& parts) {
  std::vector<qsizetype> at;
  for (const QString& p : parts) at.push_back(text.indexOf(p));
  return at;
}

// The recordings are handed over as QUIET, HALL, LAB, so a report that merely kept the order of
// its input would fail here.
TEST_F(SurveyPdfTest, SummaryPlacesAndMethodInOrder) {
  const CliRun json = run({"--json"});
  ASSERT_EQ(json.status, 0) << json.err;
  QStringList order;
  const QRegularExpression place(QStringLiteral("\"place\": \"([^\"]+)\""));
  for (auto m = place.globalMatch(QString::fromStdString(json.out)); m.hasNext();) order << m.next().captured(1);
  // Fatal, since the page loop below indexes order with 0 to 2.
  ASSERT_EQ(order, (QStringList{"HALL", "LAB", "QUIET"}));

  const std::string out = dir.file("survey.pdf");
  const CliRun r = run({"-o", out});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  const QString pdf = QString::fromStdString(out);
  // The summary, a page per place, the method.
  ASSERT_EQ(test::pdfPages(pdf), 5);

  const QString summary = test::pdfText(pdf, 1, 1);
  EXPECT_TRUE(summary.contains(QStringLiteral("Survey of the building"))) << summary.toStdString();
  EXPECT_TRUE(summary.contains(QStringLiteral("Mon-Fri 08:00-18:00"))) << summary.toStdString();
  // The table's rows and then the chart's bars, each worst first.
  const QString table = summary.left(summary.indexOf(QStringLiteral("Share of the measured")));
  // If the chart's heading were missing, indexOf would give -1 and left(-1) the whole text; chart
  // would then be empty and the order check on it would fail.
  const QString chart = summary.mid(table.size());
  for (const QString& part : {table, chart}) {
    const std::vector<qsizetype> p = positions(part, order);
    // Requiring the first position to be 0 or more and the rest to rise also proves that all three
    // are present, as a missing one is -1.
    EXPECT_TRUE(p[0] >= 0 && p[0] < p[1] && p[1] < p[2]) << part.toStdString();
  }
  // The line break ends each name, because "Category I" alone would also be found inside "Category
  // II" and "Category III".
  const std::vector<qsizetype> legend =
      positions(chart, {"Category I\n", "Category II\n", "Category III\n", "Category IV\n"});
  for (std::size_t k = 0; k < legend.size(); ++k) EXPECT_GE(legend[k], 0) << "Category " << k + 1;

  // Page 1 is the summary, so pages 2 to 4 hold order[0] to order[2].
  for (int page = 2; page <= 4; ++page) {
    const QStringList lines = test::pdfLines(pdf, page);
    ASSERT_FALSE(lines.isEmpty()) << page;
    EXPECT_EQ(lines.front(), QStringLiteral("Place: ") + order[page - 2]);
    const QString text = lines.join(QLatin1Char('\n'));
    EXPECT_TRUE(text.contains(QStringLiteral("CO2 (ppm), mean of each hour"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Daily profile"))) << text.toStdString();
  }

  // simplified() turns line breaks and runs of blanks into single blanks, so a phrase that the
  // page wraps is still found.
  const QString method = test::pdfText(pdf, 5, 5).simplified();
  for (const char* says :
       {"Method", "Mon-Fri 08:00-18:00", "420 ppm", "EN 16798-1", "Table B.12", "I <= 550 ppm", "Table B.4",
        "Table B.13", "stands in for the operative temperature", "record interval", "decay"})
    EXPECT_TRUE(method.contains(QString::fromLatin1(says))) << says << "\n" << method.toStdString();
}

TEST_F(SurveyPdfTest, RefusedTargetsAndBadInputWriteNothing) {
  // A folder with the right ending passes the check of the name, so the refusal comes from the
  // folder itself.
  const std::string folder = dir.file("folder.pdf");
  ASSERT_EQ(QDir().mkpath(QString::fromStdString(folder)), true);
  const std::string kept = dir.file("kept.pdf");
  test::writeText(kept, "not yet a survey");
  // Status 2 goes with arguments that are refused as such, status 1 with a target or a range that
  // proves unusable. The two heating periods share March, and the skipped days are the whole range
  // of the run. args[1] is the target in every case and labels the failures.
  const struct {
    std::vector<std::string> args;
    int status;
    const char* says;
  } cases[] = {
      {{"-o", folder}, 1, "Is a directory"},
      {{"-o", dir.file("survey.png")}, 2, "OUT.pdf"},
      {{"-o", "-"}, 2, "OUT.pdf"},
      {{"-o", kept, "--schedule", "weekdays 8-18"}, 2, "--schedule"},
      {{"-o", kept, "--heating", "2024-01-01..2024-03-31", "--heating", "2024-03-01..2024-04-30"}, 2, "overlap"},
      {{"-o", kept, "--skip", "2024-03-04..2024-03-05"}, 1, "no occupied time"},
  };
  for (const auto& c : cases) {
    const CliRun r = run(c.args);
    EXPECT_EQ(r.status, c.status) << c.args[1] << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args[1] << r.err;
    EXPECT_EQ(r.out, "");
  }
  // Three of the cases name this file as their target, so its old text shows that none of them
  // opened it for writing.
  EXPECT_EQ(test::readText(kept), "not yet a survey");
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(dir.file("survey.png"))));
  EXPECT_TRUE(QFileInfo(QString::fromStdString(folder)).isDir());
}

}  // namespace
}  // namespace dl
