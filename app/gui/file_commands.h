// The window's file commands: Open and Save of data files, Print of the main
// window, and the two exports (CSV, chart image). The dialogs are asked here; the
// session reads and writes.
#pragma once

#include <QString>
#include <QStringList>

#include "files/settings.h"
#include "model/recording.h"

namespace dl {

class Dialogs;
class MainWindow;
class Session;

struct FileCommandContext {
  Session& session;
  const Settings& settings;
  MainWindow& window;
  Dialogs& dialogs;
};

// Open: the data-loss question, the file dialog, then the session reads the file
// and reports its outcome. Answered No, or cancelled, nothing changes.
void openFileCommand(FileCommandContext& c);
// Open of a file already named (an Open Recent item, a file dropped on the window,
// the file named at start-up): the data-loss question, then as Open.
void openPathCommand(FileCommandContext& c, const QString& path);
// Save: the file dialog (proposing proposedSaveName in the save folder), the
// replace question, then an atomic write whose failure is reported as such.
void saveFileCommand(FileCommandContext& c);
// "ROOM-12_2024-03-14.txt": the logger ID and the first record's date, characters
// a file name cannot hold replaced by "_". Empty when there are no records.
QString proposedSaveName(const Recording& recording);
// The same name with another extension ("csv", "xlsx"), as the exports propose it.
QString proposedFileName(const Recording& recording, const QString& extension);

// File > Open Recent: the files last opened or saved, most recent first, kept in
// the user's preferences (QSettings).
inline constexpr int kRecentFilesKept = 8;
// The list with `path` put first (once), at most kRecentFilesKept long.
QStringList withRecentFile(QStringList list, const QString& path);
QStringList loadRecentFiles();
void storeRecentFiles(const QStringList& list);
// Print: the main window through the print dialog.
void printCommand(FileCommandContext& c);
void exportCsvCommand(FileCommandContext& c);
// An Excel workbook: the records with real date-times, the description on a second sheet.
void exportXlsxCommand(FileCommandContext& c);
// PNG or PDF of the chart as it is shown, by the name's extension.
void exportChartImageCommand(FileCommandContext& c);

}  // namespace dl
