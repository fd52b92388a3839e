#include "ui/chart/chart_view.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "views/record_x.h"
#include "ui/chart/clock_axis_ticker.h"
#include "views/cursor_readout_text.h"
#include "ui/chart/overlay_views.h"

namespace dl {
namespace {

QColor rgb(uint32_t c) { return QColor::fromRgb(static_cast<QRgb>(c)); }

constexpr int kClickSlack = 3;          // pixels a click may move and still be a click
constexpr int kCursorWindow = 25;       // pixels either side searched for the nearest point
constexpr qint64 kWheelBurstMs = 600;   // wheel steps closer than this are one zoom step
constexpr double kKeyZoom = 0.8;        // + narrows the ranges to this fraction
constexpr double kKeyPan = 0.1;         // an arrow key moves by this fraction of the range
constexpr double kErrorMarkerSize = 3;  // pixels across an error reading's dot

// The rubber band of the rectangle zoom. Along x only it spans the whole plot
// height, along y only the whole plot width, so that it shows what the zoom keeps.
class ZoomBand : public QCPSelectionRect {
 public:
  explicit ZoomBand(QCustomPlot* plot) : QCPSelectionRect(plot) {}
  void setStretch(Qt::Orientations stretch) { stretch_ = stretch; }

 protected:
  void startSelection(QMouseEvent* event) override {
    QCPSelectionRect::startSelection(event);
    start_ = event->pos();
    spanTo(event->pos());
  }
  void moveSelection(QMouseEvent* event) override {
    spanTo(event->pos());
    emit changed(mRect, event);
    layer()->replot();
  }

 private:
  void spanTo(QPoint end) {
    QPoint from = start_;
    const QRect area = parentPlot()->axisRect()->rect();
    if (stretch_ & Qt::Vertical) {
      from.setY(area.top());
      end.setY(area.bottom());
    }
    if (stretch_ & Qt::Horizontal) {
      from.setX(area.left());
      end.setX(area.right());
    }
    mRect = QRect(from, end);
  }

