#include "app/gui/file_commands.h"

#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QSettings>

#include "report/print_page.h"
#include "ui/print/print_preview.h"
#include "app/gui/record_export.h"
#include "files/data_file.h"
#include "files/record_formats.h"
#include "model/channels.h"
#include "model/logger_clock.h"
#include "session/session.h"
#include "ui/chart/chart_view.h"
#include "ui/window/dialogs.h"
#include "ui/window/main_window.h"

namespace dl {
namespace {

const QString kDataFilter = QStringLiteral("ASCII files(*.txt)");
const QString kRecentFilesKey = QStringLiteral("recentFiles");

QString qs(const std::string& s) { return QString::fromStdString(s); }

// Asks before an existing file is replaced; true to go on.
bool mayReplace(FileCommandContext& c, const QString& path) {
  if (!QFileInfo::exists(path)) return true;
  return c.window.askYesNo(kWarningTitle, replaceQuestion(path.toStdString()));
}

// The same file however it was named (relative, with "..", through the dialog).
QString sameFileKey(const QString& path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }

// Puts a file just opened or saved first in Open Recent; a file that is no longer
// there is dropped from it (its Open has said why already).
void rememberFile(FileCommandContext& c, const QString& path, bool usable) {
  QStringList list = loadRecentFiles();
  if (usable) {
    list = withRecentFile(list, path);
  } else {
    const QString key = sameFileKey(path);
    list.removeIf([&](const QString& p) { return sameFileKey(p) == key; });
  }
  storeRecentFiles(list);
  c.window.setRecentFiles(list);
}

// The session reads the file and reports how that went.
void openChosenFile(FileCommandContext& c, const QString& path) {
  const DataFileOutcome outcome = c.session.openFile(path.toStdString());
  const bool opened = outcome == DataFileOutcome::Ok || outcome == DataFileOutcome::CountMismatch ||
                      outcome == DataFileOutcome::PartlyUnreadable;
  if (opened) {
    rememberFile(c, path, true);
    return;
  }
  // The popup has said why; the status line must not go on telling of what came
  // before (a logger connected, a file opened) as if nothing had happened.
  c.window.showStatus(kFileError, kColourRed);
  if (!QFileInfo::exists(path)) rememberFile(c, path, false);
}

void reportWriteFailure(FileCommandContext& c, const QString& path, const std::string& reason) {
  c.window.showMessage(kFileError, path.toStdString(), reason);
}

}  // namespace

void openFileCommand(FileCommandContext& c) {
  if (!c.session.mayDiscardRecords()) return;
  const QString path = c.dialogs.openFile(&c.window, QStringLiteral("Open File"), QString(), kDataFilter);
  if (path.isEmpty()) return;
  openChosenFile(c, path);
}

void openPathCommand(FileCommandContext& c, const QString& path) {
  if (path.isEmpty() || !c.session.mayDiscardRecords()) return;
  openChosenFile(c, path);
}

// What a save dialog starts at: the proposed name with `extension` in the save folder.
QString proposedPath(FileCommandContext& c, const QString& extension) {
  const QString name = proposedFileName(c.session.recording(), extension);
  const QString folder = qs(c.settings.saveFolder);
  return name.isEmpty() ? folder : folder.isEmpty() ? name : QDir(folder).filePath(name);
}

void saveFileCommand(FileCommandContext& c) {
  const QString path = c.dialogs.saveFile(&c.window, QStringLiteral("Save File"),
                                          proposedPath(c, QStringLiteral("txt")), kDataFilter, QStringLiteral("txt"));
  if (path.isEmpty()) return;
  if (!mayReplace(c, path)) return;
  if (c.session.saveFile(path.toStdString())) rememberFile(c, path, true);
}

QString proposedSaveName(const Recording& recording) { return proposedFileName(recording, QStringLiteral("txt")); }

QString proposedFileName(const Recording& recording, const QString& extension) {
  if (recording.empty()) return {};
  const ClockText first = formatClockValue(recording.clock(0), DateOrder::YearMonthDay);
  const QString id = qs(recording.description().id).trimmed();
  QString name = id.isEmpty() ? QString::fromLatin1(first.date) : id + QLatin1Char('_') + QLatin1String(first.date);
  // What Windows refuses in a name is refused everywhere, so that the file travels.
  for (QChar& ch : name) {
    if (ch.unicode() < 0x20 || QStringLiteral("<>:\"/\\|?*").contains(ch)) ch = QLatin1Char('_');
  }
  return name + QLatin1Char('.') + extension;
}

QStringList withRecentFile(QStringList list, const QString& path) {
  const QString key = sameFileKey(path);
  list.removeIf([&](const QString& p) { return sameFileKey(p) == key; });
  list.prepend(key);
  while (list.size() > kRecentFilesKept) list.removeLast();
  return list;
}

QStringList loadRecentFiles() {
  QStringList list = QSettings().value(kRecentFilesKey).toStringList();
  while (list.size() > kRecentFilesKept) list.removeLast();
  return list;
}

void storeRecentFiles(const QStringList& list) { QSettings().setValue(kRecentFilesKey, list); }

void printCommand(FileCommandContext& c) {
  QPrinter printer(QPrinter::ScreenResolution);
  printer.setPageOrientation(QPageLayout::Landscape);
  printer.setDocName(QStringLiteral("datalogger"));
  const PrintPageText text = printPageText(c.session.recording(), *c.window.chart(), c.session.dateOrder());
  const auto paint = [&](QPrinter& p) { return printChartPage(p, text, *c.window.chart()); };
  if (previewAndPrint(c.dialogs, &c.window, printer, paint) == PrintOutcome::Failed)
    c.window.showMessage(kWarningTitle, "Occur Error in Printing!");
}

namespace {

// The window's record exports: the dialog, the replace question, then the writer
// the name's extension picks (the dialog adds the format's own when it has none).
void exportRecordsCommand(FileCommandContext& c, RecordFormat format, const QString& title,
                          const std::string& completed) {
  const QString extension = QLatin1String(recordFormatRow(format).extension);
  const QString path = c.dialogs.saveFile(&c.window, title, proposedPath(c, extension),
                                          QLatin1String(recordFormatRow(format).filter), extension);
  if (path.isEmpty() || !mayReplace(c, path)) return;
  std::string error;
  if (!exportRecording(c.session.recording(), path.toStdString(), c.session.dateOrder(), &error)) {
    reportWriteFailure(c, path, error);
    return;
  }
  c.window.showStatus(completed, kColourBlue);
}

}  // namespace

void exportCsvCommand(FileCommandContext& c) {
  exportRecordsCommand(c, RecordFormat::Csv, QStringLiteral("Export CSV"), "CSV export completed.");
}

void exportXlsxCommand(FileCommandContext& c) {
  exportRecordsCommand(c, RecordFormat::Workbook, QStringLiteral("Export Excel workbook"), "Excel export completed.");
}

void exportChartImageCommand(FileCommandContext& c) {
  const QString path =
      c.dialogs.saveFile(&c.window, QStringLiteral("Export chart image"), qs(c.settings.saveFolder),
                         QStringLiteral("PNG image (*.png);;PDF document (*.pdf)"), QStringLiteral("png"));
  if (path.isEmpty() || !mayReplace(c, path)) return;
  ChartView& chart = *c.window.chart();
  std::string why;
  if (!saveChartImage(path, chartTitleLine(c.session.recording(), chart, c.session.dateOrder()), chart, &why)) {
    reportWriteFailure(c, path, why.empty() ? "The image could not be written." : why);
    return;
  }
  c.window.showStatus("Chart image saved.", kColourBlue);
}

}  // namespace dl
