// The hover readout's box: blocks of lines, one per recording read, in a frame. The
// blocks stand one under the other, or side by side in columns where the stack
// would be taller than the room there is. Its text is always the blocks one under
// the other, so that it reads the same however it is laid out.
#pragma once

#include <qcustomplot.h>

#include <QStringList>
#include <vector>

namespace dl {

class HoverBoxItem : public QCPItemText {
  Q_OBJECT

 public:
  explicit HoverBoxItem(QCustomPlot* plot);

  void setBlocks(const QStringList& blocks);
  // Lays the blocks out in the fewest columns that keep the box within `height`
  // pixels; as many columns as blocks when even that is too high.
  void fitHeight(double height);
  int columns() const { return columns_.empty() ? 1 : static_cast<int>(columns_.size()); }
  // The box's size in pixels as laid out, the padding included.
  QSizeF boxSize() const;

 protected:
  void draw(QCPPainter* painter) override;
  QPointF anchorPixelPosition(int anchorId) const override;

 private:
  QStringList blocks_;
  std::vector<QString> columns_;  // each column's text; empty for one column
  double fittedHeight_ = -1;      // the height laid out for; -1 when not since the text
  QSizeF size_;                   // the box's size as laid out
  QRectF boxRect() const;         // where the box is, in pixels
  QSizeF columnsSize(const std::vector<QString>& columns) const;
};

}  // namespace dl