  Qt::Orientations stretch_;
  QPoint start_;
};

AxisRange fromQcp(const QCPRange& r) { return {r.lower, r.upper}; }

// An overlay's curves: the channel's colour in the overlay's line style.
QPen overlayPen(const QColor& colour, OverlayLine line) {
  QPen pen(colour, 1, overlayPenStyle(line));
  pen.setCosmetic(true);
  return pen;
}

}  // namespace

ChartView::ChartView(QWidget* parent) : QCustomPlot(parent) {
  gasAxis_ = axisRect()->addAxis(QCPAxis::atRight);
  velocityAxis_ = axisRect()->addAxis(QCPAxis::atRight);
  yAxis2->setVisible(true);
  yAxis2->grid()->setVisible(false);
  gasAxis_->grid()->setVisible(false);
  velocityAxis_->grid()->setVisible(false);
  gasAxis_->setLabel(QStringLiteral("CO, CO2 (ppm)"));
  velocityAxis_->setLabel(QStringLiteral("Vel (%1)").arg(QLatin1String(kVelocityUnit)));
  for (QCPAxis* a : {xAxis, yAxis, yAxis2, gasAxis_, velocityAxis_}) {
    a->setTickLabelPadding(3);
    a->setLabelPadding(2);
  }
  xAxis->grid()->setSubGridVisible(false);

  clockTicker_.reset(new ClockAxisTicker([this] { return dateOrder_(); }, xAxis));
  numberTicker_.reset(new RecordNumberTicker);
  xAxis->setTicker(clockTicker_);

  addLayer(QStringLiteral("cursor"));
  cursorLayer_ = layer(QStringLiteral("cursor"));
  cursorLayer_->setMode(QCPLayer::lmBuffered);
  cursor_ = new QCPItemTracer(this);
  cursor_->setLayer(cursorLayer_);
  cursor_->setStyle(QCPItemTracer::tsCrosshair);
  cursor_->setPen(QPen(Qt::black, 1, Qt::DashLine));
  cursor_->setInterpolating(false);
  cursor_->setVisible(false);
  cursor_->setSelectable(false);

  connect(yAxis2, qOverload<const QCPRange&>(&QCPAxis::rangeChanged), this, [this] { onRightAxisChanged(); });
  connect(gasAxis_, qOverload<const QCPRange&>(&QCPAxis::rangeChanged), this, [this] { onGasAxisChanged(); });
  connect(velocityAxis_, qOverload<const QCPRange&>(&QCPAxis::rangeChanged), this, [this] { onVelocityAxisChanged(); });
  connect(xAxis, qOverload<const QCPRange&>(&QCPAxis::rangeChanged), this, [this] { refreshAxisDateLabel(); });
  // A range set from outside (a typed range) is a zoom step of its own; the axes
  // the program sets, and those the chart's own events move, are noted elsewhere.
  for (QCPAxis* a : {xAxis, yAxis, yAxis2, gasAxis_, velocityAxis_}) {
    connect(a, qOverload<const QCPRange&>(&QCPAxis::rangeChanged), this, [this] {
      if (syncDepth_ == 0 && inputDepth_ == 0) noteViewChange(0);
    });
  }

  setNoAntialiasingOnDrag(true);
  setPlottingHint(QCP::phCacheLabels, true);
  setFocusPolicy(Qt::StrongFocus);  // Tab reaches it too: its keys zoom and pan
  auto* band = new ZoomBand(this);
  setSelectionRect(band);
  band->setLayer(QStringLiteral("overlay"));
  setZoomStyle(0);
  reserveTickLabelRoom();

  ++syncDepth_;
  xAxis->setRange(1, 1000);
  yAxis->setRange(0, 50);
  yAxis2->setRange(0, 100);
  gasAxis_->setRange(0, 1000);
  velocityAxis_->setRange(0, 10);
  --syncDepth_;
  history_.reset(currentView());
}

ChartView::~ChartView() = default;

void ChartView::bind(const Recording& recording, const AxisScaling& scaling, std::function<int()> dateOrder) {
  recording_ = &recording;
  scaling_ = &scaling;
  dateOrder_ = std::move(dateOrder);
}

void ChartView::colourAxis(QCPAxis* axis, uint32_t c) {
  const QColor colour = rgb(c);
  axis->setBasePen(QPen(colour, 1));
  axis->setTickPen(QPen(colour, 1));
  axis->setSubTickPen(QPen(colour, 1));
  axis->setTickLabelColor(colour);
  axis->setLabelColor(colour);
}

void ChartView::colourAxes() {
  colourAxis(yAxis, kLeftAxisColour);
  colourAxis(yAxis2, kRightAxisColour);
  colourAxis(gasAxis_, kGasAxisColour);
  colourAxis(velocityAxis_, kVelocityAxisColour);
}

void ChartView::setRangeQuietly(QCPAxis* axis, AxisRange r) {
  ++syncDepth_;
  axis->setRange(r.lower, r.upper);
  --syncDepth_;
}

void ChartView::setTimeTicker(bool timeMode) {
  if (timeMode)
    xAxis->setTicker(clockTicker_);
  else
    xAxis->setTicker(numberTicker_);
}

void ChartView::redrawCurves(bool rescale, bool timeMode, const ChannelSwitches& on) {
  if (!recording_ || !scaling_) return;
  // A mark belongs to the records it was put on.
  if (rescale && recordMark_) recordMark_->setVisible(false);
  timeMode_ = timeMode;  // the full x range depends on it
  if (rescale) {
    const AxisScaling& s = *scaling_;
    setRangeQuietly(xAxis, fullXRange());
    setRangeQuietly(yAxis, temperatureAxisRange(s, recording_->description().unit));
    setRangeQuietly(yAxis2, {s.rangeMin[kRangeHumidity], s.rangeMax[kRangeHumidity]});
    setRangeQuietly(gasAxis_, {s.rangeMin[kRangeGas], s.rangeMax[kRangeGas]});
    setRangeQuietly(velocityAxis_, {s.rangeMin[kRangeVelocity], s.rangeMax[kRangeVelocity]});
  }
  setTimeTicker(timeMode);
  clearPlots();
  if (!recording_->empty()) {
    for (int ch : kSwitchedChannels) {
      if (on[ch]) drawChannel(ch);
    }
  }
  drawOverlays(on);
  syncGasAxis(false);
  syncVelocityAxis(false);
  refreshAxisDateLabel(true);
  if (rescale) restartHistory();
  replot(rpQueuedReplot);
}

void ChartView::fullView() {
  if (!recording_ || !scaling_) return;
  setRangeQuietly(xAxis, fullXRange());
  const AxisScaling& s = *scaling_;
  setRangeQuietly(yAxis, temperatureAxisRange(s, recording_->description().unit));
  setRangeQuietly(yAxis2, {s.rangeMin[kRangeHumidity], s.rangeMax[kRangeHumidity]});
  syncGasAxis(false);
  syncVelocityAxis(false);
  noteViewChange(0);
  replot(rpQueuedReplot);
}

ChartViewRanges ChartView::currentView() const {
  return {fromQcp(xAxis->range()), fromQcp(yAxis->range()), fromQcp(yAxis2->range())};
}

void ChartView::showView(const ChartViewRanges& view) {
  setRangeQuietly(xAxis, view.x);
  setRangeQuietly(yAxis, view.left);
  setRangeQuietly(yAxis2, view.right);
  syncGasAxis(false);
  syncVelocityAxis(false);
  replot(rpQueuedReplot);
}

void ChartView::noteViewChange(int gesture) {
  history_.record(currentView(), gesture);
  reportHistory();
}

void ChartView::restartHistory() {
  history_.reset(currentView());
  reportHistory();
}

void ChartView::reportHistory() {
  if (canGoBack() == reportedBack_ && canGoForward() == reportedForward_) return;
  reportedBack_ = canGoBack();
  reportedForward_ = canGoForward();
  emit zoomHistoryChanged(reportedBack_, reportedForward_);
}

void ChartView::back() {
  if (const auto view = history_.back()) showView(*view);
  reportHistory();
}

void ChartView::forward() {
  if (const auto view = history_.forward()) showView(*view);
  reportHistory();
}

void ChartView::zoomAboutCentre(double factor) {
  QCPAxisRect* r = axisRect();
  for (Qt::Orientation o : {Qt::Horizontal, Qt::Vertical}) {
    for (QCPAxis* a : r->rangeZoomAxes(o)) a->scaleRange(factor, a->range().center());
  }
}

void ChartView::panBy(Qt::Orientation orientation, double fraction) {
  if (orientation == Qt::Horizontal) {
    const QCPRange from = xAxis->range();
    xAxis->moveRange(fraction * from.size());
    keepPanWithinData(from);
    return;
  }
  for (QCPAxis* a : {yAxis, yAxis2}) a->moveRange(fraction * a->range().size());
}

void ChartView::keepPanWithinData(const QCPRange& from) {
  if (!recording_) return;
  const double shift = xAxis->range().lower - from.lower;
  const double allowed = clampedPan(fromQcp(from), fullXRange(), shift);
  if (allowed != shift) xAxis->setRange(from.lower + allowed, from.upper + allowed);
}

QRect ChartView::zoomBand() const {
  const QCPSelectionRect* band = selectionRect();
  return band && band->isActive() ? band->rect().normalized() : QRect();
}

void ChartView::reserveTickLabelRoom() {
  // A tick label that would stick out past the widget's edge is not drawn at all:
  // keep room for half the widest label (a date) beside the plot.
  const QFontMetrics fm(xAxis->tickLabelFont());
  const int half = fm.horizontalAdvance(QStringLiteral("0000-00-00")) / 2 + 2;
  axisRect()->setMinimumMargins(QMargins(half, 0, half, 0));
}

void ChartView::clearPlots() {
  removeReadout();
  for (QCPItemText*& label : labels_) {
    if (label) removeItem(label);
    label = nullptr;
  }
  clearGraphs();
  overlayCurves_.clear();
  overlayShifts_.clear();
  curves_.fill(nullptr);
  markerGraphs_.fill(nullptr);
  for (auto& p : pointRecord_) p.clear();
  cursorGraph_ = nullptr;
  cursorIndex_ = -1;
  cursor_->setGraph(nullptr);
  cursor_->setVisible(false);
}

void ChartView::drawChannel(int channel) {
  buildChannelCurve(*recording_, *scaling_, channel, timeMode_, scratch_);
  const int n = static_cast<int>(scratch_.x.size());
  if (n == 0) return;
  QCPAxis* valueAxis = channelOnRightAxis(channel) ? yAxis2 : yAxis;
  const QColor colour = rgb(kChannelColour[channel]);
  const bool sorted = std::is_sorted(scratch_.x.begin(), scratch_.x.end());

  if (!scratch_.markers.empty()) {
    QVector<QCPGraphData> points;
    points.reserve(static_cast<int>(scratch_.markers.size()));
    for (int i : scratch_.markers) points.append(QCPGraphData(scratch_.x[i], scratch_.y[i]));
    QCPGraph* m = addGraph(xAxis, valueAxis);
    m->setLineStyle(QCPGraph::lsNone);
    // Small, so that many error readings still leave the curves to be seen.
    m->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssDisc, rgb(kErrorMarkerColour), kErrorMarkerSize));
    m->setSelectable(QCP::stNone);
    m->data()->set(points, sorted);
    markerGraphs_[channel] = m;
  }

  QVector<QCPGraphData> points(n);
  std::vector<int>& order = pointRecord_[channel];
  if (sorted) {
    for (int i = 0; i < n; ++i) points[i] = QCPGraphData(scratch_.x[i], scratch_.y[i]);
  } else {
    // Times out of order (possible in an edited data file): the graph needs them
    // sorted, and the cursor needs to know which record each point is.
    order.resize(n);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [this](int a, int b) { return scratch_.x[a] < scratch_.x[b]; });
    for (int i = 0; i < n; ++i) points[i] = QCPGraphData(scratch_.x[order[i]], scratch_.y[order[i]]);
  }
  QCPGraph* g = addGraph(xAxis, valueAxis);
  g->setName(QString::fromLatin1(kCurveLabel[channel]));
  g->setPen(QPen(colour, 1));
  g->setLineStyle(QCPGraph::lsLine);
  // A line needs two points: a single record is drawn as a dot.
  if (n == 1) g->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssDisc, colour, 7));
  g->setSelectable(QCP::stNone);
  g->data()->set(points, true);
  curves_[channel] = g;

  auto* label = new QCPItemText(this);
  label->setClipToAxisRect(true);
  label->position->setAxes(xAxis, valueAxis);
  label->position->setCoords(scratch_.x[0], scratch_.y[0]);
  label->setPositionAlignment(Qt::AlignLeft | Qt::AlignBottom);
  label->setText(QString::fromLatin1(kCurveLabel[channel]));
  QFont f = font();
  f.setBold(true);
  label->setFont(f);
  label->setColor(colour);
  label->setBrush(Qt::NoBrush);
  label->setPen(Qt::NoPen);
  label->setPadding(QMargins(6, 0, 0, 2));
  label->setSelectable(false);
  labels_[channel] = label;
}

