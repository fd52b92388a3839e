#include "ui/window/side_column.h"

#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextDocument>
#include <algorithm>
#include <cmath>

namespace dl {

namespace {

// The description's widest line ("ID: " + 18 columns + "Records: 31999 of 32000")
// and its lines.
constexpr int kDescriptionColumns = 45;
constexpr int kDescriptionLines = 4;

}  // namespace

void fitSideColumn(QScrollArea& scroll, QWidget& panel, QPlainTextEdit& description) {
  const QFontMetrics fm(description.font());
  const int margins =
      static_cast<int>(std::ceil(2 * description.document()->documentMargin())) + 2 * description.frameWidth();
  // Cursor width and rounding at fractional scales: a pixel or two to spare.
  const int spare = 4;
  description.setMinimumWidth(fm.horizontalAdvance(QString(kDescriptionColumns, QLatin1Char('0'))) + margins + spare);
  description.setFixedHeight(fm.lineSpacing() * kDescriptionLines + margins + spare);

  const int panelWidth = std::max(panel.minimumWidth(), panel.minimumSizeHint().width());
  scroll.setFixedWidth(panelWidth + scroll.verticalScrollBar()->sizeHint().width());
}

}  // namespace dl
