/*
 * Holds the fast clock text writer against two references: printf output built from split calendar
 * fields, and a table of fixed dates. The writer keeps the text of the last day it wrote, so each
 * one is reused over a run of values and the order of those values is part of the test. The time
 * is written by a static function that needs no writer. The same sweep also checks
 * formatClockValue.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "model/logger_clock.h"

namespace dl {
namespace {

// The texts as printf makes them from the calendar fields.
std::string printedDate(uint32_t value, DateOrder order) {
  int y, mo, d, h, mi, s;
  splitClockValue(value, y, mo, d, h, mi, s);
  char buf[32];
  if (order == DateOrder::YearMonthDay)
    std::snprintf(buf, sizeof buf, "%4d-%02d-%02d", y, mo, d);
  else if (order == DateOrder::DayMonthYear)
    std::snprintf(buf, sizeof buf, "%02d-%02d-%4d", d, mo, y);
  else
    std::snprintf(buf, sizeof buf, "%02d-%02d-%4d", mo, d, y);
  return buf;
}

std::string printedTime(uint32_t value) {
  int y, mo, d, h, mi, s;
  splitClockValue(value, y, mo, d, h, mi, s);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", h, mi, s);
  return buf;
}

std::string writtenDate(ClockTextWriter& w, uint32_t value) {
  char buf[ClockTextWriter::kDateChars];
  // The string is built from the returned length, so the buffer needs no terminating zero.
  return std::string(buf, w.writeDate(value, buf));
}

std::string writtenTime(uint32_t value) {
  char buf[ClockTextWriter::kTimeChars];
  return std::string(buf, ClockTextWriter::writeTime(value, buf));
}

// Across the whole calendar, forwards and then backwards (a day already passed
// must not keep the text of the last one), in every order.
TEST(ClockTextWriter, MatchesTheCalendarEverywhere) {
  for (DateOrder order : {DateOrder::MonthDayYear, DateOrder::DayMonthYear, DateOrder::YearMonthDay}) {
    ClockTextWriter w(order);
    // Mismatches are counted and reported once per order, since a check per value could print a
    // flood of failures.
    int mismatches = 0;
    // A step of 7919 s is about 2 h 12 min, so each day is visited several times and at shifting
    // times of day.
    for (uint32_t v = 0; v <= kClockDecodeLimit - 7919; v += 7919) {
      const ClockText t = formatClockValue(v, order);
      if (writtenDate(w, v) != printedDate(v, order) || writtenTime(v) != printedTime(v) ||
          t.date != printedDate(v, order) || t.time != printedTime(v))
        ++mismatches;
    }
    // Each step back is 37 days and 11 s. Stopping below 40 days keeps the unsigned value from
    // wrapping past zero.
    for (uint32_t v = kClockDecodeLimit; v >= 86400u * 40; v -= 86400u * 37 + 11)
      if (writtenDate(w, v) != printedDate(v, order)) ++mismatches;
    EXPECT_EQ(mismatches, 0) << "order " << dateOrderText(order);
  }
}

TEST(ClockTextWriter, DayChangesAndValuesPastTheCalendar) {
  LoggerClock v = 0;
  ASSERT_EQ(parseClockText("2023-12-31", "23:59:59", DateOrder::YearMonthDay, v), 0);
  const uint32_t lastSecondOf2023 = static_cast<uint32_t>(v);
  ASSERT_EQ(parseClockText("2024-02-28", "23:59:59", DateOrder::YearMonthDay, v), 0);
  const uint32_t beforeLeapDay = static_cast<uint32_t>(v);
  struct Case {
    uint32_t value;
    const char* ymd;
    const char* dmy;
    const char* mdy;
    const char* time;
  };
  // The rows run in this order through the same writers. The last one returns to 2024 after the
  // capped values, so text kept from 2100 would show. For the leap day, 86401 s after 23:59:59 on
  // 28 February is midnight on 1 March.
  const Case cases[] = {
      {lastSecondOf2023, "2023-12-31", "31-12-2023", "12-31-2023", "23:59:59"},
      {lastSecondOf2023 + 1, "2024-01-01", "01-01-2024", "01-01-2024", "00:00:00"},
      {beforeLeapDay, "2024-02-28", "28-02-2024", "02-28-2024", "23:59:59"},
      {beforeLeapDay + 1, "2024-02-29", "29-02-2024", "02-29-2024", "00:00:00"},
      {beforeLeapDay + 86401, "2024-03-01", "01-03-2024", "03-01-2024", "00:00:00"},
      {0, "2000-01-01", "01-01-2000", "01-01-2000", "00:00:00"},
      {kClockDecodeLimit, "2100-12-31", "31-12-2100", "12-31-2100", "23:59:59"},
      {kClockDecodeLimit + 1, "2100-12-31", "31-12-2100", "12-31-2100", "23:59:59"},
      {UINT32_MAX, "2100-12-31", "31-12-2100", "12-31-2100", "23:59:59"},
      {lastSecondOf2023 + 61, "2024-01-01", "01-01-2024", "01-01-2024", "00:01:00"},
  };
  ClockTextWriter ymd(DateOrder::YearMonthDay), dmy(DateOrder::DayMonthYear), mdy(DateOrder::MonthDayYear);
  for (const Case& c : cases) {
    EXPECT_EQ(writtenDate(ymd, c.value), c.ymd) << c.value;
    EXPECT_EQ(writtenDate(dmy, c.value), c.dmy) << c.value;
    EXPECT_EQ(writtenDate(mdy, c.value), c.mdy) << c.value;
    EXPECT_EQ(writtenTime(c.value), c.time) << c.value;
  }
}

}  // namespace
}  // namespace dl