AxisRange ChartView::fullXRange() const {
  if (!recording_) return {1, 1000};
  const bool hasCurrent = !recording_->empty();
  AxisRange range = chartXRange(*recording_, timeMode_);
  if (!overlays_) return range;
  bool any = hasCurrent;
  for (int i = 0; i < overlays_->size(); ++i) {
    const ChartOverlay& o = overlays_->at(i);
    if (!o.shown || o.recording.empty()) continue;
    AxisRange r = chartXRange(o.recording, timeMode_);
    const double shift = overlays_->xShift(i, *recording_, timeMode_);
    r = {r.lower + shift, r.upper + shift};
    range = any ? AxisRange{std::min(range.lower, r.lower), std::max(range.upper, r.upper)} : r;
    any = true;
  }
  return range;
}

QCPGraph* ChartView::overlayCurve(int overlay, int channel) const {
  if (overlay < 0 || overlay >= static_cast<int>(overlayCurves_.size()) || channel < 0 || channel >= kChannelCount)
    return nullptr;
  return overlayCurves_[static_cast<std::size_t>(overlay)][static_cast<std::size_t>(channel)];
}

double ChartView::overlayShift(int overlay) const {
  if (overlay < 0 || overlay >= static_cast<int>(overlayShifts_.size())) return 0;
  return overlayShifts_[static_cast<std::size_t>(overlay)];
}

