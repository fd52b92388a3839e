/*
 * Turns mouse, wheel and key events into changes of the axis ranges, and the resulting views into
 * steps of a zoom history. The handlers keep what is the chart's own, such as events over an axis,
 * and leave the rest to the plot through plotsOwn. While ranges move, inputDepth_ is raised to
 * silence the range listeners, and the handler records the finished view once after lowering it.
 * Back and Forward restore views through the quiet setter of ChartAxes, so walking the history
 * adds no steps.
 */
#include "ui/chart/chart_interaction.h"

#include <cmath>

#include "ui/chart/chart_axes.h"
#include "ui/chart/zoom_band.h"

namespace dl {
namespace {

// Measured as the sum of both directions: 2 pixels across and 1 down is a click, 2 and 2 is not.
constexpr int kClickSlack = 3;    // pixels a click may move and still be a click
// The minus key uses the inverse, 1.25, so a range 100 wide goes to 80 and back to 100.
constexpr double kKeyZoom = 0.8;  // + narrows the ranges to this fraction
constexpr double kKeyPan = 0.1;   // an arrow key moves by this fraction of the range

AxisRange fromQcp(const QCPRange& r) { return {r.lower, r.upper}; }

}  // namespace

ChartInteraction::ChartInteraction(QCustomPlot& plot, ChartAxes& axes,
                                   std::function<std::optional<AxisRange>()> dataXRange)
    : plot_(plot), axes_(axes), dataXRange_(std::move(dataXRange)) {
  // A range set from outside (a typed range) is a zoom step of its own; the
  // axes the program sets, and those the chart's own events move, are noted
  // elsewhere.
  for (QCPAxis* a : {plot.xAxis, plot.yAxis, plot.yAxis2, axes.gas(), axes.velocity()}) {
    connect(a, qOverload<const QCPRange&>(&QCPAxis::rangeChanged), this, [this] {
      if (!axes_.quiet() && inputDepth_ == 0) recordStep(0);
    });
  }
  // The band goes in before setZoomStyle(), which looks it up to set its stretch. The plot takes
  // ownership of it.
  auto* band = new ZoomBand(&plot);
  plot.setSelectionRect(band);
  band->setLayer(QStringLiteral("overlay"));
  setZoomStyle(ZoomStyle::Rectangle);
  history_.reset(currentView());
}

void ChartInteraction::setZoomStyle(ZoomStyle style) {
  const ZoomStyleRules rules = zoomStyleRules(style);
  // A value that names no style is taken as the first, as its rules are.
  style_ = rules == zoomStyleRules(ZoomStyle::Rectangle) ? ZoomStyle::Rectangle : style;
  const QList<QCPAxis*> horizontal{plot_.xAxis};
  const QList<QCPAxis*> vertical{plot_.yAxis, plot_.yAxis2};
  QCPAxisRect* r = plot_.axisRect();
  r->setRangeDragAxes(horizontal, vertical);
  plot_.setSelectionRectMode(rules.bandZooms ? QCP::srmZoom : QCP::srmNone);
  plot_.setInteractions(rules.bandZooms ? QCP::Interactions(QCP::iRangeZoom) : QCP::iRangeDrag | QCP::iRangeZoom);
  if (!rules.bandZooms) r->setRangeDrag(Qt::Horizontal | Qt::Vertical);
  Qt::Orientations zooms;
  if (rules.zoomsX) zooms |= Qt::Horizontal;
  if (rules.zoomsY) zooms |= Qt::Vertical;
  r->setRangeZoom(zooms);
  // zoomAboutCentre() reads these lists too, so the + and - keys keep to the directions of the
  // style.
  r->setRangeZoomAxes(rules.zoomsX ? horizontal : QList<QCPAxis*>(), rules.zoomsY ? vertical : QList<QCPAxis*>());
  if (auto* band = dynamic_cast<ZoomBand*>(plot_.selectionRect())) {
    // The band spans the plot across the direction that is not zoomed.
    Qt::Orientations stretch;
    if (!rules.zoomsY) stretch |= Qt::Vertical;
    if (!rules.zoomsX) stretch |= Qt::Horizontal;
    band->setStretch(stretch);
  }
  if (QCPSelectionRect* rect = plot_.selectionRect()) {
    rect->setPen(QPen(QColor(0x30, 0x30, 0x30), 1, Qt::DashLine));
    rect->setBrush(QColor(0x40, 0x70, 0xC0, 40));
  }
}

QRect ChartInteraction::zoomBand() const {
  const QCPSelectionRect* band = plot_.selectionRect();
  // Normalized because a band dragged up or to the left has a negative size.
  return band && band->isActive() ? band->rect().normalized() : QRect();
}

ChartViewRanges ChartInteraction::currentView() const {
  return {fromQcp(plot_.xAxis->range()), fromQcp(plot_.yAxis->range()), fromQcp(plot_.yAxis2->range())};
}

void ChartInteraction::showView(const ChartViewRanges& view) {
  axes_.setRangeQuietly(plot_.xAxis, view.x);
  axes_.setRangeQuietly(plot_.yAxis, view.left);
  axes_.setRangeQuietly(plot_.yAxis2, view.right);
  // The quiet setter keeps the following axes from answering, so they are brought into step here,
  // once the right axis has its range.
  axes_.syncGasAxis(false);
  axes_.syncVelocityAxis(false);
  plot_.replot(QCustomPlot::rpQueuedReplot);
}

void ChartInteraction::recordStep(int gesture) {
  // Gesture 0 makes a step of its own; the numbers from gestures_ let the changes of one drag,
  // wheel burst or held key share a step.
  history_.record(currentView(), gesture);
  reportHistory();
}

void ChartInteraction::restartHistory() {
  history_.reset(currentView());
  reportHistory();
}

void ChartInteraction::reportHistory() {
  if (canGoBack() == reportedBack_ && canGoForward() == reportedForward_) return;
  reportedBack_ = canGoBack();
  reportedForward_ = canGoForward();
  emit zoomHistoryChanged(reportedBack_, reportedForward_);
}

void ChartInteraction::back() {
  if (const auto view = history_.back()) showView(*view);
  reportHistory();
}

void ChartInteraction::forward() {
  if (const auto view = history_.forward()) showView(*view);
  reportHistory();
}

void ChartInteraction::zoomAboutCentre(double factor) {
  QCPAxisRect* r = plot_.axisRect();
  for (Qt::Orientation o : {Qt::Horizontal, Qt::Vertical}) {
    // The middle stays in place: 0 to 100 with factor 0.8 becomes 10 to 90.
    for (QCPAxis* a : r->rangeZoomAxes(o)) a->scaleRange(factor, a->range().center());
  }
}

void ChartInteraction::panBy(Qt::Orientation orientation, double fraction) {
  if (orientation == Qt::Horizontal) {
    const QCPRange from = plot_.xAxis->range();
    plot_.xAxis->moveRange(fraction * from.size());
    // The clamp works from the range before the move. The vertical axes have no such stop.
    keepPanWithinData(from);
    return;
  }
  for (QCPAxis* a : {plot_.yAxis, plot_.yAxis2}) a->moveRange(fraction * a->range().size());
}

void ChartInteraction::keepPanWithinData(const QCPRange& from) {
  const std::optional<AxisRange> data = dataXRange_ ? dataXRange_() : std::nullopt;
  if (!data) return;
  const double shift = plot_.xAxis->range().lower - from.lower;
  const double allowed = clampedPan(fromQcp(from), *data, shift);
  // Both ends get the allowed shift, so the width survives: if 40 of a shift of 100 is allowed, 0
  // to 500 becomes 40 to 540.
  if (allowed != shift) plot_.xAxis->setRange(from.lower + allowed, from.upper + allowed);
}

QCPAxis* ChartInteraction::axisAt(const QPointF& pos) const {
  for (QCPAxis* a : {plot_.yAxis, plot_.yAxis2, axes_.gas(), axes_.velocity(), plot_.xAxis}) {
    // With false, selectTest reports a hit even on axes that are not selectable; a negative result
    // is a miss.
    if (a->visible() && a->selectTest(pos, false) >= 0) return a;
  }
  return nullptr;
}

void ChartInteraction::mousePress(QMouseEvent* event, const PlotsOwn& plotsOwn) {
  pressPos_ = event->pos();
  // Taken before the plot handles the press, as the start from which mouseMove() limits a pan.
  pressXRange_ = plot_.xAxis->range();
  gestures_.press();
  if (event->button() == Qt::LeftButton) {
    emit leftButton();
    if (QCPAxis* a = axisAt(event->position())) {
      // Dragging an axis pans that axis alone; the others follow through the
      // maps.
      draggedAxis_ = a;
      dragStartRange_ = a->range();
      plot_.setFocus(Qt::MouseFocusReason);
      event->accept();
      return;
    }
  }
  plotsOwn();
}

void ChartInteraction::mouseMove(QMouseEvent* event, const PlotsOwn& plotsOwn) {
  ++inputDepth_;
  if (draggedAxis_) {
    const QRect area = plot_.axisRect()->rect();
    const bool vertical = draggedAxis_->orientation() == Qt::Vertical;
    // The scale follows the pointer: 100 pixels down on an area 400 high moves 0 to 100 to 25 to
    // 125. The max avoids dividing by zero on an area without size.
    const double frac = vertical ? (event->pos().y() - pressPos_.y()) / double(std::max(1, area.height()))
                                 : (pressPos_.x() - event->pos().x()) / double(std::max(1, area.width()));
    const double shift = frac * dragStartRange_.size();
    // Worked out from the range at the press, so that many small moves do not add up rounding
    // errors.
    draggedAxis_->setRange(dragStartRange_.lower + shift, dragStartRange_.upper + shift);
    if (draggedAxis_ == plot_.xAxis) keepPanWithinData(pressXRange_);
    plot_.replot(QCustomPlot::rpQueuedReplot);
    event->accept();
  } else {
    plotsOwn();
    // The plot's own drag does not know the data's ends, so its result is pulled back afterwards.
    if (!zoomStyleRules(style_).bandZooms && (event->buttons() & Qt::LeftButton)) keepPanWithinData(pressXRange_);
  }
  --inputDepth_;
  if (event->buttons() != Qt::NoButton) recordStep(gestures_.drag());
}

void ChartInteraction::mouseRelease(QMouseEvent* event, const PlotsOwn& plotsOwn) {
  if (draggedAxis_) {
    // The moves have already recorded this pan, so the release only ends it and does not count as
    // a click.
    draggedAxis_ = nullptr;
    emit leftButton();
    event->accept();
    return;
  }
  ++inputDepth_;
  plotsOwn();  // ends a rectangle zoom
  --inputDepth_;
  recordStep(0);
  if (event->button() == Qt::LeftButton) {
    if ((event->pos() - pressPos_).manhattanLength() <= kClickSlack &&
        plot_.axisRect()->rect().contains(event->pos())) {
      emit clicked(event->position());
    }
    emit leftButton();
  }
}

void ChartInteraction::mouseDoubleClick(QMouseEvent* event, const PlotsOwn& plotsOwn) {
  if (event->button() == Qt::LeftButton) {
    if (QCPAxis* a = axisAt(event->position())) {
      emit axisRangeEditRequested(a);
      event->accept();
      return;
    }
    if (plot_.axisRect()->rect().contains(event->pos())) {
      emit fullViewRequested();
      event->accept();
      return;
    }
  }
  plotsOwn();
}

void ChartInteraction::wheel(QWheelEvent* event, const PlotsOwn& plotsOwn) {
  if (!clock_.isValid()) clock_.start();
  const int gesture = gestures_.wheel(clock_.elapsed());
  ++inputDepth_;
  if (QCPAxis* a = axisAt(event->position())) {
    // The wheel over an axis zooms that axis alone, about the pointer.
    const double steps = event->angleDelta().y() / 120.0;
    // One notch is 120 units, so a notch forward gives 0.85 and one back about 1.18. With the
    // pointer at 20, a range of 0 to 100 becomes 3 to 88.
    const double factor = std::pow(0.85, steps);
    const double centre = a->orientation() == Qt::Vertical ? a->pixelToCoord(event->position().y())
                                                           : a->pixelToCoord(event->position().x());
    a->scaleRange(factor, centre);
    plot_.replot(QCustomPlot::rpQueuedReplot);
    event->accept();
  } else {
    plotsOwn();
  }
  --inputDepth_;
  recordStep(gesture);
}

void ChartInteraction::keyPress(QKeyEvent* event, const PlotsOwn& plotsOwn) {
  const bool alt = event->modifiers() & Qt::AltModifier;
  const int key = event->key();
  // Tested ahead of the plain arrows, or Alt+Left would pan.
  if ((alt && key == Qt::Key_Left) || key == Qt::Key_Backspace) {
    back();
  } else if (alt && key == Qt::Key_Right) {
    forward();
  } else if (key == Qt::Key_Plus || key == Qt::Key_Equal || key == Qt::Key_Minus) {
    ++inputDepth_;
    zoomAboutCentre(key == Qt::Key_Minus ? 1 / kKeyZoom : kKeyZoom);
    --inputDepth_;
    recordStep(0);
    plot_.replot(QCustomPlot::rpQueuedReplot);
  } else if (key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down) {
    // A held arrow key pans as one step.
    const int gesture = gestures_.arrowKey(event->isAutoRepeat());
    ++inputDepth_;
    const bool horizontal = key == Qt::Key_Left || key == Qt::Key_Right;
    const bool towardsEnd = key == Qt::Key_Right || key == Qt::Key_Up;
    panBy(horizontal ? Qt::Horizontal : Qt::Vertical, towardsEnd ? kKeyPan : -kKeyPan);
    --inputDepth_;
    recordStep(gesture);
    plot_.replot(QCustomPlot::rpQueuedReplot);
  } else {
    plotsOwn();
    // Returns before accept(), so that the plot's handling decides whether the key is passed on.
    return;
  }
  event->accept();
}

}  // namespace dl
