/*
 * Sets up the chart's axes and keeps the three on the right in step. The chart's own right axis,
 * yAxis2, is the link: a change to the gas or velocity axis is converted to yAxis2 first, and the
 * remaining axis is derived from that. Ranges set by this code raise quietDepth_, so that the
 * change handlers do not answer their own updates. Separately, a move of the x axis refreshes the
 * date label, which is announced when its text changes.
 */
#include "ui/chart/chart_axes.h"

#include "ui/chart/clock_axis_ticker.h"

namespace dl {

ChartAxes::ChartAxes(QCustomPlot& plot) : plot_(plot) {
  gas_ = plot.axisRect()->addAxis(QCPAxis::atRight);
  velocity_ = plot.axisRect()->addAxis(QCPAxis::atRight);
  plot.yAxis2->setVisible(true);
  plot.yAxis2->grid()->setVisible(false);
  gas_->grid()->setVisible(false);
  velocity_->grid()->setVisible(false);
  gas_->setLabel(QStringLiteral("CO, CO2 (ppm)"));
  velocity_->setLabel(QStringLiteral("Vel (%1)").arg(QLatin1String(kVelocityUnit)));
  for (QCPAxis* a : {plot.xAxis, plot.yAxis, plot.yAxis2, gas_, velocity_}) {
    a->setTickLabelPadding(3);
    a->setLabelPadding(2);
  }
  plot.xAxis->grid()->setSubGridVisible(false);

  // Both tickers are created once and swapped by showTimeTicks. The lambda asks for the date order
  // each time it is called, so a changed setting needs no new ticker.
  clockTicker_.reset(new ClockAxisTicker([this] { return dateOrder_(); }, plot.xAxis));
  numberTicker_.reset(new RecordNumberTicker);
  plot.xAxis->setTicker(clockTicker_);

  // QCPAxis has two rangeChanged signals; this picks the one that carries only the new range.
  const auto changed = qOverload<const QCPRange&>(&QCPAxis::rangeChanged);
  connect(plot.yAxis2, changed, this, [this] { onRightAxisChanged(); });
  connect(gas_, changed, this, [this] { onGasAxisChanged(); });
  connect(velocity_, changed, this, [this] { onVelocityAxisChanged(); });
  connect(plot.xAxis, changed, this, [this] { refreshDateLabel(); });
  reserveTickLabelRoom();

  // The starting ranges are independent of each other, so none may be converted onto another axis.
  ++quietDepth_;
  plot.xAxis->setRange(1, 1000);
  plot.yAxis->setRange(0, 50);
  plot.yAxis2->setRange(0, 100);
  gas_->setRange(0, 1000);
  velocity_->setRange(0, 10);
  --quietDepth_;
}

ChartAxes::~ChartAxes() = default;

void ChartAxes::reserveTickLabelRoom() {
  // A tick label that would stick out past the widget's edge is not drawn at
  // all: keep room for half the widest label (a date) beside the plot.
  const QFontMetrics fm(plot_.xAxis->tickLabelFont());
  // A date 70 pixels wide reserves 37 on each side.
  const int half = fm.horizontalAdvance(QStringLiteral("0000-00-00")) / 2 + 2;
  plot_.axisRect()->setMinimumMargins(QMargins(half, 0, half, 0));
}

void ChartAxes::showTimeTicks(bool timeMode) {
  if (timeMode)
    plot_.xAxis->setTicker(clockTicker_);
  else
    plot_.xAxis->setTicker(numberTicker_);
}

void ChartAxes::setRangeQuietly(QCPAxis* axis, AxisRange r) {
  // QCustomPlot emits rangeChanged inside setRange, so the depth has to be raised around the call.
  // A counter, unlike a flag, lets such sections nest.
  ++quietDepth_;
  axis->setRange(r.lower, r.upper);
  --quietDepth_;
}

// With chartFollows the gas axis sets yAxis2; without it yAxis2 sets the gas axis. Nothing happens
// until there is a scaling to convert with.
void ChartAxes::syncGasAxis(bool chartFollows) {
  if (!scaling_) return;
  const QCPRange right = plot_.yAxis2->range();
  if (!chartFollows) {
    setRangeQuietly(gas_, gasAxisFromChart(*scaling_, {right.lower, right.upper}));
  } else {
    setRangeQuietly(plot_.yAxis2, chartFromGasAxis(*scaling_, {gas_->range().lower, gas_->range().upper}));
  }
  refreshDateLabel();
}

void ChartAxes::syncVelocityAxis(bool chartFollows) {
  if (!scaling_) return;
  const QCPRange right = plot_.yAxis2->range();
  if (!chartFollows) {
    setRangeQuietly(velocity_, velAxisFromChart(*scaling_, {right.lower, right.upper}));
  } else {
    setRangeQuietly(plot_.yAxis2, chartFromVelAxis(*scaling_, {velocity_->range().lower, velocity_->range().upper}));
  }
  refreshDateLabel();
}

void ChartAxes::onRightAxisChanged() {
  if (quiet()) return;
  syncGasAxis(false);
  syncVelocityAxis(false);
}

void ChartAxes::onGasAxisChanged() {
  if (quiet()) return;
  // yAxis2 must take the new gas range first, because the velocity axis is then computed from
  // yAxis2.
  syncGasAxis(true);
  syncVelocityAxis(false);
}

void ChartAxes::onVelocityAxisChanged() {
  if (quiet()) return;
  // The same order as for gas, with the roles exchanged: yAxis2 first, then the gas axis from it.
  syncVelocityAxis(true);
  syncGasAxis(false);
}

void ChartAxes::colourAxis(QCPAxis* axis, uint32_t rgb) {
  const QColor colour = QColor::fromRgb(static_cast<QRgb>(rgb));
  axis->setBasePen(QPen(colour, 1));
  axis->setTickPen(QPen(colour, 1));
  axis->setSubTickPen(QPen(colour, 1));
  axis->setTickLabelColor(colour);
  axis->setLabelColor(colour);
}

void ChartAxes::colourAxes() {
  colourAxis(plot_.yAxis, kLeftAxisColour);
  colourAxis(plot_.yAxis2, kRightAxisColour);
  colourAxis(gas_, kGasAxisColour);
  colourAxis(velocity_, kVelocityAxisColour);
}

void ChartAxes::applyPanelLayout(const PanelLayout& layout) {
  plot_.yAxis2->setLabel(QString::fromStdString(layout.rightAxisName));
  plot_.yAxis2->setTickLabels(layout.rightAxisLabels);
  // Sets the colour in both cases, so a layout that is not dimmed restores it after one that was.
  colourAxis(velocity_, layout.velocityAxisDimmed ? 0xB0B0B0 : kVelocityAxisColour);
}

void ChartAxes::applyUnitLabels(const UnitLabels& labels) {
  plot_.yAxis->setLabel(QString::fromStdString(labels.leftAxisName));
}

// Panning within one day usually leaves the text unchanged and emits nothing; force emits it
// regardless.
void ChartAxes::refreshDateLabel(bool force) {
  const QString text = QString::fromStdString(dl::axisDateLabel(timeMode_, plot_.xAxis->range().lower, dateOrder_()));
  if (text == dateLabel_ && !force) return;
  dateLabel_ = text;
  emit dateLabelChanged(text);
}

}  // namespace dl