void ChartView::drawOverlays(const ChannelSwitches& on) {
  if (!overlays_) return;
  overlayCurves_.assign(static_cast<std::size_t>(overlays_->size()), {});
  overlayShifts_.assign(static_cast<std::size_t>(overlays_->size()), 0.0);
  for (int i = 0; i < overlays_->size(); ++i) {
    const ChartOverlay& o = overlays_->at(i);
    if (!o.shown || o.recording.empty()) continue;
    const double shift = overlays_->xShift(i, *recording_, timeMode_);
    overlayShifts_[static_cast<std::size_t>(i)] = shift;
    // The channels switched on that the overlay's logger has.
    const PanelLayout layout = panelLayoutFor(o.recording.model());
    for (int ch : kSwitchedChannels) {
      if (on[ch] && layout.switchOn[ch]) drawOverlayChannel(i, ch, shift);
    }
  }
}

void ChartView::drawOverlayChannel(int overlay, int channel, double shift) {
  const ChartOverlay& o = overlays_->at(overlay);
  // Drawn against the current recording's axes, so in its temperature unit.
  buildChannelCurve(o.recording, *scaling_, channel, timeMode_, scratch_, recording_->isCelsius());
  const int n = static_cast<int>(scratch_.x.size());
  if (n == 0) return;
  QVector<QCPGraphData> points(n);
  for (int i = 0; i < n; ++i) points[i] = QCPGraphData(scratch_.x[i] + shift, scratch_.y[i]);
  const bool sorted = std::is_sorted(scratch_.x.begin(), scratch_.x.end());
  const QColor colour = rgb(kChannelColour[channel]);
  QCPGraph* g = addGraph(xAxis, channelOnRightAxis(channel) ? yAxis2 : yAxis);
  g->setName(QString::fromLatin1(kCurveLabel[channel]));
  g->setPen(overlayPen(colour, o.line));
  g->setLineStyle(QCPGraph::lsLine);
  if (n == 1) g->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssCircle, colour, 7));
  g->setSelectable(QCP::stNone);
  g->data()->set(points, sorted);
  overlayCurves_[static_cast<std::size_t>(overlay)][static_cast<std::size_t>(channel)] = g;
}

