/*
 * Computes a heat map's natural size, divides a given area into title, grid and legend, and paints
 * them. heatMapSize() and heatMapLayout() share the constants below, so a change to a margin or
 * column must suit both. The layout accepts areas other than the natural size: cells shrink or
 * grow with the area, and labels are thinned to what fits. Drawing goes from the title to the
 * cells, the lines over them, the dates, the hours and last the legend.
 */
#include "report/heat_map_drawing.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <algorithm>
#include <cmath>

#include "analysis/clock_days.h"
#include "model/logger_clock.h"
#include "report/page_fonts.h"

namespace dl {
namespace {

constexpr double kTitleHeight = 26;
constexpr double kDateColumn = 78;  // the dates left of the grid
constexpr double kHourRow = 18;     // the hours under the grid
constexpr double kLegendWidth = 150;
constexpr double kGap = 10;
constexpr double kSwatch = 14;  // the empty-cell entries of the legend
constexpr double kLegendBand = 34;
constexpr double kMargin = 8;  // around everything

const QColor kGridLine(0xd0, 0xd0, 0xd0);
const QColor kHatch(0xb8, 0xb8, 0xb8);

QColor colourOf(Rgb c) { return QColor(c.r, c.g, c.b); }

// Rows thin out as the days grow many: years of days stay about a screen high.
double naturalCellHeight(int rows) {
  // Heights per row step down with the count: 12 rows give 288 in all, 40 give 560 and 120 give
  // 960. Beyond that the total stays at 960, so 365 rows are about 2.6 each, until the floor of 1
  // lets the picture grow again past 960 rows.
  if (rows <= 12) return 24;
  if (rows <= 40) return 14;
  if (rows <= 120) return 8;
  return std::max(1.0, 960.0 / rows);
}

// A cell with no record: white, crossed by thin diagonal lines.
void hatch(QPainter& painter, const QRectF& cell) {
  painter.fillRect(cell, colourOf(kNoRecordColour));
  // The clip and pen set here must not leak into the next cell, so they are undone by the restore
  // at the end.
  painter.save();
  painter.setClipRect(cell);
  painter.setPen(QPen(kHatch, 0.8));
  // On one lattice over the whole picture, so that neighbouring cells' lines meet.
  const double step = 5;
  // Along each line x + y is constant, and starting where x + bottom is a multiple of step puts
  // every cell on the same lattice. The start lies at least a cell height left of the cell, so
  // that the top left corner is covered too: left 100, top 30, bottom 50 gives 130 - 50 = 80, a
  // line from (80, 50) to (100, 30).
  const double first = std::floor((cell.left() - cell.height() + cell.bottom()) / step) * step - cell.bottom();
  for (double x = first; x < cell.right(); x += step)
    painter.drawLine(QPointF(x, cell.bottom()), QPointF(x + cell.height(), cell.top()));
  painter.restore();
}

// Days are counted as whole numbers; the date is taken from the clock value at which the day
// starts.
QString dateText(uint32_t day, DateOrder dateOrder) {
  return QString::fromLatin1(formatClockValue(dayStartClock(day), dateOrder).date);
}

void drawLegend(QPainter& painter, const QRectF& area, const ColourScale& scale, const HeatMapTexts& texts) {
  const QFont font = tableFont();
  const QFontMetricsF m(font, painter.device());
  painter.setFont(font);
  painter.setPen(Qt::black);
  painter.drawText(QPointF(area.left(), area.top() + m.ascent()), texts.unit);
  // The bands of equal height, the highest values on top, so that a band beyond
  // a limit shows even when few values fall in it.
  const double barLeft = area.left(), barWidth = 16;
  const double top = area.top() + m.height() + 4;
  const int bands = static_cast<int>(scale.bands.size());
  // The 90 keeps room under the bar for the two empty-cell entries. With 5 bands, a legend 200
  // tall and text 12 high, each band gets 98 / 5 = 19.6 instead of 34. A scale without bands gets
  // height 0 rather than a division by zero.
  const double bandHeight = bands > 0 ? std::min(kLegendBand, (area.height() - m.height() - 90) / bands) : 0;
  for (int k = 0; k < bands; ++k) {
    const ColourBand& band = scale.bands[static_cast<std::size_t>(k)];
    // Band 0 is the lowest and y grows downwards, so it is placed last; the gradient likewise runs
    // from the bottom edge to the top.
    const QRectF r(barLeft, top + (bands - 1 - k) * bandHeight, barWidth, bandHeight);
    QLinearGradient g(r.bottomLeft(), r.topLeft());
    g.setColorAt(0, colourOf(band.fromColour));
    g.setColorAt(1, colourOf(band.toColour));
    painter.fillRect(r, g);
  }
  painter.setPen(QPen(Qt::black, 0.5));
  painter.drawRect(QRectF(barLeft, top, barWidth, bands * bandHeight));
  // The stops at the ends of the bands.
  const std::vector<LegendStop> stops = scale.legendStops();
  for (std::size_t i = 0; i < stops.size(); ++i) {
    if (stops[i].text.empty()) continue;
    // Stop i sits on the lower edge of band i, and the stop after the last band on the top of the
    // bar. A stop without text gets no tick either.
    const double y = top + (bands - static_cast<double>(i)) * bandHeight;
    painter.drawLine(QPointF(barLeft + barWidth, y), QPointF(barLeft + barWidth + 3, y));
    painter.drawText(QPointF(barLeft + barWidth + 6, y + m.ascent() / 2 - 1), QString::fromStdString(stops[i].text));
  }
  // The cells without a mean.
  double y = top + bands * bandHeight + 16;
  // Each call draws one swatch with its text and moves y down for the next, so the order of the
  // calls is the order on the picture.
  const auto entry = [&](bool noRecord, const QString& text) {
    const QRectF swatch(barLeft, y, kSwatch, kSwatch);
    if (noRecord)
      hatch(painter, swatch);
    else
      painter.fillRect(swatch, colourOf(kErrorsOnlyColour));
    painter.setPen(QPen(Qt::black, 0.5));
    painter.drawRect(swatch);
    painter.drawText(QPointF(barLeft + kSwatch + 6, y + kSwatch / 2 + m.ascent() / 2 - 1), text);
    y += kSwatch + 6;
  };
  entry(false, QStringLiteral("error readings only"));
  entry(true, QStringLiteral("no record"));
}

}  // namespace

QSizeF heatMapSize(const DayHourGrid& grid, const ColourScale& scale) {
  // The grid part is at least 240 wide, even with few columns. A grid of 24 columns gives 78 + 576
  // + 10 + 150, and 830 with both margins.
  const double width = kDateColumn + std::max(grid.columns * 24.0, 240.0) + kGap + kLegendWidth;
  const double gridHeight = std::max(1, grid.rows) * naturalCellHeight(grid.rows);
  // The 110 is for what the legend holds besides its bands: the unit above and the two entries
  // below. With few days the legend, not the grid, decides the picture's height.
  const double legendHeight = static_cast<double>(scale.bands.size()) * kLegendBand + 110;
  return {width + 2 * kMargin, kTitleHeight + std::max(gridHeight + kHourRow, legendHeight) + kGap + 2 * kMargin};
}

HeatMapLayout heatMapLayout(const DayHourGrid& grid, const QRectF& whole) {
  const QRectF area = whole.adjusted(kMargin, kMargin, -kMargin, -kMargin);
  HeatMapLayout l;
  l.titleArea = QRectF(area.left(), area.top(), area.width(), kTitleHeight);
  const double gridLeft = area.left() + kDateColumn;
  // The lower bounds of 10 here and below keep cell sizes positive when the area is smaller than
  // the fixed parts.
  const double gridWidth = std::max(10.0, area.width() - kDateColumn - kGap - kLegendWidth);
  const double room = std::max(10.0, area.height() - kTitleHeight - kHourRow - kGap);
  // Counted as at least 1 for the divisions only; the grid rectangle uses the real row count, so a
  // grid without rows has no height.
  const int rows = std::max(1, grid.rows), columns = std::max(1, grid.columns);
  l.cellWidth = gridWidth / columns;
  // Capped so that a few days don't become tall blocks: 3 rows in a room of 300 take 28 each, and
  // the grid ends after 84.
  l.cellHeight = std::min(room / rows, 28.0);
  l.grid = QRectF(gridLeft, area.top() + kTitleHeight, gridWidth, l.cellHeight * grid.rows);
  l.legend = QRectF(gridLeft + gridWidth + kGap, area.top() + kTitleHeight, kLegendWidth, area.height() - kTitleHeight);
  return l;
}

void drawHeatMap(QPainter& painter, const QRectF& whole, const DayHourGrid& grid, const ColourScale& scale,
                 const HeatMapTexts& texts) {
  const HeatMapLayout l = heatMapLayout(grid, whole);
  const QRectF area = whole.adjusted(kMargin, kMargin, -kMargin, -kMargin);
  painter.save();
  painter.setPen(Qt::black);
  painter.setFont(captionFont());
  painter.drawText(l.titleArea, Qt::AlignLeft | Qt::AlignTop, texts.title);

  for (int row = 0; row < grid.rows; ++row)
    for (int column = 0; column < grid.columns; ++column) {
      const GridCell& cell = grid.at(row, column);
      const QRectF r = l.cellRect(row, column);
      switch (cell.content()) {
        // The mean is dereferenced only in this case; it relies on content() answering Mean just
        // when there is one.
        case CellContent::Mean: painter.fillRect(r, colourOf(scale.colourAt(*cell.mean))); break;
        case CellContent::ErrorsOnly: painter.fillRect(r, colourOf(kErrorsOnlyColour)); break;
        case CellContent::NoRecord: hatch(painter, r); break;
      }
    }
  // Thin lines between the days when the rows are tall enough to tell apart.
  if (l.cellHeight >= 10) {
    // Starts at row 1, since the outline drawn next covers the outer edges. Both come after the
    // cells, whose fills would hide them.
    painter.setPen(QPen(kGridLine, 0.5));
    for (int row = 1; row < grid.rows; ++row)
      painter.drawLine(QPointF(l.grid.left(), l.grid.top() + row * l.cellHeight),
                       QPointF(l.grid.right(), l.grid.top() + row * l.cellHeight));
  }
  painter.setPen(QPen(Qt::black, 0.5));
  painter.drawRect(l.grid);

  // Dates left of their rows, as many as there is room for.
  const QFont font = tableFont();
  const QFontMetricsF m(font, painter.device());
  painter.setFont(font);
  // Rounded up so that labels don't overlap: text 12 high over rows of 5 gives ceil(2.4) = 3, a
  // date on every third row.
  const int everyRow = std::max(1, static_cast<int>(std::ceil(m.height() / std::max(1.0, l.cellHeight))));
  for (int row = 0; row < grid.rows; row += everyRow) {
    const QRectF label(area.left(), l.grid.top() + row * l.cellHeight, kDateColumn - 6, l.cellHeight);
    // A row can be thinner than the text, so the text gets a box of its own height centred on the
    // row.
    painter.drawText(QRectF(label.left(), label.center().y() - m.height() / 2, label.width(), m.height()),
                     Qt::AlignRight | Qt::AlignVCenter,
                     dateText(grid.firstDay + static_cast<uint32_t>(row), texts.dateOrder));
  }
  // Hours under their columns, as many as there is room for.
  const double hourWidth = m.horizontalAdvance(QStringLiteral("00")) + 4;
  const int everyColumn = std::max(1, static_cast<int>(std::ceil(hourWidth / std::max(1.0, l.cellWidth))));
  for (int column = 0; column < grid.columns; column += everyColumn) {
    // The row index one past the last is deliberate: only the left edge and width of this
    // rectangle are used.
    const QRectF r = l.cellRect(grid.rows, column);
    // Whole hours padded to two digits: a column starting at 25200 seconds reads "07".
    const QString hour = QStringLiteral("%1").arg(grid.columnStart(column) / 3600, 2, 10, QLatin1Char('0'));
    // Ten units wider on each side, so that a label broader than its column still stays centred
    // under it.
    painter.drawText(QRectF(r.left() - 10, l.grid.bottom() + 2, r.width() + 20, kHourRow),
                     Qt::AlignHCenter | Qt::AlignTop, hour);
  }
  drawLegend(painter, l.legend, scale, texts);
  painter.restore();
}

}  // namespace dl
