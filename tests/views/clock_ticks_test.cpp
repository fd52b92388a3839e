// The time axis's ticks: the step chosen for the span and the room, where the ticks
// fall, and what their labels say.
//
// Built by tests/views/CMakeLists.txt:
//   target_sources(views_core_tests PRIVATE clock_ticks_test.cpp)
#include "views/clock_ticks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "model/logger_clock.h"

namespace dl {
namespace {

constexpr double kDay = 86400;

double clockOf(const char* date, const char* time = "00:00:00") {
  LoggerClock clock = 0;
  EXPECT_EQ(parseClockText(date, time, DateOrder::YearMonthDay, clock), 0);
  // Through uint32_t, because a clock value from 2^31 on (the year 2068) is negative as a signed
  // number and would land left of the axis.
  return static_cast<uint32_t>(clock);
}

// The ticks inside the span.
int ticksWithin(const ClockTicks& t, double lower, double upper) {
  // Counts both ends as inside. The ticks chosen include one beyond each end, so their plain
  // number would be too high to compare with the room.
  int n = 0;
  for (double tick : t.ticks) n += tick >= lower && tick <= upper;
  return n;
}

TEST(ClockTicksTest, TheStepSuitsTheSpanAndTheRoom) {
  const double start = clockOf("2024-03-11", "08:17:00");  // a Monday
  struct Case {
    double span;
    int room;
    double step;
    ClockTickLabel label;
  };
  // One day from 08:17 with room for 8 takes three-hour steps: 09:00, 12:00 and so on to 06:00,
  // exactly 8 ticks. With room for 4 it takes six-hour steps: 12:00, 18:00, 00:00, 06:00. Month
  // steps are given in nominal 30-day months, so 60 days stands for two months and 720 days for
  // twenty-four.
  const Case cases[] = {
      {50, 8, 10, ClockTickLabel::Time},
      {600, 8, 120, ClockTickLabel::Time},
      {kDay, 8, 10800, ClockTickLabel::Time},
      {kDay, 4, 21600, ClockTickLabel::Time},
      {3 * kDay, 8, 43200, ClockTickLabel::TimeAndDate},
      // Eleven days: a date every other day, not one date in all.
      {11 * kDay, 8, 2 * kDay, ClockTickLabel::Date},
      {11 * kDay, 12, kDay, ClockTickLabel::Date},
      {50 * kDay, 8, 7 * kDay, ClockTickLabel::Date},
      {100 * kDay, 8, 14 * kDay, ClockTickLabel::Date},
      {400 * kDay, 8, 60 * kDay, ClockTickLabel::Month},
      {3650 * kDay, 8, 720 * kDay, ClockTickLabel::Month},
  };
  for (const Case& c : cases) {
    const ClockTicks t = chooseClockTicks(start, start + c.span, c.room);
    // Exact comparison of doubles works here because every step is a whole number of seconds.
    EXPECT_EQ(t.step, c.step) << "span " << c.span << " room " << c.room;
    EXPECT_EQ(t.label, c.label) << "span " << c.span << " room " << c.room;
    const int within = ticksWithin(t, start, start + c.span);
    EXPECT_LE(within, c.room) << "span " << c.span;
    EXPECT_GE(within, 2) << "span " << c.span;
    // One tick beyond each end, for the sub-ticks there.
    EXPECT_LT(t.ticks.front(), start);
    EXPECT_GT(t.ticks.back(), start + c.span);
  }
}

TEST(ClockTicksTest, TicksFallOnMidnightsMondaysAndFirstsOfTheMonth) {
  const double start = clockOf("2024-03-13", "15:40:00");  // a Wednesday
  const ClockTicks hours = chooseClockTicks(start, start + 2 * kDay, 8);
  // Clock value 0 is a midnight, so a tick on a round time of day is a whole multiple of the step.
  for (double tick : hours.ticks) EXPECT_EQ(std::fmod(tick, hours.step), 0) << tick;

  const ClockTicks days = chooseClockTicks(start, start + 11 * kDay, 8);
  for (double tick : days.ticks) EXPECT_EQ(std::fmod(tick, kDay), 0) << tick;

  const ClockTicks weeks = chooseClockTicks(start, start + 50 * kDay, 8);
  ASSERT_EQ(weeks.step, 7 * kDay);
  // Weeks need a known Monday to measure from, since clock value 0, 1 January 2000, was a
  // Saturday. For an earlier Monday fmod gives -0, which still equals 0.
  const double monday = clockOf("2024-03-18");
  for (double tick : weeks.ticks) EXPECT_EQ(std::fmod(tick - monday, 7 * kDay), 0) << tick;

  const ClockTicks months = chooseClockTicks(start, start + 400 * kDay, 8);
  ASSERT_EQ(months.label, ClockTickLabel::Month);
  std::vector<std::string> labels;
  // Month ticks have to follow the calendar: 60 days after 1 March is 30 April, not 1 May, so
  // adding the nominal step would fail the check for day 01.
  for (double tick : months.ticks) {
    const ClockText text = formatClockValue(static_cast<uint32_t>(tick), DateOrder::YearMonthDay);
    EXPECT_STREQ(text.time, "00:00:00");
    // Skips the eight characters of "2024-03-" to leave the day.
    EXPECT_STREQ(text.date + 8, "01") << text.date;
    labels.push_back(clockTickLabel(tick, months, DateOrder::YearMonthDay));
  }
  // The first label is the tick before the start: 1 March, ahead of 13 March.
  EXPECT_EQ(labels.front(), "2024-03");
  EXPECT_EQ(labels[1], "2024-05");
  EXPECT_EQ(labels[2], "2024-07");
}

TEST(ClockTicksTest, LabelsSayTheTimeTheDateOrTheMonthInTheDateOrder) {
  const double tick = clockOf("2024-03-14", "14:30:05");
  struct Case {
    double span;
    DateOrder dateOrder;
    const char* label;
  };
  const Case cases[] = {
      {50, DateOrder::YearMonthDay, "14:30:05"},
      {3600, DateOrder::YearMonthDay, "14:30"},
      {3 * kDay, DateOrder::YearMonthDay, "14:30\n2024-03-14"},
      {3 * kDay, DateOrder::DayMonthYear, "14:30\n14-03-2024"},
      {11 * kDay, DateOrder::MonthDayYear, "03-14-2024"},
      {400 * kDay, DateOrder::YearMonthDay, "2024-03"},
      {400 * kDay, DateOrder::DayMonthYear, "03-2024"},
      {400 * kDay, DateOrder::MonthDayYear, "03-2024"},
  };
  for (const Case& c : cases) {
    // The span only selects the kind of label. The tick sits at its middle and need not be one of
    // the ticks chosen, which is how 14:30:05 can show its seconds being dropped at a span of one
    // hour.
    const ClockTicks t = chooseClockTicks(tick - c.span / 2, tick + c.span / 2, 8);
    EXPECT_EQ(clockTickLabel(tick, t, c.dateOrder), c.label) << "span " << c.span;
  }
  const ClockTicks t = chooseClockTicks(0, 100, 8);
  // Neither value is a clock value: -10 lies before the first, and 5e9 is above 2^32 - 1, about
  // 4.29e9. Both give an empty label rather than a wrapped date.
  EXPECT_EQ(clockTickLabel(-10, t, DateOrder::YearMonthDay), "");
  EXPECT_EQ(clockTickLabel(5e9, t, DateOrder::YearMonthDay), "");
}

TEST(ClockTicksTest, NoTicksForAnEmptySpanAndABoundForAnyRoom) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_TRUE(chooseClockTicks(100, 100, 8).ticks.empty());
  EXPECT_TRUE(chooseClockTicks(200, 100, 8).ticks.empty());
  // NaN compares false with everything, so it needs its own case beside the empty and reversed
  // spans.
  EXPECT_TRUE(chooseClockTicks(nan, 100, 8).ticks.empty());
  EXPECT_TRUE(chooseClockTicks(0, std::numeric_limits<double>::infinity(), 8).ticks.empty());
  // No room at all still gets a tick; a vast room is not taken as a million ticks.
  EXPECT_GE(ticksWithin(chooseClockTicks(0, 1000, 0), 0, 1000), 1);
  // Taken literally, this room would allow a step of about 4 seconds over some 127 years, around a
  // billion ticks.
  EXPECT_LE(chooseClockTicks(0, 4e9, 1 << 30).ticks.size(), 1100u);
  // Before the clock's first day and near its last, ticks go on.
  EXPECT_GE(ticksWithin(chooseClockTicks(-3 * kDay * 400, 3 * kDay * 400, 8), 0, 3 * kDay * 400), 1);
  // The upper end is less than a day short of 2^32 seconds, so the tick beyond it can lie past the
  // last clock value.
  EXPECT_GE(chooseClockTicks(4.29e9, 4.2949e9, 8).ticks.size(), 3u);
}

}  // namespace
}  // namespace dl