void ChartView::syncGasAxis(bool chartFollows) {
  if (!scaling_) return;
  if (!chartFollows) {
    setRangeQuietly(gasAxis_, gasAxisFromChart(*scaling_, {yAxis2->range().lower, yAxis2->range().upper}));
  } else {
    setRangeQuietly(yAxis2, chartFromGasAxis(*scaling_, {gasAxis_->range().lower, gasAxis_->range().upper}));
  }
  refreshAxisDateLabel();
}

void ChartView::syncVelocityAxis(bool chartFollows) {
  if (!scaling_) return;
  if (!chartFollows) {
    setRangeQuietly(velocityAxis_, velAxisFromChart(*scaling_, {yAxis2->range().lower, yAxis2->range().upper}));
  } else {
    setRangeQuietly(yAxis2, chartFromVelAxis(*scaling_, {velocityAxis_->range().lower, velocityAxis_->range().upper}));
  }
  refreshAxisDateLabel();
}

void ChartView::onRightAxisChanged() {
  if (syncDepth_ > 0) return;
  syncGasAxis(false);
  syncVelocityAxis(false);
}

void ChartView::onGasAxisChanged() {
  if (syncDepth_ > 0) return;
  syncGasAxis(true);
  syncVelocityAxis(false);
}

void ChartView::onVelocityAxisChanged() {
  if (syncDepth_ > 0) return;
  syncVelocityAxis(true);
  syncGasAxis(false);
}

void ChartView::refreshAxisDateLabel(bool force) {
  const QString text = QString::fromStdString(dl::axisDateLabel(timeMode_, xAxis->range().lower, dateOrder_()));
  if (text == axisDateLabel_ && !force) return;
  axisDateLabel_ = text;
  emit axisDateLabelChanged(text);
}

bool ChartView::switchXAxisMode(bool toTime, const ChannelSwitches& on) {
  if (!recording_) return false;
  AxisRange out;
  // Without records the first clock value is 0, as after clearing.
  const LoggerClock firstClock = recording_->empty() ? 0 : recording_->clock(0);
  if (!convertXRange({xAxis->range().lower, xAxis->range().upper}, toTime, recording_->description().sampleInterval,
                     firstClock, out)) {
    return false;
  }
  setTimeTicker(toTime);
  setRangeQuietly(xAxis, out);
  redrawCurves(false, toTime, on);
  restartHistory();  // the steps so far are in the other x units
  return true;
}

void ChartView::applyPanelLayout(const PanelLayout& layout) {
  yAxis2->setLabel(QString::fromStdString(layout.rightAxisName));
  yAxis2->setTickLabels(layout.rightAxisLabels);
  colourAxis(velocityAxis_, layout.velocityAxisDimmed ? 0xB0B0B0 : kVelocityAxisColour);
  replot(rpQueuedReplot);
}

void ChartView::applyUnitLabels(const UnitLabels& labels) {
  yAxis->setLabel(QString::fromStdString(labels.leftAxisName));
  replot(rpQueuedReplot);
}

