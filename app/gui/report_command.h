// File > Report: a PDF report of the recording shown, over the records the chart
// shows, with the limits switched on; the same report the command-line tool makes.
#pragma once

#include <vector>

#include "analysis/limits.h"

namespace dl {

class MainWindow;
struct FileCommandContext;

// Asks for the file (proposing the recording's name with .pdf in the save folder),
// whether to replace one that is there, then writes the report and says how that
// went.
void reportCommand(FileCommandContext& c, const std::vector<Limit>& limits);

}  // namespace dl
