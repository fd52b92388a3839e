/*
 * Arranges blocks of text in columns and paints them in one frame. setBlocks drops the old layout,
 * fitHeight chooses the columns and stores their size, and boxRect turns that size and the
 * alignment into the rectangle that painting and anchors share. An empty columns_ stands for a
 * single column, which the base class draws, so fitHeight has to follow setBlocks before several
 * columns can appear.
 */
#include "ui/chart/hover_box_item.h"

#include <QFontMetrics>
#include <algorithm>

namespace dl {

namespace {

// Pixels between two columns; a thin rule stands in the middle.
constexpr double kColumnGap = 14;

// The empty rectangle with TextDontClip yields the text's natural size, line breaks included. draw
// passes the same flags, so measured and painted text agree.
QSize textSize(const QFont& font, const QString& text, Qt::Alignment alignment) {
  return QFontMetrics(font).boundingRect(0, 0, 0, 0, Qt::TextDontClip | alignment, text).size();
}

// The blocks in `count` columns, in order, as evenly as whole blocks allow.
std::vector<QString> inColumns(const QStringList& blocks, int count) {
  std::vector<QString> columns;
  // Rounded up, so the result can have fewer columns than asked: 5 blocks in 4 columns gives (5 +
  // 3) / 4 = 2 per column, hence 2, 2 and 1.
  const int perColumn = (static_cast<int>(blocks.size()) + count - 1) / count;
  for (int first = 0; first < blocks.size(); first += perColumn)
    columns.push_back(blocks.mid(first, perColumn).join(QLatin1Char('\n')));
  return columns;
}

}  // namespace

HoverBoxItem::HoverBoxItem(QCustomPlot* plot) : QCPItemText(plot) {}

void HoverBoxItem::setBlocks(const QStringList& blocks) {
  blocks_ = blocks;
  columns_.clear();
  fittedHeight_ = -1;
  setText(blocks.join(QLatin1Char('\n')));
}

QSizeF HoverBoxItem::columnsSize(const std::vector<QString>& columns) const {
  double width = 0, height = 0;
  for (const QString& column : columns) {
    const QSize s = textSize(mainFont(), column, mTextAlignment);
    width += s.width();
    height = std::max<double>(height, s.height());
  }
  // One gap fewer than columns; the max keeps the unsigned subtraction from wrapping when there
  // are none.
  width += kColumnGap * static_cast<double>(std::max<std::size_t>(1, columns.size()) - 1);
  return {width + mPadding.left() + mPadding.right(), height + mPadding.top() + mPadding.bottom()};
}

void HoverBoxItem::fitHeight(double height) {
  // Most moves keep the text and the plot: measuring again would find the same.
  if (height == fittedHeight_) return;
  // Only the height is remembered, so font and padding belong before this call: a change to them
  // alone does not cause a new measurement.
  fittedHeight_ = height;
  columns_.clear();
  size_ = columnsSize({mText});
  const int blocks = static_cast<int>(blocks_.size());
  for (int count = 2; count <= blocks && size_.height() > height; ++count) {
    columns_ = inColumns(blocks_, count);
    size_ = columnsSize(columns_);
  }
}

QSizeF HoverBoxItem::boxSize() const { return fittedHeight_ < 0 ? columnsSize({mText}) : size_; }

QRectF HoverBoxItem::boxRect() const {
  const QPointF at = position->pixelPosition();
  const QSizeF size = boxSize();
  double x = at.x() - size.width() / 2;
  if (mPositionAlignment & Qt::AlignLeft) x = at.x();
  if (mPositionAlignment & Qt::AlignRight) x = at.x() - size.width();
  double y = at.y() - size.height() / 2;
  if (mPositionAlignment & Qt::AlignTop) y = at.y();
  if (mPositionAlignment & Qt::AlignBottom) y = at.y() - size.height();
  return {QPointF(x, y), size};
}

// The base class works from the stacked text, whose box differs from the one drawn in columns.
QPointF HoverBoxItem::anchorPixelPosition(int anchorId) const {
  if (columns_.empty()) return QCPItemText::anchorPixelPosition(anchorId);
  const QRectF r = boxRect();
  switch (anchorId) {
    case aiTopLeft: return r.topLeft();
    case aiTop: return {r.center().x(), r.top()};
    case aiTopRight: return r.topRight();
    case aiRight: return {r.right(), r.center().y()};
    case aiBottomRight: return r.bottomRight();
    case aiBottom: return {r.center().x(), r.bottom()};
    case aiBottomLeft: return r.bottomLeft();
    case aiLeft: return {r.left(), r.center().y()};
    default: return r.topLeft();
  }
}

void HoverBoxItem::draw(QCPPainter* painter) {
  if (columns_.empty()) {
    QCPItemText::draw(painter);
    return;
  }
  const QRectF box = boxRect();
  if (!box.intersects(clipRect())) return;
  painter->setPen(mainPen());
  painter->setBrush(mainBrush());
  painter->drawRect(box);
  painter->setBrush(Qt::NoBrush);
  painter->setFont(mainFont());
  double x = box.left() + mPadding.left();
  const double textTop = box.top() + mPadding.top();
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    if (i > 0) {
      QColor rule = mainPen().color();
      rule.setAlpha(110);
      painter->setPen(QPen(rule, 1));
      // x already stands past the gap, so half of it back is the middle: a column from 5 to 105
      // puts x at 119 and the rule at 112.
      const double middle = x - kColumnGap / 2;
      painter->drawLine(QPointF(middle, textTop), QPointF(middle, box.bottom() - mPadding.bottom()));
    }
    const QSize s = textSize(mainFont(), columns_[i], mTextAlignment);
    painter->setPen(QPen(mainColor()));
    painter->drawText(QRectF(QPointF(x, textTop), QSizeF(s)), Qt::TextDontClip | mTextAlignment, columns_[i]);
    x += s.width() + kColumnGap;
  }
}

}  // namespace dl