void ChartView::setZoomStyle(int style) {
  zoomStyle_ = style;
  const QList<QCPAxis*> horizontal{xAxis};
  const QList<QCPAxis*> vertical{yAxis, yAxis2};
  QCPAxisRect* r = axisRect();
  r->setRangeDragAxes(horizontal, vertical);
  switch (style) {
    case 1:
      setSelectionRectMode(QCP::srmZoom);
      setInteractions(QCP::iRangeZoom);
      r->setRangeZoom(Qt::Horizontal);
      r->setRangeZoomAxes(horizontal, {});
      break;
    case 2:
      setSelectionRectMode(QCP::srmZoom);
      setInteractions(QCP::iRangeZoom);
      r->setRangeZoom(Qt::Vertical);
      r->setRangeZoomAxes({}, vertical);
      break;
    case 3:
      setSelectionRectMode(QCP::srmNone);
      setInteractions(QCP::iRangeDrag | QCP::iRangeZoom);
      r->setRangeDrag(Qt::Horizontal | Qt::Vertical);
      r->setRangeZoom(Qt::Horizontal | Qt::Vertical);
      r->setRangeZoomAxes(horizontal, vertical);
      break;
    default:
      zoomStyle_ = 0;
      setSelectionRectMode(QCP::srmZoom);
      setInteractions(QCP::iRangeZoom);
      r->setRangeZoom(Qt::Horizontal | Qt::Vertical);
      r->setRangeZoomAxes(horizontal, vertical);
      break;
  }
  if (auto* band = dynamic_cast<ZoomBand*>(selectionRect())) {
    band->setStretch(zoomStyle_ == 1 ? Qt::Vertical : zoomStyle_ == 2 ? Qt::Horizontal : Qt::Orientations());
  }
  if (QCPSelectionRect* rect = selectionRect()) {
    rect->setPen(QPen(QColor(0x30, 0x30, 0x30), 1, Qt::DashLine));
    rect->setBrush(QColor(0x40, 0x70, 0xC0, 40));
  }
}

QPointF ChartView::pointPixel(int channel, int index) const {
  QCPGraph* g = curves_[channel];
  if (!g || index < 0 || index >= g->dataCount()) return {};
  int at = index;
  const std::vector<int>& order = pointRecord_[channel];
  if (!order.empty()) at = static_cast<int>(std::find(order.begin(), order.end(), index) - order.begin());
  const QCPGraphData& d = *(g->data()->constBegin() + at);
  return g->coordsToPixels(d.key, d.value);
}

void ChartView::placeCursorAt(const QPointF& pixel) {
  double best = std::numeric_limits<double>::max();
  QCPGraph* bestGraph = nullptr;
  int bestPoint = -1;
  double lo = xAxis->pixelToCoord(pixel.x() - kCursorWindow);
  double hi = xAxis->pixelToCoord(pixel.x() + kCursorWindow);
  if (lo > hi) std::swap(lo, hi);
  for (QCPGraph* g : curves_) {
    if (!g || !g->visible() || g->dataCount() == 0) continue;
    const auto points = g->data();
    const auto begin = points->constBegin();
    auto first = points->findBegin(lo, true);
    auto last = points->findEnd(hi, true);
    for (auto it = first; it != last; ++it) {
      const QPointF p = g->coordsToPixels(it->key, it->value);
      const double d = (p.x() - pixel.x()) * (p.x() - pixel.x()) + (p.y() - pixel.y()) * (p.y() - pixel.y());
      if (d < best) {
        best = d;
        bestGraph = g;
        bestPoint = static_cast<int>(it - begin);
      }
    }
  }
  if (!bestGraph) return;
  cursorGraph_ = bestGraph;
  cursorIndex_ = bestPoint;
  for (int ch = 0; ch < kChannelCount; ++ch) {
    if (curves_[ch] == bestGraph && !pointRecord_[ch].empty()) cursorIndex_ = pointRecord_[ch][bestPoint];
  }
  const QCPGraphData& d = *(bestGraph->data()->constBegin() + bestPoint);
  cursor_->setGraph(bestGraph);
  cursor_->setGraphKey(d.key);
  cursor_->updatePosition();
  emit recordClicked(cursorIndex_);
}

