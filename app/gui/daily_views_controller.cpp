/*
 * Keeps two dialogs, a daily table with its chart and a day-by-hour heat map, in step with the
 * recording held by the window's table model. A dialog is built at its first opening and reused
 * while it exists; a model reset then refreshes whichever of the two exist. What is handed over
 * for painting owns its data, so a later repaint does not go back to the recording. Exports work
 * from the recording and limits of the moment, not from what a dialog last drew, and report
 * trouble through one shared message.
 */
#include "app/gui/daily_views_controller.h"

#include <QAction>
#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>

#include "analysis/colour_scale.h"
#include "analysis/daily_csv.h"
#include "analysis/daily_summary.h"
#include "analysis/day_hour_grid.h"
#include "analysis/limit_set.h"
#include "analysis/shown_values.h"
#include "analysis/statistics_table.h"
#include "app/gui/analysis_controller.h"
#include "files/atomic_file.h"
#include "report/heat_map_drawing.h"
#include "report/heat_map_file.h"
#include "report/report_chart.h"
#include "ui/analysis/daily_pattern_dialog.h"
#include "ui/analysis/daily_summary_dialog.h"
#include "ui/window/dialogs.h"
#include "ui/window/main_window.h"
#include "ui/window/record_table_model.h"

namespace dl {
namespace {

// The daily chart as a picture: a page-like size that reads well on a screen.
const QSize kChartPicture(1200, 700);
constexpr int kPictureDpi = 96;

std::vector<Limit> limitsInForce(const AnalysisController& analysis, const Recording& recording) {
  return applicableTo(analysis.limits(), recording).limits;
}

// Draws the heat map scaled down to fit `area`, never up past its natural size.
void paintHeatMap(QPainter& painter, const QRectF& area, const DayHourGrid& grid, const ColourScale& scale,
                  const HeatMapTexts& texts) {
  const QSizeF natural = heatMapSize(grid, scale);
  // One factor for both directions keeps the proportions. A natural size of 1000 by 500 in an area
  // of 500 by 400 gives min(1, 0.5, 0.8) = 0.5; the 1.0 stops a larger area from enlarging it.
  const double by = std::min({1.0, area.width() / natural.width(), area.height() / natural.height()});
  painter.save();
  // Moved before scaling, because the corner is given in unscaled units; the other way round the
  // offset would shrink with the drawing.
  painter.translate(area.topLeft());
  painter.scale(by, by);
  drawHeatMap(painter, QRectF(QPointF(0, 0), natural), grid, scale, texts);
  painter.restore();
}

}  // namespace

DailyViewsController::DailyViewsController(MainWindow& window, const DailyViewItems& items, Dialogs& dialogs,
                                           AnalysisController& analysis, QObject* parent)
    : QObject(parent), window_(window), items_(items), dialogs_(dialogs), analysis_(analysis) {
  connect(items_.summary, &QAction::triggered, this, &DailyViewsController::openDailySummary);
  connect(items_.pattern, &QAction::triggered, this, &DailyViewsController::openDailyPattern);
  connect(window_.tableModel(), &QAbstractItemModel::modelReset, this, &DailyViewsController::refresh);
}

// The dialogs are children of the window, so without this they could outlive the controller that
// feeds them. If the window has already destroyed one, its QPointer is null and the delete does
// nothing.
DailyViewsController::~DailyViewsController() {
  delete summary_;
  delete pattern_;
}

const Recording& DailyViewsController::recording() const { return window_.tableModel()->recording(); }

void DailyViewsController::refresh() {
  if (summary_) refreshSummary();
  if (pattern_) refreshPattern();
}

void DailyViewsController::openDailySummary() {
  if (!summary_) {
    summary_ = new DailySummaryDialog(&window_);
    connect(summary_, &DailySummaryDialog::exportCsv, this, &DailyViewsController::exportCsv);
    connect(summary_, &DailySummaryDialog::exportImage, this, &DailyViewsController::exportImage);
  }
  refreshSummary();
  // Named through QDialog because the dialog's own show(), which takes the table and the chart
  // painter, hides the inherited one.
  summary_->QDialog::show();
  summary_->raise();
  summary_->activateWindow();
}

void DailyViewsController::refreshSummary() {
  const Recording& r = recording();
  const DateOrder dateOrder = window_.dateOrder();
  // An empty recording gives no days, and its range is never asked for.
  const std::vector<DaySummary> days =
      r.empty() ? std::vector<DaySummary>() : dailySummaries(r, wholeRecording(r), limitsInForce(analysis_, r));
  // Shared, because the painter below runs after this method has returned, perhaps many times;
  // each copy of it keeps the same chart alive.
  auto chart = std::make_shared<PaperChart>(dailyChart(r, days, dateOrder));
  summary_->show(
      dailyTable(r, days, dateOrder),
      days.empty() ? AreaPaint() : [chart](QPainter& p, const QRectF& a) { drawPaperChart(p, a, *chart); });
}

void DailyViewsController::openDailyPattern() {
  if (!pattern_) {
    pattern_ = new DailyPatternDialog(&window_);
    connect(pattern_, &DailyPatternDialog::channelChosen, this, &DailyViewsController::refreshPattern);
    connect(pattern_, &DailyPatternDialog::exportHeatMap, this, &DailyViewsController::exportHeatMap);
  }
  refreshPattern();
  pattern_->show();
  pattern_->raise();
  pattern_->activateWindow();
}

void DailyViewsController::refreshPattern() {
  const Recording& r = recording();
  std::vector<std::pair<int, QString>> channels;
  if (!r.empty()) {
    for (const int c : analysedChannels(r.model()))
      channels.emplace_back(c, QString::fromStdString(paperChannelName(c)));
  }
  // The list goes in before the channel is read back, since the choice made for the previous
  // recording need not be among the new channels. A negative channel means there is nothing to
  // map, and the old picture is taken away.
  pattern_->setChannels(channels);
  const int channel = pattern_->channel();
  if (channel < 0) {
    pattern_->setHeatMap({});
    return;
  }
  auto grid = std::make_shared<DayHourGrid>(dayHourGrid(r, wholeRecording(r), channel));
  // A grid without values has neither lowest nor highest, so the scale is then asked for from 0 to
  // 0.
  const ColourScale scale =
      heatMapScale(channel, grid->lowest.value_or(0), grid->highest.value_or(0), limitsInForce(analysis_, r));
  const HeatMapTexts texts = heatMapTexts(r, *grid, window_.dateOrder());
  pattern_->setHeatMap([grid, scale, texts](QPainter& p, const QRectF& a) {
    // Leaves a margin of 8 units on each side: an area of 400 by 300 keeps 384 by 284 for the map.
    paintHeatMap(p, a.adjusted(8, 8, -8, -8), *grid, scale, texts);
  });
}

void DailyViewsController::fail(const QString& title, const QString& why) {
  dialogs_.message(&window_, title, tr("The file could not be written."), why);
}

void DailyViewsController::exportCsv() {
  const QString path =
      dialogs_.saveFile(summary_, tr("Export daily summary"), QString(), tr("CSV files(*.csv)"), QStringLiteral("csv"));
  if (path.isEmpty()) return;
  const Recording& r = recording();
  // Held in a variable so that the summaries and the CSV built from them use the same limits.
  const std::vector<Limit> limits = limitsInForce(analysis_, r);
  const std::string csv = dailyCsv(r, dailySummaries(r, wholeRecording(r), limits), limits, CsvOptions());
  std::string why;
  if (!writeFileAtomically(path.toStdString(), csv, &why))
    fail(tr("Export daily summary"), QString::fromStdString(why));
}

void DailyViewsController::exportImage() {
  const QString title = tr("Export daily chart");
  const QString path =
      dialogs_.saveFile(summary_, title, QString(), tr("PNG pictures(*.png);;PDF files(*.pdf)"), QStringLiteral("png"));
  if (path.isEmpty()) return;
  const std::optional<PictureFormat> format = pictureFormatOf(path.toStdString());
  // The path decides the format. SVG is a format the heat map export offers but this one does not,
  // so it is turned down along with unknown endings, before anything is drawn.
  if (!format || *format == PictureFormat::Svg) {
    fail(title, tr("the daily chart is written as .png or .pdf"));
    return;
  }
  const Recording& r = recording();
  const PaperChart chart =
      dailyChart(r, dailySummaries(r, wholeRecording(r), limitsInForce(analysis_, r)), window_.dateOrder());
  const QRectF area(QPointF(0, 0), QSizeF(kChartPicture));
  // The picture is made in memory first, so a drawing that fails never reaches the chosen file.
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  bool drawn = false;
  if (*format == PictureFormat::Png) {
    QImage image(kChartPicture, QImage::Format_ARGB32_Premultiplied);
    // PNG keeps its resolution in dots per metre: 96 / 0.0254 is 3779.5, cut to 3779.
    image.setDotsPerMeterX(static_cast<int>(kPictureDpi / 0.0254));
    image.setDotsPerMeterY(static_cast<int>(kPictureDpi / 0.0254));
    image.fill(Qt::white);
    {
      // The inner block ends the painter before the image is saved.
      QPainter painter(&image);
      painter.setRenderHint(QPainter::Antialiasing);
      drawPaperChart(painter, area, chart);
    }
    drawn = image.save(&buffer, "PNG");
  } else {
    QPdfWriter pdf(&buffer);
    pdf.setResolution(kPictureDpi);
    // Page sizes are in points, 72 to the inch: 1200 by 700 dots become 900 by 525 points, so the
    // same drawing area fills the page. ExactMatch keeps Qt from swapping in a standard size that
    // is close.
    pdf.setPageSize(
        QPageSize(QSizeF(kChartPicture) * 72.0 / kPictureDpi, QPageSize::Point, QString(), QPageSize::ExactMatch));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    pdf.setCreator(QStringLiteral("datalogger"));
    QPainter painter;
    drawn = painter.begin(&pdf);
    if (drawn) {
      drawPaperChart(painter, area, chart);
      // Ending the painter completes the PDF, so this has to come before the buffer is closed; its
      // result counts as part of the drawing.
      drawn = painter.end();
    }
  }
  buffer.close();
  // This text stands when the drawing failed, as the write is then not tried and cannot put its
  // own reason here.
  std::string why = "the chart could not be drawn";
  if (!drawn || !writeFileAtomically(path.toStdString(),
                                     std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), &why))
    fail(title, QString::fromStdString(why));
}

void DailyViewsController::exportHeatMap() {
  const QString title = tr("Export heat map");
  const QString path =
      dialogs_.saveFile(pattern_, title, QString(), tr("PNG pictures(*.png);;SVG drawings(*.svg);;PDF files(*.pdf)"),
                        QStringLiteral("png"));
  // The dialog is looked at again after the file dialog has returned: it may be gone by then, or
  // have no channel to write.
  if (path.isEmpty() || !pattern_ || pattern_->channel() < 0) return;
  const Recording& r = recording();
  HeatMapRequest request;
  request.channel = pattern_->channel();
  request.range = wholeRecording(r);
  request.limits = limitsInForce(analysis_, r);
  request.dateOrder = window_.dateOrder();
  std::string why;
  if (!writeHeatMapFile(path.toStdString(), r, request, &why)) fail(title, QString::fromStdString(why));
}

}  // namespace dl
