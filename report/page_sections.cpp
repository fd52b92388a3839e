/*
 * Paints lines of text, a chart and a table that can run over several pages. Text is measured and
 * painted with the metrics of one device, so the heights reserved match what is drawn. The table
 * takes its place from a PageFlow: each piece is painted at the flow's y, then the flow advances
 * by that piece's height, with or without a painter.
 */
#include "report/page_sections.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPicture>
#include <cmath>

#include "report/page_flow.h"
#include "report/page_fonts.h"
#include "report/text_table_block.h"
#include "ui/chart/chart_view.h"

namespace dl {

double linesHeight(const QFont& font, const QPaintDevice* device, int lines) {
  const QFontMetricsF m(font, device);
  // The last line takes no leading below it: with a height of 12 and a line spacing of 14, three
  // lines take 12 + 2 * 14 = 40.
  return lines <= 0 ? 0 : m.height() + m.lineSpacing() * (lines - 1);
}

double paintLines(QPainter& painter, QPointF topLeft, const QFont& font, const QStringList& lines) {
  painter.setFont(font);
  painter.setPen(Qt::black);
  const QFontMetricsF m(font, painter.device());
  double y = topLeft.y();
  for (const QString& line : lines) {
    // drawText places the baseline, so the ascent brings the line's top to y.
    painter.drawText(QPointF(topLeft.x(), y + m.ascent()), line);
    y += m.lineSpacing();
  }
  return linesHeight(font, painter.device(), static_cast<int>(lines.size()));
}

void paintChart(QCPPainter& painter, ChartView& chart, const QRectF& rect) {
  const int width = static_cast<int>(rect.width());
  const int height = static_cast<int>(rect.height());
  if (width < 1 || height < 1) return;
  // A first layout at the page's size: parts that fit themselves to the width
  // (the legend's rows) take their height only at the layout after.
  QPicture scratch;
  QCPPainter layout(&scratch);
  chart.toPainter(&layout, width, height);
  layout.end();
  painter.save();
  painter.translate(rect.topLeft());
  chart.toPainter(&painter, width, height);
  painter.restore();
  // Drawing at another size moved the chart's layout; the screen gets it back.
  chart.replot(QCustomPlot::rpQueuedReplot);
}

void flowTable(PageFlow& flow, const QPaintDevice* device, const QString& caption, const TextTable& table,
               const QFont& font) {
  if (table.rows.empty()) return;
  const TableBlockLayout layout = layoutTextTable(table, font, flow.body().width(), device);
  const QFont captionText = captionFont();
  const double captionHeight = caption.isEmpty() ? 0 : linesHeight(captionText, device, 1) + kBlockGap / 2;
  const double headerHeight = tableBlockHeight(layout, 0);
  // Asked for in one piece, so a caption or header is not left at the foot of a page without a
  // row.
  flow.ensureRoom(captionHeight + headerHeight + layout.rowHeight);
  QCPPainter* painter = flow.painter();
  if (painter && !caption.isEmpty())
    paintLines(*painter, QPointF(flow.body().left(), flow.y()), captionText, {caption});
  flow.advance(captionHeight);

  const double left = flow.body().left();
  bool headerOnPage = false;
  for (const std::vector<std::string>& row : table.rows) {
    // The header's height counts only while it is still due on this page: with a row of 10 and a
    // header of 14, the first row needs 24, later ones 10.
    if (!flow.fits(layout.rowHeight + (headerOnPage ? 0 : headerHeight))) {
      flow.newPage();
      headerOnPage = false;
    }
    if (!headerOnPage) {
      if (painter) paintTableHeader(*painter, layout, table.header, left, flow.y());
      flow.advance(headerHeight);
      headerOnPage = true;
    }
    if (painter) paintTableRow(*painter, layout, row, left, flow.y());
    flow.advance(layout.rowHeight);
  }
  flow.advance(kBlockGap * 1.5);
}

}  // namespace dl
