/*
 * Rebuilds the fitted line from the fit's rate, since the fit holds no intercept, and turns it
 * back from logarithms into ppm. One pass averages the usable measurements; a second gives a point
 * for every record, error readings included.
 */
#include "analysis/decay_curve.h"

#include <algorithm>
#include <cmath>

#include "analysis/shown_values.h"
#include "analysis/records_in_view.h"

namespace dl {

std::vector<DecayCurvePoint> fittedDecayCurve(const Recording& recording, const DecayFit& fit) {
  std::vector<DecayCurvePoint> curve;
  const int first = std::max(0, fit.range.first), last = std::min(recording.size() - 1, fit.range.last);
  if (first > last || !channelAnalysable(recording.model(), CarbonDioxide)) return curve;
  // Seconds from the window's first record keep the sums well conditioned.
  const double t0 = recordX(recording, true, first);
  // From per hour to per second: 1.8 air changes an hour give a slope of -0.0005.
  const double slope = -fit.airChangesPerHour / 3600.0;
  double sumLog = 0, sumT = 0;
  int n = 0;
  for (int i = first; i <= last; ++i) {
    const auto c = shownValueAt(recording, CarbonDioxide, i);
    if (!c || *c <= fit.outdoorPpm) continue;
    sumLog += std::log(*c - fit.outdoorPpm);
    sumT += recordX(recording, true, i) - t0;
    ++n;
  }
  if (n == 0) return curve;
  // A least-squares line passes through the mean point, so the slope and the two means fix the
  // intercept.
  const double intercept = sumLog / n - slope * (sumT / n);
  curve.reserve(static_cast<std::size_t>(last - first + 1));
  for (int i = first; i <= last; ++i) {
    const double t = recordX(recording, true, i) - t0;
    curve.push_back({i, fit.outdoorPpm + std::exp(intercept + slope * t)});
  }
  return curve;
}

}  // namespace dl
