/*
 * Lays out a chart and draws it with a QPainter. frameOf measures the texts on the target device
 * and settles where the legend, value axes, plot, time ticks and limit names go; the drawing
 * functions then read that Frame and the chart without changing either. They share mapX and mapY,
 * so curves, ticks and grid lines agree. drawPaperChart paints from back to front, with shading
 * over the grid and under the curves, and the axes last. paperChartLayout runs the same layout and
 * hands out only its rectangles, which therefore match a drawing on the same device and area.
 */
#include "report/paper_chart.h"

#include <QFontMetricsF>
#include <QPainterPath>
#include <QPolygonF>
#include <algorithm>
#include <cmath>

#include "report/page_fonts.h"
#include "model/logger_clock.h"
#include "views/clock_ticks.h"
#include "views/value_ticks.h"

namespace dl {
namespace {

constexpr double kTickLength = 4;
constexpr double kGap = 4;
constexpr double kErrorMarkHeight = 4;
constexpr double kSwatchWidth = 18;
// Points per pixel a thinned curve keeps at most (the least, most, first and last
// of each half pixel).
constexpr double kBucketsPerPixel = 2;

QColor colourOf(uint32_t rgb) { return QColor::fromRgb(static_cast<QRgb>(rgb)); }

// A colour as it shows at `share` (0..1) over white, opaque.
QColor tint(uint32_t rgb, double share) {
  const QColor c = colourOf(rgb);
  // Share 0 gives white and 1 the full colour: a channel of 0 at share 0.18 becomes 255 - 255 *
  // 0.18 = 209.1, rounded to 209.
  const auto mix = [share](int v) { return static_cast<int>(std::lround(255 - (255 - v) * share)); };
  return QColor(mix(c.red()), mix(c.green()), mix(c.blue()));
}

QString text(const std::string& s) { return QString::fromStdString(s); }

QString tickText(double value, int decimals) {
  if (std::fabs(value) < 1e-12) value = 0;  // no "-0"
  return QString::number(value, 'f', decimals);
}

struct AxisPlace {
  ValueTicks ticks;
  double x = 0;  // the axis line
  // Room taken outwards from the axis line: tick, widest label, title and the gaps between them.
  double width = 0;
};

// Everything the drawing needs, worked out once.
struct Frame {
  PaperChartLayout layout;
  // One for each axis of the chart in the same order, so the axis index of a series or limit also
  // finds its place here.
  std::vector<AxisPlace> axes;
  ClockTicks timeTicks;
  QFont font, titleFont;
  double lineHeight = 0;
  // Width at the right end of the plot kept for the limits' names, their gaps included; 0 when
  // there are none.
  double labelStrip = 0;
  // One y for each limit in the chart's order, not clamped to the data area.
  std::vector<double> limitYs;
};

// Used both to count the rows and to draw them, so the two wrap alike. The last three gaps part an
// entry from the next and count in the wrapping too.
double legendEntryWidth(const QFontMetricsF& m, const PaperLegendEntry& e) {
  return kSwatchWidth + kGap + m.horizontalAdvance(text(e.text)) + 3 * kGap;
}

// The legend's rows within `width`.
int legendRows(const QFontMetricsF& m, const std::vector<PaperLegendEntry>& legend, double width) {
  if (legend.empty()) return 0;
  int rows = 1;
  double x = 0;
  for (const PaperLegendEntry& e : legend) {
    const double w = legendEntryWidth(m, e);
    // An entry wider than the row does not wrap when it already stands at the row's start. In a
    // width of 200, entries of 90, 80 and 60 make two rows, as the third would end at 230.
    // drawLegend must keep this same test, or its rows would outgrow the height reserved for them.
    if (x > 0 && x + w > width) {
      ++rows;
      x = 0;
    }
    x += w;
  }
  return rows;
}

// Page y grows downwards, so the lower end of the ticks lies on the bottom edge. With ticks from 0
// to 50 and an area 200 high, the value 20 lies 80 above the bottom. The range is that of the
// ticks, not the axis's own lower and upper, and must not be empty.
double mapY(const ValueTicks& t, const QRectF& data, double v) {
  return data.bottom() - (v - t.lower) / (t.upper - t.lower) * data.height();
}

// A value outside the span maps outside the area, so callers drop, clamp or clip it.
// drawPaperChart turns away an empty span before this divides by it.
double mapX(const PaperChart& c, const QRectF& data, double x) {
  return data.left() + (x - c.xLower) / (c.xUpper - c.xLower) * data.width();
}

// Puts labels of `height` centred on the wanted ys where they fit, else as near as
// they can be without two overlapping, all within top..bottom.
std::vector<double> stackedTops(const std::vector<double>& wanted, double height, double top, double bottom) {
  // Indices are sorted rather than the ys, so the result keeps the caller's order; the stable sort
  // leaves limits at the same y in the order they were given.
  std::vector<std::size_t> order(wanted.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return wanted[a] < wanted[b]; });
  std::vector<double> tops(wanted.size());
  double next = top;
  for (const std::size_t i : order) {
    // Going down, a label starts no higher than the end of the one before. With a height of 10
    // between 0 and 100, wanted ys of 50, 52 and 98 give tops of 45, 55 and 93; the way back up
    // then moves only the last, to 90.
    tops[i] = std::max(wanted[i] - height / 2, next);
    next = tops[i] + height;
  }
  // Those pushed past the bottom move back up, each above the one after it.
  double limit = bottom;
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    tops[*it] = std::min(tops[*it], limit - height);
    limit = tops[*it];
  }
  return tops;
}

