// Where the ticks of a time axis go and what they say: logger clock values (seconds
// since 2000-01-01, local time) from a second to years apart, chosen for the span
// and the room the axis has, so that every label can be read. Plain C++: the chart
// and printed charts take their time ticks from here.
#pragma once

#include <string>
#include <vector>

#include "model/logger_clock.h"

namespace dl {

// What the labels of a tick choice hold.
enum class ClockTickLabel { Time, TimeAndDate, Date, Month };

struct ClockTicks {
  double step = 0;            // seconds between ticks; about 30 days per month for months
  std::vector<double> ticks;  // rising; one past each end of the span too
  int subTicks = 0;           // sub-ticks between two ticks, on whole units
  ClockTickLabel label = ClockTickLabel::Time;
};

// Steps of whole seconds, minutes, hours (on the hour), days (from midnight), weeks
// (from Monday) or calendar months: the smallest that leaves no more than maxTicks
// ticks in the span (at least one tick). Labels carry the time of day, with the
// date under it where the span is more than a day; from a step of a day on the
// date alone, and from a month on the month. An empty or reversed span has no ticks.
ClockTicks chooseClockTicks(double lower, double upper, int maxTicks);

// A tick's label, lines split by '\n': "14:30", "14:30:05", "14:30\n2024-03-14",
// "2024-03-14" or "2024-03" (dates in the date order, without the day for months).
// Empty for a value outside the clock's range.
std::string clockTickLabel(double tick, const ClockTicks& ticks, DateOrder dateOrder);

}  // namespace dl
