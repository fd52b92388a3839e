// The current recording's curves on the chart: one graph per channel drawn, its
// error markers and its label at the first point; and which record each point
// is when the clock values were not in order.
#pragma once

#include <qcustomplot.h>

#include <array>
#include <vector>

#include "model/recording.h"
#include "views/chart_curve.h"
#include "views/axis_scaling.h"

namespace dl {

class ChartCurves {
 public:
  explicit ChartCurves(QCustomPlot& plot) : plot_(plot) {}

  // Removes the labels and forgets the graphs, which the plot is about to
  // clear.
  void forget();
  // Draws a channel (its markers first, then its curve and label) against the x
  // axis and its value axis.
  void draw(const Recording& recording, const AxisScaling& scaling, int channel, bool timeMode);

  // What was drawn since the last forget (null when the channel was not).
  QCPGraph* curve(int channel) const { return curves_[channel]; }
  QCPGraph* markers(int channel) const { return markers_[channel]; }
  QCPItemText* label(int channel) const { return labels_[channel]; }
  const std::array<QCPGraph*, kChannelCount>& curves() const { return curves_; }

  // The channel drawn as `graph`, or -1.
  int channelOf(const QCPGraph* graph) const;
  // The record of a curve's point (its index in the graph's data).
  int recordOf(int channel, int point) const;
  // Pixel position of a record's point on a channel's curve (none when not
  // drawn).
  QPointF pointPixel(int channel, int record) const;

 private:
  QCustomPlot& plot_;
  std::array<QCPGraph*, kChannelCount> curves_{};
  std::array<QCPGraph*, kChannelCount> markers_{};
  std::array<QCPItemText*, kChannelCount> labels_{};
  // Record of each point where a curve's x values were not in order (else
  // empty).
  std::array<std::vector<int>, kChannelCount> pointRecord_;
  ChannelCurve scratch_;
};

}  // namespace dl
