// The chart's record mark: a vertical line through a record (the one picked in
// the table), on the cursor layer, with the x axis panned to it when out of
// view.
#pragma once

#include <qcustomplot.h>

#include "model/recording.h"

namespace dl {

class RecordMark {
 public:
  RecordMark(QCustomPlot& plot, QCPLayer* layer) : plot_(plot), layer_(layer) {}

  // Marks a record (counted from 0) of `recording`; -1, a record not held or no
  // recording takes the mark away.
  void mark(const Recording* recording, int record, bool timeMode);
  // Hides the mark without redrawing: it belongs to the records it was put on.
  void forget();

  QCPItemStraightLine* line() const { return line_; }  // made at the first mark

 private:
  QCustomPlot& plot_;
  QCPLayer* layer_;
  QCPItemStraightLine* line_ = nullptr;
};

}  // namespace dl
