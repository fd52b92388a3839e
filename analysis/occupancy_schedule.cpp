/*
 * Holds the weekly hours in which a building is in use and reads them from text. The parser splits
 * the text into periods at semicolons, each period into days and hours, and passes each day's
 * stretch to add, which keeps a day sorted and free of overlaps. The queries rely on that order of
 * things: occupiedSeconds can simply sum over the stretches. Weekdays index an array unchecked, so
 * they must be 0 to 6.
 */
#include "analysis/occupancy_schedule.h"

#include <algorithm>
#include <cctype>

namespace dl {

bool OccupancySchedule::occupied(int weekday, int32_t secondOfDay) const {
  // The end is excluded, so with 08:00-18:00 the second 64800 (18:00:00) is no longer occupied.
  for (const DayStretch& s : stretches(weekday))
    if (secondOfDay >= s.from && secondOfDay < s.to) return true;
  return false;
}

int32_t OccupancySchedule::occupiedSeconds(int weekday, int32_t from, int32_t to) const {
  int32_t seconds = 0;
  // Each term is the overlap of two stretches, with 0 where they do not meet: 28800..64800 against
  // 61200..68400 gives 64800 - 61200 = 3600. No second counts twice, since add has merged
  // overlapping stretches.
  for (const DayStretch& s : stretches(weekday)) seconds += std::max(0, std::min(to, s.to) - std::max(from, s.from));
  return seconds;
}

bool OccupancySchedule::empty() const {
  return std::all_of(days_.begin(), days_.end(), [](const auto& day) { return day.empty(); });
}

void OccupancySchedule::add(int weekday, DayStretch stretch) {
  std::vector<DayStretch>& day = days_[static_cast<std::size_t>(weekday)];
  day.push_back(stretch);
  // Sorting by start lets one pass merge everything, as a stretch can then only meet the last one
  // merged.
  std::sort(day.begin(), day.end(), [](const DayStretch& a, const DayStretch& b) { return a.from < b.from; });
  std::vector<DayStretch> merged;
  for (const DayStretch& s : day) {
    // Stretches that merely touch are joined as well: 08:00-12:00 and 12:00-13:00 become
    // 08:00-13:00. Taking the larger end keeps the outer stretch when the next lies inside it.
    if (!merged.empty() && s.from <= merged.back().to)
      merged.back().to = std::max(merged.back().to, s.to);
    else
      merged.push_back(s);
  }
  day = std::move(merged);
}

namespace {

constexpr const char* kDayNames[7] = {"mon", "tue", "wed", "thu", "fri", "sat", "sun"};

// The casts to unsigned char matter because isspace is undefined for negative char values, which
// bytes beyond ASCII can have.
std::string_view trimmed(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

int dayByName(std::string_view name) {
  if (name.size() != 3) return -1;
  for (int d = 0; d < 7; ++d) {
    bool same = true;
    for (std::size_t i = 0; i < 3; ++i)
      same = same && std::tolower(static_cast<unsigned char>(name[i])) == kDayNames[d][i];
    if (same) return d;
  }
  return -1;
}

// "HH:MM" as seconds of the day; 24:00 only where `endOfDay` allows it.
std::optional<int32_t> timeOfDay(std::string_view text, bool endOfDay) {
  if (text.size() != 5 || text[2] != ':') return std::nullopt;
  for (const std::size_t i : {0u, 1u, 3u, 4u})
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
  const int hour = (text[0] - '0') * 10 + (text[1] - '0');
  const int minute = (text[3] - '0') * 10 + (text[4] - '0');
  // 24:00 passes only as an end and only with minute 0; it gives 86400, the excluded end of a
  // stretch up to midnight.
  if (minute > 59 || hour > 24 || (hour == 24 && (minute != 0 || !endOfDay))) return std::nullopt;
  return hour * 3600 + minute * 60;
}

}  // namespace

std::optional<OccupancySchedule> parseOccupancySchedule(std::string_view text, std::string* why) {
  auto fail = [&](std::string reason) -> std::optional<OccupancySchedule> {
    if (why) *why = std::move(reason);
    return std::nullopt;
  };
  OccupancySchedule schedule;
  std::string_view rest = text;
  while (true) {
    const std::size_t semicolon = rest.find(';');
    // Without a semicolon substr takes all that is left, so the last period needs no special case.
    // A semicolon at the end of the text leaves an empty period, which is refused.
    const std::string_view period = trimmed(rest.substr(0, semicolon));
    const std::string quoted = "\"" + std::string(period) + "\"";
    // The first blank ends the days, so a list must be written without spaces: "Mon, Wed
    // 08:00-12:00" would have "Wed 08:00-12:00" as its hours and fail.
    const std::size_t blank = period.find_first_of(" \t");
    if (period.empty() || blank == std::string_view::npos)
      return fail("the schedule needs days and hours, as \"Mon-Fri 08:00-18:00\", not " + quoted);
    const std::string_view days = period.substr(0, blank);
    const std::string_view hours = trimmed(period.substr(blank));
    const std::size_t dash = hours.find('-');
    // The times are not trimmed around the dash, so "08:00 - 18:00" is refused: "08:00 " has six
    // characters.
    const std::optional<int32_t> from = timeOfDay(hours.substr(0, dash), false);
    const std::optional<int32_t> to =
        dash == std::string_view::npos ? std::nullopt : timeOfDay(hours.substr(dash + 1), true);
    if (!from || !to) return fail("the hours of " + quoted + " are not HH:MM-HH:MM (00:00 to 24:00)");
    if (*to <= *from)
      return fail("the hours of " + quoted +
                  " do not run forward within a day; a period across midnight is two: \"Mon-Fri 22:00-24:00; "
                  "Tue-Sat 00:00-06:00\"");
    std::vector<int> weekdays;
    std::string_view list = days;
    while (true) {
      const std::size_t comma = list.find(',');
      const std::string_view item = list.substr(0, comma);
      const std::size_t range = item.find('-');
      const int first = dayByName(item.substr(0, range));
      const int last = range == std::string_view::npos ? first : dayByName(item.substr(range + 1));
      if (first < 0 || last < 0)
        return fail("the days of " + quoted + " are not Mon Tue Wed Thu Fri Sat Sun, alone or as FROM-TO");
      // Steps modulo 7 so that a range can pass Sunday: Fri-Mon gives 4, 5, 6, 0. The test follows
      // the push, so a single day is added once and the last day is included.
      for (int d = first;; d = (d + 1) % 7) {
        weekdays.push_back(d);
        if (d == last) break;
      }
      if (comma == std::string_view::npos) break;
      list.remove_prefix(comma + 1);
    }
    // A day named twice, in one period or in several, does no harm, as add merges its stretches.
    for (const int d : weekdays) schedule.add(d, {*from, *to});
    if (semicolon == std::string_view::npos) break;
    rest.remove_prefix(semicolon + 1);
  }
  return schedule;
}

}  // namespace dl
