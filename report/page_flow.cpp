/*
 * Keeps the current page number and the y of the next block, and paints a page's footer when that
 * page is left. Counting and painting runs must be given the same blocks, or the total in the
 * footers is wrong.
 */
#include "report/page_flow.h"

#include <qcustomplot.h>

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <utility>

#include "report/page_fonts.h"

namespace dl {

PageFlow::PageFlow(QCPPainter* painter, QPagedPaintDevice* device, QRectF body, QRectF footer, QString footerText,
                   int totalPages)
    : painter_(painter),
      device_(device),
      body_(body),
      footer_(footer),
      footerText_(std::move(footerText)),
      totalPages_(totalPages),
      y_(body.top()) {}

// The footer comes first, while the painter is still on the old page and page_ still holds its
// number.
void PageFlow::newPage() {
  paintFooter();
  if (painter_ && device_) device_->newPage();
  ++page_;
  y_ = body_.top();
}

// Paints the footer no newPage() call will paint, so it is called once, after the last block.
int PageFlow::finish() {
  paintFooter();
  return page_;
}

void PageFlow::paintFooter() {
  if (!painter_) return;
  painter_->save();
  painter_->setFont(footerFont());
  painter_->setPen(QColor(0x40, 0x40, 0x40));
  const int flags = Qt::AlignVCenter | Qt::TextSingleLine;
  const QString number = QStringLiteral("Page %1 of %2").arg(page_).arg(totalPages_);
  const QFontMetricsF m(painter_->font(), painter_->device());
  // A long title gives way to the page number.
  const double room = footer_.width() - m.horizontalAdvance(number) - m.horizontalAdvance(QStringLiteral("    "));
  painter_->drawText(footer_, flags | Qt::AlignLeft, m.elidedText(footerText_, Qt::ElideRight, room));
  painter_->drawText(footer_, flags | Qt::AlignRight, number);
  painter_->restore();
}

}  // namespace dl
