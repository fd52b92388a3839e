/*
 * Measures how much of a recording lies beyond a limit, and converts limits to and from text.
 * evaluateLimit walks the range once, gathering runs of consecutive records beyond the limit, and
 * derives the counts, times and percentage from them at the end. Values are compared in the
 * channel's shown unit, the one a Limit is given in.
 */
#include "analysis/limits.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "analysis/shown_readings.h"
#include "analysis/shown_values.h"
#include "analysis/value_text.h"

namespace dl {

LimitResult evaluateLimit(const Recording& recording, RecordRange range, const Limit& limit) {
  LimitResult result;
  result.limit = limit;
  range.first = std::max(range.first, 0);
  // An empty recording makes last -1, so the range is empty and the result holds the limit with
  // zero figures.
  range.last = std::min(range.last, recording.size() - 1);
  if (range.empty() || !channelAnalysable(recording.model(), limit.channel)) return result;

  const int64_t interval = recording.description().sampleInterval;
  const int32_t* raw = recording.channel(limit.channel);
  const ShownReadings shown(recording, limit.channel);
  const double divisor = kReadingDivisor[limit.channel];
  int measurements = 0;
  int runStart = -1;  // first record of the run in progress; -1 outside a run
  // Does nothing outside a run, so the loop can call it at every record that is not beyond the
  // limit. Three records at a 60 s interval count as 180 s, not the 120 s between the first and
  // the last.
  auto endRun = [&](int last) {
    if (runStart < 0) return;
    result.runs.push_back({runStart, last});
    result.longestSeconds = std::max(result.longestSeconds, (last - runStart + 1) * interval);
    runStart = -1;
  };
  for (int n = range.first; n <= range.last; ++n) {
    // An error reading is left out of the measurements too: with 10 records, 2 of them errors and
    // 4 beyond the limit, the percentage is 4 of 8, or 50.
    if (isErrorReading(raw[n])) {
      endRun(n - 1);
      continue;
    }
    ++measurements;
    // The same double as shownValue gives.
    if (limit.exceededBy(shown.at(raw[n]) / divisor)) {
      ++result.records;
      if (runStart < 0) runStart = n;
    } else {
      endRun(n - 1);
    }
  }
  // Closes a run that reaches the end of the range; without this it would be missing from the runs
  // and the longest time.
  endRun(range.last);
  result.excursions = static_cast<int>(result.runs.size());
  result.seconds = result.records * interval;
  result.percent = measurements > 0 ? 100.0 * result.records / measurements : 0.0;
  return result;
}

std::optional<Limit> parseLimit(std::string_view text, std::string* why) {
  auto fail = [&](std::string reason) -> std::optional<Limit> {
    if (why) *why = std::move(reason);
    return std::nullopt;
  };
  // The first sign splits the text, so "CO2>=1000" leaves "=1000" as its number and is refused.
  const std::size_t op = text.find_first_of("<>");
  if (op == std::string_view::npos)
    return fail("a limit is a channel, > or < and a number (CO2>1000, Tair<18.5): " + std::string(text));
  std::string_view name = text.substr(0, op), number = text.substr(op + 1);
  auto trim = [](std::string_view& s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  };
  trim(name);
  trim(number);
  Limit limit;
  limit.channel = channelByShortName(name.data(), name.size());
  if (limit.channel < 0)
    return fail("unknown channel \"" + std::string(name) + "\" in limit " + std::string(text) +
                " (channels: Tair RH DP WBT CO CO2 Vel)");
  limit.direction = text[op] == '>' ? LimitDirection::Above : LimitDirection::Below;
  // from_chars takes no leading plus; a leading minus it does.
  const char* end = number.data() + number.size();
  const auto [ptr, ec] = std::from_chars(number.data(), end, limit.value);
  // The end check refuses a unit after the number, as in "1000ppm", and isfinite refuses "inf" and
  // "nan", which from_chars reads as values.
  if (number.empty() || ec != std::errc() || ptr != end || !std::isfinite(limit.value))
    return fail("the value of limit " + std::string(text) + " is not a number");
  return limit;
}

std::string limitText(const Limit& limit) {
  // A channel number outside the name table is written as "?" so that the table is not read out of
  // bounds.
  const bool named = limit.channel >= 0 && limit.channel < kChannelCount;
  return std::string(named ? kChannelName[limit.channel] : "?") +
         (limit.direction == LimitDirection::Above ? ">" : "<") + shortestNumberText(limit.value);
}

}  // namespace dl
