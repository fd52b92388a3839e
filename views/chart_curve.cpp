#include "views/chart_curve.h"

#include <algorithm>

#include "model/units.h"
#include "views/record_x.h"

namespace dl {

void buildChannelCurve(const Recording& recording, const AxisScaling& scaling, int channel, bool timeMode,
                       ChannelCurve& out) {
  buildChannelCurve(recording, scaling, channel, timeMode, out, recording.isCelsius());
}

void buildChannelCurve(const Recording& recording, const AxisScaling& scaling, int channel, bool timeMode,
                       ChannelCurve& out, bool celsius) {
  const int n = recording.size();
  const int32_t* raw = recording.channel(channel);
  const double divisor = kCurveDivisor[channel];
  const bool convert = celsius && (channel == AirTemp || channel == DewPoint || channel == WetBulb);

  out.x.resize(n);
  out.y.resize(n);
  out.drawn.resize(n);
  out.markers.clear();
  if (n == 0) return;

  // What is drawn: gas and velocity through their maps. Error readings pass
  // through, so the checks below still see them (as they would a mapped value far
  // above the right axis).
  int32_t* row = out.drawn.data();
  if (channelIsMapped(channel)) {
    for (int i = 0; i < n; ++i) row[i] = mappedReading(scaling, channel, raw[i]);
  } else {
    std::copy(raw, raw + n, row);
  }

  // Values; an error reading repeats the most recent measurement before it.
  int leadingErrors = 0;
  bool measured = false;
  double last = 0.0;
  for (int i = 0; i < n; ++i) {
    int32_t v = row[i];
    // 32667 counts as an error reading here too, as in the table and the readout:
    // drawn as a value it would be a spike to 3266.7 far off every axis.
    if (isErrorReading(v)) {
      out.y[i] = last;
      if (!measured) ++leadingErrors;
      continue;
    }
    if (convert) v = fahrenheitReadingToCelsius(v);
    last = v / divisor;
    out.y[i] = last;
    measured = true;
  }
  if (measured) {
    // Leading error readings take the first measurement.
    std::fill(out.y.begin(), out.y.begin() + leadingErrors, out.y[leadingErrors]);
  } else {
    // Nothing measured: a flat curve at the lower end of the channel's own range,
    // whole units divided by the curve divisor (a temperature minimum of 68.5 gives 6.8).
    const double bottom = static_cast<int32_t>(scaling.rangeMin[channelRange(channel)]) / divisor;
    std::fill(out.y.begin(), out.y.end(), bottom);
  }

  const LoggerClock* clocks = recording.clocks();
  for (int i = 0; i < n; ++i) {
    out.x[i] = timeMode ? clockX(clocks[i]) : recordNumberX(i);
  }

  // Markers: the first error reading, the last of every run, and every tenth one
  // counted since the previous marker.
  int k = 10;
  for (int i = 0; i < n; ++i) {
    if (!isErrorReading(row[i])) continue;
    const bool nextMeasured = i + 1 >= n || !isErrorReading(row[i + 1]);
    if (k >= 10 || nextMeasured) {
      out.markers.push_back(i);
      k = 0;
    }
    ++k;
  }
}

}  // namespace dl
