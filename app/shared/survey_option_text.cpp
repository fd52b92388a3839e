#include "app/shared/survey_option_text.h"

#include <charconv>

#include "app/shared/iso_clock.h"

namespace dl {

std::optional<int64_t> surveyPeriodClock(std::string_view text, bool periodEnd) {
  const std::optional<LoggerClock> clock = clockFromIso(text, false);
  if (!clock) return std::nullopt;
  // Clock values count unsigned; a date alone as the end takes in that whole day.
  return static_cast<int64_t>(*clock) + (periodEnd && text.size() == 10 ? 86400 : 0);
}

bool isDateShaped(std::string_view text) { return text.size() >= 10 && parseDayRange(text).has_value(); }

bool addSkippedDays(std::string_view text, std::vector<DayRange>& out) {
  std::vector<DayRange> read;
  while (true) {
    const std::size_t comma = text.find(',');
    const std::optional<DayRange> r = parseDayRange(text.substr(0, comma));
    if (!r) return false;
    read.push_back(*r);
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  out.insert(out.end(), read.begin(), read.end());
  return true;
}

std::optional<DayRange> heatingSeasonOf(std::string_view text) {
  if (text.find("..") == std::string_view::npos) return std::nullopt;
  return parseDayRange(text);
}

std::optional<double> outdoorPpmOf(std::string_view text) {
  // Not strtod: the process runs in the user's locale, whose decimal point may differ.
  double ppm = -1;
  const char* end = text.data() + text.size();
  if (text.empty() || std::from_chars(text.data(), end, ppm).ptr != end || !(ppm >= 0 && ppm < 1e6))
    return std::nullopt;
  return ppm;
}

}  // namespace dl
