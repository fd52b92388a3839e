/*
 * Lays out a table of texts and paints it piece by piece. layoutTextTable measures the texts and
 * fixes the fonts, column positions and row height; the caller hands that layout to
 * paintTableHeader and paintTableRow. Each of these returns the y where the next piece starts, so
 * a table can be carried on over several pages. tableBlockHeight adds up the same steps
 * beforehand, without painting.
 */
#include "report/text_table_block.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QString>
#include <algorithm>

namespace dl {
namespace {

// Space between columns, in widths of the font's "0".
constexpr double kColumnGap = 1.6;
// The smallest point size a table is shrunk to.
constexpr double kSmallestPoints = 5.0;

QString qs(const std::string& s) { return QString::fromStdString(s); }

// The header decides how many columns there are: cells beyond it are not measured, and a short row
// simply widens nothing. Headers are measured in bold because they are painted in bold, which
// usually runs wider.
std::vector<double> naturalWidths(const TextTable& table, const QFontMetricsF& body, const QFontMetricsF& bold) {
  std::vector<double> widths(table.header.size(), 0.0);
  for (std::size_t c = 0; c < table.header.size(); ++c) widths[c] = bold.horizontalAdvance(qs(table.header[c]));
  for (const auto& row : table.rows)
    for (std::size_t c = 0; c < row.size() && c < widths.size(); ++c)
      widths[c] = std::max(widths[c], body.horizontalAdvance(qs(row[c])));
  return widths;
}

// Uses the font and pen already set on the painter, so the callers set both first. Missing cells
// leave their columns blank.
void paintCells(QPainter& painter, const TableBlockLayout& layout, const std::vector<std::string>& cells, double left,
                double top) {
  for (std::size_t c = 0; c < cells.size() && c < layout.columnLeft.size(); ++c) {
    const QRectF cell(left + layout.columnLeft[c], top, layout.columnWidth[c], layout.rowHeight);
    const Qt::Alignment align = c == 0 ? Qt::AlignLeft : Qt::AlignRight;
    painter.drawText(cell, static_cast<int>(align | Qt::AlignVCenter) | Qt::TextDontClip, qs(cells[c]));
  }
}

}  // namespace

TableBlockLayout layoutTextTable(const TextTable& table, const QFont& font, double width, const QPaintDevice* device) {
  TableBlockLayout layout;
  layout.font = font;
  for (;;) {
    layout.headerFont = layout.font;
    layout.headerFont.setBold(true);
    const QFontMetricsF body(layout.font, device), bold(layout.headerFont, device);
    const std::vector<double> widths = naturalWidths(table, body, bold);
    const double gap = kColumnGap * body.horizontalAdvance(QLatin1Char('0'));
    double total = 0;
    for (double w : widths) total += w;
    // n columns have n - 1 gaps. The empty case is caught first because size() - 1 is unsigned and
    // would wrap round.
    total += gap * static_cast<double>(widths.empty() ? 0 : widths.size() - 1);
    const double points = layout.font.pointSizeF();
    if (total > width && points > kSmallestPoints) {
      // Text widths do not scale exactly with the point size, so each smaller font is measured
      // afresh. With 500 available, a total of 600 at 10 points gives 8.33 points; a total of 1000
      // asks for half but is held to 0.8, so 8 points, and goes round again. At the floor the
      // condition above fails and the loop ends.
      layout.font.setPointSizeF(std::max(kSmallestPoints, points * std::max(0.8, width / total)));
      continue;
    }
    layout.columnLeft.clear();
    layout.columnWidth = widths;
    double x = 0;
    for (double w : widths) {
      layout.columnLeft.push_back(x);
      x += w + gap;
    }
    layout.width = total;
    layout.rowHeight = body.lineSpacing() * 1.25;
    return layout;
  }
}

double tableBlockHeight(const TableBlockLayout& layout, int rows) {
  // The header counts as one row, and the last quarter row is the space under its rule. With a row
  // height of 20, three rows take 80 + 5 = 85, just what the paint functions advance by.
  return layout.rowHeight * (rows + 1) + layout.rowHeight * 0.25;
}

double paintTableHeader(QPainter& painter, const TableBlockLayout& layout, const std::vector<std::string>& header,
                        double left, double top) {
  painter.setFont(layout.headerFont);
  painter.setPen(Qt::black);
  paintCells(painter, layout, header, left, top);
  const double rule = top + layout.rowHeight;
  painter.setPen(QPen(QColor(0x60, 0x60, 0x60), 0.75));
  painter.drawLine(QPointF(left, rule), QPointF(left + layout.width, rule));
  painter.setPen(Qt::black);
  return rule + layout.rowHeight * 0.25;
}

double paintTableRow(QPainter& painter, const TableBlockLayout& layout, const std::vector<std::string>& row,
                     double left, double top) {
  painter.setFont(layout.font);
  painter.setPen(Qt::black);
  paintCells(painter, layout, row, left, top);
  return top + layout.rowHeight;
}

}  // namespace dl
