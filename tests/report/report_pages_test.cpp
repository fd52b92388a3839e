// What a report says about itself and draws, read back from the PDF with pdftotext
// as a reader's tools see it: the chart's axes and legend entries as the model
// says, the title block, the method section, the footer, and for a recording of
// more than two days the daily chart, the daily table and the heat maps.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <string>
#include <vector>

#include "datalogger_version.h"
#include "files/data_file.h"
#include "model/logger_clock.h"
#include "pdf_reading.h"
#include "tests/support/cli_run.h"
#include "tests/support/recordings.h"
#include "tests/support/scratch_files.h"

namespace dl {
namespace {

using test::CliRun;
using test::pdfPages;
using test::pdfText;

constexpr int32_t kFirstClock = 764150400;  // 2024-03-19 08:00:00

// `records` readings of every channel of `model`, `step` seconds apart, with an
// error reading in CO2 at record 5 when `withError`.
Recording modelRecording(int32_t model, int records, int32_t step = 60, bool withError = true, char unit = 'C') {
  test::Rows rows;
  for (int i = 0; i < records; ++i) {
    const int32_t co2 = withError && i == 4 ? 32765 : 500 + (i * 37) % 900;
    rows.push_back({200 + i % 40, 400 + i % 30, 100, 150, 0, i % 9, co2});
  }
  LoggerDescription d = test::describe(model, unit, step);
  d.id = "ROOM-7";
  return test::recordingOf(d, rows, kFirstClock, step);
}

class ReportPagesTest : public ::testing::Test {
 protected:
  void SetUp() override { test::writeText(settings, "[General]\nDate Format = Y-M-D\n"); }

  // The report of `recording` with `extra` arguments, as text; empty on failure.
  QString report(const Recording& recording, const std::vector<std::string>& extra = {}) {
    std::string error;
    if (!saveDataFile(data, recording, DateOrder::YearMonthDay, &error)) return {};
    std::vector<std::string> args = {"report", data, "-o", dir.file("r.pdf")};
    args.insert(args.end(), extra.begin(), extra.end());
    const CliRun r = test::runWithSettings(DL_CLI, settings, args, dir);
    if (r.status != 0) return QString::fromStdString("<failed: " + r.err + ">");
    return pdfText(QString::fromStdString(dir.file("r.pdf")));
  }

