// When a building is in use: days of the week and hours of the loggers' clock
// ("Mon-Fri 08:00-18:00"), the times whose records a survey weighs.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dl {

// Seconds of a day, from its midnight.
struct DayStretch {
  int32_t from = 0;  // included
  int32_t to = 0;    // excluded; 86400 for a stretch up to midnight
};

// The stretches of each weekday (Monday first), in order, none overlapping.
class OccupancySchedule {
 public:
  static constexpr const char* kDefaultText = "Mon-Fri 08:00-18:00";

  // Weekday of a clock value, Monday 0 to Sunday 6 (the clock starts on a Saturday).
  static int weekdayOf(uint32_t clock) { return static_cast<int>((clock / 86400 + 5) % 7); }

  const std::vector<DayStretch>& stretches(int weekday) const { return days_[static_cast<std::size_t>(weekday)]; }
  bool occupied(int weekday, int32_t secondOfDay) const;
  // Seconds of the weekday's stretches within [from, to) of its seconds.
  int32_t occupiedSeconds(int weekday, int32_t from, int32_t to) const;
  bool empty() const;

  // Adds a stretch to the weekday, merged with those it meets.
  void add(int weekday, DayStretch stretch);

 private:
  std::array<std::vector<DayStretch>, 7> days_;
};

// Periods separated by ';', each days then hours: "Mon-Fri 08:00-18:00",
// "Mon,Wed 07:30-12:00; Tue 13:00-16:00". Days are Mon Tue Wed Thu Fri Sat Sun
// (any case), alone or as a range FROM-TO (Fri-Mon goes over the weekend); hours
// are HH:MM-HH:MM with the start included and the end not, the end 24:00 at the
// latest. A period across midnight (22:00-06:00) is refused: it is two periods,
// "Mon-Fri 22:00-24:00; Tue-Sat 00:00-06:00". Nothing, with the reason in *why,
// for text that does not parse.
std::optional<OccupancySchedule> parseOccupancySchedule(std::string_view text, std::string* why);

}  // namespace dl
