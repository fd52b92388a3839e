// Link commands of datalogger-cli (connect, download, ID and clock).
#include "app/cli/cli_options.h"

namespace dl::cli {

int cmdPorts(Context&) { return usageError("ports: not available yet"); }
int cmdInfo(Context&) { return usageError("info: not available yet"); }
int cmdDownload(Context&) { return usageError("download: not available yet"); }
int cmdSetId(Context&) { return usageError("set-id: not available yet"); }
int cmdSyncClock(Context&) { return usageError("sync-clock: not available yet"); }

}  // namespace dl::cli