// Works from the outside in: the legend above, the time labels below, the axes on either side,
// then the strip for limit names; what remains is the data area. Limits can be placed only after
// that, since their ys need both the final area and the range of the chosen ticks.
Frame frameOf(const PaperChart& c, const QRectF& area, const QPaintDevice* device) {
  Frame f;
  f.font = chartFont();
  f.titleFont = chartFont();
  f.titleFont.setBold(true);
  const QFontMetricsF m(f.font, device), mt(f.titleFont, device);
  f.lineHeight = m.height();

  const double legendHeight = legendRows(m, c.legend, area.width()) * m.lineSpacing();
  f.layout.legend = QRectF(area.left(), area.top(), area.width(), legendHeight);
  // The half line on top makes room for the upper half of a tick label centred on the plot's top
  // edge.
  const double top = area.top() + legendHeight + (legendHeight > 0 ? kGap * 2 : 0) + m.height() / 2;
  // Below the plot go the tick, a gap and two lines of time label.
  const double bottom = area.bottom() - (kTickLength + kGap + 2 * m.lineSpacing());

  // Ticks first with a rough height, for the widths of their labels.
  const int maxValueTicks = std::max(2, static_cast<int>((bottom - top) / (m.lineSpacing() * 2.2)));
  double leftWidth = 0, rightWidth = 0;
  for (const PaperAxis& a : c.axes) {
    AxisPlace p;
    p.ticks = chooseValueTicks(a.lower, a.upper, maxValueTicks);
    double labels = 0;
    for (const double t : p.ticks.ticks) labels = std::max(labels, m.horizontalAdvance(tickText(t, p.ticks.decimals)));
    // The title stands turned by 90 degrees, so it is its height that adds to the width.
    p.width = kTickLength + kGap + labels + kGap + mt.height() + kGap;
    (a.left ? leftWidth : rightWidth) += p.width;
    f.axes.push_back(p);
  }
  for (const PaperLimit& l : c.limits) f.labelStrip = std::max(f.labelStrip, m.horizontalAdvance(text(l.label)));
  // The gaps go two before the name and one after it. A widest name of 60 makes a strip of 72:
  // names start 8 right of the data area and end 4 short of the plot's edge.
  if (f.labelStrip > 0) f.labelStrip += 3 * kGap;

  const double left = area.left() + std::max(leftWidth, kGap);
  // Even without axes on the right, half a date's width stays free, so a date centred under a tick
  // at the right edge does not run out of the area.
  const double right = area.right() - std::max(rightWidth, m.horizontalAdvance(QStringLiteral("0000-00-00")) / 2);
  f.layout.plot = QRectF(QPointF(left, top), QPointF(right, bottom));
  f.layout.data = f.layout.plot.adjusted(0, 0, -f.labelStrip, 0);

  // The first axis of each side stands at the plot's edge and the following ones further out, each
  // beyond the room of the one before. Two left axes of widths 50 and 40 put the plot 90 in from
  // the area's left, with axis lines at 90 and 40.
  double leftX = left, rightX = right;
  for (std::size_t i = 0; i < c.axes.size(); ++i) {
    AxisPlace& p = f.axes[i];
    if (c.axes[i].left) {
      p.x = leftX;
      leftX -= p.width;
    } else {
      p.x = rightX;
      rightX += p.width;
    }
  }

  const double dateWidth = m.horizontalAdvance(QStringLiteral("0000-00-00"));
  // Each time tick gets one and a half date widths: with dates 60 wide, a data area of 900 allows
  // 10 ticks.
  f.timeTicks =
      chooseClockTicks(c.xLower, c.xUpper, std::max(2, static_cast<int>(f.layout.data.width() / (dateWidth * 1.5))));

  std::vector<double> wanted;
  for (const PaperLimit& l : c.limits) {
    // A limit whose index names no axis is put at half height instead of being left out, since
    // limitYs and limitLabels are read by the limit's own index.
    const double y = l.axis >= 0 && l.axis < static_cast<int>(f.axes.size())
                         ? mapY(f.axes[static_cast<std::size_t>(l.axis)].ticks, f.layout.data, l.value)
                         : f.layout.data.center().y();
    f.limitYs.push_back(y);
    wanted.push_back(y);
  }
  const std::vector<double> tops = stackedTops(wanted, m.height(), f.layout.plot.top(), f.layout.plot.bottom());
  for (std::size_t i = 0; i < c.limits.size(); ++i)
    f.layout.limitLabels.emplace_back(f.layout.data.right() + 2 * kGap, tops[i], f.labelStrip - 3 * kGap, m.height());
  return f;
}

