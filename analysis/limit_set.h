// The checks the user has switched on: limits, and trailing-mean guidelines, with
// the temperature unit their temperature values were given in. Plain C++: the
// window keeps one set, applies it to whichever recording is shown, and stores it
// among the user's preferences as texts.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "analysis/limit_presets.h"
#include "analysis/limits.h"
#include "analysis/trailing_means.h"
#include "model/recording.h"

namespace dl {

struct LimitSet {
  std::vector<Limit> limits;
  std::vector<AveragingGuideline> guidelines;
  bool celsius = true;  // the unit of the temperature values

  bool empty() const { return limits.empty() && guidelines.empty(); }
};
bool operator==(const LimitSet& a, const LimitSet& b);

// A preset of the user's own (or the user's version of a built-in one, by name).
struct UserPreset {
  std::string name;
  LimitSet set;
};

// The presets offered: the built-in ones in the unit asked for, each replaced by
// the user's preset of the same name, then the user's other presets.
std::vector<UserPreset> offeredPresets(const std::vector<UserPreset>& user, bool celsius);

// A preset's checks as a set in the unit the preset was made for.
LimitSet limitSetOf(const LimitPreset& preset, bool celsius);

// The set with its temperature values in the unit asked for (other channels as they are).
LimitSet convertedTo(const LimitSet& set, bool celsius);
// The checks that apply to a recording: in its temperature unit, on the channels
// its model has, in the order given.
LimitSet applicableTo(const LimitSet& set, const Recording& recording);

// A guideline as text, "CO/900>87" (channel, window in seconds, value), and back;
// nothing for a malformed text.
std::string guidelineText(const AveragingGuideline& guideline);
std::optional<AveragingGuideline> parseGuideline(std::string_view text);

// A band: a below-limit and an above-limit of one channel with room between them
// (the highest below-limit and the lowest above-limit over it), drawn as one band.
std::vector<std::pair<Limit, Limit>> limitBands(const std::vector<Limit>& limits);

// How a shown value compares with the limits: 1 beyond an above-limit, -1 beyond
// a below-limit (above wins when both), 0 within them all or for an error reading.
int limitSide(const std::vector<Limit>& limits, const Recording& recording, int channel, int record);

}  // namespace dl
