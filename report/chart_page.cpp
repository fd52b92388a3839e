/*
 * Lays one page out from top to bottom with a running y, each block returning the height or
 * position that places the next. The table is measured before the chart is painted, because the
 * chart takes whatever height is left between them.
 */
#include "report/chart_page.h"

#include <qcustomplot.h>

#include <algorithm>

#include "report/page_fonts.h"
#include "report/page_sections.h"
#include "report/text_table_block.h"

namespace dl {
namespace {

// The chart's tallest shape (height over width).
constexpr double kChartMaxAspect = 0.75;

}  // namespace

void paintChartPage(QCPPainter& painter, const QRectF& page, const ChartPageText& text, ChartView& chart) {
  double y = page.top();
  y += paintLines(painter, QPointF(page.left(), y), pageTitleFont(), {text.title}) + kBlockGap;
  y += paintLines(painter, QPointF(page.left(), y), descriptionFont(), text.description) + kBlockGap;

  const bool table = !text.statistics.rows.empty();
  TableBlockLayout layout;
  double tableHeight = 0;
  if (table) {
    layout = layoutTextTable(text.statistics, tableFont(), page.width(), painter.device());
    tableHeight = tableBlockHeight(layout, static_cast<int>(text.statistics.rows.size())) + kBlockGap;
  }
  const double width = page.width();
  // With a width of 700 the chart is at most 525 tall, however much room is left. When the texts
  // and table leave less than one unit, the chart is skipped and the table moves up into its
  // place.
  const double height = std::min(page.bottom() - y - tableHeight, width * kChartMaxAspect);
  if (height >= 1) {
    paintChart(painter, chart, QRectF(page.left(), y, width, height));
    y += height + kBlockGap;
  }
  if (!table) return;
  y = paintTableHeader(painter, layout, text.statistics.header, page.left(), y);
  for (const auto& row : text.statistics.rows) y = paintTableRow(painter, layout, row, page.left(), y);
}

}  // namespace dl
