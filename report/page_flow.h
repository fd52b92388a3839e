// Blocks laid down a page after another: the next block goes under the last, or on
// a new page when it does not fit; each page gets its number under it. Run once
// without a painter to count the pages, then with one to paint them, so that every
// page can say "Page N of M".
#pragma once

#include <QRectF>
#include <QString>

class QCPPainter;
class QPagedPaintDevice;

namespace dl {

class PageFlow {
 public:
  // `painter` null: nothing is painted and no page is begun, only counted.
  // `body` is where blocks go, `footer` where the page number goes; `totalPages`
  // is what the numbers count to (0 while counting).
  PageFlow(QCPPainter* painter, QPagedPaintDevice* device, QRectF body, QRectF footer, QString footerText,
           int totalPages);

  QCPPainter* painter() const { return painter_; }
  const QRectF& body() const { return body_; }
  // Where the next block goes.
  double y() const { return y_; }
  void advance(double height) { y_ += height; }
  double roomLeft() const { return body_.bottom() - y_; }
  bool atTop() const { return y_ <= body_.top(); }
  // Whether a block this tall fits under the last; on an empty page it always does
  // (a new page would be no better).
  bool fits(double height) const { return atTop() || height <= roomLeft() + 1e-6; }
  // Begins a new page when the block does not fit here.
  void ensureRoom(double height) {
    if (!fits(height)) newPage();
  }
  void newPage();
  // Numbers the last page; the number of pages.
  int finish();
  int page() const { return page_; }

 private:
  void paintFooter();

  QCPPainter* painter_;
  QPagedPaintDevice* device_;
  QRectF body_, footer_;
  QString footerText_;
  int totalPages_;
  int page_ = 1;
  double y_;
};

}  // namespace dl