  test::ScratchDir dir;
  std::string settings = dir.file("local.ini");
  std::string data = dir.file("room.txt");
};

TEST_F(ReportPagesTest, TheChartHasTheAxesAndLegendEntriesOfTheModelOnly) {
  struct Case {
    int32_t model;
    bool humidity, co;
  };
  for (const Case& c : {Case{96, false, true}, Case{97, true, true}, Case{98, true, false}, Case{99, true, true}}) {
    const QString text = report(modelRecording(c.model, 60));
    const std::string what = "model " + std::to_string(c.model) + "\n" + text.toStdString();
    // Axis titles with their units as people write them.
    EXPECT_TRUE(text.contains("Temperature (°C)")) << what;
    EXPECT_TRUE(text.contains("CO2 (ppm)")) << what;
    EXPECT_EQ(text.contains("Relative humidity (%)"), c.humidity) << what;
    EXPECT_EQ(text.contains("CO (ppm)"), c.co) << what;
    // Legend entries: the channels recorded or computed from them, and the error reading.
    EXPECT_TRUE(text.contains("Air temperature")) << what;
    EXPECT_EQ(text.contains("Dew point"), c.humidity) << what;
    EXPECT_EQ(text.contains("Wet-bulb temperature"), c.humidity) << what;
    // The error reading's entry ends the legend's line.
    EXPECT_TRUE(text.contains("CO2 error reading\n")) << what;
    // No model records velocity, whatever the window offers.
    EXPECT_FALSE(text.contains("m/s")) << what;
    EXPECT_FALSE(text.contains("Vel")) << what;
    // The old texts without the degree sign are gone.
    EXPECT_FALSE(text.contains("(C)")) << what;
  }
  // Without error readings there is no legend entry for them.
  const QString clean = report(modelRecording(97, 60, 60, false));
  EXPECT_TRUE(clean.contains("CO CO2\n")) << clean.toStdString();
  EXPECT_FALSE(clean.contains("CO2 error reading")) << clean.toStdString();
  // Fahrenheit on the axis of a Fahrenheit logger.
  EXPECT_TRUE(report(modelRecording(98, 60, 60, true, 'F')).contains("Temperature (°F)"));
}

TEST_F(ReportPagesTest, TheTimeAxisSuitsTheSpanAndShowsTheDate) {
  const auto lines = [this] { return test::pdfLines(QString::fromStdString(dir.file("r.pdf")), 1); };
  // An hour of records: times of day in one row, the date under the first of them.
  report(modelRecording(98, 60));
  QStringList page = lines();
  const qsizetype times = page.indexOf(QStringLiteral("08:00 08:10 08:20 08:30 08:40 08:50"));
  ASSERT_GE(times, 0) << page.join('\n').toStdString();
  ASSERT_LT(times + 1, page.size());
  EXPECT_EQ(page[times + 1], "2024-03-19");
  // Two days: each time with its date under it.
  report(modelRecording(98, 2 * 24 * 6, 600));
  page = lines();
  EXPECT_TRUE(page.contains(QRegularExpression(QStringLiteral("^(2024-03-(19|20|21) ?){3,}$"))))
      << page.join('\n').toStdString();
  // Twenty days: dates alone, a week apart from Monday.
  report(modelRecording(98, 20 * 24, 3600));
  page = lines();
  EXPECT_TRUE(page.contains(QStringLiteral("2024-03-25 2024-04-01 2024-04-08"))) << page.join('\n').toStdString();
}

TEST_F(ReportPagesTest, TheTitleBlockNamesTheLoggerAndWhatTheUserGave) {
  const QString text = report(modelRecording(97, 60), {"--title", "Office 3, March", "--site", "Building B, floor 2",
                                                       "--note", "On the desk by the window"});
  EXPECT_TRUE(text.startsWith("Office 3, March\nBuilding B, floor 2\nOn the desk by the window\n"))
      << text.toStdString();
  EXPECT_TRUE(text.contains("Logger ID Model Site Interval From To Span Records\n")) << text.toStdString();
  EXPECT_TRUE(
      text.contains("ROOM-7 40362 (97) Building B, floor 2 1 min 2024-03-19 08:00:00 2024-03-19 08:59:00 0:59:00 60\n"))
      << text.toStdString();
  // The data file's own description is no longer printed as the heading.
  EXPECT_FALSE(text.contains("StartTime")) << text.toStdString();
  EXPECT_FALSE(text.contains("--site"));
  // Without --site there is no Site column.
  EXPECT_TRUE(report(modelRecording(97, 60)).contains("Logger ID Model Interval From To Span Records\n"));
}

TEST_F(ReportPagesTest, TheMethodSaysHowEachFigureWasObtained) {
  const QString text = report(modelRecording(97, 60), {"--limit", "CO2>1000"});
  EXPECT_TRUE(text.contains("Method\n")) << text.toStdString();
  for (const char* said : {"error readings are counted apart", "ΔH/R = 10000 K", "air temperature only",
                           "strictly beyond", "WHO guidelines for indoor air", "87 ppm over 15 min", "6 ppm over 24 h"})
    EXPECT_TRUE(text.simplified().contains(QString::fromUtf8(said))) << said << "\n" << text.toStdString();
  // No CO guideline words for a model without CO, no limit words without limits.
  const QString noCo = report(modelRecording(98, 60)).simplified();
  EXPECT_FALSE(noCo.contains("WHO")) << noCo.toStdString();
  EXPECT_FALSE(noCo.contains("strictly beyond")) << noCo.toStdString();
  EXPECT_FALSE(noCo.contains("decay")) << noCo.toStdString();
}

TEST_F(ReportPagesTest, ADecayIsFittedAndItsMethodSaid) {
  // CO2 falling from 1400 towards the outdoor level over an hour.
  test::Rows rows;
  for (int i = 0; i < 60; ++i)
    rows.push_back({200, 400, 100, 150, 0, 0, 420 + static_cast<int32_t>(980 * std::exp(-i / 30.0))});
  LoggerDescription d = test::describe(98, 'C', 60);
  d.id = "ROOM-7";
  const QString text = report(test::recordingOf(d, rows, kFirstClock, 60),
                              {"--decay", "2024-03-19T08:00:00", "2024-03-19T08:59:00", "--outdoor", "420"})
                           .simplified();
  EXPECT_TRUE(text.contains("CO2 decay From To Outdoor CO2 Points fitted Air changes per hour R²"))
      << text.toStdString();
  EXPECT_TRUE(text.contains("2024-03-19 08:00:00 2024-03-19 08:59:00 420 ppm 60 2.00 1.000")) << text.toStdString();
  EXPECT_TRUE(text.contains("least-squares fit of ln(CO2 - outdoor level)")) << text.toStdString();
  EXPECT_TRUE(text.contains("outdoor level of 420 ppm from 2024-03-19 08:00:00 to 2024-03-19 08:59:00"))
      << text.toStdString();

  std::string error;
  ASSERT_TRUE(saveDataFile(data, modelRecording(98, 60), DateOrder::YearMonthDay, &error));
  const CliRun alone =
      test::runWithSettings(DL_CLI, settings, {"report", data, "-o", dir.file("x.pdf"), "--outdoor", "400"}, dir);
  EXPECT_EQ(alone.status, 2) << alone.err;
  EXPECT_NE(alone.err.find("--outdoor goes with --decay"), std::string::npos) << alone.err;
}

TEST_F(ReportPagesTest, EveryPageHasItsNumberTheProgramAndTheDate) {
  const QString text = report(modelRecording(97, 60), {"--title", "Office 3"});
  const QRegularExpression footer(
      QStringLiteral("Office 3 - datalogger %1, report of \\d{4}-\\d\\d-\\d\\d Page 1 of 1\n")
          .arg(QRegularExpression::escape(QStringLiteral(DATALOGGER_VERSION))));
  EXPECT_TRUE(text.contains(footer)) << text.toStdString();
}

TEST_F(ReportPagesTest, MoreThanTwoDaysBringTheDailyChartTableAndHeatMaps) {
  // Three days and an hour of records every 10 minutes.
  const QString longer = report(modelRecording(97, (3 * 24 + 1) * 6, 600), {"--limit", "CO2>1000"});
  for (const char* part : {"Daily range and mean", "Daily summary", "Date Channel Min Mean Max Measurements Errors",
                           "Beyond CO2 > 1000 ppm", "CO2 (ppm), mean of each hour", "Tair (°C), mean of each hour",
                           "RH (%), mean of each hour", "error readings only", "no record", "Days run from midnight"})
    EXPECT_TRUE(longer.contains(QString::fromUtf8(part))) << part << "\n" << longer.toStdString();
  // The days of the table, each date once at the start of its rows.
  for (const char* day :
       {"2024-03-19 Tair (°C)", "2024-03-20 Tair (°C)", "2024-03-21 Tair (°C)", "2024-03-22 Tair (°C)"})
    EXPECT_TRUE(longer.contains(QString::fromUtf8(day))) << day << "\n" << longer.toStdString();

  // Two days are not more than two days.
  const QString shorter = report(modelRecording(97, 2 * 24 * 6, 600));
  for (const char* part : {"Daily range and mean", "Daily summary", "mean of each hour"})
    EXPECT_FALSE(shorter.contains(part)) << part;
}

}  // namespace
}  // namespace dl
