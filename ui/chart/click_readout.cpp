/*
 * Finds the plotted point nearest a click, pins a tracer to it and, while armed, writes that
 * point's text beside it. placeAt only stores the curve, record and tracer position; showing them
 * is left to refresh, which spends one tick per call. graph_ is a bare pointer, so clear has to
 * run before the curves are deleted.
 */
#include "ui/chart/click_readout.h"

#include <limits>

#include "ui/chart/chart_curves.h"
#include "views/cursor_readout_text.h"

namespace dl {
namespace {

constexpr int kCursorWindow = 25;  // pixels either side searched for the nearest point

}  // namespace

ClickReadout::ClickReadout(QCustomPlot& plot, QCPLayer* layer) : plot_(plot), layer_(layer) {
  cursor_ = new QCPItemTracer(&plot);
  cursor_->setLayer(layer);
  cursor_->setStyle(QCPItemTracer::tsCrosshair);
  cursor_->setPen(QPen(Qt::black, 1, Qt::DashLine));
  cursor_->setInterpolating(false);
  cursor_->setVisible(false);
  cursor_->setSelectable(false);
}

void ClickReadout::removeText() {
  if (text_) plot_.removeItem(text_);
  text_ = nullptr;
}

void ClickReadout::clear() {
  removeText();
  graph_ = nullptr;
  record_ = -1;
  cursor_->setGraph(nullptr);
  cursor_->setVisible(false);
}

std::optional<int> ClickReadout::placeAt(const QPointF& pixel, const ChartCurves& curves) {
  double best = std::numeric_limits<double>::max();
  QCPGraph* bestGraph = nullptr;
  int bestPoint = -1;
  double lo = plot_.xAxis->pixelToCoord(pixel.x() - kCursorWindow);
  double hi = plot_.xAxis->pixelToCoord(pixel.x() + kCursorWindow);
  // On a reversed axis the left pixel has the larger coordinate, and the searches below need the
  // smaller one first.
  if (lo > hi) std::swap(lo, hi);
  for (QCPGraph* g : curves.curves()) {
    if (!g || !g->visible() || g->dataCount() == 0) continue;
    const auto points = g->data();
    const auto begin = points->constBegin();
    // The true flag takes in one point beyond each end, so a curve with points spaced wider than
    // the window is still found.
    auto first = points->findBegin(lo, true);
    auto last = points->findEnd(hi, true);
    for (auto it = first; it != last; ++it) {
      const QPointF p = g->coordsToPixels(it->key, it->value);
      const double d = (p.x() - pixel.x()) * (p.x() - pixel.x()) + (p.y() - pixel.y()) * (p.y() - pixel.y());
      // Squared distances rank like real ones: 3 pixels across and 4 down gives 25, which beats 6
      // straight down at 36. A NaN distance fails the test.
      if (d < best) {
        best = d;
        bestGraph = g;
        bestPoint = static_cast<int>(it - begin);
      }
    }
  }
  if (!bestGraph) return std::nullopt;
  graph_ = bestGraph;
  record_ = curves.recordOf(curves.channelOf(bestGraph), bestPoint);
  const QCPGraphData& d = *(bestGraph->data()->constBegin() + bestPoint);
  cursor_->setGraph(bestGraph);
  cursor_->setGraphKey(d.key);
  // refresh reads the coordinates from the position, which setGraphKey alone leaves unchanged
  // until the tracer is next drawn.
  cursor_->updatePosition();
  return record_;
}

void ClickReadout::refresh(bool readoutSwitchOn, bool chartActive, const Recording* recording,
                           const ChartCurves& curves, DateOrder dateOrder) {
  if (ticks_ == 0) return;
  --ticks_;
  if (!chartActive || !readoutSwitchOn) {
    cursor_->setVisible(false);
    removeText();
    layer_->replot();
    return;
  }
  if (!graph_ || !recording) return;
  cursor_->setPen(QPen(Qt::black, 1, Qt::DashLine));
  cursor_->setVisible(true);
  const int channel = curves.channelOf(graph_);
  if (channel < 0) {
    layer_->replot();
    return;
  }
  const QString text = QString::fromStdString(cursorReadoutText(*recording, channel, record_, dateOrder));
  removeText();
  const QPointF pixel = graph_->coordsToPixels(cursor_->position->key(), cursor_->position->value());
  text_ = new QCPItemText(&plot_);
  text_->setLayer(layer_);
  text_->setClipToAxisRect(false);
  // The curve may use another value axis than the default, so the text takes the curve's own axes.
  text_->position->setAxes(graph_->keyAxis(), graph_->valueAxis());
  text_->position->setCoords(cursor_->position->key(), cursor_->position->value());
  // Keep the text inside the plot: to the left of points in the right half,
  // below points near the top.
  const QRect area = plot_.axisRect()->rect();
  // The alignment names the edge of the text that sits on the point. With the area's top at 10, a
  // point at y 45 gives AlignTop (45 < 50) and the text hangs below it.
  Qt::Alignment align = pixel.x() > area.center().x() ? Qt::AlignRight : Qt::AlignLeft;
  align |= pixel.y() < area.top() + 40 ? Qt::AlignTop : Qt::AlignBottom;
  text_->setPositionAlignment(align);
  text_->setText(text);
  text_->setFont(plot_.font());
  text_->setColor(Qt::black);
  text_->setBrush(QColor(0xFF, 0xFF, 0x00));
  text_->setPen(QPen(Qt::black, 0.5));
  text_->setPadding(QMargins(4, 2, 4, 2));
  text_->setSelectable(false);
  layer_->replot();
}

}  // namespace dl
