#include "ui/analysis/painted_view.h"

#include <QPainter>

namespace dl {

PaintedView::PaintedView(QWidget* parent) : QWidget(parent) {
  // The drawings assume paper: a white ground whatever the window's style.
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, Qt::white);
  setPalette(p);
}

void PaintedView::setPaint(AreaPaint paint) {
  paint_ = std::move(paint);
  update();
}

void PaintedView::paintEvent(QPaintEvent*) {
  if (!paint_) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  paint_(painter, QRectF(rect()));
}

}  // namespace dl
