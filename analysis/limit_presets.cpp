/*
 * Builds the list of ready-made presets afresh on each call. The argument affects the temperature
 * band alone, choosing both its numbers and the unit in its name.
 */
#include "analysis/limit_presets.h"

namespace dl {

// offeredPresets matches user presets to these by exact name, so changing a name here makes a
// user's replacement appear as an extra entry.
std::vector<LimitPreset> builtInLimitPresets(bool celsius) {
  const Limit co2Above800{CarbonDioxide, LimitDirection::Above, 800};
  const Limit co2Above1000{CarbonDioxide, LimitDirection::Above, 1000};
  const Limit co2Above1400{CarbonDioxide, LimitDirection::Above, 1400};
  const Limit co2Above2000{CarbonDioxide, LimitDirection::Above, 2000};
  // 20..26 °C is 68..78.8 °F.
  const double coolest = celsius ? 20 : 68, warmest = celsius ? 26 : 78.8;
  // The degree sign's bytes and the unit letter are separate literals because a hex escape would
  // take in C or F as a further digit.
  return {
      {"CO2 indoor-air classes (EN 13779): 800 / 1000 / 1400 ppm", {co2Above800, co2Above1000, co2Above1400}, {}},
      {"CO2 guideline bands (Germany): 1000 / 2000 ppm", {co2Above1000, co2Above2000}, {}},
      {"CO WHO indoor guidelines: 87 ppm 15 min, 31 ppm 1 h, 9 ppm 8 h, 6 ppm 24 h", {}, carbonMonoxideGuidelines()},
      {celsius ? "Temperature band 20..26 \xC2\xB0"
                 "C"
               : "Temperature band 68..78.8 \xC2\xB0"
                 "F",
       {{AirTemp, LimitDirection::Below, coolest}, {AirTemp, LimitDirection::Above, warmest}},
       {}},
      {"Humidity band 30..60 %", {{Humidity, LimitDirection::Below, 30}, {Humidity, LimitDirection::Above, 60}}, {}},
  };
}

}  // namespace dl
