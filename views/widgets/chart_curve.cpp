#include "views/widgets/chart_curve.h"

#include <algorithm>

#include "model/units.h"

namespace dl {

void buildChannelCurve(const RecordStore& store, const AxisScaling& scaling, int channel,
                       bool timeMode, ChannelCurve& out) {
  const int n = std::clamp(store.loggedRecNo, 0, kStoreCapacity);
  const int32_t* row = store.row(channel + kPlotRowShift[channel]);
  const double divisor = kPlotDivisor[channel];
  const bool convert = store.isCelsius() && (channel == Tair || channel == DP || channel == WBT);

  out.x.resize(n);
  out.y.resize(n);
  out.markers.clear();
  if (n == 0) return;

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
    // whole units divided by the plot divisor (a temperature minimum of 68.5 gives 6.8).
    const double bottom = static_cast<int32_t>(scaling.chartYAxisMinVal[channelRange(channel)]) / divisor;
    std::fill(out.y.begin(), out.y.end(), bottom);
  }

  const int32_t* xs = timeMode ? store.arrcRtc.data() : store.xArrIdx.data();
  for (int i = 0; i < n; ++i) {
    out.x[i] = timeMode ? static_cast<double>(static_cast<uint32_t>(xs[i])) : static_cast<double>(xs[i]);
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
