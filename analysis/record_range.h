// A stretch of a recording's records, and the clock times that pick one out.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/recording.h"

namespace dl {

// Records first..last (indices, both included); empty when last < first.
struct RecordRange {
  int first = 0;
  int last = -1;

  bool empty() const { return last < first; }
  int count() const { return empty() ? 0 : last - first + 1; }
  bool operator==(const RecordRange&) const = default;
};

// Every record of the recording.
RecordRange wholeRecording(const Recording& recording);
// The records whose clock value lies in [fromClock, toClock] (both included);
// records are in time order. Empty when none does.
RecordRange recordsBetween(const Recording& recording, LoggerClock fromClock, LoggerClock toClock);

// "YYYY-MM-DDTHH:MM:SS" (the logger's local time) to a clock value; nothing for a
// malformed or impossible time, or one before 2000 or after the clock's range.
std::optional<LoggerClock> parseIsoTime(std::string_view text);
// A clock value as "YYYY-MM-DDTHH:MM:SS".
std::string isoTimeText(LoggerClock clock);

}  // namespace dl
