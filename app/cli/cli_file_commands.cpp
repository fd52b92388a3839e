// File commands of datalogger-cli: show and export.
#include "app/cli/cli_options.h"

namespace dl::cli {

int cmdShow(Context&) { return usageError("show: not available yet"); }
int cmdExport(Context&) { return usageError("export: not available yet"); }

}  // namespace dl::cli
