/*
 * Lays out records as right-aligned text lines without storing those lines. The constructor clips
 * the range, picks the columns the model fills and writes each cell once to find the column
 * widths; line() later writes one record's cells again and pads them to those widths. Both go
 * through the same cell writer and the same trimming, which is what keeps the columns aligned.
 */
#include "report/record_table_text.h"

#include <algorithm>

#include "views/panel_layout.h"

namespace dl {
namespace {

// Blanks between columns.
constexpr int kGap = 2;

// The header of a table column, with the temperature unit of the recording.
std::string columnHeader(int column, char unit) {
  const UnitLabels labels = unitLabelsFor(unit);
  switch (column) {
    case 4: return labels.tairColumn;
    case 6: return labels.dpColumn;
    case 7: return labels.wbtColumn;
    default: return fixedColumnHeader(column);
  }
}

// A cell's text without the blanks the table pads it with.
int trimmedLength(const char* start, const char* end) {
  while (end > start && end[-1] == ' ') --end;
  return static_cast<int>(end - start);
}

}  // namespace

RecordTableText::RecordTableText(const Recording& recording, DateOrder dateOrder, RecordRange range)
    : cells_(recording, dateOrder) {
  range.first = std::max(range.first, 0);
  // For an empty recording last becomes -1, so the measuring loop below does not run and the
  // widths stay those of the headers.
  range.last = std::min(range.last, recording.size() - 1);
  range_ = range;
  std::vector<std::string> headers;
  for (int column = 1; column <= kTableColumns; ++column) {
    if (!tableColumnFilled(recording.model(), column)) continue;
    columns_.push_back(column);
    headers.push_back(columnHeader(column, recording.description().unit));
    widths_.push_back(static_cast<int>(headers.back().size()));
  }
  // A pass over the cells for the widest text of each column.
  char cell[TableCellWriter::kCellMax];
  for (int record = range_.first; record <= range_.last; ++record) {
    for (std::size_t k = 0; k < columns_.size(); ++k)
      widths_[k] = std::max(widths_[k], trimmedLength(cell, cells_.write(record, columns_[k], cell)));
  }
  std::string text;
  for (std::size_t k = 0; k < columns_.size(); ++k) {
    // The widths start from the header sizes, so the pad is never negative: a 4-character header
    // over 6-character texts gets 2 blanks, plus kGap from the second column on.
    const int pad = widths_[k] - static_cast<int>(headers[k].size()) + (k > 0 ? kGap : 0);
    text.append(static_cast<std::size_t>(pad), ' ');
    text += headers[k];
  }
  header_ = QString::fromStdString(text);
}

QString RecordTableText::line(int row, std::vector<ErrorSpan>* errors) {
  if (errors) errors->clear();
  const int record = range_.first + row;
  char out[kTableColumns * (TableCellWriter::kCellMax + kGap)];
  char* p = out;
  char cell[TableCellWriter::kCellMax];
  for (std::size_t k = 0; k < columns_.size(); ++k) {
    bool isError = false;
    const int length = trimmedLength(cell, cells_.write(record, columns_[k], cell, &isError));
    const int pad = widths_[k] - length + (k > 0 ? kGap : 0);
    p = std::fill_n(p, pad, ' ');
    // The start is taken after the padding, so the span covers the reading and not the blanks
    // before it.
    if (isError && errors) errors->push_back({static_cast<int>(p - out), length});
    p = std::copy_n(cell, length, p);
  }
  return QString::fromLatin1(out, static_cast<qsizetype>(p - out));
}

}  // namespace dl
