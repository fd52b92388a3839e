// Fuzz target: the values the command line takes as text: the ISO times of --from
// and --to (a date alone, a time to the minute or the second), the limits of
// --limit ("CO2>1000"), and a survey's occupancy schedule ("Mon-Fri 08:00-18:00")
// and dates ("2024-03-04..2024-03-08").
//
// The first byte picks the parser and the rest is its text. What is read must read
// back the same from the program's own text for it; a date alone is its first or
// last second.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "analysis/limits.h"
#include "analysis/occupancy_schedule.h"
#include "analysis/record_range.h"
#include "analysis/survey_period.h"
#include "app/cli/cli_iso_time.h"
#include "model/channels.h"

namespace {

void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "fuzz_command_line_values: %s\n", what);
    std::abort();
  }
}

void isoTimes(std::string_view text) {
  const auto start = dl::cli::clockFromIso(text, false);
  const auto end = dl::cli::clockFromIso(text, true);
  check(start.has_value() == end.has_value(), "a time read as a start but not as an end, or back");
  if (start) {
    const int64_t span = static_cast<int64_t>(static_cast<uint32_t>(*end)) - static_cast<uint32_t>(*start);
    check(span >= 0 && span <= 86399, "the end of a day not within that day");
    check(dl::cli::clockFromIso(dl::cli::isoClockText(*start), false) == start, "a time that does not read back");
  }
  if (const auto t = dl::parseIsoTime(text))
    check(dl::parseIsoTime(dl::isoTimeText(*t)) == t, "an ISO time that does not read back");
}

void limits(std::string_view text) {
  std::string why;
  const auto limit = dl::parseLimit(text, &why);
  if (!limit) {
    check(!why.empty(), "a limit refused without a reason");
    return;
  }
  check(limit->channel >= 0 && limit->channel < dl::kChannelCount, "a limit on no channel");
  check(std::isfinite(limit->value), "a limit that is no number");
  check(dl::parseLimit(dl::limitText(*limit)) == limit, "a limit that does not read back from its text");
}

void schedules(std::string_view text) {
  std::string why;
  const auto schedule = dl::parseOccupancySchedule(text, &why);
  if (!schedule) {
    check(!why.empty(), "a schedule refused without a reason");
    return;
  }
  check(!schedule->empty(), "a schedule read without occupied time");
  for (int day = 0; day < 7; ++day) {
    int32_t end = -1;
    for (const dl::DayStretch& s : schedule->stretches(day)) {
      check(s.from > end && s.from < s.to && s.to <= 86400, "stretches out of order, empty or beyond the day");
      end = s.to;
    }
  }
}

void dayRanges(std::string_view text) {
  const auto range = dl::parseDayRange(text);
  if (!range) return;
  check(range->first <= range->last, "a range that ends before it starts");
  check(dl::parseDayRange(dl::dayRangeText(*range)).has_value(), "a range that does not read back from its text");
  const auto back = *dl::parseDayRange(dl::dayRangeText(*range));
  check(back.first == range->first && back.last == range->last, "a range that reads back as another");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (data[0] & 1)
    limits(text);
  else if (data[0] & 2)
    (data[0] & 4 ? schedules : dayRanges)(text);
  else
    isoTimes(text);
  return 0;
}
