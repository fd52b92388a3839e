/*
 * Joins the parts of the chart into one plot widget and passes work between them. bind() has to
 * come before drawing, because redrawCurves() and fullView() do nothing without a recording and a
 * scaling. redrawCurves() is the main path: ranges and ticks first, then the old graphs out and
 * the new ones in, then the gas and velocity axes brought into step. Mouse and key events go to
 * the interaction, which hands back through a callback those the plot should handle itself.
 */
#include "ui/chart/chart_view.h"

#include "ui/chart/chart_axes.h"
#include "ui/chart/chart_curves.h"
#include "ui/chart/chart_interaction.h"
#include "ui/chart/click_readout.h"
#include "ui/chart/overlay_curves.h"
#include "ui/chart/record_mark.h"

namespace dl {

ChartView::ChartView(QWidget* parent) : QCustomPlot(parent) {
  // The axes come first: the interaction connects to the gas and velocity axes in its constructor.
  axes_ = std::make_unique<ChartAxes>(*this);
  connect(axes_.get(), &ChartAxes::dateLabelChanged, this, &ChartView::axisDateLabelChanged);
  curves_ = std::make_unique<ChartCurves>(*this);
  overlayCurves_ = std::make_unique<OverlayCurves>(*this);

  // The cursor, its readout and the record mark redraw on a layer of their own.
  addLayer(QStringLiteral("cursor"));
  QCPLayer* cursorLayer = layer(QStringLiteral("cursor"));
  // A buffered layer has its own paint buffer and can be redrawn without the curves.
  cursorLayer->setMode(QCPLayer::lmBuffered);
  readout_ = std::make_unique<ClickReadout>(*this, cursorLayer);
  mark_ = std::make_unique<RecordMark>(*this, cursorLayer);

  setNoAntialiasingOnDrag(true);
  setPlottingHint(QCP::phCacheLabels, true);
  setFocusPolicy(Qt::StrongFocus);  // Tab reaches it too: its keys zoom and pan
  interaction_ = std::make_unique<ChartInteraction>(*this, *axes_, [this]() -> std::optional<AxisRange> {
    // fullXRange() falls back to 1 to 1000 without a recording, which must not limit a pan.
    if (!recording_) return std::nullopt;
    return fullXRange();
  });
  ChartInteraction* i = interaction_.get();
  connect(i, &ChartInteraction::zoomHistoryChanged, this, &ChartView::zoomHistoryChanged);
  connect(i, &ChartInteraction::axisRangeEditRequested, this, &ChartView::axisRangeEditRequested);
  connect(i, &ChartInteraction::fullViewRequested, this, &ChartView::fullView);
  connect(i, &ChartInteraction::leftButton, this, [this] { readout_->arm(); });
  connect(i, &ChartInteraction::clicked, this, &ChartView::placeCursorAt);
}

// Defaulted here, where the helper classes held by unique_ptr are complete types, as deleting them
// requires.
ChartView::~ChartView() = default;

void ChartView::bind(const Recording& recording, const AxisScaling& scaling, std::function<DateOrder()> dateOrder) {
  // Only the addresses are kept, so both objects have to outlive their use by the chart.
  recording_ = &recording;
  scaling_ = &scaling;
  axes_->setScaling(&scaling);
  axes_->setDateOrder(std::move(dateOrder));
}

void ChartView::setOverlays(const ChartOverlays* overlays) { overlayCurves_->setOverlays(overlays); }
const ChartOverlays* ChartView::overlays() const { return overlayCurves_->overlays(); }

void ChartView::showFullRanges(bool gasAndVelocity) {
  const AxisScaling& s = *scaling_;
  axes_->setRangeQuietly(xAxis, fullXRange());
  axes_->setRangeQuietly(yAxis, temperatureAxisRange(s, recording_->description().unit));
  axes_->setRangeQuietly(yAxis2, {s.rangeMin[kRangeHumidity], s.rangeMax[kRangeHumidity]});
  // fullView() stops here and lets the sync calls derive these two axes from the right one.
  if (!gasAndVelocity) return;
  axes_->setRangeQuietly(gasAxis(), {s.rangeMin[kRangeGas], s.rangeMax[kRangeGas]});
  axes_->setRangeQuietly(velocityAxis(), {s.rangeMin[kRangeVelocity], s.rangeMax[kRangeVelocity]});
}

void ChartView::redrawCurves(bool rescale, bool timeMode, const ChannelSwitches& on) {
  if (!recording_ || !scaling_) return;
  // A mark belongs to the records it was put on.
  if (rescale) mark_->forget();
  axes_->setTimeMode(timeMode);  // the full x range depends on it
  if (rescale) showFullRanges(true);
  axes_->showTimeTicks(timeMode);
  readout_->clear();
  // The curves' pointers are dropped before clearGraphs() deletes the graphs behind them.
  curves_->forget();
  clearGraphs();
  overlayCurves_->forget();
  if (!recording_->empty()) {
    for (int ch : kSwitchedChannels) {
      if (on[ch]) curves_->draw(*recording_, *scaling_, ch, timeMode);
    }
  }
  overlayCurves_->draw(*recording_, *scaling_, on, timeMode);
  syncGasAxis(false);
  syncVelocityAxis(false);
  axes_->refreshDateLabel(true);
  // Comes after the syncs, so that Back ends at the finished view. A redraw without rescaling
  // keeps the steps.
  if (rescale) interaction_->restartHistory();
  replot(rpQueuedReplot);
}

void ChartView::fullView() {
  if (!recording_ || !scaling_) return;
  showFullRanges(false);
  syncGasAxis(false);
  syncVelocityAxis(false);
  // The ranges were set quietly, so no listener recorded them; this makes the whole change one
  // step.
  interaction_->noteViewChange();
  replot(rpQueuedReplot);
}

AxisRange ChartView::fullXRange() const {
  if (!recording_) return {1, 1000};
  return overlayCurves_->fullXRange(*recording_, axes_->timeMode());
}

void ChartView::back() { interaction_->back(); }
void ChartView::forward() { interaction_->forward(); }
bool ChartView::canGoBack() const { return interaction_->canGoBack(); }
bool ChartView::canGoForward() const { return interaction_->canGoForward(); }

void ChartView::syncGasAxis(bool chartFollows) { axes_->syncGasAxis(chartFollows); }
void ChartView::syncVelocityAxis(bool chartFollows) { axes_->syncVelocityAxis(chartFollows); }

bool ChartView::switchXAxisMode(bool toTime, const ChannelSwitches& on) {
  if (!recording_) return false;
  AxisRange out;
  // Without records the first clock value is 0, as after clearing.
  const LoggerClock firstClock = recording_->empty() ? 0 : recording_->clock(0);
  // The visible stretch is converted, not reset to the full range. On failure nothing has been
  // changed yet and the old mode stays.
  if (!convertXRange({xAxis->range().lower, xAxis->range().upper}, toTime, recording_->description().sampleInterval,
                     firstClock, out)) {
    return false;
  }
  axes_->showTimeTicks(toTime);
  axes_->setRangeQuietly(xAxis, out);
  // Without rescaling, or the range just converted would give way to the full one and the record
  // mark would be dropped.
  redrawCurves(false, toTime, on);
  interaction_->restartHistory();  // the steps so far are in the other x units
  return true;
}

void ChartView::colourAxes() { axes_->colourAxes(); }

void ChartView::applyPanelLayout(const PanelLayout& layout) {
  axes_->applyPanelLayout(layout);
  // A queued replot lets several changes in a row share one drawing.
  replot(rpQueuedReplot);
}

void ChartView::applyUnitLabels(const UnitLabels& labels) {
  axes_->applyUnitLabels(labels);
  replot(rpQueuedReplot);
}

void ChartView::setZoomStyle(ZoomStyle style) { interaction_->setZoomStyle(style); }
ZoomStyle ChartView::zoomStyle() const { return interaction_->zoomStyle(); }
QRect ChartView::zoomBand() const { return interaction_->zoomBand(); }

void ChartView::cursorReadoutRefresh(bool readoutSwitchOn, bool chartActive) {
  // The date order is asked for at each call, so a change of it shows without a new bind().
  readout_->refresh(readoutSwitchOn, chartActive, recording_, *curves_, axes_->dateOrder());
}

void ChartView::placeCursorAt(const QPointF& pixel) {
  if (const std::optional<int> record = readout_->placeAt(pixel, *curves_)) emit recordClicked(*record);
}

int ChartView::readoutTicksLeft() const { return readout_->ticksLeft(); }

QCPAxis* ChartView::gasAxis() const { return axes_->gas(); }
QCPAxis* ChartView::velocityAxis() const { return axes_->velocity(); }
QCPGraph* ChartView::curve(int channel) const { return curves_->curve(channel); }
QCPGraph* ChartView::markers(int channel) const { return curves_->markers(channel); }
QCPItemText* ChartView::curveLabel(int channel) const { return curves_->label(channel); }
QCPGraph* ChartView::overlayCurve(int overlay, int channel) const { return overlayCurves_->curve(overlay, channel); }
double ChartView::overlayShift(int overlay) const { return overlayCurves_->shift(overlay); }
QCPItemTracer* ChartView::cursor() const { return readout_->cursor(); }
QCPItemText* ChartView::readout() const { return readout_->text(); }
bool ChartView::timeMode() const { return axes_->timeMode(); }
const QString& ChartView::axisDateLabel() const { return axes_->dateLabel(); }
QPointF ChartView::pointPixel(int channel, int index) const { return curves_->pointPixel(channel, index); }

void ChartView::markRecord(int record) { mark_->mark(recording_, record, axes_->timeMode()); }
QCPItemStraightLine* ChartView::recordMark() const { return mark_->line(); }

void ChartView::mousePressEvent(QMouseEvent* event) {
  // The base handler is protected, so it is passed on as a lambda. Capturing by reference holds
  // because mousePress() runs it before returning and does not store it.
  interaction_->mousePress(event, [&] { QCustomPlot::mousePressEvent(event); });
}

void ChartView::mouseMoveEvent(QMouseEvent* event) {
  interaction_->mouseMove(event, [&] { QCustomPlot::mouseMoveEvent(event); });
}

void ChartView::mouseReleaseEvent(QMouseEvent* event) {
  interaction_->mouseRelease(event, [&] { QCustomPlot::mouseReleaseEvent(event); });
}

void ChartView::mouseDoubleClickEvent(QMouseEvent* event) {
  interaction_->mouseDoubleClick(event, [&] { QCustomPlot::mouseDoubleClickEvent(event); });
}

void ChartView::wheelEvent(QWheelEvent* event) {
  interaction_->wheel(event, [&] { QCustomPlot::wheelEvent(event); });
}

void ChartView::keyPressEvent(QKeyEvent* event) {
  interaction_->keyPress(event, [&] { QCustomPlot::keyPressEvent(event); });
}

void ChartView::resizeEvent(QResizeEvent* event) {
  QCustomPlot::resizeEvent(event);
  // The right axis moves after the gas axis first, and then the velocity axis follows the right
  // one; in the other order it would follow the old range.
  syncGasAxis(true);
  syncVelocityAxis(false);
}

void ChartView::paintEvent(QPaintEvent* event) {
  // The plot is painted first, so that the focus frame lies on top.
  QCustomPlot::paintEvent(event);
  if (!hasFocus()) return;
  QPainter painter(this);
  painter.setPen(QPen(palette().color(QPalette::Highlight), 1));
  painter.setBrush(Qt::NoBrush);
  // A one-pixel pen covers one pixel more than the size given, so a widget of 400 by 300 needs a
  // rectangle of 399 by 299 to keep its right and bottom edges in view.
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void ChartView::focusInEvent(QFocusEvent* event) {
  QCustomPlot::focusInEvent(event);
  // A repaint is enough to show the frame; the curves need no replot.
  update();
}

void ChartView::focusOutEvent(QFocusEvent* event) {
  QCustomPlot::focusOutEvent(event);
  update();
}

}  // namespace dl
