// Daily summaries: days of the logger's clock, each channel's figures as the
// statistics give them over the day, and each limit's time beyond it that day.
#include "analysis/daily_summary.h"

#include <gtest/gtest.h>

#include "analysis/clock_days.h"
#include "analysis/statistics.h"
#include "tests/analysis/day_fixtures.h"

namespace dl {
namespace {

using test::clockAt;

const DailyChannel& channelOf(const DaySummary& day, int channel) {
  for (const DailyChannel& c : day.channels)
    if (c.channel == channel) return c;
  ADD_FAILURE() << "no channel " << channel;
  static const DailyChannel none;
  return none;
}

std::vector<std::string> datesOf(const std::vector<DaySummary>& days) {
  std::vector<std::string> dates;
  for (const DaySummary& d : days) dates.push_back(isoDateText(d.day));
  return dates;
}

TEST(DailySummary, DaysAcrossAMonthWithAGapAndErrorReadings) {
  const Recording r = test::monthBoundaryRecording();
  const std::vector<DaySummary> days = dailySummaries(r, wholeRecording(r));
  // The day without records is there, with nothing in it.
  ASSERT_EQ(datesOf(days), (std::vector<std::string>{"2024-01-31", "2024-02-01", "2024-02-02", "2024-02-03"}));
  EXPECT_EQ(days[0].records, (RecordRange{0, 1}));
  EXPECT_EQ(days[1].records, (RecordRange{2, 3}));
  EXPECT_TRUE(days[2].records.empty());
  EXPECT_EQ(days[3].records, (RecordRange{4, 4}));

  const struct {
    std::size_t day;
    int channel, measurements, errors;
    std::optional<double> min, mean, max;
  } cases[] = {
      {0, AirTemp, 1, 1, 70.0, 70.0, 70.0},  // the error reading left out
      {0, CarbonMonoxide, 2, 0, 5, 6, 7},         {0, CarbonDioxide, 2, 0, 900, 1050, 1200},
      {1, AirTemp, 2, 0, 72.0, 73.0, 74.0},       {1, CarbonMonoxide, 1, 1, 9, 9, 9},
      {1, CarbonDioxide, 2, 0, 1100, 1200, 1300}, {2, AirTemp, 0, 0, {}, {}, {}},
      {2, CarbonDioxide, 0, 0, {}, {}, {}},       {3, AirTemp, 1, 0, 69.0, 69.0, 69.0},
      {3, CarbonMonoxide, 0, 1, {}, {}, {}},  // error readings only: no figures
      {3, CarbonDioxide, 0, 1, {}, {}, {}},
  };
  for (const auto& c : cases) {
    const DailyChannel& d = channelOf(days[c.day], c.channel);
    EXPECT_EQ(d.measurements, c.measurements) << c.day << " " << kChannelName[c.channel];
    EXPECT_EQ(d.errors, c.errors) << c.day << " " << kChannelName[c.channel];
    EXPECT_EQ(d.min, c.min) << c.day << " " << kChannelName[c.channel];
    EXPECT_EQ(d.mean, c.mean) << c.day << " " << kChannelName[c.channel];
    EXPECT_EQ(d.max, c.max) << c.day << " " << kChannelName[c.channel];
  }
  // The model's channels only, in the table's order, on every day.
  for (const DaySummary& d : days) {
    ASSERT_EQ(d.channels.size(), 3u);
    EXPECT_EQ(d.channels[0].channel, AirTemp);
    EXPECT_EQ(d.channels[2].channel, CarbonDioxide);
  }
}

TEST(DailySummary, TimeBeyondALimitDayByDay) {
  const Recording r = test::monthBoundaryRecording();
  const std::vector<Limit> limits = {{CarbonDioxide, LimitDirection::Above, 1000},
                                     {CarbonDioxide, LimitDirection::Above, 1200},
                                     {AirTemp, LimitDirection::Below, 70}};
  const std::vector<DaySummary> days = dailySummaries(r, wholeRecording(r), limits);
  ASSERT_EQ(days.size(), 4u);
  for (const DaySummary& d : days) ASSERT_EQ(d.limits.size(), 3u);
  // CO2 > 1000 from 23:30 to 00:30: the run's part before midnight on the 31st,
  // the rest on the 1st.
  const LimitResult& jan = days[0].limits[0];
  EXPECT_EQ(jan.limit, limits[0]);
  EXPECT_EQ(jan.records, 1);
  EXPECT_EQ(jan.seconds, 1800);
  EXPECT_DOUBLE_EQ(jan.percent, 50);
  EXPECT_EQ(jan.excursions, 1);
  EXPECT_EQ(jan.runs, (std::vector<RecordRange>{{1, 1}}));
  const LimitResult& feb = days[1].limits[0];
  EXPECT_EQ(feb.records, 2);
  EXPECT_EQ(feb.seconds, 3600);
  EXPECT_EQ(feb.longestSeconds, 3600);
  EXPECT_DOUBLE_EQ(feb.percent, 100);
  EXPECT_EQ(feb.runs, (std::vector<RecordRange>{{2, 3}}));
  for (const std::size_t d : {2u, 3u}) {
    EXPECT_EQ(days[d].limits[0].records, 0) << d;
    EXPECT_EQ(days[d].limits[0].percent, 0) << d;  // no measurement: no share
    EXPECT_TRUE(days[d].limits[0].runs.empty()) << d;
  }
  // Strictly beyond: 1200 is not above 1200, nor 70.0 °F below 70.
  EXPECT_EQ(days[0].limits[1].records, 0);
  EXPECT_EQ(days[1].limits[1].records, 1);
  EXPECT_EQ(days[0].limits[2].records, 0);
  EXPECT_EQ(days[3].limits[2].records, 1);
  EXPECT_EQ(days[3].limits[2].seconds, 1800);
}

TEST(DailySummary, FiguresAreTheStatisticsOfEachDay) {
  // 10-minute records in °C from 28 February 2024 to 1 March: the leap day between.
  const Recording r = test::steadyRecording("2024-02-28T20:00:00", 450, 600);
  const std::vector<DaySummary> days = dailySummaries(r, wholeRecording(r));
  ASSERT_EQ(datesOf(days), (std::vector<std::string>{"2024-02-28", "2024-02-29", "2024-03-01", "2024-03-02"}));
  int records = 0;
  for (const DaySummary& day : days) {
    records += day.records.count();
    EXPECT_EQ(dayStartClock(day.day), clockAt((isoDateText(day.day) + "T00:00:00").c_str()));
    const RecordingStatistics s = computeStatistics(r, day.records);
    ASSERT_EQ(s.channels.size(), day.channels.size());
    for (std::size_t c = 0; c < s.channels.size(); ++c) {
      // The same doubles, not merely close ones.
      EXPECT_EQ(day.channels[c].measurements, s.channels[c].measurements);
      EXPECT_EQ(day.channels[c].errors, s.channels[c].errors);
      EXPECT_EQ(day.channels[c].min, s.channels[c].min);
      EXPECT_EQ(day.channels[c].mean, s.channels[c].mean);
      EXPECT_EQ(day.channels[c].max, s.channels[c].max);
    }
  }
  EXPECT_EQ(records, r.size());
  EXPECT_EQ(days[1].records.count(), 144);  // a whole day at 10 minutes
}

TEST(DailySummary, AcrossTheYearAndInAWindow) {
  const Recording r = test::steadyRecording("2024-12-31T21:00:00", 6, 3600);
  const std::vector<DaySummary> days = dailySummaries(r, wholeRecording(r));
  ASSERT_EQ(datesOf(days), (std::vector<std::string>{"2024-12-31", "2025-01-01"}));
  EXPECT_EQ(days[0].records, (RecordRange{0, 2}));
  EXPECT_EQ(days[1].records, (RecordRange{3, 5}));
  // A window that begins late on a day: that day holds the window's records only.
  const std::vector<DaySummary> window = dailySummaries(r, {2, 3});
  ASSERT_EQ(window.size(), 2u);
  EXPECT_EQ(window[0].records, (RecordRange{2, 2}));
  EXPECT_EQ(window[1].records, (RecordRange{3, 3}));
  // Nothing, for an empty range or an empty recording.
  EXPECT_TRUE(dailySummaries(r, {}).empty());
  EXPECT_TRUE(dailySummaries(Recording(), {0, 10}).empty());
}

}  // namespace
}  // namespace dl
