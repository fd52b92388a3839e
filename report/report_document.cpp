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
#include "report/report_chart.h"

namespace dl {
namespace {

constexpr double kMarginMm = 15;
// The chart's height over its width, and the most of a page's height it takes.
constexpr double kChartAspect = 0.6;
constexpr double kChartMostOfPage = 0.55;
// Room for the page number under the body.
constexpr double kFooterHeight = 18;

struct PageFrame {
  QRectF body, footer;
};

PageFrame pageFrame(const QPagedPaintDevice& device, int resolution) {
  const QRectF paint = device.pageLayout().paintRectPixels(resolution);
  const QRectF all(QPointF(0, 0), paint.size());
  return {all.adjusted(0, 0, 0, -kFooterHeight),
          QRectF(all.left(), all.bottom() - kFooterHeight + 4, all.width(), kFooterHeight - 4)};
}

// The rows of the record table, painted on pages of their own.
void flowRecordTable(PageFlow& flow, const QPaintDevice* device, RecordTableText& table) {
  if (table.rows() == 0) return;
  const QFont font = recordTableFont();
  QFont bold = font;
  bold.setBold(true);
  const QFontMetricsF m(font, device);
  const double rowHeight = m.lineSpacing();
  const double headerHeight = rowHeight * 1.5;
  const double charWidth = m.horizontalAdvance(QLatin1Char('0'));
  const double rowsRoom = flow.body().height() - headerHeight;
  const int perPage = std::max(1, static_cast<int>(rowsRoom / rowHeight));
  QCPPainter* painter = flow.painter();
  const double left = flow.body().left();
  std::vector<ErrorSpan> errors;
  for (int first = 0; first < table.rows(); first += perPage) {
    flow.newPage();
    const int last = std::min(table.rows(), first + perPage);
    if (!painter) continue;  // only the pages are counted
    double y = flow.y();
    painter->setFont(bold);
    painter->setPen(Qt::black);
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
      for (const ErrorSpan& e : errors) values.replace(e.start, e.length, QString(e.length, QLatin1Char(' ')));
      painter->drawText(QPointF(left, baseline), values);
      painter->setPen(Qt::red);
      for (const ErrorSpan& e : errors)
        painter->drawText(QPointF(left + charWidth * e.start, baseline), line.mid(e.start, e.length));
      painter->setPen(Qt::black);
    }
  }
}

// Everything on the pages, in order; painting only when the flow has a painter.
void composeReport(PageFlow& flow, const QPaintDevice* device, const ReportContent& content, ReportChart& chart,
                   RecordTableText* records) {
  QCPPainter* painter = flow.painter();
  const double left = flow.body().left();
  const auto textBlock = [&](const QFont& font, const QStringList& lines, double gapAfter) {
    const double height = linesHeight(font, device, static_cast<int>(lines.size()));
    flow.ensureRoom(height);
    if (painter) paintLines(*painter, QPointF(left, flow.y()), font, lines);
    flow.advance(height + gapAfter);
  };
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
    flow.advance(height + kBlockGap);
  }
  textBlock(descriptionFont(), content.description, kBlockGap / 2);
  textBlock(descriptionFont(), {content.coverage}, kBlockGap);

  const double width = flow.body().width();
  const double height = std::min(width * kChartAspect, flow.body().height() * kChartMostOfPage);
  flow.ensureRoom(height);
  if (painter) paintChart(*painter, chart.view(), QRectF(left, flow.y(), width, height));
  flow.advance(height + kBlockGap * 2);

  flowTable(flow, device, QStringLiteral("Statistics"), content.statistics, tableFont());
  flowTable(flow, device, QStringLiteral("Limits"), content.limits, tableFont());
  flowTable(flow, device, QStringLiteral("Carbon monoxide guidelines"), content.guidelines, tableFont());
  if (records) flowRecordTable(flow, device, *records);
}

}  // namespace

QPageSize defaultReportPageSize() {
  return QPageSize(QLocale().measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter : QPageSize::A4);
}

bool paintReport(QPagedPaintDevice& device, const Recording& recording, const ReportRequest& request) {
  const ReportContent content = reportContent(recording, request);
  RecordRange range = request.range;
  range.first = std::max(range.first, 0);
  range.last = std::min(range.last, recording.size() - 1);
  ReportChart chart(recording, range, content.limitResults, request.dateOrder);
  std::optional<RecordTableText> records;
  if (request.recordTable) records.emplace(recording, request.dateOrder, range);

  const PageFrame frame = pageFrame(device, kPageDpi);
  PageFlow counting(nullptr, &device, frame.body, frame.footer, content.title, 0);
  composeReport(counting, &device, content, chart, records ? &*records : nullptr);
  const int pages = counting.finish();

  QCPPainter painter;
  if (!painter.begin(&device)) return false;
  painter.setMode(QCPPainter::pmVectorized);
  painter.setMode(QCPPainter::pmNoCaching);
  PageFlow flow(&painter, &device, frame.body, frame.footer, content.title, pages);
  composeReport(flow, &device, content, chart, records ? &*records : nullptr);
  flow.finish();
  return painter.end();
}

bool writeReportPdf(const QString& path, const Recording& recording, const ReportRequest& request,
                    QPageLayout::Orientation orientation, std::string* why) {
  // A device or a pipe in the way would be replaced by the PDF, or written into.
  if (!mayWriteFileAt(QFile::encodeName(path).toStdString(), why)) return false;
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    if (why) *why = file.errorString().toStdString();
    return false;
  }
  bool painted = false;
  {
    QPdfWriter writer(&file);
    writer.setResolution(kPageDpi);
    writer.setPageLayout(QPageLayout(defaultReportPageSize(), orientation,
                                     QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm), QPageLayout::Millimeter));
    writer.setTitle(QString::fromStdString(request.title.empty() ? defaultReportTitle(recording) : request.title));
    writer.setCreator(QStringLiteral("datalogger"));
    painted = paintReport(writer, recording, request);
  }
  if (!painted) {
    file.cancelWriting();
    if (why) *why = "the report could not be drawn";
    return false;
  }
  if (!file.commit()) {
    if (why) *why = file.errorString().toStdString();
    return false;
  }
  return true;
}

}  // namespace dl