void drawLegend(QPainter& p, const Frame& f, const std::vector<PaperLegendEntry>& legend) {
  const QFontMetricsF m(f.font, p.device());
  const QRectF& r = f.layout.legend;
  double x = r.left(), y = r.top();
  p.setFont(f.font);
  for (const PaperLegendEntry& e : legend) {
    const double w = legendEntryWidth(m, e);
    // The same wrapping as in legendRows, here counted from the legend's left edge.
    if (x > r.left() && x + w > r.right()) {
      x = r.left();
      y += m.lineSpacing();
    }
    const double mid = y + m.height() / 2;
    switch (e.kind) {
      case PaperLegendEntry::Line:
        p.setPen(QPen(colourOf(e.colour), 1.5, e.line, Qt::FlatCap));
        p.drawLine(QPointF(x, mid), QPointF(x + kSwatchWidth, mid));
        break;
      case PaperLegendEntry::Band:
        // The same share as the see-through fill in drawBand, so the swatch looks like the band
        // does over white.
        p.fillRect(QRectF(x, mid - 4, kSwatchWidth, 8), tint(e.colour, 0.18));
        p.setPen(QPen(colourOf(e.colour), 1.5));
        p.drawLine(QPointF(x, mid), QPointF(x + kSwatchWidth, mid));
        break;
      case PaperLegendEntry::ErrorMark:
        p.setPen(QPen(colourOf(e.colour), 1));
        // Three marks spread evenly about 9, the middle of the 18 wide swatch.
        for (double dx : {5.0, 9.0, 13.0})
          p.drawLine(QPointF(x + dx, mid + kErrorMarkHeight / 2), QPointF(x + dx, mid - kErrorMarkHeight / 2));
        break;
    }
    p.setPen(Qt::black);
    p.drawText(QPointF(x + kSwatchWidth + kGap, y + m.ascent()), text(e.text));
    x += w;
  }
}

