// The chart on paper and in exported images: a title line naming the logger, its
// model and the time span in view, and for a printed page the recording's
// description under it and the statistics of what the chart shows under the chart;
// the chart itself is drawn as vector graphics.
#pragma once

#include <QString>
#include <QStringList>
#include <string>

#include "model/logger_clock.h"
#include "model/recording.h"
#include "report/chart_page.h"
#include "views/axis_scaling.h"

class QCPPainter;
class QPrinter;
class QRectF;

namespace dl {

class ChartView;

// What a printed page says around the chart.
using PrintPageText = ChartPageText;

// "ID: <id>   Model: <model>   <start date time> to <end date time>": the visible x
// range (clock values in time mode, record numbers otherwise) clipped to the
// recording's records; without the span when no record is in view.
QString chartTitleLine(const Recording& recording, bool timeMode, AxisRange visible, DateOrder dateOrder);
// The same for what the chart shows now.
QString chartTitleLine(const Recording& recording, const ChartView& chart, DateOrder dateOrder);
// The title line, the description, and the statistics of the records in view.
PrintPageText printPageText(const Recording& recording, const ChartView& chart, DateOrder dateOrder);

// Paints the page into `page` (painter coordinates): the title, the description,
// the chart across the whole width, the statistics under it.
void paintPrintPage(QCPPainter& painter, const QRectF& page, const PrintPageText& text, ChartView& chart);
// Prints one page on the printer; false when it could not be printed.
bool printChartPage(QPrinter& printer, const PrintPageText& text, ChartView& chart);

// The chart at its size on screen with the title line above it, as PNG or (by the
// ".pdf" extension) PDF; false when the file could not be written, with the reason
// in *why (if given) when the path takes no file.
bool saveChartImage(const QString& path, const QString& title, ChartView& chart, std::string* why = nullptr);

}  // namespace dl
