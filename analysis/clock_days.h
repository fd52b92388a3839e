// Days of the logger's clock: its values count seconds from 2000-01-01 00:00:00
// in local time, so every day is 86400 of them, from midnight to midnight.
#pragma once

#include <cstdint>
#include <string>

#include "model/logger_clock.h"

namespace dl {

inline constexpr int32_t kSecondsPerDay = 86400;

// Day number of a clock value, day 0 being 2000-01-01.
inline uint32_t clockDay(LoggerClock clock) { return clock / kSecondsPerDay; }
// Seconds since that day's midnight.
inline int32_t secondOfDay(LoggerClock clock) { return static_cast<int32_t>(clock % kSecondsPerDay); }
// The clock value of a day's midnight.
inline LoggerClock dayStartClock(uint32_t day) { return day * static_cast<uint32_t>(kSecondsPerDay); }

// "YYYY-MM-DD", whatever the settings' date order (for machine-readable output).
std::string isoDateText(uint32_t day);

}  // namespace dl
