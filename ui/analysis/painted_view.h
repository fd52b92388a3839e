// A widget whose content a function paints: a chart or a heat map drawn for any
// paint device, shown in the window as it would be on a page or in a picture.
#pragma once

#include <QRectF>
#include <QWidget>
#include <functional>

class QPainter;

namespace dl {

using AreaPaint = std::function<void(QPainter&, const QRectF&)>;

class PaintedView : public QWidget {
 public:
  explicit PaintedView(QWidget* parent = nullptr);
  // Nothing paints but the background while there is no function.
  void setPaint(AreaPaint paint);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  AreaPaint paint_;
};

}  // namespace dl
