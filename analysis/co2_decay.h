// The ventilation rate of a room from the fall of CO2 after its people left (the
// tracer-gas decay method): ln(C - C_outdoor) falls on a straight line whose slope
// is the air change rate.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "analysis/record_range.h"
#include "model/recording.h"

namespace dl {

inline constexpr double kDefaultOutdoorCo2Ppm = 420.0;

struct DecayFit {
  RecordRange range;  // the records the user picked
  double outdoorPpm = kDefaultOutdoorCo2Ppm;
  int points = 0;                // measurements above the outdoor level that were fitted
  double airChangesPerHour = 0;  // minus the fitted slope, per hour
  double r2 = 0;                 // coefficient of determination of the fit
};

// Whether the fitted line falls at all: over a stretch where CO2 rises or stays
// level the rate is no air change rate, whatever its R².
inline bool fitShowsDecay(const DecayFit& fit) { return fit.airChangesPerHour > 0; }

// Least-squares fit of ln(C - outdoor) against time over the CO2 measurements in
// `range` above the outdoor level. Nothing, with the reason in *why, when the model
// has no CO2 or fewer than three points are usable.
std::optional<DecayFit> fitCo2Decay(const Recording& recording, RecordRange range, double outdoorPpm,
                                    std::string* why = nullptr);

// Decays the program finds by itself, in time order. A peak is the highest CO2
// reading before CO2 falls more than the tolerance below it (10 % of its excess
// over the outdoor level, at least 10 ppm), at least 100 ppm above the outdoor
// level; the decay starts at the last reading near the top (within half the
// tolerance), so a plateau is left out. The fall lasts while lows keep coming and
// ends at a rise of more than the tolerance above the lowest reading so far, when
// no real fall (2 % of the excess, at least 2 ppm) has come for 30 minutes, or
// within 5 % of the peak's excess (at least 10 ppm) of the outdoor level; the
// decay ends at the last real fall. One-ppm steps and small bumps therefore do
// not end it. A decay is kept when it has at least three measurements above the
// outdoor level, lasts at least 10 minutes and has lost at least a fifth of the
// peak's excess. Error readings are passed over.
std::vector<RecordRange> findCo2Decays(const Recording& recording, double outdoorPpm = kDefaultOutdoorCo2Ppm);

}  // namespace dl
