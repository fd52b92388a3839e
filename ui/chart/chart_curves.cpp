/*
 * Turns the channels of a recording into plot objects: dots for error readings, a line and a bold
 * label. The plot owns these objects and this class keeps plain pointers, so forget() has to run
 * before the plot clears its graphs and before channels are drawn again. The lookups at the end
 * translate between graph points and records through the order table that draw() leaves.
 */
#include "ui/chart/chart_curves.h"

#include <algorithm>
#include <numeric>

#include "views/panel_layout.h"

namespace dl {
namespace {

constexpr double kErrorMarkerSize = 3;  // pixels across an error reading's dot

QColor rgb(uint32_t c) { return QColor::fromRgb(static_cast<QRgb>(c)); }

}  // namespace

void ChartCurves::forget() {
  // Labels are removed one by one because the plot's clearGraphs() deletes graphs but not items.
  for (QCPItemText*& label : labels_) {
    if (label) plot_.removeItem(label);
    label = nullptr;
  }
  curves_.fill(nullptr);
  markers_.fill(nullptr);
  // draw() fills a table only for unsorted times, so one left over would misplace the points of a
  // sorted curve.
  for (auto& p : pointRecord_) p.clear();
}

void ChartCurves::draw(const Recording& recording, const AxisScaling& scaling, int channel, bool timeMode) {
  buildChannelCurve(recording, scaling, channel, timeMode, scratch_);
  const int n = static_cast<int>(scratch_.x.size());
  if (n == 0) return;
  QCPAxis* valueAxis = channelOnRightAxis(channel) ? plot_.yAxis2 : plot_.yAxis;
  const QColor colour = rgb(kChannelColour[channel]);
  const bool sorted = std::is_sorted(scratch_.x.begin(), scratch_.x.end());

  if (!scratch_.markers.empty()) {
    QVector<QCPGraphData> points;
    points.reserve(static_cast<int>(scratch_.markers.size()));
    for (int i : scratch_.markers) points.append(QCPGraphData(scratch_.x[i], scratch_.y[i]));
    QCPGraph* m = plot_.addGraph(plot_.xAxis, valueAxis);
    m->setLineStyle(QCPGraph::lsNone);
    // Small, so that many error readings still leave the curves to be seen.
    m->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssDisc, rgb(kErrorMarkerColour), kErrorMarkerSize));
    m->setSelectable(QCP::stNone);
    // For unsorted times the flag is false and the container sorts the dots itself.
    m->data()->set(points, sorted);
    markers_[channel] = m;
  }

  QVector<QCPGraphData> points(n);
  std::vector<int>& order = pointRecord_[channel];
  if (sorted) {
    for (int i = 0; i < n; ++i) points[i] = QCPGraphData(scratch_.x[i], scratch_.y[i]);
  } else {
    // Times out of order (possible in an edited data file): the graph needs
    // them sorted, and the cursor needs to know which record each point is.
    order.resize(n);
    std::iota(order.begin(), order.end(), 0);
    // Times 30, 10, 20 give the order 1, 2, 0: the first point drawn is record 1. The stable sort
    // keeps equal times in record order.
    std::stable_sort(order.begin(), order.end(), [this](int a, int b) { return scratch_.x[a] < scratch_.x[b]; });
    for (int i = 0; i < n; ++i) points[i] = QCPGraphData(scratch_.x[order[i]], scratch_.y[order[i]]);
  }
  QCPGraph* g = plot_.addGraph(plot_.xAxis, valueAxis);
  g->setName(QString::fromLatin1(kCurveLabel[channel]));
  g->setPen(QPen(colour, 1));
  g->setLineStyle(QCPGraph::lsLine);
  // A line needs two points: a single record is drawn as a dot.
  if (n == 1) g->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssDisc, colour, 7));
  g->setSelectable(QCP::stNone);
  g->data()->set(points, true);
  curves_[channel] = g;

  auto* label = new QCPItemText(&plot_);
  label->setClipToAxisRect(true);
  label->position->setAxes(plot_.xAxis, valueAxis);
  // scratch_ stays in record order, so with unsorted times the label sits at record 0, not at the
  // leftmost point.
  label->position->setCoords(scratch_.x[0], scratch_.y[0]);
  label->setPositionAlignment(Qt::AlignLeft | Qt::AlignBottom);
  label->setText(QString::fromLatin1(kCurveLabel[channel]));
  QFont f = plot_.font();
  f.setBold(true);
  label->setFont(f);
  label->setColor(colour);
  label->setBrush(Qt::NoBrush);
  label->setPen(Qt::NoPen);
  label->setPadding(QMargins(6, 0, 0, 2));
  label->setSelectable(false);
  labels_[channel] = label;
}

int ChartCurves::channelOf(const QCPGraph* graph) const {
  for (int ch = 0; ch < kChannelCount; ++ch) {
    // Channels not drawn are null, so a null graph must not match one of them.
    if (graph && curves_[ch] == graph) return ch;
  }
  return -1;
}

int ChartCurves::recordOf(int channel, int point) const {
  const std::vector<int>& order = pointRecord_[channel];
  return order.empty() ? point : order[point];
}

QPointF ChartCurves::pointPixel(int channel, int record) const {
  QCPGraph* g = curves_[channel];
  if (!g || record < 0 || record >= g->dataCount()) return {};
  int at = record;
  const std::vector<int>& order = pointRecord_[channel];
  // The inverse of recordOf(): with the order 1, 2, 0, record 0 is found at point 2.
  if (!order.empty()) at = static_cast<int>(std::find(order.begin(), order.end(), record) - order.begin());
  const QCPGraphData& d = *(g->data()->constBegin() + at);
  return g->coordsToPixels(d.key, d.value);
}

}  // namespace dl
