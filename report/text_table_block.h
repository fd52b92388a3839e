// A table of texts (statistics, limits, guidelines) laid out in columns on a page:
// a bold header with a rule under it, then the rows; the first column is left
// aligned, the figures right aligned.
#pragma once

#include <QFont>
#include <string>
#include <vector>

#include "analysis/statistics_table.h"

class QPaintDevice;
class QPainter;

namespace dl {

struct TableBlockLayout {
  QFont font, headerFont;
  std::vector<double> columnLeft, columnWidth;  // from the block's left edge
  double rowHeight = 0;
  double width = 0;  // of all the columns together
};

// Each column as wide as its widest text plus a gap; when the columns need more
// than `width`, the font is made smaller until they fit (down to a floor, below
// which the table runs past the right edge rather than become unreadable).
// `device` gives the resolution the texts are measured at.
TableBlockLayout layoutTextTable(const TextTable& table, const QFont& font, double width, const QPaintDevice* device);

// Height of the header and `rows` rows.
double tableBlockHeight(const TableBlockLayout& layout, int rows);
// Paints the header with its top at (left, top); returns the y under it.
double paintTableHeader(QPainter& painter, const TableBlockLayout& layout, const std::vector<std::string>& header,
                        double left, double top);
// Paints one row with its top at (left, top); returns the y under it.
double paintTableRow(QPainter& painter, const TableBlockLayout& layout, const std::vector<std::string>& row,
                     double left, double top);

}  // namespace dl
