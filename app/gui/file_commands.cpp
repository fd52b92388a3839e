#include "app/gui/file_commands.h"

#include <QFileInfo>
#include <QPainter>
#include <QPrinter>

#include "files/csv_export.h"
#include "files/data_file.h"
#include "files/xlsx_export.h"
#include "model/channels.h"
#include "session/session.h"
#include "views/widgets/chart_view.h"
#include "views/widgets/dialogs.h"
#include "views/widgets/main_window.h"

namespace dl {
namespace {

const QString kDataFilter = QStringLiteral("ASCII files(*.txt)");

QString qs(const std::string& s) { return QString::fromStdString(s); }

// Asks before an existing file is replaced; true to go on.
bool mayReplace(FileCommandContext& c, const QString& path) {
  if (!QFileInfo::exists(path)) return true;
  return c.window.askYesNo("Warning!", "File  " + path.toStdString() + "  existed. Replace it?");
}

void reportWriteFailure(FileCommandContext& c, const QString& path, const std::string& reason) {
  c.window.showMessage("File Open Error! ", path.toStdString(), reason);
}

}  // namespace

void openFileCommand(FileCommandContext& c) {
  const QString path = c.dialogs.openFile(&c.window, QStringLiteral("Open File"), QString(), kDataFilter);
  if (path.isEmpty()) return;
  c.session.openFile(path.toStdString());
}

void saveFileCommand(FileCommandContext& c) {
  const QString path = c.dialogs.saveFile(&c.window, QStringLiteral("Save File"), qs(c.settings.saveFolder),
                                          kDataFilter, QStringLiteral("txt"));
  if (path.isEmpty()) return;
  if (!mayReplace(c, path)) return;
  c.session.saveFile(path.toStdString());
}

void printCommand(FileCommandContext& c) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageOrientation(QPageLayout::Landscape);
  printer.setDocName(QStringLiteral("datalogger"));
  if (!c.dialogs.print(&c.window, printer)) return;
  QPainter painter;
  bool ok = painter.begin(&printer);
  if (ok) {
    // The whole window, scaled to fit the page and centred on it.
    QWidget& w = c.window;
    const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
    const double scale = std::min(page.width() / w.width(), page.height() / w.height());
    painter.translate((page.width() - w.width() * scale) / 2, (page.height() - w.height() * scale) / 2);
    painter.scale(scale, scale);
    w.render(&painter);
    ok = painter.end();
  }
  if (!ok) c.window.showMessage("Warning!", "Occur Error in Printing!");
}

void exportCsvCommand(FileCommandContext& c) {
  const QString path = c.dialogs.saveFile(&c.window, QStringLiteral("Export CSV"), qs(c.settings.saveFolder),
                                          QStringLiteral("CSV files (*.csv)"), QStringLiteral("csv"));
  if (path.isEmpty() || !mayReplace(c, path)) return;
  std::string error;
  if (!saveCsv(path.toStdString(), c.session.recording(), c.session.dateOrder(), &error)) {
    reportWriteFailure(c, path, error);
    return;
  }
  c.window.showStatus("CSV export completed.", kColourBlue);
}

void exportXlsxCommand(FileCommandContext& c) {
  const QString path = c.dialogs.saveFile(&c.window, QStringLiteral("Export Excel workbook"), qs(c.settings.saveFolder),
                                          QStringLiteral("Excel workbook (*.xlsx)"), QStringLiteral("xlsx"));
  if (path.isEmpty() || !mayReplace(c, path)) return;
  std::string error;
  if (!saveXlsx(path.toStdString(), c.session.recording(), c.session.dateOrder(), &error)) {
    reportWriteFailure(c, path, error);
    return;
  }
  c.window.showStatus("Excel export completed.", kColourBlue);
}

void exportChartImageCommand(FileCommandContext& c) {
  const QString path =
      c.dialogs.saveFile(&c.window, QStringLiteral("Export chart image"), qs(c.settings.saveFolder),
                         QStringLiteral("PNG image (*.png);;PDF document (*.pdf)"), QStringLiteral("png"));
  if (path.isEmpty() || !mayReplace(c, path)) return;
  ChartView& chart = *c.window.chart();
  const bool pdf = path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive);
  const bool ok = pdf ? chart.savePdf(path) : chart.savePng(path);
  if (!ok) {
    reportWriteFailure(c, path, "The image could not be written.");
    return;
  }
  c.window.showStatus("Chart image saved.", kColourBlue);
}

}  // namespace dl
