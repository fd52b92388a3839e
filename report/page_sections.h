// The pieces pages are made of, shared by the report and the printed page: lines
// of text, the chart as vector graphics, and a table that runs on over pages with
// its header repeated.
#pragma once

#include <QFont>
#include <QRectF>
#include <QString>
#include <QStringList>

#include "analysis/statistics_table.h"

class QCPPainter;
class QPaintDevice;
class QPainter;

namespace dl {

class ChartView;
class PageFlow;

// Space between blocks, in device pixels at the page resolution.
inline constexpr double kBlockGap = 8;

// Height of `lines` lines of `font` on `device`.
double linesHeight(const QFont& font, const QPaintDevice* device, int lines);
// Paints the lines with the first one's top at `topLeft`; returns their height.
double paintLines(QPainter& painter, QPointF topLeft, const QFont& font, const QStringList& lines);

// Draws the chart as vectors filling `rect` (its size in whole pixels), and gives
// the chart its screen layout back afterwards.
void paintChart(QCPPainter& painter, ChartView& chart, const QRectF& rect);

// A caption (none when empty), then the table, at the flow's place: a new page first when the
// caption, the header and a first row do not fit; the rows run on over pages, the
// header repeated on each. Nothing for a table without rows.
void flowTable(PageFlow& flow, const QPaintDevice* device, const QString& caption, const TextTable& table,
               const QFont& font);

}  // namespace dl
