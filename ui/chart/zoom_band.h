// The rubber band of the rectangle zoom. Along x only it spans the whole plot
// height, along y only the whole plot width, so that it shows what the zoom
// keeps.
#pragma once

#include <qcustomplot.h>

namespace dl {

class ZoomBand : public QCPSelectionRect {
 public:
  explicit ZoomBand(QCustomPlot* plot) : QCPSelectionRect(plot) {}
  // The directions the band spans the whole plot in.
  void setStretch(Qt::Orientations stretch) { stretch_ = stretch; }

 protected:
  void startSelection(QMouseEvent* event) override;
  void moveSelection(QMouseEvent* event) override;

 private:
  void spanTo(QPoint end);

  Qt::Orientations stretch_;
  QPoint start_;
};

}  // namespace dl