// Where the sub-ticks between the time ticks lie on the page.
std::vector<double> subTickXs(const Frame& f, const PaperChart& c) {
  std::vector<double> xs;
  const ClockTicks& t = f.timeTicks;
  // Month ticks get none, as months differ in length and an even division would not fall on days.
  if (t.subTicks <= 0 || t.label == ClockTickLabel::Month) return xs;
  // Six sub-ticks in a step of seven days lie 7 / 7 = one day apart.
  const double step = t.step / (t.subTicks + 1);
  for (const double tick : t.ticks)
    for (int k = 1; k <= t.subTicks; ++k) {
      const double v = tick + k * step;
      // Strictly inside the span, so no sub-tick falls on the edges of the data area.
      if (v > c.xLower && v < c.xUpper) xs.push_back(mapX(c, f.layout.data, v));
    }
  return xs;
}

void drawGrid(QPainter& p, const Frame& f, const PaperChart& c) {
  const QRectF& d = f.layout.data;
  QPen grid(QColor(0xDD, 0xDD, 0xDD), 0.5);
  p.setPen(grid);
  // Only the first axis has grid lines, since the ticks of other axes can lie at other heights.
  if (!f.axes.empty())
    for (const double t : f.axes.front().ticks.ticks) {
      const double y = mapY(f.axes.front().ticks, d, t);
      p.drawLine(QPointF(d.left(), y), QPointF(d.right(), y));
    }
  for (const double t : f.timeTicks.ticks) {
    if (t < c.xLower || t > c.xUpper) continue;
    const double x = mapX(c, d, t);
    p.drawLine(QPointF(x, d.top()), QPointF(x, d.bottom()));
  }
  // Ticks a week apart get a fainter line at each day, so that one day can be told
  // from the next.
  p.setPen(QPen(QColor(0xEE, 0xEE, 0xEE), 0.5));
  for (const double x : subTickXs(f, c)) p.drawLine(QPointF(x, d.top()), QPointF(x, d.bottom()));
}

void drawLimitShading(QPainter& p, const Frame& f, const PaperChart& c) {
  const QRectF& d = f.layout.data;
  for (std::size_t i = 0; i < c.limits.size(); ++i) {
    const PaperLimit& l = c.limits[i];
    // A limit outside the axis range is held at the edge, so the shading covers either the whole
    // height or none of it and stays off the labels.
    const double line = std::clamp(f.limitYs[i], d.top(), d.bottom());
    const double top = l.above ? d.top() : line, bottom = l.above ? line : d.bottom();
    const QColor fill = tint(l.colour, 0.14);
    // Neighbouring stretches closer than a pixel are one rectangle.
    double from = 0, to = -1;
    // A `to` less than `from` means that no stretch is waiting, as at the start. The least width
    // of 0.5 keeps a stretch of a single reading visible.
    const auto flush = [&] {
      if (to >= from) p.fillRect(QRectF(QPointF(from, top), QPointF(std::max(to, from + 0.5), bottom)), fill);
    };
    for (const auto& [a, b] : l.beyond) {
      const double x1 = std::clamp(mapX(c, d, a), d.left(), d.right());
      const double x2 = std::clamp(mapX(c, d, b), d.left(), d.right());
      // Relies on the stretches coming in order of their start. On the page, 10..12 and 12.6..15
      // join into 10..15 because 12.6 is within 12 + 1; one starting at 20 begins a new rectangle.
      if (to >= from && x1 <= to + 1) {
        to = std::max(to, x2);
        continue;
      }
      flush();
      from = x1;
      to = x2;
    }
    flush();
  }
}

