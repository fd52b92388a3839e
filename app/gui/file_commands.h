// The window's file commands: Open and Save of data files, Print of the main
// window, and the two exports (CSV, chart image).
#pragma once

#include "files/settings.h"
#include "link/link_state.h"
#include "model/record_store.h"

namespace dl {

class Dialogs;
class MainWindow;

struct FileCommandContext {
  RecordStore& store;
  Settings& settings;
  LinkState& link;
  MainWindow& window;
  Dialogs& dialogs;
};

// Open: the file dialog, then the data file reader, which reports its outcome. The
// records in the store are replaced without a question.
void LoadFileCallBack(FileCommandContext& c);
// Save: the file dialog, the replace question, then an atomic write whose failure
// is reported as such.
void SaveFileCallBack(FileCommandContext& c);
// Print: the main window through the print dialog.
void PrintGraph(FileCommandContext& c);
void exportCsvCommand(FileCommandContext& c);
// PNG or PDF of the chart as it is shown, by the name's extension.
void exportChartImageCommand(FileCommandContext& c);

}  // namespace dl
