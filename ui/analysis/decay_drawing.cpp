/*
 * Draws a shaded band and a dashed decay curve over the chart, with an optional text box in the
 * corner. A band set directly takes precedence; setPicked() drops it, and the band then follows
 * from the picked records. The setters for band and curve only store state, so replotLayer() is
 * what brings a change to the screen.
 */
#include "ui/analysis/decay_drawing.h"

#include "analysis/records_in_view.h"
#include "ui/chart/chart_view.h"

namespace dl {
namespace {

// Runs in the constructor's initializer list because the base class looks the layer up by name, so
// it must exist by then. A later call finds the existing layer and leaves it unchanged.
QString decayLayer(QCustomPlot& plot) {
  const QString name = QString::fromLatin1(DecayDrawing::kLayerName);
  if (!plot.layer(name)) {
    plot.addLayer(name, plot.layer(QStringLiteral("main")), QCustomPlot::limAbove);
    // Buffered, so that a band being dragged redraws this layer alone.
    plot.layer(name)->setMode(QCPLayer::lmBuffered);
  }
  return name;
}

}  // namespace

DecayDrawing::DecayDrawing(ChartView& chart) : QCPLayerable(&chart, decayLayer(chart)), chart_(chart) {}

void DecayDrawing::setBand(std::optional<std::pair<double, double>> band) { band_ = band; }

void DecayDrawing::setPicked(const Recording& recording, RecordRange records, std::vector<DecayCurvePoint> curve) {
  band_.reset();
  // Only the address is kept: the recording must stay alive until the next setPicked() or clear().
  recording_ = &recording;
  picked_ = records;
  curve_ = std::move(curve);
}

std::optional<std::pair<double, double>> DecayDrawing::band() const {
  if (band_) return band_;
  // The range is checked against the recording's present size, since that may have changed after
  // the pick.
  if (!recording_ || picked_.empty() || picked_.first < 0 || picked_.last >= recording_->size()) return std::nullopt;
  const bool timeMode = chart_.timeMode();
  const double half = halfRecordWidth(*recording_, timeMode);
  // Widening by half a record at both ends gives even a single record a visible band: positions 10
  // to 20 with a half width of 0.5 give 9.5 to 20.5.
  return std::make_pair(recordX(*recording_, timeMode, picked_.first) - half,
                        recordX(*recording_, timeMode, picked_.last) + half);
}

void DecayDrawing::setResultText(const QString& text) {
  if (text.isEmpty()) {
    if (text_) text_->setVisible(false);
    return;
  }
  // Created on first use and then only hidden or shown; the plot owns the item.
  if (!text_) {
    text_ = new QCPItemText(&chart_);
    text_->setLayer(layer());
    text_->setClipToAxisRect(true);
    // Coordinates are fractions of the axis rectangle, so the box stays 1% from the left and 2%
    // from the top through zooming and panning.
    text_->position->setType(QCPItemPosition::ptAxisRectRatio);
    text_->position->setCoords(0.01, 0.02);
    text_->setPositionAlignment(Qt::AlignLeft | Qt::AlignTop);
    text_->setTextAlignment(Qt::AlignLeft);
    text_->setColor(Qt::black);
    text_->setBrush(QColor(0xFF, 0xFF, 0xFF, 0xE8));
    text_->setPen(QPen(QColor(0x60, 0x60, 0x60), 0.8));
    text_->setPadding(QMargins(6, 3, 6, 3));
    text_->setSelectable(false);
  }
  text_->setFont(chart_.font());
  text_->setText(text);
  text_->setVisible(true);
}

void DecayDrawing::clear() {
  band_.reset();
  recording_ = nullptr;
  picked_ = {};
  curve_.clear();
  setResultText({});
}

void DecayDrawing::replotLayer() {
  if (QCPLayer* l = layer()) {
    if (l->mode() == QCPLayer::lmBuffered)
      l->replot();
    else
      chart_.replot(QCustomPlot::rpQueuedReplot);
  }
}

void DecayDrawing::applyDefaultAntialiasingHint(QCPPainter* painter) const {
  applyAntialiasingHint(painter, true, QCP::aeOther);
}

QRect DecayDrawing::clipRect() const { return chart_.axisRect()->rect(); }

void DecayDrawing::draw(QCPPainter* painter) {
  const QRect area = chart_.axisRect()->rect();
  if (const auto shown = band()) {
    const double a = chart_.xAxis->coordToPixel(shown->first), b = chart_.xAxis->coordToPixel(shown->second);
    // On a reversed axis, or with a band dragged leftwards, the first edge lies to the right, so
    // the pixels are sorted.
    const QRectF rect(QPointF(std::min(a, b), area.top()), QPointF(std::max(a, b), area.bottom()));
    painter->fillRect(rect, QColor(0x40, 0x70, 0xC0, 36));
    QPen edge(QColor(0x40, 0x70, 0xC0, 160), 1, Qt::SolidLine);
    edge.setCosmetic(true);
    painter->setPen(edge);
    painter->drawLine(QLineF(rect.left(), area.top(), rect.left(), area.bottom()));
    painter->drawLine(QLineF(rect.right(), area.top(), rect.right(), area.bottom()));
  }
  if (recording_ && curve_.size() >= 2) {
    const bool timeMode = chart_.timeMode();
    const QCPAxis* gas = chart_.gasAxis();
    QPolygonF line;
    line.reserve(static_cast<qsizetype>(curve_.size()));
    for (const DecayCurvePoint& p : curve_) {
      // A point outside the recording is skipped, and the line joins its neighbours directly.
      if (p.record < 0 || p.record >= recording_->size()) continue;
      // The height comes from the gas axis because the curve is in ppm, whereas chart_.yAxis
      // carries the temperatures.
      line << QPointF(chart_.xAxis->coordToPixel(recordX(*recording_, timeMode, p.record)), gas->coordToPixel(p.ppm));
    }
    QPen pen(QColor(0x10, 0x10, 0x10), 2.0, Qt::DashLine);
    pen.setCosmetic(true);
    painter->setPen(pen);
    painter->drawPolyline(line);
  }
}

}  // namespace dl
