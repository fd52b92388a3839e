// The one page the window prints: a title line, the recording's description, the
// chart across the page's width as vectors, and under it the statistics of what
// the chart shows.
#pragma once

#include <QRectF>
#include <QString>
#include <QStringList>

#include "analysis/statistics_table.h"

class QCPPainter;

namespace dl {

class ChartView;

struct ChartPageText {
  QString title;
  QStringList description;  // one line each
  TextTable statistics;     // no rows: no table
};

// Paints the page into `page` (painter coordinates). The chart takes the room the
// texts and the table leave, at most three quarters of its width tall.
void paintChartPage(QCPPainter& painter, const QRectF& page, const ChartPageText& text, ChartView& chart);

}  // namespace dl
