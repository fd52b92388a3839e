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
  RecordRange range;        // the records the user picked
  double outdoorPpm = kDefaultOutdoorCo2Ppm;
  int points = 0;           // measurements above the outdoor level that were fitted
  double airChangesPerHour = 0;  // minus the fitted slope, per hour
  double r2 = 0;            // coefficient of determination of the fit
};

// Least-squares fit of ln(C - outdoor) against time over the CO2 measurements in
// `range` above the outdoor level. Nothing, with the reason in *why, when the model
// has no CO2 or fewer than three points are usable.
std::optional<DecayFit> fitCo2Decay(const Recording& recording, RecordRange range, double outdoorPpm,
                                    std::string* why = nullptr);

// Decays the program finds by itself: after each CO2 peak, the falling
// stretch that follows (until the fall ends or levels out near the outdoor level),
// long enough to fit. In time order.
std::vector<RecordRange> findCo2Decays(const Recording& recording, double outdoorPpm = kDefaultOutdoorCo2Ppm);

}  // namespace dl
