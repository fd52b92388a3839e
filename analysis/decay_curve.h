// The fitted decay as a curve to draw over the CO2 curve: outdoor + exp(a + b t)
// at each record of the window picked. Plain C++.
#pragma once

#include <vector>

#include "analysis/co2_decay.h"
#include "model/recording.h"

namespace dl {

struct DecayCurvePoint {
  int record = 0;
  double ppm = 0;
};

// The fitted level at every record of the fit's range: the slope from the fit's
// air change rate, and the least-squares intercept over the same measurements (the
// CO2 readings above the outdoor level). Empty when none is above it.
std::vector<DecayCurvePoint> fittedDecayCurve(const Recording& recording, const DecayFit& fit);

}  // namespace dl
