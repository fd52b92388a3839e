// Days of the logger's clock: its values count seconds from 2000-01-01 00:00:00
// in local time, so every day is 86400 of them, from midnight to midnight.
#pragma once

#include <cstdint>
#include <string>

namespace dl {

inline constexpr int32_t kSecondsPerDay = 86400;

// Day number of a clock value, day 0 being 2000-01-01.
inline uint32_t clockDay(int32_t clock) { return static_cast<uint32_t>(clock) / kSecondsPerDay; }
// Seconds since that day's midnight.
inline int32_t secondOfDay(int32_t clock) {
  return static_cast<int32_t>(static_cast<uint32_t>(clock) % kSecondsPerDay);
}
// The clock value of a day's midnight.
inline int32_t dayStartClock(uint32_t day) { return static_cast<int32_t>(day * static_cast<uint32_t>(kSecondsPerDay)); }

// "YYYY-MM-DD", whatever the settings' date order (for machine-readable output).
std::string isoDateText(uint32_t day);

}  // namespace dl
