// Surveys of many places: the occupancy schedule and its edges, the category
// shares counted by hand, the weighting by each logger's interval, places whose
// logger changed, gaps, error readings and the worst-first order.
#include "analysis/survey.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "analysis/record_range.h"
#include "tests/support/recordings.h"

namespace dl {
namespace {

using test::describe;
using test::recordingFromRecords;
using test::TestRecord;

constexpr int32_t kError = 32765;  // E02

int32_t at(const char* iso) { return *parseIsoTime(iso); }
// Monday 2024-03-04 at hh:mm.
int32_t monday(int hour, int minute) { return at("2024-03-04T00:00:00") + hour * 3600 + minute * 60; }

// The raw reading (tenths of a degree Fahrenheit) of a temperature in tenths of a
// degree Celsius.
int32_t fahrenheitRaw(int32_t tenthsCelsius) {
  return static_cast<int32_t>(std::lround(320 + 9.0 * tenthsCelsius / 5));
}

// A record of a model-98 logger (Tair, RH, CO2): 22.0 °C and 40 % unless given.
TestRecord record(int32_t clock, int32_t co2, int32_t tenthsCelsius = 220, int32_t rh = 400) {
  TestRecord r;
  r.clock = clock;
  r.readings[AirTemp] = tenthsCelsius == kError ? kError : fahrenheitRaw(tenthsCelsius);
  r.readings[Humidity] = rh;
  r.readings[CarbonDioxide] = co2;
  return r;
}

// `count` records `step` seconds apart from `from`, CO2 from `ppm(i)`.
template <class Ppm>
Recording logger(const std::string& id, int32_t from, int count, int32_t step, Ppm ppm) {
  LoggerDescription d = describe(98, 'C', step);
  d.id = id;
  std::vector<TestRecord> records;
  for (int i = 0; i < count; ++i) records.push_back(record(from + i * step, ppm(i)));
  return recordingFromRecords(d, records);
}

// The survey of Monday 2024-03-04 under the default schedule.
SurveyOptions mondayOptions() {
  SurveyOptions o;
  o.from = at("2024-03-04T00:00:00");
  o.to = at("2024-03-05T00:00:00");
  o.schedule = *parseOccupancySchedule(OccupancySchedule::kDefaultText, nullptr);
  return o;
}

PlaceSurvey surveyOne(const std::vector<const Recording*>& recordings, const SurveyOptions& options) {
  const SurveyResult r = runSurvey({{"room", recordings}}, options);
  EXPECT_EQ(r.places.size(), 1u);
  return r.places.at(0);
}

double share(const CategorySeconds& c, IndoorCategory k) { return c.share(k).value_or(-1); }

// ---- the schedule ----

TEST(OccupancySchedule, ParsesDaysListsRangesAndPeriods) {
  struct Case {
    const char* text;
    std::vector<int> days;  // weekdays with occupied time
    int32_t mondayFrom, mondayTo;
  };
  const Case cases[] = {
      {"Mon-Fri 08:00-18:00", {0, 1, 2, 3, 4}, 8 * 3600, 18 * 3600},
      {"Mon,Wed 07:30-12:00", {0, 2}, 7 * 3600 + 1800, 12 * 3600},
      {"fri-MON 10:00-24:00", {0, 4, 5, 6}, 10 * 3600, 86400},
      // Periods that meet are one stretch.
      {"Mon-Fri 08:00-12:00; Mon 11:00-14:00", {0, 1, 2, 3, 4}, 8 * 3600, 14 * 3600},
  };
  for (const Case& c : cases) {
    std::string why;
    const std::optional<OccupancySchedule> s = parseOccupancySchedule(c.text, &why);
    ASSERT_TRUE(s) << c.text << ": " << why;
    for (int d = 0; d < 7; ++d) {
      const bool expected = std::find(c.days.begin(), c.days.end(), d) != c.days.end();
      EXPECT_EQ(!s->stretches(d).empty(), expected) << c.text << " day " << d;
    }
    ASSERT_EQ(s->stretches(0).size(), 1u) << c.text;
    EXPECT_EQ(s->stretches(0)[0].from, c.mondayFrom) << c.text;
    EXPECT_EQ(s->stretches(0)[0].to, c.mondayTo) << c.text;
  }
}

TEST(OccupancySchedule, RefusesWhatDoesNotParseAndPeriodsAcrossMidnight) {
  const struct {
    const char* text;
    const char* reason;
  } cases[] = {
      {"", "needs days and hours"},
      {"Mon-Fri", "needs days and hours"},
      {"Mon-Fri 8:00-18:00", "not HH:MM-HH:MM"},
      {"Mon-Fri 08:00-24:30", "not HH:MM-HH:MM"},
      {"Mon-Fri 08:60-18:00", "not HH:MM-HH:MM"},
      {"Mon-Fry 08:00-18:00", "Mon Tue Wed"},
      {"Mon-Fri 08:00-18:00;", "needs days and hours"},
      {"Mon-Fri 18:00-18:00", "across midnight"},
      {"Mon-Fri 22:00-06:00", "across midnight"},
  };
  for (const auto& c : cases) {
    std::string why;
    EXPECT_FALSE(parseOccupancySchedule(c.text, &why)) << c.text;
    EXPECT_NE(why.find(c.reason), std::string::npos) << c.text << ": " << why;
  }
}

TEST(Survey, RecordsAt0759And1800AreOutsideAndAt0800Inside) {
  // One-minute records; each time's CO2 shows where its time went.
  const LoggerDescription d = describe(98, 'C', 60);
  const Recording r = recordingFromRecords(d, {record(monday(7, 59), 2000), record(monday(8, 0), 500),
                                               record(monday(17, 59), 1000), record(monday(18, 0), 2000)});
  const PlaceSurvey p = surveyOne({&r}, mondayOptions());
  EXPECT_EQ(p.occupiedSeconds, 10 * 3600);
  EXPECT_EQ(p.records, 2);
  EXPECT_EQ(p.co2.measured, 120);
  EXPECT_EQ(share(p.co2, IndoorCategory::I), 0.5);
  EXPECT_EQ(share(p.co2, IndoorCategory::II), 0.5);
  EXPECT_EQ(share(p.co2, IndoorCategory::IV), 0.0);
}

TEST(Survey, SkippedDatesAndWeekendsHoldNoOccupiedTime) {
  // Monday to Sunday at CO2 2000 ppm, Tuesday left out.
  const Recording r = logger("A", monday(0, 0), 7 * 24 * 60, 60, [](int) { return 2000; });
  SurveyOptions o = mondayOptions();
  o.to = at("2024-03-11T00:00:00");
  o.skippedDays = {*parseDayRange("2024-03-05")};
  const PlaceSurvey p = surveyOne({&r}, o);
  EXPECT_EQ(p.occupiedDays, 4);
  EXPECT_EQ(p.occupiedSeconds, 4 * 10 * 3600);
  EXPECT_EQ(p.co2.measured, 4 * 10 * 3600);
  EXPECT_EQ(p.records, 4 * 600);
  EXPECT_EQ(p.measuredDays, 4);
  EXPECT_EQ(p.daysAbove1400, 4);
}

TEST(Survey, CategorySharesAgainstCountsByHand) {
  // Minute by minute from 08:00; at the category bounds (outdoor 420 ppm; 21.0 °C
  // to 23.0 °C is I in the heating season; 30 % to 50 % is I).
  struct Row {
    int32_t co2, tenthsCelsius, rh;
  };
  const Row rows[] = {
      {970, 210, 300},   // I, I, I
      {971, 209, 299},   // II, II, II
      {1220, 240, 600},  // II, II, II
      {1221, 241, 601},  // III, III, III
      {1770, 190, 200},  // III, III, III
      {1771, 189, 199},  // IV, IV, IV
      {kError, kError, 500},
  };
  std::vector<TestRecord> records;
  for (int i = 0; i < 7; ++i) records.push_back(record(monday(8, i), rows[i].co2, rows[i].tenthsCelsius, rows[i].rh));
  const Recording r = recordingFromRecords(describe(98, 'F', 60), records);
  SurveyOptions o = mondayOptions();
  o.heatingSeasons = {*parseDayRange("2024-01-01..2024-03-31")};
  const PlaceSurvey p = surveyOne({&r}, o);
  const double expectedCo2[] = {1 / 6.0, 2 / 6.0, 2 / 6.0, 1 / 6.0};
  const double expectedRh[] = {2 / 7.0, 2 / 7.0, 2 / 7.0, 1 / 7.0};
  for (int k = 0; k < kIndoorCategoryCount; ++k) {
    const IndoorCategory c = static_cast<IndoorCategory>(k);
    EXPECT_DOUBLE_EQ(share(p.co2, c), expectedCo2[k]) << kIndoorCategoryName[k];
    EXPECT_DOUBLE_EQ(share(p.temperature, c), expectedCo2[k]) << kIndoorCategoryName[k];
    EXPECT_DOUBLE_EQ(share(p.humidity, c), expectedRh[k]) << kIndoorCategoryName[k];
  }
  EXPECT_EQ(p.co2Count.errors, 1);
  EXPECT_EQ(p.temperatureCount.errors, 1);
  EXPECT_EQ(p.humidityCount.measurements, 7);
  EXPECT_EQ(p.heatingSeconds, 6 * 60);
  EXPECT_EQ(p.secondsAbove[0], 4 * 60);  // above 1000 ppm
  EXPECT_EQ(p.secondsAbove[1], 2 * 60);  // above 1400 ppm

  // In the cooling season 24.0 °C is I and 21.0 °C lies outside III.
  o.heatingSeasons.clear();
  const Recording warm =
      recordingFromRecords(describe(98, 'C', 60), {record(monday(9, 0), 500, 240), record(monday(9, 1), 500, 210)});
  const PlaceSurvey q = surveyOne({&warm}, o);
  EXPECT_EQ(share(q.temperature, IndoorCategory::I), 0.5);
  EXPECT_EQ(share(q.temperature, IndoorCategory::IV), 0.5);
  EXPECT_EQ(q.heatingSeconds, 0);
}

TEST(Survey, EachPlaceWeighsByItsOwnLoggersInterval) {
  // One hour each: a one-minute logger and a five-minute logger, the first half of
  // the hour at 2000 ppm.
  const Recording minute = logger("A", monday(8, 0), 60, 60, [](int i) { return i < 30 ? 2000 : 500; });
  const Recording fiveMinutes = logger("B", monday(8, 0), 12, 300, [](int i) { return i < 6 ? 2000 : 500; });
  const SurveyResult r = runSurvey({{"A", {&minute}}, {"B", {&fiveMinutes}}}, mondayOptions());
  ASSERT_EQ(r.places.size(), 2u);
  for (const PlaceSurvey& p : r.places) {
    EXPECT_EQ(p.co2.measured, 3600) << p.name;
    EXPECT_EQ(share(p.co2, IndoorCategory::IV), 0.5) << p.name;
    EXPECT_EQ(p.secondsAbove[1], 1800) << p.name;
    EXPECT_DOUBLE_EQ(p.missingShare().value_or(-1), 0.9) << p.name;
  }
}

TEST(Survey, APlaceWhoseLoggerChangedIsOneTimeline) {
  // A one-minute logger 08:00-08:59 at 2000 ppm, then a five-minute logger from
  // 09:00 at 500 ppm: an hour each, whatever the number of records.
  const Recording first = logger("OLD-1", monday(8, 0), 60, 60, [](int) { return 2000; });
  const Recording second = logger("NEW-7", monday(9, 0), 12, 300, [](int) { return 500; });
  const PlaceSurvey p = surveyOne({&first, &second}, mondayOptions());
  EXPECT_EQ(p.records, 72);
  EXPECT_EQ(p.co2.measured, 7200);
  EXPECT_EQ(share(p.co2, IndoorCategory::IV), 0.5);
  EXPECT_EQ(share(p.co2, IndoorCategory::I), 0.5);
  EXPECT_DOUBLE_EQ(*p.highestHourlyMean, 2000);
  EXPECT_EQ(p.highestHourStart, monday(8, 0));

  // The same download given twice counts once.
  const PlaceSurvey twice = surveyOne({&first, &first, &second}, mondayOptions());
  EXPECT_EQ(twice.records, 72);
  EXPECT_EQ(twice.co2.measured, 7200);
}

TEST(Survey, GapsAndErrorReadingsShowInWhatTheFiguresRestOn) {
  // 08:00-17:59 a minute apart, none 12:00-12:59, CO2 error readings 09:00-09:09.
  LoggerDescription d = describe(98, 'C', 60);
  std::vector<TestRecord> records;
  for (int m = 8 * 60; m < 18 * 60; ++m) {
    if (m >= 12 * 60 && m < 13 * 60) continue;
    records.push_back(record(monday(0, m), m >= 9 * 60 && m < 9 * 60 + 10 ? kError : 600));
  }
  const Recording r = recordingFromRecords(d, records);
  const PlaceSurvey p = surveyOne({&r}, mondayOptions());
  EXPECT_EQ(p.records, 540);
  EXPECT_EQ(p.co2Count.errors, 10);
  EXPECT_EQ(p.co2Count.measurements, 530);
  EXPECT_EQ(p.co2.measured, 530 * 60);
  EXPECT_EQ(p.coveredSeconds, 540 * 60);  // the temperature was measured all along
  EXPECT_DOUBLE_EQ(*p.missingShare(), 0.1);
  // The hour of the gap has no mean; the hour with the errors has its mean.
  EXPECT_DOUBLE_EQ(*p.highestHourlyMean, 600);

  // A place without a record in the period is all gap.
  const PlaceSurvey none = surveyOne({}, mondayOptions());
  EXPECT_EQ(none.occupiedSeconds, 36000);
  EXPECT_EQ(none.missingShare(), 1.0);
  EXPECT_FALSE(none.co2.share(IndoorCategory::I));
  EXPECT_FALSE(none.highestHourlyMean);
}

TEST(Survey, HourlyMeansNeedHalfTheOccupiedHourMeasured) {
  // 10:00-10:20 at 3000 ppm (a third of the hour), 11:00-11:59 at 900 ppm.
  std::vector<TestRecord> records;
  for (int m = 0; m < 20; ++m) records.push_back(record(monday(10, m), 3000));
  for (int m = 0; m < 60; ++m) records.push_back(record(monday(11, m), 900));
  const Recording r = recordingFromRecords(describe(98, 'C', 60), records);
  const PlaceSurvey p = surveyOne({&r}, mondayOptions());
  EXPECT_DOUBLE_EQ(*p.highestHourlyMean, 900);
  EXPECT_EQ(p.highestHourStart, monday(11, 0));
}

TEST(Survey, PlacesComeWorstFirstByCategoryIVThenIII) {
  // Ten minutes each: minutes in IV, minutes in III, the rest I.
  auto place = [](const char* id, int iv, int iii) {
    return logger(id, monday(9, 0), 10, 60, [=](int i) { return i < iv ? 2000 : i < iv + iii ? 1500 : 500; });
  };
  const Recording a = place("a", 1, 0), b = place("b", 1, 5), c = place("c", 3, 0), d = place("d", 0, 9);
  const Recording empty = logger("e", monday(20, 0), 10, 60, [](int) { return 3000; });
  const SurveyResult r =
      runSurvey({{"a", {&a}}, {"e", {&empty}}, {"b", {&b}}, {"c", {&c}}, {"d", {&d}}}, mondayOptions());
  std::vector<std::string> order;
  for (const PlaceSurvey& p : r.places) order.push_back(p.name);
  EXPECT_EQ(order, (std::vector<std::string>{"c", "b", "a", "d", "e"}));
}

TEST(Survey, DecaysAfterOccupiedPeriodsOnly) {
  // 1500 ppm until 18:00, then falling at 2 air changes an hour; the same fall at
  // 03:00, far from any occupied period's end.
  auto fallAt = [](int32_t start) {
    std::vector<TestRecord> records;
    for (int m = -60; m <= 90; ++m) {
      const double ppm = m <= 0 ? 1500 : 420 + 1080 * std::exp(-2.0 * m / 60.0);
      records.push_back(record(start + m * 60, static_cast<int32_t>(std::lround(ppm))));
    }
    return records;
  };
  std::vector<TestRecord> records = fallAt(at("2024-03-05T03:00:00"));
  const Recording night = recordingFromRecords(describe(98, 'C', 60), records);
  const Recording evening = recordingFromRecords(describe(98, 'C', 60), fallAt(monday(18, 0)));
  SurveyOptions o = mondayOptions();
  o.to = at("2024-03-06T00:00:00");
  const PlaceSurvey p = surveyOne({&evening, &night}, o);
  ASSERT_EQ(p.decays.size(), 1u);
  // The finder starts it at the last reading near the top.
  EXPECT_NEAR(p.decays[0].from, monday(18, 0), 120);
  EXPECT_NEAR(p.decays[0].airChangesPerHour, 2.0, 0.05);
  EXPECT_GT(p.decays[0].r2, 0.99);
  EXPECT_NEAR(*p.medianAch(), 2.0, 0.05);
  EXPECT_FALSE(surveyOne({&night}, o).medianAch());
  // A period that ends at 18:30 cuts no stretch short; one that ends at 17:30 does,
  // and the fall after it belongs to no occupied period of the survey.
  o.to = monday(18, 30);
  EXPECT_EQ(surveyOne({&evening}, o).decays.size(), 1u);
  o.to = monday(17, 30);
  const Recording late = recordingFromRecords(describe(98, 'C', 60), fallAt(monday(17, 0)));
  EXPECT_TRUE(surveyOne({&late}, o).decays.empty());
}

TEST(SurveyPeriod, DayRangesAndOverlaps) {
  const std::optional<DayRange> season = parseDayRange("2024-10-01..2025-04-30");
  ASSERT_TRUE(season);
  EXPECT_EQ(dayRangeText(*season), "2024-10-01..2025-04-30");
  EXPECT_EQ(dayRangeText(*parseDayRange("2024-02-29")), "2024-02-29");
  for (const char* bad : {"2024-10-01..", "2024-10-01..2024-09-30", "2024-02-30", "24-10-01", "2024-10-01T08:00"})
    EXPECT_FALSE(parseDayRange(bad)) << bad;
  EXPECT_EQ(overlappingRanges({*parseDayRange("2024-01-01..2024-03-31"), *parseDayRange("2024-10-01..2024-12-31")}),
            "");
  EXPECT_EQ(overlappingRanges({*parseDayRange("2024-01-01..2024-03-31"), *parseDayRange("2024-03-31..2024-04-30")}),
            "2024-01-01..2024-03-31 and 2024-03-31..2024-04-30");
}

}  // namespace
}  // namespace dl
