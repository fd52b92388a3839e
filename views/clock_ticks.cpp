#include "views/clock_ticks.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "model/logger_clock.h"

namespace dl {

namespace {

constexpr double kDay = 86400;
constexpr double kWeek = 7 * kDay;
constexpr double kMonth = 30 * kDay;  // a step's size only; the ticks are on the 1st
constexpr double kLastClock = 4294967295.0;
// 2000-01-03, the first Monday of the clock: weeks count from it.
constexpr double kFirstMonday = 2 * kDay;

struct Step {
  double seconds;
  int subTicks;
};
// Whole units, each sub-tick on a whole unit too.
constexpr Step kSteps[] = {
    {1, 0},     {2, 1},     {5, 4},     {10, 1},   {15, 2},       {30, 5},    {60, 3},
    {120, 1},   {300, 4},   {600, 1},   {900, 2},  {1800, 5},     {3600, 3},  {7200, 1},
    {10800, 2}, {21600, 5}, {43200, 3}, {kDay, 3}, {2 * kDay, 1}, {kWeek, 6}, {2 * kWeek, 1},
};
constexpr int kMonthSteps[] = {1, 2, 3, 6, 12, 24, 60, 120};

// The clock value of the first of a month counted from January 2000 (month 0).
double monthStart(long long month) {
  const int year = 2000 + static_cast<int>(month / 12);
  return (static_cast<double>(dayNumber(year, static_cast<int>(month % 12) + 1, 1)) - 1) * kDay;
}

long long monthOf(double clock) {
  if (clock <= 0) return 0;
  int year, month, day, hour, minute, second;
  splitClockValue(clock >= kLastClock ? static_cast<uint32_t>(kLastClock) : static_cast<uint32_t>(clock), year, month,
                  day, hour, minute, second);
  return (year - 2000) * 12LL + (month - 1);
}

void evenTicks(ClockTicks& t, double lower, double upper, double origin) {
  // From the tick before the span, so that its sub-ticks reach the start.
  double first = std::floor((lower - origin) / t.step) * t.step + origin;
  if (first >= lower) first -= t.step;
  for (double tick = first; tick <= upper + t.step; tick += t.step) t.ticks.push_back(tick);
}

void monthTicks(ClockTicks& t, double lower, double upper, int months) {
  long long m = monthOf(lower) / months * months;
  if (m > 0 && monthStart(m) > lower) m -= months;
  const long long last = monthOf(upper) + months;
  for (; m <= last; m += months) t.ticks.push_back(monthStart(m));
  // Before 2000 there is no calendar: one tick a step back stands for the one outside.
  if (lower < 0) t.ticks.insert(t.ticks.begin(), t.ticks.front() - months * kMonth);
}

}  // namespace

ClockTicks chooseClockTicks(double lower, double upper, int maxTicks) {
  ClockTicks t;
  if (!(lower < upper) || !std::isfinite(lower) || !std::isfinite(upper)) return t;
  const double span = upper - lower;
  // A handful of ticks is all an axis shows; a bound keeps a bad count from making millions.
  const double wanted = span / std::clamp(maxTicks, 1, 1000);
  for (const Step& s : kSteps) {
    if (s.seconds < wanted) continue;
    t.step = s.seconds;
    t.subTicks = s.subTicks;
    t.label = s.seconds >= kDay ? ClockTickLabel::Date
              : span > kDay     ? ClockTickLabel::TimeAndDate
                                : ClockTickLabel::Time;
    evenTicks(t, lower, upper, s.seconds == kWeek || s.seconds == 2 * kWeek ? kFirstMonday : 0);
    return t;
  }
  int months = kMonthSteps[sizeof kMonthSteps / sizeof kMonthSteps[0] - 1];
  for (const int m : kMonthSteps) {
    if (m * kMonth >= wanted) {
      months = m;
      break;
    }
  }
  // Beyond ten years: whole decades.
  if (months * kMonth < wanted) months = static_cast<int>(std::ceil(wanted / (120 * kMonth))) * 120;
  t.step = months * kMonth;
  t.label = ClockTickLabel::Month;
  monthTicks(t, lower, upper, months);
  return t;
}

std::string clockTickLabel(double tick, const ClockTicks& ticks, DateOrder dateOrder) {
  if (tick < 0 || tick > kLastClock) return {};
  const ClockText text = formatClockValue(static_cast<uint32_t>(std::llround(tick)), dateOrder);
  std::string time = text.time;
  // hh:mm where the ticks fall on whole minutes.
  if (ticks.step >= 60 && std::fmod(ticks.step, 60) == 0) time.resize(5);
  std::string date = text.date;
  switch (ticks.label) {
    case ClockTickLabel::Time: return time;
    case ClockTickLabel::TimeAndDate: return time + '\n' + date;
    case ClockTickLabel::Date: return date;
    case ClockTickLabel::Month:
      // The day taken out of the date, whichever place it has: "2024-03", "03-2024".
      if (dateOrder == DateOrder::YearMonthDay) return date.substr(0, 7);
      if (dateOrder == DateOrder::DayMonthYear) return date.substr(3);
      return date.substr(0, 2) + date.substr(5);
  }
  return time;
}

}  // namespace dl
