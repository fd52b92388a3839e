#include "ui/analysis/limit_drawing.h"

#include <algorithm>
#include <cmath>

#include "ui/analysis/channel_axis.h"
#include "analysis/records_in_view.h"
#include "views/panel_layout.h"
#include "ui/chart/chart_view.h"

namespace dl {
namespace {

QColor channelColour(int channel) { return QColor::fromRgb(static_cast<QRgb>(kChannelColour[channel])); }

// A channel's colour as it shows at `share` (0..1) over the plot's white: opaque,
// since filling large areas opaquely costs far less than blending them, and the
// grid drawn over it stays visible.
QColor channelTint(int channel, double share) {
  const QColor c = channelColour(channel);
  const auto mix = [share](int v) { return static_cast<int>(std::lround(255 - (255 - v) * share)); };
  return QColor(mix(c.red()), mix(c.green()), mix(c.blue()));
}

// The limits layer goes behind the grid and the curves.
QString limitsLayer(QCustomPlot& plot) {
  const QString name = QString::fromLatin1(LimitDrawing::kLayerName);
  if (!plot.layer(name)) plot.addLayer(name, plot.layer(QStringLiteral("grid")), QCustomPlot::limBelow);
  return name;
}

}  // namespace

LimitDrawing::LimitDrawing(ChartView& chart) : QCPLayerable(&chart, limitsLayer(chart)), chart_(chart) {}

void LimitDrawing::show(const Recording& recording, std::vector<LimitResult> results,
                        std::vector<std::pair<Limit, Limit>> bands) {
  recording_ = &recording;
  results_ = std::move(results);
  bands_ = std::move(bands);
}

void LimitDrawing::clear() {
  recording_ = nullptr;
  results_.clear();
  bands_.clear();
}

void LimitDrawing::applyDefaultAntialiasingHint(QCPPainter* painter) const {
  applyAntialiasingHint(painter, false, QCP::aeOther);
}

QRect LimitDrawing::clipRect() const { return chart_.axisRect()->rect(); }

LimitDrawing::Shading LimitDrawing::shadingOf(const Limit& limit) const {
  const QRect area = chart_.axisRect()->rect();
  Shading s;
  s.timeMode = chart_.timeMode();
  s.half = halfRecordWidth(*recording_, s.timeMode);
  const double line = std::clamp(channelValueAxis(chart_, limit.channel)->coordToPixel(limit.value),
                                 static_cast<double>(area.top()), static_cast<double>(area.bottom()));
  const double edge = limit.direction == LimitDirection::Above ? area.top() : area.bottom();
  s.top = std::min(line, edge);
  s.bottom = std::max(line, edge);
  return s;
}

QRectF LimitDrawing::runRect(const Shading& s, const RecordRange& run) const {
  const double left = chart_.xAxis->coordToPixel(recordX(*recording_, s.timeMode, run.first) - s.half);
  const double right = chart_.xAxis->coordToPixel(recordX(*recording_, s.timeMode, run.last) + s.half);
  return QRectF(QPointF(std::min(left, right), s.top), QPointF(std::max(left, right), s.bottom));
}

std::vector<double> LimitDrawing::lineYs() const {
  std::vector<double> ys;
  for (const LimitResult& r : results_) {
    const QCPAxis* axis = channelValueAxis(chart_, r.limit.channel);
    ys.push_back(axis->coordToPixel(r.limit.value));
  }
  return ys;
}

std::vector<QRectF> LimitDrawing::shadedRects() const {
  std::vector<QRectF> rects;
  if (!recording_) return rects;
  const QRectF area = chart_.axisRect()->rect();
  for (const LimitResult& r : results_) {
    const Shading shading = shadingOf(r.limit);
    for (const RecordRange& run : r.runs) {
      if (run.empty() || run.first < 0 || run.last >= recording_->size()) continue;
      const QRectF rect = runRect(shading, run);
      if (rect.right() >= area.left() && rect.left() <= area.right()) rects.push_back(rect);
    }
  }
  return rects;
}

void LimitDrawing::draw(QCPPainter* painter) {
  if (!recording_ || recording_->empty()) return;
  const QRect area = chart_.axisRect()->rect();

  // Bands first, then the shading, then the lines over both.
  for (const auto& [below, above] : bands_) {
    const QCPAxis* axis = channelValueAxis(chart_, below.channel);
    const double y1 = axis->coordToPixel(below.value), y2 = axis->coordToPixel(above.value);
    painter->fillRect(QRectF(QPointF(area.left(), std::min(y1, y2)), QPointF(area.right() + 1, std::max(y1, y2))),
                      channelTint(below.channel, 0.06));
  }
  const QRectF view = area;
  // Fills are opaque: of two limits of one channel and direction (CO2 above 1000
  // and above 1400) the further one is drawn later and darker, so that it shows.
  std::vector<const LimitResult*> order;
  for (const LimitResult& r : results_) order.push_back(&r);
  const auto further = [](const Limit& a, const Limit& b) {
    return a.direction == LimitDirection::Above ? a.value > b.value : a.value < b.value;
  };
  std::stable_sort(order.begin(), order.end(), [&further](const LimitResult* a, const LimitResult* b) {
    return a->limit.channel == b->limit.channel && a->limit.direction == b->limit.direction &&
           further(b->limit, a->limit);
  });
  for (const LimitResult* result : order) {
    const LimitResult& r = *result;
    int nearer = 0;
    for (const LimitResult& other : results_)
      if (other.limit.channel == r.limit.channel && other.limit.direction == r.limit.direction &&
          further(r.limit, other.limit))
        ++nearer;
    const QColor shade = channelTint(r.limit.channel, std::min(0.4, 0.12 + 0.1 * nearer));
    // Runs that meet within a pixel are filled as one rectangle: a noisy curve
    // about a limit has thousands of short runs, which the screen shows as a few.
    QRectF pending;
    const Shading shading = shadingOf(r.limit);
    for (const RecordRange& run : r.runs) {
      if (run.empty() || run.first < 0 || run.last >= recording_->size()) continue;
      QRectF rect = runRect(shading, run);
      if (rect.right() < view.left() || rect.left() > view.right()) continue;
      if (rect.width() < 1) rect.setWidth(1);  // a run narrower than a pixel still shows
      if (!pending.isNull() && rect.left() <= pending.right() + 1 && rect.right() >= pending.left() - 1) {
        pending = pending.united(rect);
        continue;
      }
      if (!pending.isNull()) painter->fillRect(pending, shade);
      pending = rect;
    }
    if (!pending.isNull()) painter->fillRect(pending, shade);
  }
  QFont font = chart_.font();
  font.setPointSizeF(font.pointSizeF() * 0.85);
  painter->setFont(font);
  const QFontMetrics fm(font);
  for (const LimitResult& r : results_) {
    const QCPAxis* axis = channelValueAxis(chart_, r.limit.channel);
    const double y = axis->coordToPixel(r.limit.value);
    if (y < area.top() || y > area.bottom()) continue;
    QPen pen(channelColour(r.limit.channel), 1.2, Qt::DashLine);
    pen.setCosmetic(true);
    painter->setPen(pen);
    painter->drawLine(QLineF(area.left(), y, area.right(), y));
    const QString text = QString::fromStdString(limitText(r.limit));
    const double width = fm.horizontalAdvance(text);
    // The name at the right end, above an above-limit's line and below a below-limit's.
    const double top = r.limit.direction == LimitDirection::Above ? y - fm.height() - 1 : y + 2;
    painter->drawText(QRectF(area.right() - width - 6, top, width + 4, fm.height()), Qt::AlignRight, text);
  }
}

}  // namespace dl
