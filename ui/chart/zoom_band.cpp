/*
 * Rebuilds the band's rectangle from the press point at the start and on each move, stretching it
 * to the axis rect where asked.
 */
#include "ui/chart/zoom_band.h"

namespace dl {

void ZoomBand::startSelection(QMouseEvent* event) {
  // The base sets mRect itself, so spanTo() has to come after it.
  QCPSelectionRect::startSelection(event);
  start_ = event->pos();
  spanTo(event->pos());
}

void ZoomBand::moveSelection(QMouseEvent* event) {
  spanTo(event->pos());
  emit changed(mRect, event);
  layer()->replot();
}

void ZoomBand::spanTo(QPoint end) {
  QPoint from = start_;
  const QRect area = parentPlot()->axisRect()->rect();
  if (stretch_ & Qt::Vertical) {
    from.setY(area.top());
    end.setY(area.bottom());
  }
  if (stretch_ & Qt::Horizontal) {
    from.setX(area.left());
    end.setX(area.right());
  }
  mRect = QRect(from, end);
}

}  // namespace dl
