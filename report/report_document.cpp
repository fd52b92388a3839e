/*
 * Lays a report out on pages and paints it to a paged device or into a PDF file. The content,
 * charts and record table are worked out once, then composeReport() runs twice over them: first
 * with a flow that has no painter, to learn the number of pages, then with a painter and that
 * number. Both runs must measure and advance alike, or the page total would be wrong. The PDF
 * writer wraps this in a save file, so that a failed report does not replace an existing one.
 */
#include "report/report_document.h"

#include <qcustomplot.h>

#include <QFile>
#include <QFontMetricsF>
#include <QLocale>
#include <QPagedPaintDevice>
#include <QPdfWriter>
#include <QSaveFile>
#include <algorithm>
#include <optional>
#include <vector>

#include "files/write_target.h"
#include "report/page_flow.h"
#include "report/page_fonts.h"
#include "report/page_sections.h"
#include "report/record_table_text.h"
#include "analysis/colour_scale.h"
#include "analysis/day_hour_grid.h"
#include "report/heat_map_drawing.h"
#include "report/heat_map_file.h"
#include "report/paper_chart.h"
#include "report/report_chart.h"

namespace dl {
namespace {

// Applies to the PDF only; a device passed to paintReport() brings its own page layout.
constexpr double kMarginMm = 15;
// The chart's height over its width, and the most of a page's height it takes.
constexpr double kChartAspect = 0.6;
constexpr double kChartMostOfPage = 0.55;
// Room for the page number under the body.
constexpr double kFooterHeight = 18;

// The areas for the body and the page number, in the painter's coordinates and the same for each
// page.
struct PageFrame {
  QRectF body, footer;
};

PageFrame pageFrame(const QPagedPaintDevice& device, int resolution) {
  const QRectF paint = device.pageLayout().paintRectPixels(resolution);
  // The painter's origin is the corner of the printable area, so only the size of that area is
  // used and the margins are not added again.
  const QRectF all(QPointF(0, 0), paint.size());
  // With a printable height of 1000 the body ends at 982 and the footer runs from 986 to 1000,
  // which leaves 4 units between them.
  return {all.adjusted(0, 0, 0, -kFooterHeight),
          QRectF(all.left(), all.bottom() - kFooterHeight + 4, all.width(), kFooterHeight - 4)};
}

// The rows of the record table, painted on pages of their own.
void flowRecordTable(PageFlow& flow, const QPaintDevice* device, RecordTableText& table) {
  // Returning here keeps an empty table from starting a page.
  if (table.rows() == 0) return;
  const QFont font = recordTableFont();
  QFont bold = font;
  bold.setBold(true);
  const QFontMetricsF m(font, device);
  const double rowHeight = m.lineSpacing();
  const double headerHeight = rowHeight * 1.5;
  // One digit's width serves for all characters, so the red readings below land in place only with
  // a fixed-width font.
  const double charWidth = m.horizontalAdvance(QLatin1Char('0'));
  const double rowsRoom = flow.body().height() - headerHeight;
  // With a body of 982 and rows of 12, the header takes 18 and 964 is left, which gives 80 rows.
  // At least one row is needed, or the loop would never move on.
  const int perPage = std::max(1, static_cast<int>(rowsRoom / rowHeight));
  QCPPainter* painter = flow.painter();
  const double left = flow.body().left();
  std::vector<ErrorSpan> errors;
  for (int first = 0; first < table.rows(); first += perPage) {
    flow.newPage();
    const int last = std::min(table.rows(), first + perPage);
    // The new page comes before this test so that the counting run turns as many pages as the
    // painting run.
    if (!painter) continue;  // only the pages are counted
    // The rows move a local y and leave the flow's position alone. That works because each block
    // of rows starts a page of its own and nothing follows the table.
    double y = flow.y();
    painter->setFont(bold);
    painter->setPen(Qt::black);
    // Text drawn at a point stands on its baseline, hence the ascent added to the top of the row.
    painter->drawText(QPointF(left, y + m.ascent()), table.header());
    painter->setPen(QPen(QColor(0x60, 0x60, 0x60), 0.75));
    const double rule = y + rowHeight * 1.25;
    painter->drawLine(QPointF(left, rule), QPointF(flow.body().right(), rule));
    y += headerHeight;
    painter->setFont(font);
    painter->setPen(Qt::black);
    for (int row = first; row < last; ++row, y += rowHeight) {
      const QString line = table.line(row, &errors);
      const double baseline = y + m.ascent();
      if (errors.empty()) {
        painter->drawText(QPointF(left, baseline), line);
        continue;
      }
      // Error readings in red, as the window shows them.
      QString values = line;
      // Each error reading is replaced by as many blanks, so the other values keep their places,
      // and the reading is then drawn alone in red at its own offset.
      for (const ErrorSpan& e : errors) values.replace(e.start, e.length, QString(e.length, QLatin1Char(' ')));
      painter->drawText(QPointF(left, baseline), values);
      painter->setPen(Qt::red);
      for (const ErrorSpan& e : errors)
        painter->drawText(QPointF(left + charWidth * e.start, baseline), line.mid(e.start, e.length));
      // The pen has to go back to black here, since the next row may be drawn without setting it.
      painter->setPen(Qt::black);
    }
  }
}

// A paragraph wrapped to the body's width.
void flowParagraph(PageFlow& flow, const QPaintDevice* device, const QFont& font, const QString& text,
                   double gapAfter) {
  // The same flags and width serve for measuring and drawing; if they differed, the text could
  // wrap into more lines than the height allows for.
  const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
  const QRectF room(flow.body().left(), 0, flow.body().width(), flow.body().height());
  const double height = QFontMetricsF(font, device).boundingRect(room, flags, text).height();
  // Room is asked for before y is read, because this call may move the flow to another page.
  flow.ensureRoom(height);
  if (QCPPainter* painter = flow.painter()) {
    painter->setFont(font);
    painter->setPen(Qt::black);
    painter->drawText(QRectF(flow.body().left(), flow.y(), flow.body().width(), height), flags, text);
  }
  // Done with or without a painter, so that both runs reach the same position.
  flow.advance(height + gapAfter);
}

// A caption, then a chart as wide as the body.
void flowChart(PageFlow& flow, const QPaintDevice* device, const QString& caption, const PaperChart& chart) {
  const QFont captionText = captionFont();
  const double captionHeight = caption.isEmpty() ? 0 : linesHeight(captionText, device, 1) + kBlockGap / 2;
  const double width = flow.body().width();
  // The page limits the height where the width alone would ask for too much: a body 500 wide and
  // 400 high gives 220 instead of 300.
  const double height = std::min(width * kChartAspect, flow.body().height() * kChartMostOfPage);
  // Caption and chart ask for room together, so a page break cannot part them.
  flow.ensureRoom(captionHeight + height);
  if (QCPPainter* painter = flow.painter()) {
    if (!caption.isEmpty()) paintLines(*painter, QPointF(flow.body().left(), flow.y()), captionText, {caption});
    drawPaperChart(*painter, QRectF(flow.body().left(), flow.y() + captionHeight, width, height), chart);
  }
  flow.advance(captionHeight + height + kBlockGap * 2);
}

// The heat maps of a longer recording, each as wide as the body at most.
void flowHeatMaps(PageFlow& flow, const QPaintDevice* device, const Recording& recording, const ReportRequest& request,
                  RecordRange range) {
  for (const int channel : {CarbonDioxide, AirTemp, Humidity}) {
    if (!modelHasChannel(recording.model(), channel)) continue;
    const DayHourGrid grid = dayHourGrid(recording, range, channel);
    // A grid without a lowest mean has nothing to colour. The test covers the highest as well,
    // which is read below without one.
    if (grid.rows == 0 || !grid.lowest) continue;
    const ColourScale scale = heatMapScale(channel, *grid.lowest, *grid.highest, request.limits);
    const QSizeF natural = heatMapSize(grid, scale);
    // Maps are shrunk to fit but never enlarged, by one factor for both directions. A map of 800
    // by 600 on a body of 600 by 900 gets min(1, 0.75, 1.35) = 0.75.
    const double scaleBy =
        std::min({1.0, flow.body().width() / natural.width(), flow.body().height() * 0.9 / natural.height()});
    const QSizeF size = natural * scaleBy;
    flow.ensureRoom(size.height() + kBlockGap);
    if (QCPPainter* painter = flow.painter()) {
      // The shift and scale must not outlast this map, or whatever is drawn next would be moved
      // and shrunk too.
      painter->save();
      painter->translate(flow.body().left(), flow.y());
      painter->scale(scaleBy, scaleBy);
      drawHeatMap(*painter, QRectF(QPointF(0, 0), natural), grid, scale,
                  heatMapTexts(recording, grid, request.dateOrder));
      painter->restore();
    }
    flow.advance(size.height() + kBlockGap * 2);
  }
  (void)device;
}

// Built once and used by both runs. The daily chart stays empty unless the report has a daily
// part.
struct Charts {
  PaperChart records, daily;
};

// Everything on the pages, in order; painting only when the flow has a painter.
void composeReport(PageFlow& flow, const QPaintDevice* device, const Recording& recording, const ReportRequest& request,
                   RecordRange range, const ReportContent& content, const Charts& charts, RecordTableText* records) {
  // Null in the counting run. Only drawing may depend on it; measuring and advancing must happen
  // either way.
  QCPPainter* painter = flow.painter();
  const double left = flow.body().left();
  {
    // A long title wraps rather than run off the page.
    const QFont font = reportTitleFont();
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
    const QRectF room(left, flow.y(), flow.body().width(), flow.body().height());
    const double height = QFontMetricsF(font, device).boundingRect(room, flags, content.title).height();
    if (painter) {
      painter->setFont(font);
      painter->setPen(Qt::black);
      painter->drawText(room, flags, content.title);
    }
    flow.advance(height + kBlockGap / 2);
  }
  if (!content.site.isEmpty()) flowParagraph(flow, device, siteFont(), content.site, kBlockGap / 2);
  if (!content.note.isEmpty()) flowParagraph(flow, device, bodyFont(), content.note, kBlockGap / 2);
  flow.advance(kBlockGap / 2);
  flowTable(flow, device, QString(), content.facts, tableFont());
  flowParagraph(flow, device, bodyFont(), content.coverage, kBlockGap);

  flowChart(flow, device, QString(), charts.records);

  flowTable(flow, device, QStringLiteral("Statistics"), content.statistics, tableFont());
  flowTable(flow, device, QStringLiteral("Limits"), content.limits, tableFont());
  flowTable(flow, device, QStringLiteral("Carbon monoxide guidelines"), content.guidelines, tableFont());
  flowTable(flow, device, QStringLiteral("CO2 decay"), content.decay, tableFont());
  if (content.daily) {
    flowChart(flow, device, QStringLiteral("Daily range and mean"), charts.daily);
    flowTable(flow, device, QStringLiteral("Daily summary"), content.dailyTable, tableFont());
    flowHeatMaps(flow, device, recording, request, range);
  }
  {
    const QFont caption = captionFont();
    const double height = linesHeight(caption, device, 1) + kBlockGap / 2;
    // Asks for the caption and two lines of text together, so that the heading is not left alone
    // at the foot of a page.
    flow.ensureRoom(height + linesHeight(bodyFont(), device, 2));
    if (painter) paintLines(*painter, QPointF(left, flow.y()), caption, {QStringLiteral("Method")});
    flow.advance(height);
    for (const QString& paragraph : content.method) flowParagraph(flow, device, bodyFont(), paragraph, kBlockGap / 2);
  }
  // Has to stay last, since the record table does not advance the flow past its rows.
  if (records) flowRecordTable(flow, device, *records);
}

}  // namespace

QPageSize defaultReportPageSize() {
  // Letter for locales with US measurements and A4 for the others, UK imperial included.
  return QPageSize(QLocale().measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter : QPageSize::A4);
}

bool paintReport(QPagedPaintDevice& device, const Recording& recording, const ReportRequest& request) {
  const ReportContent content = reportContent(recording, request);
  // The content clipped its own copy of the range, so the request's range is clipped again here
  // for the charts, heat maps and record table.
  RecordRange range = request.range;
  range.first = std::max(range.first, 0);
  range.last = std::min(range.last, recording.size() - 1);
  Charts charts;
  charts.records = recordsChart(recording, range, content.limitResults, request.dateOrder, request.compared);
  if (content.daily) charts.daily = dailyChart(recording, content.days, request.dateOrder);
  std::optional<RecordTableText> records;
  // Made once for both runs, because its constructor goes through all the cells to measure the
  // columns.
  if (request.recordTable) records.emplace(recording, request.dateOrder, range);

  const PageFrame frame = pageFrame(device, kPageDpi);
  const QString footer = content.title + QStringLiteral(" - ") + content.footer;
  // The page total is not known yet, so this flow gets 0. It paints nothing and only measures
  // against the device.
  PageFlow counting(nullptr, &device, frame.body, frame.footer, footer, 0);
  composeReport(counting, &device, recording, request, range, content, charts, records ? &*records : nullptr);
  const int pages = counting.finish();

  QCPPainter painter;
  if (!painter.begin(&device)) return false;
  // Each call adds one mode: the first keeps the plot's output as vectors, the second keeps it
  // from drawing by way of cached pixmaps.
  painter.setMode(QCPPainter::pmVectorized);
  painter.setMode(QCPPainter::pmNoCaching);
  PageFlow flow(&painter, &device, frame.body, frame.footer, footer, pages);
  // Takes the same arguments as the counting run, so that the pages break where they were counted.
  composeReport(flow, &device, recording, request, range, content, charts, records ? &*records : nullptr);
  flow.finish();
  return painter.end();
}

bool writeReportPdf(const QString& path, const Recording& recording, const ReportRequest& request,
                    QPageLayout::Orientation orientation, std::string* why) {
  // A device or a pipe in the way would be replaced by the PDF, or written into.
  if (!mayWriteFileAt(QFile::encodeName(path).toStdString(), why)) return false;
  // The data goes to a temporary file that takes the place of the target only on commit, so a file
  // already at the path survives a failure until then.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    if (why) *why = file.errorString().toStdString();
    return false;
  }
  bool painted = false;
  {
    // The inner block ends the writer's life before the file is committed or cancelled, so it is
    // no longer attached to the file by then.
    QPdfWriter writer(&file);
    // pageFrame() works out its pixels at kPageDpi, so the writer must use the same resolution or
    // the frame would not match the page.
    writer.setResolution(kPageDpi);
    writer.setPageLayout(QPageLayout(defaultReportPageSize(), orientation,
                                     QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm), QPageLayout::Millimeter));
    writer.setTitle(QString::fromStdString(request.title.empty() ? defaultReportTitle(recording) : request.title));
    writer.setCreator(QStringLiteral("datalogger"));
    painted = paintReport(writer, recording, request);
  }
  if (!painted) {
    // Drops what was written so far and leaves the target as it was.
    file.cancelWriting();
    if (why) *why = "the report could not be drawn";
    return false;
  }
  // Writing can still fail at this last step, for instance on a full disk, so success is reported
  // only after it.
  if (!file.commit()) {
    if (why) *why = file.errorString().toStdString();
    return false;
  }
  return true;
}

}  // namespace dl
