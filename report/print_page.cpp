/*
 * Gathers the text that goes around a chart and puts both on a printer page, or draws the chart
 * under its title into a PNG or PDF of the chart's screen width. printPageText reads the x range
 * the chart has at that moment, while printChartPage draws the chart as it is when called, so the
 * range must not change between the two. Before output goes to a file, mayWriteFileAt is asked
 * about the path. Success is reported only once the painter has ended without failing.
 */
#include "report/print_page.h"

#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QPrinter>
#include <algorithm>
#include <cmath>
#include <string>

#include "analysis/statistics.h"
#include "analysis/statistics_table.h"
#include "files/write_target.h"
#include "model/channels.h"
#include "model/logger_clock.h"
#include "model/readable_text.h"
#include "model/model_name.h"
#include "report/page_fonts.h"
#include "report/page_sections.h"
#include "analysis/records_in_view.h"
#include "views/file_description.h"
#include "ui/chart/chart_view.h"

namespace dl {
namespace {

// Space between the title and the chart of an image.
constexpr double kGap = 8;

QString clockText(uint32_t clock, DateOrder dateOrder) {
  const ClockText t = formatClockValue(clock, dateOrder);
  return QStringLiteral("%1 %2").arg(QLatin1String(t.date), QLatin1String(t.time));
}

}  // namespace

QString chartTitleLine(const Recording& recording, bool timeMode, AxisRange visible, DateOrder dateOrder) {
  const LoggerDescription& d = recording.description();
  QString line =
      QStringLiteral("ID: %1   Model: %2")
          .arg(QString::fromStdString(readableText(d.id)), QString::fromStdString(modelDisplayName(d.model)));
  if (const std::optional<ClockSpan> span = clockSpanInView(recording, timeMode, visible))
    line += QStringLiteral("   %1 to %2").arg(clockText(span->from, dateOrder), clockText(span->to, dateOrder));
  return line;
}

QString chartTitleLine(const Recording& recording, const ChartView& chart, DateOrder dateOrder) {
  const QCPRange x = chart.xAxis->range();
  return chartTitleLine(recording, chart.timeMode(), {x.lower, x.upper}, dateOrder);
}

PrintPageText printPageText(const Recording& recording, const ChartView& chart, DateOrder dateOrder) {
  PrintPageText text;
  text.title = chartTitleLine(recording, chart, dateOrder);
  text.description = QString::fromStdString(fileDescriptionText(recording, dateOrder)).split(QLatin1Char('\n'));
  const QCPRange x = chart.xAxis->range();
  // The same range as in the title line, so the statistics cover the span named there. With no
  // record in view they keep their initial state.
  const RecordRange shown = recordsInView(recording, chart.timeMode(), {x.lower, x.upper});
  if (!shown.empty()) text.statistics = statisticsTable(recording, computeStatistics(recording, shown), dateOrder);
  return text;
}

void paintPrintPage(QCPPainter& painter, const QRectF& page, const PrintPageText& text, ChartView& chart) {
  paintChartPage(painter, page, text, chart);
}

bool printChartPage(QPrinter& printer, const PrintPageText& text, ChartView& chart) {
  // Printing to a file: the printer would open whatever is at the path.
  if (!printer.outputFileName().isEmpty() &&
      !mayWriteFileAt(QFile::encodeName(printer.outputFileName()).toStdString(), nullptr))
    return false;
  // Set before the painter begins and before the paint rectangle is read, as that rectangle is
  // given in pixels of this resolution.
  printer.setResolution(kPageDpi);
  QCPPainter painter;
  if (!painter.begin(&printer)) return false;
  // Each setMode call switches on one flag and leaves the others, so both modes hold.
  painter.setMode(QCPPainter::pmVectorized);
  painter.setMode(QCPPainter::pmNoCaching);
  const QRectF paintRect = printer.pageLayout().paintRectPixels(printer.resolution());
  // The painter's origin is already the corner of the printable area, so only the size of the
  // rectangle is used.
  paintPrintPage(painter, QRectF(QPointF(0, 0), paintRect.size()), text, chart);
  return painter.end();
}

bool saveChartImage(const QString& path, const QString& title, ChartView& chart, std::string* why) {
  // The image is written straight into the file: a device or a pipe would take it.
  if (!mayWriteFileAt(QFile::encodeName(path).toStdString(), why)) return false;
  const int width = chart.width();
  const int chartHeight = chart.height();
  const QFont font = pageTitleFont();
  // Only this ending gives a PDF; a path with any other ending receives PNG data.
  const bool pdf = path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive);

  QPrinter printer(QPrinter::ScreenResolution);
  printer.setResolution(kPageDpi);  // an image's own resolution, so the title measures the same on both
  QImage image;
  QPaintDevice* device = nullptr;
  // The title's height at the resolution it is drawn at.
  const int titleHeight = static_cast<int>(std::ceil(QFontMetricsF(font, &printer).height() + kGap));
  const int height = chartHeight + titleHeight;
  if (pdf) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setFullPage(true);
    printer.setPageMargins(QMarginsF(0, 0, 0, 0));
    // A point is 1/72 inch: if kPageDpi were 96, a width of 960 pixels would become 720 points.
    const QSizeF points = QSizeF(width, height) * 72.0 / kPageDpi;
    printer.setPageSize(QPageSize(points, QPageSize::Point, QString(), QPageSize::ExactMatch));
    device = &printer;
  } else {
    image = QImage(width, height, QImage::Format_ARGB32);
    image.fill(Qt::white);
    device = &image;
  }

  QCPPainter painter;
  if (!painter.begin(device)) return false;
  if (pdf) painter.setMode(QCPPainter::pmVectorized);
  painter.setMode(QCPPainter::pmNoCaching);
  // Lets the PDF page take the same pixel coordinates as the image, so the drawing below serves
  // both.
  if (pdf) painter.setWindow(0, 0, width, height);
  painter.fillRect(QRect(0, 0, width, height), Qt::white);
  painter.setPen(Qt::black);
  painter.setFont(font);
  painter.drawText(QRectF(0, 0, width, titleHeight), Qt::AlignCenter, title);
  paintChart(painter, chart, QRectF(0, titleHeight, width, chartHeight));
  if (!painter.end()) return false;
  // The PDF was completed when the painter ended; the PNG reaches the disk only here.
  return pdf || image.save(path, "PNG");
}

}  // namespace dl
