/*
 * Checks the conversions between a logger clock value, a count of seconds from 2000-01-01
 * 00:00:00, and its date and time text. Tables pin down parsing and formatting separately, and a
 * sweep then feeds the formatter's text back to the parser in the same date order. The day count,
 * the digit test and the date reordering are checked directly. The tests share no state, so their
 * order does not matter.
 */
#include <gtest/gtest.h>

#include <string>

#include "model/logger_clock.h"

namespace dl {
namespace {

struct ParseCase {
  const char* date;
  const char* time;
  DateOrder order;
  // 0 when both texts parse, -1 when the date is refused, -2 when the date is good but the time is
  // refused.
  int result;
  uint32_t value;
};

TEST(LoggerClock, ParsesAndRejects) {
  // 2000-03-01 is 31 + 29 = 60 days after the epoch, and 60 * 86400 = 5184000. Repeated dashes or
  // colons and a fourth piece after the date are tolerated, but a sign before a number is not.
  const ParseCase cases[] = {
      {"2000-01-01", "00:00:00", DateOrder::YearMonthDay, 0, 0},
      {"2000-03-01", "00:00:00", DateOrder::YearMonthDay, 0, 5184000},
      {"2004-02-29", "12:30:15", DateOrder::YearMonthDay, 0, 131373015},
      {"2011-10-25", "12:00:00", DateOrder::YearMonthDay, 0, 372859200},
      {"25-10-2011", "12:00:00", DateOrder::DayMonthYear, 0, 372859200},
      {"10-25-2011", "12:00:00", DateOrder::MonthDayYear, 0, 372859200},
      {"2099-12-31", "23:59:59", DateOrder::YearMonthDay, 0, 3155759999u},
      {"2000-02-29", "00:00:00", DateOrder::YearMonthDay, 0, 5097600},
      {"--2011--10-25-extra", "::12:00:00", DateOrder::YearMonthDay, 0, 372859200},
      {"2001-02-29", "00:00:00", DateOrder::YearMonthDay, -1, 0},
      {"1999-12-31", "00:00:00", DateOrder::YearMonthDay, -1, 0},
      {"2100-01-01", "00:00:00", DateOrder::YearMonthDay, -1, 0},
      {"2011-13-01", "00:00:00", DateOrder::YearMonthDay, -1, 0},
      {"2011-10-00", "00:00:00", DateOrder::YearMonthDay, -1, 0},
      {"2011-10", "00:00:00", DateOrder::YearMonthDay, -1, 0},
      {"2011-+10-01", "00:00:00", DateOrder::YearMonthDay, -1, 0},
      {"99999999999-10-01", "00:00:00", DateOrder::YearMonthDay, -1, 0},
      {"2011-10-25", "24:00:00", DateOrder::YearMonthDay, -2, 0},
      {"2011-10-25", "23:59:60", DateOrder::YearMonthDay, -2, 0},
      {"2011-10-25", "23:60:00", DateOrder::YearMonthDay, -2, 0},
      {"2011-10-25", "12:00", DateOrder::YearMonthDay, -2, 0},
      {"2011-10-25", "12:00:+5", DateOrder::YearMonthDay, -2, 0},
      {"2011-10-25", "", DateOrder::YearMonthDay, -2, 0},
      {"2011-10-25", "9999999999:00:00", DateOrder::YearMonthDay, -2, 0},
      {"", "00:00:00", DateOrder::YearMonthDay, -1, 0},
  };
  for (const ParseCase& c : cases) {
    // A value no case expects, so that a refused text can be seen to leave the output as it was.
    LoggerClock out = 12345;
    const int r = parseClockText(c.date, c.time, c.order, out);
    EXPECT_EQ(r, c.result) << c.date << " " << c.time;
    // Compared unsigned: the last second of 2099 is 3155759999, above the signed 32-bit maximum of
    // 2147483647.
    EXPECT_EQ(static_cast<uint32_t>(out), c.result == 0 ? c.value : 12345u) << c.date << " " << c.time;
  }
}

TEST(LoggerClock, FormatsInEveryDateOrder) {
  struct Case {
    uint32_t value;
    DateOrder order;
    const char* date;
    const char* time;
  };
  const Case cases[] = {
      {0, DateOrder::YearMonthDay, "2000-01-01", "00:00:00"},
      {372859200, DateOrder::YearMonthDay, "2011-10-25", "12:00:00"},
      {372859200, DateOrder::DayMonthYear, "25-10-2011", "12:00:00"},
      {372859200, DateOrder::MonthDayYear, "10-25-2011", "12:00:00"},
      {31 * 86400 - 1 + 1, DateOrder::YearMonthDay, "2000-02-01", "00:00:00"},
      {59 * 86400 - 1 + 1, DateOrder::YearMonthDay, "2000-02-29", "00:00:00"},
      {3155759999u, DateOrder::YearMonthDay, "2099-12-31", "23:59:59"},
      {90, DateOrder::YearMonthDay, "2000-01-01", "00:01:30"},
      // The last decodable second, and values past it, which show as that second.
      {3187295999u, DateOrder::YearMonthDay, "2100-12-31", "23:59:59"},
      {3187296000u, DateOrder::YearMonthDay, "2100-12-31", "23:59:59"},
      {0xFFFFFFFFu, DateOrder::DayMonthYear, "31-12-2100", "23:59:59"},
  };
  for (const Case& c : cases) {
    const ClockText t = formatClockValue(c.value, c.order);
    EXPECT_STREQ(t.date, c.date) << c.value;
    EXPECT_STREQ(t.time, c.time) << c.value;
  }
}

TEST(LoggerClock, RoundTripsEveryOrder) {
  for (DateOrder order : {DateOrder::MonthDayYear, DateOrder::DayMonthYear, DateOrder::YearMonthDay}) {
    // Stops at the first second of 2100, a year the parser refuses. Each step is 90 days and 1777
    // seconds, so the time of day shifts along with the date.
    for (uint32_t v = 0; v < 3155760000u; v += 7777777u) {
      const ClockText t = formatClockValue(v, order);
      LoggerClock back = 0;
      ASSERT_EQ(parseClockText(t.date, t.time, order, back), 0) << t.date;
      EXPECT_EQ(static_cast<uint32_t>(back), v) << t.date << " " << t.time;
    }
  }
}

TEST(LoggerClock, DayCountAndNumberText) {
  // Days count from 1, and 2000 is a leap year of 366 days, so 2001 starts at 367. A date before
  // 2000 gives 0.
  EXPECT_EQ(dayNumber(2000, 1, 1), 1u);
  EXPECT_EQ(dayNumber(2001, 1, 1), 367u);
  EXPECT_EQ(dayNumber(1999, 12, 31), 0u);
  // All digits, yet refused for its length of eleven.
  EXPECT_FALSE(isDigitText("12345678901"));
  EXPECT_TRUE(isDigitText("2024"));
  EXPECT_FALSE(isDigitText("+5"));
  EXPECT_FALSE(isDigitText("1 2"));
  EXPECT_TRUE(isDigitText(""));
}

TEST(LoggerClock, TodayInEveryOrder) {
  // The input is in month-day-year order whatever order is asked for.
  EXPECT_EQ(reorderDate(DateOrder::MonthDayYear, "03-15-2024"), "03-15-2024");
  EXPECT_EQ(reorderDate(DateOrder::DayMonthYear, "03-15-2024"), "15-03-2024");
  EXPECT_EQ(reorderDate(DateOrder::YearMonthDay, "03-15-2024"), "2024-03-15");
  // Today's date changes, so only its length is fixed.
  EXPECT_EQ(todayDateText(DateOrder::YearMonthDay).size(), 10u);
}

}  // namespace
}  // namespace dl
