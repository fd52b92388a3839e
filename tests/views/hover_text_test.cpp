// The chart's hover box text and the record nearest to a place on the x axis.
//
// Built by tests/views/CMakeLists.txt:
//   target_sources(views_core_tests PRIVATE hover_text_test.cpp)
#include "views/hover_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "model/logger_clock.h"
#include "tests/support/recordings.h"

namespace dl {
namespace {

using test::describe;
using test::recordingFromRecords;
using test::recordingOf;
using test::TestRecord;

// Dates are read as year-month-day whatever order a test later asks for. parseClockText returns 0
// on success; the check is non-fatal, so a text it rejects marks the calling test failed but still
// lets it run on.
int32_t clockOf(const char* date, const char* time) {
  LoggerClock clock = 0;
  EXPECT_EQ(parseClockText(date, time, DateOrder::YearMonthDay, clock), 0);
  return clock;
}

TEST(HoverTextTest, DateTimeAndEachChannelShownWithItsUnit) {
  struct Case {
    int32_t model;
    char unit;
    std::vector<int32_t> row;  // raw readings by channel
    std::vector<int> channels;
    const char* text;  // after the date line
  };
  // Readings are tenths of a degree Fahrenheit in the recording whatever its unit letter, and only
  // the text is converted: 215 is 21.5 °F, or (21.5 - 32) / 1.8 = -5.8 °C. Gas readings are whole
  // ppm. The lines follow the order of the channel list, not that of the table.
  const Case cases[] = {
      // Fahrenheit readings shown as the table shows them, in the order asked for.
      {99,
       'F',
       {215, 456, 502, 586, 0, 12, 850},
       {AirTemp, Humidity, DewPoint, WetBulb, CarbonMonoxide, CarbonDioxide},
       "\nTair: 21.5 \u00B0F\nRH: 45.6 %\nDP: 50.2 \u00B0F\nWBT: 58.6 \u00B0F\nCO: 12 ppm\nCO2: 850 ppm"},
      {99, 'F', {215, 456, 0, 0, 0, 0, 850}, {CarbonDioxide, AirTemp}, "\nCO2: 850 ppm\nTair: 21.5 \u00B0F"},
      // Celsius recordings: temperatures converted like the table's, lower-case letter too.
      {97, 'C', {215, 456, 502}, {AirTemp, DewPoint}, "\nTair: -5.8 \u00B0C\nDP: 10.1 \u00B0C"},
      {97, 'c', {320}, {AirTemp}, "\nTair: 0.0 \u00B0C"},
      // Error readings: their code, no unit.
      {99,
       'C',
       {32763, 32731, 32731, 0, 0, 0, 32765},
       {AirTemp, DewPoint, CarbonDioxide},
       "\nTair: E04\nDP: E36\nCO2: E02"},
      {99, 'C', {32667}, {AirTemp}, "\nTair: E100"},
      // Channels the model lacks, and those the table has no column for, are left out.
      {96,
       'F',
       {700, 456, 0, 0, 0, 3, 900},
       {AirTemp, Humidity, DewPoint, CarbonMonoxide, CarbonDioxide},
       "\nTair: 70.0 \u00B0F\nCO: 3 ppm\nCO2: 900 ppm"},
      {98, 'F', {700, 456, 0, 0, 0, 3, 900}, {CarbonMonoxide, DuctTemp, AirVelocity, Humidity}, "\nRH: 45.6 %"},
      {99, 'F', {700}, {-1, kChannelCount, AirTemp}, "\nTair: 70.0 \u00B0F"},
      {99, 'F', {700}, {}, ""},
  };
  const LoggerClock clock = clockOf("2008-05-17", "13:04:05");
  for (const Case& c : cases) {
    const Recording r = recordingOf(describe(c.model, c.unit), {c.row}, clock);
    // The date line is put in front here, so the case with an empty channel list expects the date
    // line alone, with no line break after it.
    EXPECT_EQ(hoverText(r, 0, c.channels, DateOrder::YearMonthDay), std::string("2008-05-17 13:04:05") + c.text)
        << "model " << c.model << " unit " << c.unit;
  }
}

// The records are a minute apart and start one minute before midnight, so record 1 falls on the
// next day at 00:00:00. A text built from the recording's start instead of the asked record's own
// clock would show the wrong day.
TEST(HoverTextTest, DateInTheSettingsOrderForTheRecordAsked) {
  const Recording r = recordingOf(describe(99, 'F'), {{700}, {701}, {702}}, clockOf("2008-05-17", "23:59:00"), 60);
  EXPECT_EQ(hoverText(r, 1, {AirTemp}, DateOrder::YearMonthDay), "2008-05-18 00:00:00\nTair: 70.1 \u00B0F");
  EXPECT_EQ(hoverText(r, 2, {AirTemp}, DateOrder::DayMonthYear), "18-05-2008 00:01:00\nTair: 70.2 \u00B0F");
  EXPECT_EQ(hoverText(r, 0, {AirTemp}, DateOrder::MonthDayYear), "05-17-2008 23:59:00\nTair: 70.0 \u00B0F");
}

// Record indexes count from 0, so with one record held, 1 is already past the end. An empty
// recording has no valid index, not even 0.
TEST(HoverTextTest, NothingForARecordNotHeld) {
  const Recording r = recordingOf(describe(99), {{700}});
  EXPECT_EQ(hoverText(r, -1, {AirTemp}, DateOrder::YearMonthDay), "");
  EXPECT_EQ(hoverText(r, 1, {AirTemp}, DateOrder::YearMonthDay), "");
  EXPECT_EQ(hoverText(Recording{}, 0, {AirTemp}, DateOrder::YearMonthDay), "");
}

// The heading shows the index plus one: record 2 reads "No. 3". Indexes outside the recording give
// an empty text, not a heading without lines.
TEST(HoverTextTest, TheTablesRecordNumberHeadsTheCurrentRecordingsLines) {
  const Recording r = recordingOf(describe(99, 'F'), {{700}, {701}, {702}}, clockOf("2008-05-17", "23:59:00"), 60);
  EXPECT_EQ(numberedHoverText(r, 0, {AirTemp}, DateOrder::YearMonthDay),
            "No. 1  2008-05-17 23:59:00\nTair: 70.0 \u00B0F");
  EXPECT_EQ(numberedHoverText(r, 2, {}, DateOrder::DayMonthYear), "No. 3  18-05-2008 00:01:00");
  EXPECT_EQ(numberedHoverText(r, 3, {AirTemp}, DateOrder::YearMonthDay), "");
  EXPECT_EQ(numberedHoverText(r, -1, {AirTemp}, DateOrder::YearMonthDay), "");
}

// The flag selects Celsius and matters for temperatures only. kChannelCount is one past the last
// channel and must give an empty unit.
TEST(HoverTextTest, UnitsOfEveryChannel) {
  EXPECT_EQ(channelUnitText(AirTemp, true), "\u00B0C");
  EXPECT_EQ(channelUnitText(WetBulb, false), "\u00B0F");
  EXPECT_EQ(channelUnitText(Humidity, true), "%");
  EXPECT_EQ(channelUnitText(CarbonMonoxide, false), "ppm");
  EXPECT_EQ(channelUnitText(AirVelocity, true), "m/s");
  EXPECT_EQ(channelUnitText(kChannelCount, true), "");
}

// Records at uneven clock steps (the logger's clock may be set between two runs).
Recording unevenClocks() {
  // Each entry is a clock value and its readings; the readings stay empty because only the clocks
  // matter to the search. The long gap from 1120 to 5000 has its middle at 3060, far from where an
  // even spacing would put it.
  return recordingFromRecords(describe(99), {{1000, {}}, {1060, {}}, {1120, {}}, {5000, {}}, {5010, {}}});
}

TEST(NearestRecordTest, TimeModeFindsTheNearestClockAndClamps) {
  const Recording r = unevenClocks();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double x;
    int record;
  };
  // A place exactly halfway belongs to the later record: 1030 lies 30 from both 1000 and 1060 and
  // gives record 1, and 5005 gives record 4. Places before the first clock or after the last,
  // infinities included, give the end records.
  const Case cases[] = {
      {1000, 0}, {1029, 0}, {1030, 1}, {1031, 1}, {1060, 1},  {1119.9, 2}, {3059, 2}, {3061, 3},
      {5004, 3}, {5005, 4}, {5010, 4}, {0, 0},    {-1e12, 0}, {1e12, 4},   {-inf, 0}, {inf, 4},
  };
  for (const Case& c : cases) EXPECT_EQ(nearestRecord(r, c.x, true), c.record) << "x " << c.x;
  // NaN compares false with every number, so it has no nearest record and cannot be clamped to an
  // end; -1 stands for no record.
  EXPECT_EQ(nearestRecord(r, nan, true), -1);
}

TEST(NearestRecordTest, TimeModeReadsClocksAsUnsigned) {
  // This is above 2147483647, the largest int32_t. Read as signed, both clocks would be negative
  // and lie before all three places asked for, so the lookups at late + 10 and at 0 would wrongly
  // give record 1.
  const uint32_t late = 3000000000u;
  const Recording r = recordingFromRecords(describe(99), {{late, {}}, {late + 60, {}}});
  EXPECT_EQ(nearestRecord(r, late + 50.0, true), 1);
  EXPECT_EQ(nearestRecord(r, late + 10.0, true), 0);
  EXPECT_EQ(nearestRecord(r, 0, true), 0);
}

TEST(NearestRecordTest, RecordNumberModeRoundsAndClamps) {
  const Recording r = unevenClocks();  // records 1..5
  struct Case {
    double x;
    int record;
  };
  // The place is rounded to a record number, then made an index by taking one off: 1.49 rounds to
  // 1 and gives 0, 1.5 rounds to 2 and gives 1. 5.4 rounds to 5, the last record; numbers outside
  // 1..5 go to the nearer end.
  const Case cases[] = {{1, 0}, {1.49, 0}, {1.5, 1}, {2.7, 2}, {5, 4}, {5.4, 4}, {0.2, 0}, {-7, 0}, {1e9, 4}};
  for (const Case& c : cases) EXPECT_EQ(nearestRecord(r, c.x, false), c.record) << "x " << c.x;
  // A clock value means nothing here: it is just a record number past the end.
  EXPECT_EQ(nearestRecord(r, 1060, false), 4);
}

// A single record is the nearest to any finite place in either mode, however far off, while an
// empty recording gives -1 instead of a clamped index.
TEST(NearestRecordTest, OneRecordOrNone) {
  const Recording one = recordingOf(describe(99), {{700}});
  EXPECT_EQ(nearestRecord(one, -5, true), 0);
  EXPECT_EQ(nearestRecord(one, 1e10, true), 0);
  EXPECT_EQ(nearestRecord(one, 3, false), 0);
  EXPECT_EQ(nearestRecord(Recording{}, 1000, true), -1);
  EXPECT_EQ(nearestRecord(Recording{}, 1, false), -1);
}

}  // namespace
}  // namespace dl
