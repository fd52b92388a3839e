// The window's file commands: Open and Save of data files, Print of the main
// window, and the two exports (CSV, chart image). The dialogs are asked here; the
// session reads and writes.
#pragma once

#include "files/settings.h"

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

// Open: the file dialog, then the session reads the file and reports its outcome.
// The recording shown is replaced without a question.
void openFileCommand(FileCommandContext& c);
// Save: the file dialog, the replace question, then an atomic write whose failure
// is reported as such.
void saveFileCommand(FileCommandContext& c);
// Print: the main window through the print dialog.
void printCommand(FileCommandContext& c);
void exportCsvCommand(FileCommandContext& c);
// An Excel workbook: the records with real date-times, the description on a second sheet.
void exportXlsxCommand(FileCommandContext& c);
// PNG or PDF of the chart as it is shown, by the name's extension.
void exportChartImageCommand(FileCommandContext& c);

}  // namespace dl
