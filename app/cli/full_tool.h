// The command-line tool comes as two programs: datalogger-cli runs the file
// commands itself, with nothing loaded but the C++ runtime, so that they start in a
// moment; the commands that talk to a logger (Qt's serial port) and the workbook
// export (the workbook library) are run by datalogger-cli-full, the same tool with
// everything, which lies beside it and is given the same arguments.
#pragma once

#include "app/cli/cli_options.h"

namespace dl::cli {

// The full tool's file name beside this program.
std::string fullToolPath(const char* argv0);
// Runs the full tool with this program's arguments and returns its exit status
// (on POSIX the full tool takes this process's place and this never returns on
// success); 1 with the reason on stderr when it cannot be started.
int runFullTool(const Context& ctx);

}  // namespace dl::cli
