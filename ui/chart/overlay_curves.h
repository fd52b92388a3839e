// The curves of further recordings drawn over the current one to compare runs
// (see chart_overlays.h): each shown overlay's channels that are switched on
// and that its logger has, in the channel's colour and the overlay's line
// style, shifted as the overlays align them; and the full view's x range, which
// takes them in.
#pragma once

#include <qcustomplot.h>

#include <array>
#include <vector>

#include "model/recording.h"
#include "views/chart_curve.h"
#include "views/chart_overlays.h"
#include "views/axis_scaling.h"
#include "views/panel_layout.h"

namespace dl {

class OverlayCurves {
 public:
  explicit OverlayCurves(QCustomPlot& plot) : plot_(plot) {}

  // The caller's overlays, kept alive or replaced; null for none.
  void setOverlays(const ChartOverlays* overlays) { overlays_ = overlays; }
  const ChartOverlays* overlays() const { return overlays_; }

  // Forgets the graphs, which the plot is about to clear.
  void forget();
  // Draws the overlays shown, against the current recording's axes and unit.
  void draw(const Recording& current, const AxisScaling& scaling, const ChannelSwitches& on, bool timeMode);

  // A channel's curve of overlay `overlay` (its index in the overlays); null
  // when that overlay or channel was not drawn.
  QCPGraph* curve(int overlay, int channel) const;
  // What was added to the x values of an overlay's curves.
  double shift(int overlay) const;

  // The current recording's x range, widened to take in the overlays shown (as
  // they are shifted).
  AxisRange fullXRange(const Recording& current, bool timeMode) const;

 private:
  void drawChannel(const Recording& current, const AxisScaling& scaling, int overlay, int channel, double shift,
                   bool timeMode);

  QCustomPlot& plot_;
  const ChartOverlays* overlays_ = nullptr;
  // Per overlay, the graph of each channel drawn and the shift it was drawn
  // with.
  std::vector<std::array<QCPGraph*, kChannelCount>> curves_;
  std::vector<double> shifts_;
  ChannelCurve scratch_;
};

}  // namespace dl