// The curve thinned to the first, least, most and last point of each half pixel:
// on paper it looks the same, and a month of records stays a small file.
QPolygonF thinnedLine(const PaperChart& c, const QRectF& d, const ValueTicks& t, const std::vector<double>& xs,
                      const std::vector<double>& ys) {
  QPolygonF out;
  // A value no point on the page reaches, so the first point opens a bucket.
  long long bucket = std::numeric_limits<long long>::min();
  QPointF first, low, high, last;
  int lowAt = 0, highAt = 0, n = 0;
  // Puts out the finished bucket, up to four points. The least and the most go in the order they
  // came, so the line does not run back on itself; with one or two points there is nothing between
  // first and last to add.
  const auto flush = [&] {
    if (n == 0) return;
    out << first;
    if (n > 2) {
      if (lowAt < highAt)
        out << low << high;
      else
        out << high << low;
    }
    if (n > 1) out << last;
  };
  for (std::size_t i = 0; i < xs.size() && i < ys.size(); ++i) {
    // Points without a finite value are left out and the line joins their neighbours; a series
    // that must show gaps is cut into pieces by drawSeries beforehand.
    if (!std::isfinite(ys[i])) continue;
    const QPointF pt(mapX(c, d, xs[i]), mapY(t, d, ys[i]));
    // Two buckets to a unit of x: 10.2 falls in 20 and 10.6 in 21. The xs must ascend, as a bucket
    // once left is not taken up again.
    const auto b = static_cast<long long>(std::floor(pt.x() * kBucketsPerPixel));
    if (b != bucket) {
      flush();
      bucket = b;
      first = low = high = pt;
      lowAt = highAt = n = 0;
    }
    // Screen y grows downwards: the least value is the largest y.
    if (pt.y() > low.y()) low = pt, lowAt = n;
    if (pt.y() < high.y()) high = pt, highAt = n;
    last = pt;
    ++n;
  }
  flush();
  return out;
}

// The caller has checked the axis index. low and high must be as long as x, as they are read by
// the same index.
void drawBand(QPainter& p, const Frame& f, const PaperChart& c, const PaperSeries& s) {
  const QRectF& d = f.layout.data;
  const ValueTicks& t = f.axes[static_cast<std::size_t>(s.axis)].ticks;
  // A day without a value ends a stretch of band.
  std::size_t i = 0;
  while (i < s.x.size()) {
    QPolygonF lows, highs;
    for (; i < s.x.size() && std::isfinite(s.low[i]) && std::isfinite(s.high[i]); ++i) {
      lows << QPointF(mapX(c, d, s.x[i]), mapY(t, d, s.low[i]));
      highs << QPointF(mapX(c, d, s.x[i]), mapY(t, d, s.high[i]));
    }
    if (!lows.isEmpty()) {
      QPolygonF band = lows;
      // Along the lows and back along the highs, so the outline closes without crossing itself.
      for (auto it = highs.rbegin(); it != highs.rend(); ++it) band << *it;
      // A single day has no width to fill, so it becomes a bar 4 wide centred on its x.
      if (lows.size() == 1) band = QPolygonF(QRectF(lows[0].x() - 2, highs[0].y(), 4, lows[0].y() - highs[0].y()));
      // See-through, so that the bands of channels on other axes show through each other.
      QColor fill = colourOf(s.colour);
      fill.setAlphaF(0.18);
      p.setPen(QPen(tint(s.colour, 0.5), 0.5));
      p.setBrush(fill);
      p.drawPolygon(band);
      p.setBrush(Qt::NoBrush);
    }
    while (i < s.x.size() && !(std::isfinite(s.low[i]) && std::isfinite(s.high[i]))) ++i;
  }
}