void ChartView::markRecord(int record) {
  const bool held = recording_ && record >= 0 && record < recording_->size();
  if (!held) {
    if (recordMark_ && recordMark_->visible()) {
      recordMark_->setVisible(false);
      cursorLayer_->replot();
    }
    return;
  }
  if (!recordMark_) {
    recordMark_ = new QCPItemStraightLine(this);
    recordMark_->setLayer(cursorLayer_);
    recordMark_->setPen(QPen(QColor(0x30, 0x30, 0x30), 1.5));
    recordMark_->setSelectable(false);
  }
  const double x = recordX(*recording_, timeMode_, record);
  const QCPRange view = xAxis->range();
  recordMark_->point1->setCoords(x, 0);
  recordMark_->point2->setCoords(x, 1);
  recordMark_->setVisible(true);
  if (!view.contains(x)) {
    // Out of view: the same span, centred on the record.
    xAxis->setRange(x - view.size() / 2, x + view.size() / 2);
    replot(rpQueuedReplot);
  } else {
    cursorLayer_->replot();
  }
}

void ChartView::removeReadout() {
  if (readout_) removeItem(readout_);
  readout_ = nullptr;
}

void ChartView::cursorReadoutRefresh(bool readoutSwitchOn, bool chartActive) {
  if (readoutTicks_ == 0) return;
  --readoutTicks_;
  if (!chartActive || !readoutSwitchOn) {
    cursor_->setVisible(false);
    removeReadout();
    cursorLayer_->replot();
    return;
  }
  if (!cursorGraph_ || !recording_) return;
  cursor_->setPen(QPen(Qt::black, 1, Qt::DashLine));
  cursor_->setVisible(true);
  int channel = -1;
  for (int ch = 0; ch < kChannelCount && channel < 0; ++ch) {
    if (curves_[ch] == cursorGraph_) channel = ch;
  }
  if (channel < 0) {
    cursorLayer_->replot();
    return;
  }
  const QString text = QString::fromStdString(cursorReadoutText(*recording_, channel, cursorIndex_, dateOrder_()));
  removeReadout();
  const QPointF pixel = cursorGraph_->coordsToPixels(cursor_->position->key(), cursor_->position->value());
  readout_ = new QCPItemText(this);
  readout_->setLayer(cursorLayer_);
  readout_->setClipToAxisRect(false);
  readout_->position->setAxes(cursorGraph_->keyAxis(), cursorGraph_->valueAxis());
  readout_->position->setCoords(cursor_->position->key(), cursor_->position->value());
  // Keep the text inside the plot: to the left of points in the right half, below
  // points near the top.
  const QRect area = axisRect()->rect();
  Qt::Alignment align = pixel.x() > area.center().x() ? Qt::AlignRight : Qt::AlignLeft;
  align |= pixel.y() < area.top() + 40 ? Qt::AlignTop : Qt::AlignBottom;
  readout_->setPositionAlignment(align);
  readout_->setText(text);
  readout_->setFont(font());
  readout_->setColor(Qt::black);
  readout_->setBrush(QColor(0xFF, 0xFF, 0x00));
  readout_->setPen(QPen(Qt::black, 0.5));
  readout_->setPadding(QMargins(4, 2, 4, 2));
  readout_->setSelectable(false);
  cursorLayer_->replot();
}

QCPAxis* ChartView::extraAxisAt(const QPointF& pos) const {
  for (QCPAxis* a : {yAxis, yAxis2, gasAxis_, velocityAxis_, xAxis}) {
    if (a->visible() && a->selectTest(pos, false) >= 0) return a;
  }
  return nullptr;
}

void ChartView::mousePressEvent(QMouseEvent* event) {
  pressPos_ = event->pos();
  pressXRange_ = xAxis->range();
  dragGesture_ = ++lastGesture_;
  if (event->button() == Qt::LeftButton) {
    readoutTicks_ = 3;
    if (QCPAxis* a = extraAxisAt(event->position())) {
      // Dragging an axis pans that axis alone; the others follow through the maps.
      draggedAxis_ = a;
      dragStartRange_ = a->range();
      setFocus(Qt::MouseFocusReason);
      event->accept();
      return;
    }
  }
  QCustomPlot::mousePressEvent(event);
}

void ChartView::mouseMoveEvent(QMouseEvent* event) {
  ++inputDepth_;
  if (draggedAxis_) {
    const QRect area = axisRect()->rect();
    const bool vertical = draggedAxis_->orientation() == Qt::Vertical;
    const double frac = vertical ? (event->pos().y() - pressPos_.y()) / double(std::max(1, area.height()))
                                 : (pressPos_.x() - event->pos().x()) / double(std::max(1, area.width()));
    const double shift = frac * dragStartRange_.size();
    draggedAxis_->setRange(dragStartRange_.lower + shift, dragStartRange_.upper + shift);
    if (draggedAxis_ == xAxis) keepPanWithinData(pressXRange_);
    replot(rpQueuedReplot);
    event->accept();
  } else {
    QCustomPlot::mouseMoveEvent(event);
    if (zoomStyle_ == 3 && (event->buttons() & Qt::LeftButton)) keepPanWithinData(pressXRange_);
  }
  --inputDepth_;
  if (event->buttons() != Qt::NoButton) noteViewChange(dragGesture_);
}

