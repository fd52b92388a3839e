/*
 * Puts one line item through a record; it is made at the first mark, then moved or hidden.
 */
#include "ui/chart/record_mark.h"

#include "views/record_x.h"

namespace dl {

void RecordMark::forget() {
  if (line_) line_->setVisible(false);
}

void RecordMark::mark(const Recording* recording, int record, bool timeMode) {
  const bool held = recording && record >= 0 && record < recording->size();
  if (!held) {
    if (line_ && line_->visible()) {
      line_->setVisible(false);
      layer_->replot();
    }
    return;
  }
  if (!line_) {
    line_ = new QCPItemStraightLine(&plot_);
    line_->setLayer(layer_);
    line_->setPen(QPen(QColor(0x30, 0x30, 0x30), 1.5));
    line_->setSelectable(false);
  }
  const double x = recordX(*recording, timeMode, record);
  const QCPRange view = plot_.xAxis->range();
  // The same x twice makes the line vertical; the y values only have to differ.
  line_->point1->setCoords(x, 0);
  line_->point2->setCoords(x, 1);
  line_->setVisible(true);
  if (!view.contains(x)) {
    // Out of view: the same span, centred on the record.
    plot_.xAxis->setRange(x - view.size() / 2, x + view.size() / 2);
    // A view of 10..20 with the record at 50 is now 45..55, so the curves have to be redrawn too,
    // not just the line's layer.
    plot_.replot(QCustomPlot::rpQueuedReplot);
  } else {
    layer_->replot();
  }
}

}  // namespace dl
