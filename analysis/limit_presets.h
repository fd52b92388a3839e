// Ready-made limits a user picks from and edits: indoor-air CO2 bands, the CO
// guidelines, and temperature and humidity bands of the user's own.
#pragma once

#include <string>
#include <vector>

#include "analysis/limits.h"
#include "analysis/trailing_means.h"

namespace dl {

struct LimitPreset {
  std::string name;                            // shown in the limits dialog
  std::vector<Limit> limits;                   // drawn and evaluated
  std::vector<AveragingGuideline> guidelines;  // trailing-mean checks (CO)
};

// CO2 800 / 1000 / 1400 ppm (the four indoor-air classes of EN 13779); CO2 1000 /
// 2000 ppm (the German guideline bands); CO against the WHO guidelines; a
// temperature band (20..26 °C, or its Fahrenheit equivalent) and a humidity band
// (30..60 %) for the user to edit.
std::vector<LimitPreset> builtInLimitPresets(bool celsius);

}  // namespace dl