void drawSeries(QPainter& p, const Frame& f, const PaperChart& c) {
  const QRectF& d = f.layout.data;
  p.save();
  // One unit wider on each side, so a line running along the edge keeps its full thickness.
  p.setClipRect(d.adjusted(-1, -1, 1, 1));
  // All bands come before the first line, so no band covers the line of another series.
  for (const PaperSeries& s : c.series)
    if (!s.low.empty() && s.axis >= 0 && s.axis < static_cast<int>(f.axes.size())) drawBand(p, f, c, s);
  for (const PaperSeries& s : c.series) {
    if (s.axis < 0 || s.axis >= static_cast<int>(f.axes.size())) continue;
    const ValueTicks& t = f.axes[static_cast<std::size_t>(s.axis)].ticks;
    QPen pen(colourOf(s.colour), s.line == Qt::SolidLine ? 1.0 : 0.9, s.line, Qt::FlatCap, Qt::RoundJoin);
    p.setPen(pen);
    // A series with gaps (days without a value) is drawn in pieces.
    std::size_t i = 0;
    while (i < s.x.size()) {
      std::vector<double> xs, ys;
      // Only a series with a band breaks at a missing value. Any other goes through in one piece,
      // and thinnedLine skips what is not finite.
      for (; i < s.x.size() && (s.low.empty() || std::isfinite(s.y[i])); ++i) {
        xs.push_back(s.x[i]);
        ys.push_back(s.y[i]);
      }
      const QPolygonF line = thinnedLine(c, d, t, xs, ys);
      // A polyline of one point has no segment to draw, so a lone value becomes a dot.
      if (line.size() == 1)
        p.drawPoint(line[0]);
      else
        p.drawPolyline(line);
      while (i < s.x.size() && !s.low.empty() && !std::isfinite(s.y[i])) ++i;
    }
  }
  p.restore();
}

void drawErrorMarks(QPainter& p, const Frame& f, const PaperChart& c) {
  if (c.errorX.empty()) return;
  const QRectF& d = f.layout.data;
  p.setPen(QPen(QColor(0xE0, 0, 0), 0.75));
  long long last = std::numeric_limits<long long>::min();
  QVector<QLineF> marks;
  for (const double x : c.errorX) {
    const double px = mapX(c, d, x);
    if (px < d.left() - 0.5 || px > d.right() + 0.5) continue;
    const auto b = static_cast<long long>(std::floor(px * kBucketsPerPixel));
    // At most one mark for each half unit, however many errors fall there. Only the mark just
    // before is compared, so this counts on errorX being in order.
    if (b == last) continue;
    last = b;
    marks << QLineF(px, d.bottom() - 1, px, d.bottom() - 1 - kErrorMarkHeight);
  }
  p.drawLines(marks);
}

void drawLimits(QPainter& p, const Frame& f, const PaperChart& c) {
  const QRectF& d = f.layout.data;
  p.setFont(f.font);
  const QFontMetricsF m(f.font, p.device());
  for (std::size_t i = 0; i < c.limits.size(); ++i) {
    const PaperLimit& l = c.limits[i];
    const double y = f.limitYs[i];
    const QRectF label = f.layout.limitLabels[i];
    QPen dashed(colourOf(l.colour), 1.0, Qt::DashLine);
    p.setPen(dashed);
    // Runs one gap into the label strip, where the leader to the name takes over.
    p.drawLine(QPointF(d.left(), y), QPointF(d.right() + kGap, y));
    // A leader from the line's end to its name where the name had to move.
    p.setPen(QPen(colourOf(l.colour), 0.75));
    p.drawLine(QPointF(d.right() + kGap, y), QPointF(label.left() - 1, label.center().y()));
    p.drawText(QPointF(label.left(), label.top() + m.ascent()), text(l.label));
  }
}

