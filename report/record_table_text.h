// The record table of a report as lines of fixed-width text: each record one line,
// its cells the texts the window's table shows, right aligned in columns as wide as
// their widest text. A page of records is then a few hundred lines drawn as they
// are, however many records there are.
#pragma once

#include <QString>
#include <string>
#include <vector>

#include "analysis/record_range.h"
#include "model/logger_clock.h"
#include "model/recording.h"
#include "views/table_text.h"

namespace dl {

// A stretch of a line that is an error reading (in characters).
struct ErrorSpan {
  int start = 0;
  int length = 0;
};

class RecordTableText {
 public:
  // The records of `range` (clipped to the recording), in the columns the model
  // fills. The recording must outlive the table.
  RecordTableText(const Recording& recording, DateOrder dateOrder, RecordRange range);

  // The column headers in the same columns.
  const QString& header() const { return header_; }
  int rows() const { return range_.count(); }
  // Line `row` (0 for the range's first record); the error readings' places go into
  // *errors (cleared first) when given.
  QString line(int row, std::vector<ErrorSpan>* errors = nullptr);

 private:
  RecordRange range_;
  TableCellWriter cells_;
  std::vector<int> columns_;  // table columns shown, in order
  std::vector<int> widths_;   // characters of each, without the gap
  QString header_;
};

}  // namespace dl
