// The calendar of a survey: its period, the dates left out (holidays) and the
// heating seasons, all in days of the loggers' clock.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/clock_days.h"

namespace dl {

// Days (clockDay's numbers) first..last, both included.
struct DayRange {
  uint32_t first = 0;
  uint32_t last = 0;
  bool contains(uint32_t day) const { return day >= first && day <= last; }
};

// "YYYY-MM-DD" or "YYYY-MM-DD..YYYY-MM-DD" (the end not before the start);
// nothing for anything else.
std::optional<DayRange> parseDayRange(std::string_view text);
// "YYYY-MM-DD", or "YYYY-MM-DD..YYYY-MM-DD" for more than one day.
std::string dayRangeText(const DayRange& range);
// The first two of the ranges that share a day, as "A and B"; empty when none do.
std::string overlappingRanges(const std::vector<DayRange>& ranges);

}  // namespace dl
