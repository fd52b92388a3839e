// A survey's options as people type them, on the command line and in the window:
// the period, the dates left out, the heating seasons and the outdoor CO2 level.
// Each caller words its own message around a value that does not read.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "analysis/survey_period.h"

namespace dl {

// A clock value of the survey's period from an ISO date or time (iso_clock.h). The
// period's end is excluded, so a date alone for `periodEnd` is the next midnight:
// the day itself is taken in whole.
std::optional<int64_t> surveyPeriodClock(std::string_view text, bool periodEnd);
// A date as the start of a word ("2024-05-01", "2024-05-01..2024-05-03"), to tell
// dates from the words that follow them.
bool isDateShaped(std::string_view text);
// Dates left out: DATE or FROM..TO, several separated by commas, appended to `out`;
// false (and `out` as it was) for anything else.
bool addSkippedDays(std::string_view text, std::vector<DayRange>& out);
// A heating season: FROM..TO, both dates given.
std::optional<DayRange> heatingSeasonOf(std::string_view text);
// The outdoor CO2 level in ppm, 0 up to a million, with a decimal point whatever
// the locale.
std::optional<double> outdoorPpmOf(std::string_view text);

}  // namespace dl
