// Time windows: ISO times and the records between two of them.
#include "analysis/record_range.h"

#include <gtest/gtest.h>

#include "model/logger_clock.h"
#include "tests/support/recordings.h"

namespace dl {
namespace {

int32_t clockOf(const char* date, const char* time) {
  LoggerClock v = 0;
  EXPECT_EQ(parseClockText(date, time, DateOrder::YearMonthDay, v), 0) << date << " " << time;
  return v;
}

TEST(IsoTime, ParsesTheFixedForm) {
  EXPECT_EQ(parseIsoTime("2000-01-01T00:00:00"), 0);
  EXPECT_EQ(parseIsoTime("2024-03-14T09:00:30"), clockOf("2024-03-14", "09:00:30"));
  EXPECT_EQ(parseIsoTime("2024-02-29T23:59:59"), clockOf("2024-02-29", "23:59:59"));
  EXPECT_EQ(parseIsoTime("2000-02-29T12:00:00"), clockOf("2000-02-29", "12:00:00"));  // 2000 is a leap year
  // The clock's last second, past 2068 where clock values no longer fit a signed field.
  EXPECT_EQ(parseIsoTime("2100-12-31T23:59:59"), static_cast<int32_t>(kClockDecodeLimit));
  EXPECT_EQ(parseIsoTime("2070-06-01T00:00:00"), clockOf("2070-06-01", "00:00:00"));
}

TEST(IsoTime, RefusesAnythingElse) {
  const char* bad[] = {
      "",
      "2024-03-14",
      "2024-03-14 09:00:00",  // a blank for the T
      "2024-03-14t09:00:00",
      "2024-3-14T09:00:00",
      "2024-03-14T9:00:00",
      "2024-03-14T09:00:00Z",
      "2024-03-14T09:00:00 ",
      " 2024-03-14T09:00:00",
      "2024/03/14T09:00:00",
      "2024-03-14T09.00.00",
      "+024-03-14T09:00:00",
      "2024-0x-14T09:00:00",
      "1999-12-31T23:59:59",  // before the clock
      "2101-01-01T00:00:00",  // after it
      "2023-02-29T00:00:00",
      "2100-02-29T00:00:00",  // 2100 is no leap year
      "2024-04-31T00:00:00",
      "2024-00-10T00:00:00",
      "2024-13-10T00:00:00",
      "2024-03-00T00:00:00",
      "2024-03-14T24:00:00",
      "2024-03-14T23:60:00",
      "2024-03-14T23:59:60",
      "14-03-2024T09:00:00",  // whatever the date order, year first
  };
  for (const char* text : bad) EXPECT_FALSE(parseIsoTime(text)) << '"' << text << '"';
}

TEST(IsoTime, TextRoundTrips) {
  for (const char* text : {"2000-01-01T00:00:00", "2024-02-29T13:14:15", "2099-12-31T23:59:59", "2100-12-31T23:59:59"})
    EXPECT_EQ(isoTimeText(*parseIsoTime(text)), text);
}

TEST(RecordRange, RecordsBetweenIncludesBothEnds) {
  // Records a minute apart from 09:00.
  const int32_t start = clockOf("2024-03-14", "09:00:00");
  const Recording r = test::recordingOf(test::describe(99), test::Rows(10, {700}), start, 60);
  EXPECT_EQ(wholeRecording(r), (RecordRange{0, 9}));
  EXPECT_EQ(recordsBetween(r, start + 60, start + 180), (RecordRange{1, 3}));
  EXPECT_EQ(recordsBetween(r, start + 61, start + 179), (RecordRange{2, 2}));
  EXPECT_EQ(recordsBetween(r, start - 1000, start + 5000), (RecordRange{0, 9}));
  EXPECT_TRUE(recordsBetween(r, start + 61, start + 119).empty());
  EXPECT_TRUE(recordsBetween(r, start + 600, start + 900).empty());
  EXPECT_TRUE(recordsBetween(r, start + 180, start + 60).empty());
  EXPECT_TRUE(wholeRecording(Recording{}).empty());
  EXPECT_EQ(RecordRange{}.count(), 0);
}

TEST(RecordRange, ClockValuesPast2068) {
  // Above the signed range: compared as the unsigned seconds they are.
  const int32_t start = *parseIsoTime("2069-01-01T00:00:00");
  ASSERT_LT(start, 0);
  const Recording r = test::recordingOf(test::describe(99), test::Rows(5, {700}), start, 3600);
  EXPECT_EQ(recordsBetween(r, *parseIsoTime("2068-12-31T00:00:00"), *parseIsoTime("2069-01-01T02:00:00")),
            (RecordRange{0, 2}));
  EXPECT_EQ(recordsBetween(r, 0, -1), (RecordRange{0, 4}));
}

}  // namespace
}  // namespace dl