void ChartView::mouseReleaseEvent(QMouseEvent* event) {
  if (draggedAxis_) {
    draggedAxis_ = nullptr;
    readoutTicks_ = 3;
    event->accept();
    return;
  }
  ++inputDepth_;
  QCustomPlot::mouseReleaseEvent(event);  // ends a rectangle zoom
  --inputDepth_;
  noteViewChange(0);
  if (event->button() == Qt::LeftButton) {
    if ((event->pos() - pressPos_).manhattanLength() <= kClickSlack && axisRect()->rect().contains(event->pos())) {
      placeCursorAt(event->position());
    }
    readoutTicks_ = 3;
  }
}

void ChartView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    if (QCPAxis* a = extraAxisAt(event->position())) {
      emit axisRangeEditRequested(a);
      event->accept();
      return;
    }
    if (axisRect()->rect().contains(event->pos())) {
      fullView();
      event->accept();
      return;
    }
  }
  QCustomPlot::mouseDoubleClickEvent(event);
}

void ChartView::wheelEvent(QWheelEvent* event) {
  // Wheel steps in quick succession are one zoom step.
  if (!wheelClock_.isValid() || wheelClock_.elapsed() > kWheelBurstMs || wheelGesture_ != lastGesture_) {
    wheelGesture_ = ++lastGesture_;
  }
  wheelClock_.start();
  ++inputDepth_;
  if (QCPAxis* a = extraAxisAt(event->position())) {
    // The wheel over an axis zooms that axis alone, about the pointer.
    const double steps = event->angleDelta().y() / 120.0;
    const double factor = std::pow(0.85, steps);
    const double centre = a->orientation() == Qt::Vertical ? a->pixelToCoord(event->position().y())
                                                           : a->pixelToCoord(event->position().x());
    a->scaleRange(factor, centre);
    replot(rpQueuedReplot);
    event->accept();
  } else {
    QCustomPlot::wheelEvent(event);
  }
  --inputDepth_;
  noteViewChange(wheelGesture_);
}

void ChartView::keyPressEvent(QKeyEvent* event) {
  const bool alt = event->modifiers() & Qt::AltModifier;
  const int key = event->key();
  if ((alt && key == Qt::Key_Left) || key == Qt::Key_Backspace) {
    back();
  } else if (alt && key == Qt::Key_Right) {
    forward();
  } else if (key == Qt::Key_Plus || key == Qt::Key_Equal || key == Qt::Key_Minus) {
    ++inputDepth_;
    zoomAboutCentre(key == Qt::Key_Minus ? 1 / kKeyZoom : kKeyZoom);
    --inputDepth_;
    noteViewChange(0);
    replot(rpQueuedReplot);
  } else if (key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down) {
    // A held arrow key pans as one step.
    if (!event->isAutoRepeat() || keyGesture_ != lastGesture_) keyGesture_ = ++lastGesture_;
    ++inputDepth_;
    const bool horizontal = key == Qt::Key_Left || key == Qt::Key_Right;
    const bool towardsEnd = key == Qt::Key_Right || key == Qt::Key_Up;
    panBy(horizontal ? Qt::Horizontal : Qt::Vertical, towardsEnd ? kKeyPan : -kKeyPan);
    --inputDepth_;
    noteViewChange(keyGesture_);
    replot(rpQueuedReplot);
  } else {
    QCustomPlot::keyPressEvent(event);
    return;
  }
  event->accept();
}

void ChartView::resizeEvent(QResizeEvent* event) {
  QCustomPlot::resizeEvent(event);
  syncGasAxis(true);
  syncVelocityAxis(false);
}

void ChartView::paintEvent(QPaintEvent* event) {
  QCustomPlot::paintEvent(event);
  if (!hasFocus()) return;
  QPainter painter(this);
  painter.setPen(QPen(palette().color(QPalette::Highlight), 1));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void ChartView::focusInEvent(QFocusEvent* event) {
  QCustomPlot::focusInEvent(event);
  update();
}

void ChartView::focusOutEvent(QFocusEvent* event) {
  QCustomPlot::focusOutEvent(event);
  update();
}

}  // namespace dl
