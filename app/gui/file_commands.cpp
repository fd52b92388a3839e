#include "app/gui/file_commands.h"

#include <QFileInfo>
#include <QPainter>
#include <QPrinter>

#include "files/csv_export.h"
#include "files/data_file.h"
#include "model/channels.h"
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
  return c.window.confirmPopup("Warning!", "File  " + path.toStdString() + "  existed. Replace it?");
}

void reportWriteFailure(FileCommandContext& c, const QString& path, const std::string& reason) {
  std::string text = path.toStdString();
  if (!reason.empty()) text += "\n" + reason;
  c.window.messagePopup("File Open Error! ", text);
}

}  // namespace

void LoadFileCallBack(FileCommandContext& c) {
  const QString path = c.dialogs.openFile(&c.window, QStringLiteral("Open File"), QString(), kDataFilter);
  if (path.isEmpty()) return;
  const std::string previousName = c.store.fileName;
  const bool previousOpened = c.store.fileOpened;
  c.store.fileName = path.toStdString();
  c.store.fileOpened = true;
  c.link.downloadCmd = false;
  const LoadOutcome outcome = load_file(c.store.fileName, c.store, c.window.dateFormat(), c.window);
  if (outcome == LoadOutcome::CannotOpen || outcome == LoadOutcome::Refused) {
    // Nothing was read: the records shown keep the source they came from.
    c.store.fileName = previousName;
    c.store.fileOpened = previousOpened;
  }
}

void SaveFileCallBack(FileCommandContext& c) {
  const QString path = c.dialogs.saveFile(&c.window, QStringLiteral("Save File"), qs(c.settings.sLocal.savePath),
                                          kDataFilter, QStringLiteral("txt"));
  if (path.isEmpty()) return;
  if (!mayReplace(c, path)) return;
  if (!saveDataFile(path.toStdString(), c.store, c.window.dateFormat(), nullptr)) {
    c.window.messagePopup("File Open Error! ", path.toStdString());
    return;
  }
  // The name is taken only once the file has been written.
  c.store.fileName = path.toStdString();
  if (c.store.loggerDownloaded) {
    c.store.loggerDownloaded = false;
    c.window.setFile_description();
  }
  c.window.sendUserMessage("Save file completed.", kColourBlue);
  c.window.update_chart(true);
  c.window.update_table(true);
}

void PrintGraph(FileCommandContext& c) {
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
  if (!ok) c.window.messagePopup("Warning!", "Occur Error in Printing!");
}

void exportCsvCommand(FileCommandContext& c) {
  const QString path = c.dialogs.saveFile(&c.window, QStringLiteral("Export CSV"), qs(c.settings.sLocal.savePath),
                                          QStringLiteral("CSV files (*.csv)"), QStringLiteral("csv"));
  if (path.isEmpty() || !mayReplace(c, path)) return;
  std::string error;
  if (!saveCsv(path.toStdString(), c.store, c.window.dateFormat(), &error)) {
    reportWriteFailure(c, path, error);
    return;
  }
  c.window.sendUserMessage("CSV export completed.", kColourBlue);
}

void exportChartImageCommand(FileCommandContext& c) {
  const QString path =
      c.dialogs.saveFile(&c.window, QStringLiteral("Export chart image"), qs(c.settings.sLocal.savePath),
                         QStringLiteral("PNG image (*.png);;PDF document (*.pdf)"), QStringLiteral("png"));
  if (path.isEmpty() || !mayReplace(c, path)) return;
  ChartView& chart = *c.window.chart();
  const bool pdf = path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive);
  const bool ok = pdf ? chart.savePdf(path) : chart.savePng(path);
  if (!ok) {
    reportWriteFailure(c, path, "The image could not be written.");
    return;
  }
  c.window.sendUserMessage("Chart image saved.", kColourBlue);
}

}  // namespace dl
