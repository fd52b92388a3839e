#include "ui/chart/chart_legend.h"

#include <QFontMetrics>
#include <algorithm>
#include <vector>

namespace dl {

namespace {

// Width of the colour line and the gap after it, in pixels.
constexpr int kSwatchWidth = 22;
constexpr int kSwatchGap = 6;
const QMargins kItemPadding(8, 2, 8, 2);

// The strip's own type, so that showLegend finds it again among the plot's layout
// elements whatever else has been added there. It fits as many entries to a row as
// its width has room for, again at each layout, so that it follows the window's size.
class LegendStrip : public QCPLegend {
 public:
  // The strip takes its cell's whole width, so that it knows the room there is; its
  // entries keep their own sizes, from the left.
  QSize maximumOuterSizeHint() const override {
    return QSize(QWIDGETSIZE_MAX, QCPLegend::maximumOuterSizeHint().height());
  }

  void update(UpdatePhase phase) override {
    if (phase == upPreparation) {
      // The width of the last layout, before this layout's sizes are worked out.
      const int width = mOuterRect.isEmpty() ? mParentPlot->viewport().width()
                                             : mOuterRect.width() - mMargins.left() - mMargins.right();
      fitColumns(width);
    } else if (phase == upLayout && fitColumns(mRect.width())) {
      // The width changed under the strip (the area's margins did): lay out again
      // with its new height.
      mParentPlot->replot(QCustomPlot::rpQueuedReplot);
    }
    QCPLegend::update(phase);
  }

  // Sets the entries per row for a width; whether that changed them.
  bool fitColumns(int width) {
    const int columns = columnsFor(width);
    if (columns == wrap()) return false;
    setWrap(columns);
    setFillOrder(foColumnsFirst, true);  // the entries again, in their order
    return true;
  }

 private:
  // The most entries a row takes within the width (at least one).
  int columnsFor(int width) const {
    // The grid's cells in order; those left over in the last row are empty.
    std::vector<int> entryWidths;
    for (int i = 0; i < elementCount(); ++i) {
      if (const QCPLayoutElement* entry = elementAt(i)) entryWidths.push_back(entry->minimumOuterSizeHint().width());
    }
    const int n = static_cast<int>(entryWidths.size());
    std::vector<int> widths;
    for (int columns = n; columns > 1; --columns) {
      widths.assign(static_cast<std::size_t>(columns), 0);
      for (int i = 0; i < n; ++i) {
        int& w = widths[static_cast<std::size_t>(i % columns)];
        w = std::max(w, entryWidths[static_cast<std::size_t>(i)]);
      }
      int total = (columns - 1) * columnSpacing();
      for (const int w : widths) total += w;
      if (total <= width) return columns;
    }
    return 1;
  }
};

LegendStrip* findStrip(const QCustomPlot& plot) {
  QCPLayoutGrid* grid = plot.plotLayout();
  for (int i = 0; i < grid->elementCount(); ++i) {
    if (auto* strip = dynamic_cast<LegendStrip*>(grid->elementAt(i))) return strip;
  }
  return nullptr;
}

QString entryText(const LegendEntry& entry) {
  QString text = QString::fromStdString(entry.name);
  if (!entry.unit.empty()) text += QStringLiteral(" (%1)").arg(QString::fromStdString(entry.unit));
  return text;
}

// The strip in a row of its own above the plot's area; its left and right edges
// line up with the area's.
LegendStrip* addStrip(QCustomPlot& plot) {
  QCPLayoutGrid* grid = plot.plotLayout();
  grid->insertRow(0);
  auto* strip = new LegendStrip;
  grid->addElement(0, 0, strip);
  grid->setRowStretchFactor(0, 0.001);  // as low as its entries allow
  strip->setLayer(QStringLiteral("legend"));
  strip->setBorderPen(Qt::NoPen);
  strip->setBrush(Qt::NoBrush);
  strip->setSelectableParts(QCPLegend::spNone);
  strip->setFillOrder(QCPLayoutGrid::foColumnsFirst);
  strip->setMinimumMargins(QMargins(0, 4, 0, 0));
  // One margin group makes the strip's left and right margins the area's.
  auto* edges = new QCPMarginGroup(&plot);
  strip->setMarginGroup(QCP::msLeft | QCP::msRight, edges);
  if (QCPAxisRect* area = plot.axisRect()) area->setMarginGroup(QCP::msLeft | QCP::msRight, edges);
  strip->setRowSpacing(0);
  strip->setColumnSpacing(0);
  return strip;
}

}  // namespace

ChartLegendItem::ChartLegendItem(QCPLegend* legend, const LegendEntry& entry)
    : QCPAbstractLegendItem(legend),
      colour_(QColor::fromRgb(static_cast<QRgb>(entry.colour & 0xFFFFFFu))),
      line_(entry.line),
      text_(entryText(entry)) {
  setSelectable(false);
}

void ChartLegendItem::draw(QCPPainter* painter) {
  const QRect r = mRect.marginsRemoved(kItemPadding);
  const int midY = r.center().y();
  if (line_ == Qt::NoPen) {
    // Markers: a dot as the chart draws them, in the middle of the swatch.
    painter->setPen(Qt::NoPen);
    painter->setBrush(colour_);
    painter->drawEllipse(QPointF(r.left() + kSwatchWidth / 2.0, midY), 2.5, 2.5);
    painter->setBrush(Qt::NoBrush);
  } else {
    // A dashed line needs to be thinner than a solid one to show its gaps.
    painter->setPen(QPen(colour_, line_ == Qt::SolidLine ? 3 : 2, line_, Qt::FlatCap));
    painter->drawLine(QLine(r.left(), midY, r.left() + kSwatchWidth, midY));
  }
  painter->setFont(mFont);
  painter->setPen(QPen(mTextColor));
  const QRect textRect(r.left() + kSwatchWidth + kSwatchGap, r.top(), r.width() - kSwatchWidth - kSwatchGap,
                       r.height());
  painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, text_);
}

QSize ChartLegendItem::minimumOuterSizeHint() const {
  const QFontMetrics metrics(mFont);
  const QSize text = metrics.size(Qt::TextSingleLine, text_);
  return QSize(kSwatchWidth + kSwatchGap + text.width(), std::max(text.height(), 3)) +
         QSize(kItemPadding.left() + kItemPadding.right(), kItemPadding.top() + kItemPadding.bottom()) +
         QSize(mMargins.left() + mMargins.right(), mMargins.top() + mMargins.bottom());
}

void showLegend(QCustomPlot& plot, const std::vector<LegendEntry>& entries) {
  LegendStrip* strip = findStrip(plot);
  if (entries.empty()) {
    if (strip) {
      plot.plotLayout()->remove(strip);
      plot.plotLayout()->simplify();
    }
    return;
  }
  if (!strip) strip = addStrip(plot);
  strip->clearItems();
  for (const LegendEntry& entry : entries) {
    auto* item = new ChartLegendItem(strip, entry);
    strip->addItem(item);
    item->setMaximumSize(item->minimumOuterSizeHint());  // entries side by side, not spread out
  }
  strip->setWrap(0);  // worked out again at the next layout
}

QCPLegend* chartLegend(const QCustomPlot& plot) { return findStrip(plot); }

}  // namespace dl
