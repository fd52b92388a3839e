/*
 * Turns the overlays into graphs on the plot and remembers, per overlay index, the graph of each
 * channel and the shift it was drawn with. When the plot's graphs are cleared, forget() has to be
 * called; draw() then adds new graphs but removes none. curve() and shift() answer from what the
 * last draw stored, while fullXRange() reads the overlays directly and needs no draw first.
 */
#include "ui/chart/overlay_curves.h"

#include <algorithm>

#include "ui/chart/overlay_views.h"

namespace dl {
namespace {

// An overlay's curves: the channel's colour in the overlay's line style.
QPen overlayPen(const QColor& colour, OverlayLine line) {
  QPen pen(colour, 1, overlayPenStyle(line));
  pen.setCosmetic(true);
  return pen;
}

}  // namespace

// The plot owns the graphs, so only the pointers are dropped. Until the next draw, curve() gives
// null and shift() gives 0.
void OverlayCurves::forget() {
  curves_.clear();
  shifts_.clear();
}

void OverlayCurves::draw(const Recording& current, const AxisScaling& scaling, const ChannelSwitches& on,
                         bool timeMode) {
  if (!overlays_) return;
  // Hidden and empty overlays keep a slot with null graphs and shift 0, so that an index here
  // matches the one in overlays_.
  curves_.assign(static_cast<std::size_t>(overlays_->size()), {});
  shifts_.assign(static_cast<std::size_t>(overlays_->size()), 0.0);
  for (int i = 0; i < overlays_->size(); ++i) {
    const ChartOverlay& o = overlays_->at(i);
    if (!o.shown || o.recording.empty()) continue;
    const double shift = overlays_->xShift(i, current, timeMode);
    shifts_[static_cast<std::size_t>(i)] = shift;
    // The channels switched on that the overlay's logger has.
    const PanelLayout layout = panelLayoutFor(o.recording.model());
    for (int ch : kSwitchedChannels) {
      if (on[ch] && layout.switchOn[ch]) drawChannel(current, scaling, i, ch, shift, timeMode);
    }
  }
}

void OverlayCurves::drawChannel(const Recording& current, const AxisScaling& scaling, int overlay, int channel,
                                double shift, bool timeMode) {
  const ChartOverlay& o = overlays_->at(overlay);
  // Drawn against the current recording's axes, so in its temperature unit.
  buildChannelCurve(o.recording, scaling, channel, timeMode, scratch_, current.isCelsius());
  const int n = static_cast<int>(scratch_.x.size());
  if (n == 0) return;
  QVector<QCPGraphData> points(n);
  for (int i = 0; i < n; ++i) points[i] = QCPGraphData(scratch_.x[i] + shift, scratch_.y[i]);
  // The shift is one constant for the whole curve, so the order can be checked without it. Given
  // false, QCustomPlot sorts the points by x itself.
  const bool sorted = std::is_sorted(scratch_.x.begin(), scratch_.x.end());
  const QColor colour = QColor::fromRgb(static_cast<QRgb>(kChannelColour[channel]));
  QCPGraph* g = plot_.addGraph(plot_.xAxis, channelOnRightAxis(channel) ? plot_.yAxis2 : plot_.yAxis);
  g->setName(QString::fromLatin1(kCurveLabel[channel]));
  g->setPen(overlayPen(colour, o.line));
  g->setLineStyle(QCPGraph::lsLine);
  // A line needs two points, so a single record would not show without a marker.
  if (n == 1) g->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssCircle, colour, 7));
  g->setSelectable(QCP::stNone);
  g->data()->set(points, sorted);
  curves_[static_cast<std::size_t>(overlay)][static_cast<std::size_t>(channel)] = g;
}

QCPGraph* OverlayCurves::curve(int overlay, int channel) const {
  if (overlay < 0 || overlay >= static_cast<int>(curves_.size()) || channel < 0 || channel >= kChannelCount)
    return nullptr;
  return curves_[static_cast<std::size_t>(overlay)][static_cast<std::size_t>(channel)];
}

double OverlayCurves::shift(int overlay) const {
  if (overlay < 0 || overlay >= static_cast<int>(shifts_.size())) return 0;
  return shifts_[static_cast<std::size_t>(overlay)];
}

AxisRange OverlayCurves::fullXRange(const Recording& current, bool timeMode) const {
  AxisRange range = chartXRange(current, timeMode);
  if (!overlays_) return range;
  // While nothing is counted yet, the first overlay's range replaces the start value instead of
  // widening it. A current range of 0..100 and an overlay of 0..50 shifted by 80, so 80..130, give
  // 0..130.
  bool any = !current.empty();
  for (int i = 0; i < overlays_->size(); ++i) {
    const ChartOverlay& o = overlays_->at(i);
    if (!o.shown || o.recording.empty()) continue;
    AxisRange r = chartXRange(o.recording, timeMode);
    const double shift = overlays_->xShift(i, current, timeMode);
    r = {r.lower + shift, r.upper + shift};
    range = any ? AxisRange{std::min(range.lower, r.lower), std::max(range.upper, r.upper)} : r;
    any = true;
  }
  return range;
}

}  // namespace dl