void drawAxes(QPainter& p, const Frame& f, const PaperChart& c) {
  const QRectF& plot = f.layout.plot;
  const QRectF& d = f.layout.data;
  const QFontMetricsF m(f.font, p.device()), mt(f.titleFont, p.device());
  p.setPen(QPen(QColor(0x40, 0x40, 0x40), 0.75));
  p.setBrush(Qt::NoBrush);
  p.drawRect(plot);

  for (std::size_t i = 0; i < c.axes.size(); ++i) {
    const PaperAxis& a = c.axes[i];
    const AxisPlace& place = f.axes[i];
    // Outwards from the plot: to the left for left axes, to the right for the others.
    const double dir = a.left ? -1 : 1;
    const QColor colour = colourOf(a.colour);
    p.setPen(QPen(colour, 0.9));
    p.drawLine(QPointF(place.x, plot.top()), QPointF(place.x, plot.bottom()));
    p.setFont(f.font);
    double labelsWidth = 0;
    for (const double t : place.ticks.ticks) {
      const double y = mapY(place.ticks, d, t);
      p.drawLine(QPointF(place.x, y), QPointF(place.x + dir * kTickLength, y));
      const QString s = tickText(t, place.ticks.decimals);
      const double w = m.horizontalAdvance(s);
      // Measured again from the same ticks and font as in frameOf, so the title lands within the
      // width reserved there.
      labelsWidth = std::max(labelsWidth, w);
      const double x = a.left ? place.x - kTickLength - kGap - w : place.x + kTickLength + kGap;
      p.drawText(QPointF(x, y - m.height() / 2 + m.ascent()), s);
    }
    // The title along the axis, outside its labels, read from below on the left
    // and from above on the right.
    const double titleX = place.x + dir * (kTickLength + kGap + labelsWidth + kGap + mt.ascent() * 0.5);
    p.save();
    p.setFont(f.titleFont);
    // With the origin moved to the title's middle, the rotation turns about that point and the
    // text only needs centring on 0.
    p.translate(titleX, plot.center().y());
    p.rotate(a.left ? -90 : 90);
    const QString title = text(a.title);
    const double w = mt.horizontalAdvance(title);
    p.drawText(QPointF(-w / 2, a.left ? mt.ascent() / 2 : mt.ascent() / 2), title);
    p.restore();
  }

  // Time ticks, each label's lines centred under it.
  p.setFont(f.font);
  p.setPen(QPen(QColor(0x40, 0x40, 0x40), 0.75));
  for (const double x : subTickXs(f, c)) p.drawLine(QPointF(x, plot.bottom()), QPointF(x, plot.bottom() + 2));
  // The date goes under the first tick in view, and only if its value fits the unsigned 32-bit
  // clock it is cast to.
  bool dated = false;
  for (const double t : f.timeTicks.ticks) {
    if (t < c.xLower || t > c.xUpper) continue;
    const double x = mapX(c, d, t);
    p.drawLine(QPointF(x, plot.bottom()), QPointF(x, plot.bottom() + kTickLength));
    QStringList lines = QString::fromStdString(clockTickLabel(t, f.timeTicks, c.dateOrder)).split('\n');
    // Within a day the labels are times alone: the first says the date under it.
    if (!dated && f.timeTicks.label == ClockTickLabel::Time && t >= 0 && t <= 4294967295.0)
      lines << QString::fromLatin1(formatClockValue(static_cast<uint32_t>(std::llround(t)), c.dateOrder).date);
    // Set even when no date was added, so later ticks are not considered for one.
    dated = true;
    double y = plot.bottom() + kTickLength + kGap / 2;
    for (const QString& line : lines) {
      p.drawText(QPointF(x - m.horizontalAdvance(line) / 2, y + m.ascent()), line);
      y += m.lineSpacing();
    }
  }
}

}  // namespace

PaperChartLayout paperChartLayout(const PaperChart& chart, const QRectF& area, const QPaintDevice* device) {
  return frameOf(chart, area, device).layout;
}

void drawPaperChart(QPainter& painter, const QRectF& area, const PaperChart& chart) {
  // Written as a negated comparison so that a NaN bound is turned away as well as an empty or
  // reversed span.
  if (!(chart.xUpper > chart.xLower)) return;
  const Frame f = frameOf(chart, area, painter.device());
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  drawLegend(painter, f, chart.legend);
  drawGrid(painter, f, chart);
  drawLimitShading(painter, f, chart);
  drawSeries(painter, f, chart);
  drawErrorMarks(painter, f, chart);
  drawLimits(painter, f, chart);
  drawAxes(painter, f, chart);
  painter.restore();
}

}  // namespace dl
