// The statistics, limits and guideline tables for people.
#include "analysis/statistics_table.h"

#include <gtest/gtest.h>

#include "model/logger_clock.h"
#include "tests/support/recordings.h"

namespace dl {
namespace {

// The literal is split because a hex escape takes in every hex digit that follows: joined, the C
// would become part of \xB0. The two bytes are the degree sign in UTF-8.
const std::string kDegreesC =
    "\xC2\xB0"
    "C";

// Three records at 09:00:00, 09:00:30 and 09:01:00. Each channel but CO has one error reading, so
// the counts of measurements differ between rows.
Recording roomRecording() {
  LoggerClock start = 0;
  parseClockText("2024-03-14", "09:00:00", DateOrder::YearMonthDay, start);
  // Tair 70.1, 72.0, E04 °F (21.2, 22.2 °C); CO 0, 4, 2; CO2 612, E02, 615.
  return test::recordingOf(test::describe(96, 'C', 30),
                           {{701, 0, 0, 0, 0, 0, 612}, {720, 0, 0, 0, 0, 4, 32765}, {32763, 0, 0, 0, 0, 2, 615}}, start,
                           30);
}

TEST(StatisticsTable, RowsAreTheShownFigures) {
  const Recording r = roomRecording();
  const TextTable t = statisticsTable(r, computeStatistics(r, wholeRecording(r)), DateOrder::DayMonthYear);
  EXPECT_EQ(t.header, (std::vector<std::string>{"Channel", "Unit", "Measurements", "Errors", "Min", "At", "Max", "At",
                                                "Mean", "Stdev", "MKT"}));
  ASSERT_EQ(t.rows.size(), 3u);
  // The deviation divides by n - 1: for 21.2 and 22.2 that is the root of 0.5, or 0.71, where
  // dividing by n would give 0.50.
  EXPECT_EQ(t.rows[0], (std::vector<std::string>{"Tair", kDegreesC, "2", "1", "21.2", "14-03-2024 09:00:00", "22.2",
                                                 "14-03-2024 09:00:30", "21.70", "0.71", "21.71"}));
  // A CO reading of 0 is a measurement and can be the minimum. MKT applies to temperature, hence
  // the dash.
  EXPECT_EQ(t.rows[1], (std::vector<std::string>{"CO", "ppm", "3", "0", "0", "14-03-2024 09:00:00", "4",
                                                 "14-03-2024 09:00:30", "2.0", "2.0", "-"}));
  // The maximum is the second measurement but the third record, so its time is 09:01:00; the error
  // reading keeps its place in time.
  EXPECT_EQ(t.rows[2], (std::vector<std::string>{"CO2", "ppm", "2", "1", "612", "14-03-2024 09:00:00", "615",
                                                 "14-03-2024 09:01:00", "613.5", "2.1", "-"}));
  // Nothing measured: dashes.
  const TextTable none = statisticsTable(r, computeStatistics(r, {2, 2}), DateOrder::YearMonthDay);
  // Record 2 alone has an error reading for Tair. The counts stay numbers and only the figures
  // turn to dashes.
  EXPECT_EQ(none.rows[0], (std::vector<std::string>{"Tair", kDegreesC, "0", "1", "-", "-", "-", "-", "-", "-", "-"}));
}

TEST(StatisticsTable, LimitsAndGuidelines) {
  const Recording r = roomRecording();
  const std::vector<LimitResult> limits = {
      evaluateLimit(r, wholeRecording(r), {CarbonDioxide, LimitDirection::Above, 612}),
      evaluateLimit(r, wholeRecording(r), {AirTemp, LimitDirection::Below, 21.5}),
  };
  const TextTable l = limitsTable(r, limits);
  EXPECT_EQ(l.header, (std::vector<std::string>{"Limit", "Records", "Time beyond", "Share", "Excursions", "Longest"}));
  // 612 is not above 612, so only 615 counts: one of two measurements, for one 30 s interval.
  EXPECT_EQ(l.rows[0], (std::vector<std::string>{"CO2 > 612 ppm", "1", "0:00:30", "50.0 %", "1", "0:00:30"}));
  EXPECT_EQ(l.rows[1],
            (std::vector<std::string>{"Tair < 21.5 " + kDegreesC, "1", "0:00:30", "50.0 %", "1", "0:00:30"}));

  // The 60 s window spans two records, and its highest mean, 3.0, equals the guideline's 3 ppm.
  // That shows a mean must be greater to exceed it.
  const AveragingGuideline oneMinute{CarbonMonoxide, 60, 3};
  const std::vector<TrailingMeanResult> g = {highestTrailingMean(r, wholeRecording(r), oneMinute),
                                             highestTrailingMean(r, wholeRecording(r), carbonMonoxideGuidelines()[0])};
  const TextTable gt = guidelinesTable(r, g, DateOrder::YearMonthDay);
  EXPECT_EQ(gt.header, (std::vector<std::string>{"Guideline", "Highest mean", "At", "Exceeded"}));
  // Windows of two readings at 30 s: (0+4)/2, (4+2)/2.
  EXPECT_EQ(gt.rows[0], (std::vector<std::string>{"CO 1 min mean, 3 ppm", "3.0 ppm", "2024-03-14 09:01:00", "no"}));
  // Three records at 30 s cannot fill 15 minutes, so there is no mean, and "Exceeded" is a dash
  // instead of "no".
  EXPECT_EQ(gt.rows[1], (std::vector<std::string>{"CO 15 min mean, 87 ppm", "-", "-", "-"}));
}

// The day part appears from 86400 s on, and the hours are padded to two digits only after it: 3600
// gives 1:00:00, but 183845 gives 2 d 03:04:05.
TEST(StatisticsTable, Durations) {
  const struct {
    int64_t seconds;
    const char* text;
  } cases[] = {{0, "0:00:00"},      {30, "0:00:30"},         {3600, "1:00:00"},
               {86399, "23:59:59"}, {86400, "1 d 00:00:00"}, {2 * 86400 + 3 * 3600 + 4 * 60 + 5, "2 d 03:04:05"}};
  for (const auto& c : cases) EXPECT_EQ(durationText(c.seconds), c.text);
}

}  // namespace
}  // namespace dl
