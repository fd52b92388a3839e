#include "analysis/co2_decay.h"

#include <algorithm>
#include <cmath>

#include "analysis/shown_values.h"

namespace dl {

namespace {

RecordRange clipped(const Recording& recording, RecordRange range) {
  range.first = std::max(range.first, 0);
  range.last = std::min(range.last, recording.size() - 1);
  return range;
}

int64_t clockAt(const Recording& recording, int n) { return static_cast<int64_t>(recording.clock(n)); }

}  // namespace

std::optional<DecayFit> fitCo2Decay(const Recording& recording, RecordRange range, double outdoorPpm,
                                    std::string* why) {
  auto fail = [&](std::string reason) -> std::optional<DecayFit> {
    if (why) *why = std::move(reason);
    return std::nullopt;
  };
  if (!channelAnalysable(recording.model(), CarbonDioxide)) return fail("the model has no CO2");
  const RecordRange r = clipped(recording, range);
  // Times in hours from the first record; the sums are taken about the means
  // (two passes), so that a level stretch gives a slope of exactly 0.
  const int64_t origin = r.empty() ? 0 : clockAt(recording, r.first);
  std::vector<double> xs, ys;
  const int32_t* raw = recording.channel(CarbonDioxide);
  for (int n = r.first; n <= r.last; ++n) {
    if (isErrorReading(raw[n])) continue;
    const double excess = raw[n] - outdoorPpm;
    if (!(excess > 0)) continue;
    xs.push_back(static_cast<double>(clockAt(recording, n) - origin) / 3600.0);
    ys.push_back(std::log(excess));
  }
  const int points = static_cast<int>(xs.size());
  if (points < 3)
    return fail("fewer than three CO2 measurements above the outdoor level (" + std::to_string(points) +
                " in the window)");
  double mx = 0, my = 0;
  for (int i = 0; i < points; ++i) {
    mx += xs[static_cast<std::size_t>(i)];
    my += ys[static_cast<std::size_t>(i)];
  }
  mx /= points;
  my /= points;
  double cxx = 0, cxy = 0, cyy = 0;
  for (int i = 0; i < points; ++i) {
    const double dx = xs[static_cast<std::size_t>(i)] - mx, dy = ys[static_cast<std::size_t>(i)] - my;
    cxx += dx * dx;
    cxy += dx * dy;
    cyy += dy * dy;
  }
  if (!(cxx > 0)) return fail("the CO2 measurements above the outdoor level all have the same time");
  DecayFit fit;
  fit.range = r;
  fit.outdoorPpm = outdoorPpm;
  fit.points = points;
  fit.airChangesPerHour = cxy == 0 ? 0.0 : -cxy / cxx;  // never -0
  // A level line through every point fits it exactly.
  fit.r2 = cyy > 0 ? std::clamp(cxy * cxy / (cxx * cyy), 0.0, 1.0) : 1.0;
  return fit;
}

namespace {

// How far CO2 may wander back up (noise, a door opened a moment) before a fall
// counts as ended: 10 % of the excess over the outdoor level, at least 10 ppm.
double riseTolerance(double ppm, double outdoorPpm) { return std::max(10.0, 0.1 * (ppm - outdoorPpm)); }

// The thresholds of a decay worth fitting.
constexpr double kPeakExcessPpm = 100;         // a peak at least this far above outdoors
constexpr int64_t kLevelledOutSeconds = 1800;  // no real fall for this long: levelled out
constexpr int64_t kShortestDecaySeconds = 600;
constexpr int kFewestPoints = 3;

}  // namespace

std::vector<RecordRange> findCo2Decays(const Recording& recording, double outdoorPpm) {
  std::vector<RecordRange> decays;
  if (!channelAnalysable(recording.model(), CarbonDioxide)) return decays;
  const int32_t* raw = recording.channel(CarbonDioxide);
  const int size = recording.size();
  int n = 0;
  while (n < size) {
    // Up to the next peak: the highest reading until CO2 falls clearly below it. The
    // decay starts at the last reading still near the top, so a plateau is left out.
    int top = -1;
    double peak = 0;
    for (; n < size; ++n) {
      if (isErrorReading(raw[n])) continue;
      const double v = raw[n];
      if (top < 0 || v > peak) {
        peak = v;
        top = n;
      } else if (v >= peak - riseTolerance(peak, outdoorPpm) / 2) {
        top = n;
      } else if (v < peak - riseTolerance(peak, outdoorPpm)) {
        break;
      }
    }
    if (top < 0 || n >= size) break;
    if (peak - outdoorPpm < kPeakExcessPpm) continue;  // too small a peak; look on from the fall

    // The fall: it lasts while new lows come, and ends at a rise beyond the
    // tolerance, close to the outdoor level, or when no real fall has come for a
    // while. It ends at the last real low.
    double low = peak, lastDrop = peak;
    int lastDropAt = top;
    const double peakExcess = peak - outdoorPpm;
    for (n = top + 1; n < size; ++n) {
      if (isErrorReading(raw[n])) continue;
      const double v = raw[n];
      if (v > low + riseTolerance(low, outdoorPpm)) break;
      if (clockAt(recording, n) - clockAt(recording, lastDropAt) > kLevelledOutSeconds) break;
      low = std::min(low, v);
      // A real fall: at least 2 % of the excess left, at least 2 ppm.
      if (low <= lastDrop - std::max(2.0, 0.02 * (lastDrop - outdoorPpm))) {
        lastDrop = low;
        lastDropAt = n;
      }
      if (low - outdoorPpm <= std::max(10.0, 0.05 * peakExcess)) break;
    }
    // Fitting needs points above the outdoor level; the decay must have fallen by
    // a fair part of its excess.
    const RecordRange decay{top, lastDropAt};
    int points = 0;
    for (int k = decay.first; k <= decay.last; ++k)
      if (!isErrorReading(raw[k]) && raw[k] > outdoorPpm) ++points;
    const bool longEnough = clockAt(recording, decay.last) - clockAt(recording, decay.first) >= kShortestDecaySeconds;
    const bool fellEnough = lastDrop - outdoorPpm <= 0.8 * peakExcess;
    if (points >= kFewestPoints && longEnough && fellEnough) decays.push_back(decay);
    n = std::max(n, lastDropAt + 1);
  }
  return decays;
}

}  // namespace dl
