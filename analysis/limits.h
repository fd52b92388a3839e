// Limits on a channel's values: how much of a recording lies beyond them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/record_range.h"
#include "model/recording.h"

namespace dl {

enum class LimitDirection : uint8_t { Above, Below };

// A channel, a direction and a value in the channel's shown unit.
struct Limit {
  int channel = 0;
  LimitDirection direction = LimitDirection::Above;
  double value = 0;

  // Whether a shown value lies beyond the limit (strictly).
  bool exceededBy(double shownValue) const {
    return direction == LimitDirection::Above ? shownValue > value : shownValue < value;
  }
  bool operator==(const Limit&) const = default;
};

struct LimitResult {
  Limit limit;
  int records = 0;                // records beyond the limit
  int64_t seconds = 0;            // records × sample interval
  double percent = 0;             // share of the measurements, 0..100 (0 without measurements)
  int excursions = 0;             // runs of consecutive records beyond; an error reading ends a run
  int64_t longestSeconds = 0;     // the longest run, records × sample interval
  std::vector<RecordRange> runs;  // every run, in time order
};

// One limit over `range` (clipped to the recording).
LimitResult evaluateLimit(const Recording& recording, RecordRange range, const Limit& limit);

// "CO2>1000", "Tair<-5.5": a channel short name, > or <, a number. Nothing, with
// the reason in *why, for a malformed text.
std::optional<Limit> parseLimit(std::string_view text, std::string* why = nullptr);
// The same form back ("CO2>1000").
std::string limitText(const Limit& limit);

}  // namespace dl
