// Where the running program's own file lies, found without Qt: the settings file
// and the full tool are looked for beside it.
#pragma once

#include <string>

namespace dl::cli {

// The path of the program's own file, with '/' between folders; empty when it
// cannot be found (Linux: /proc/self/exe; Windows: the module's file name; else
// argv[0] as the shell would have found it).
std::string programFile(const char* argv0);
// Its folder with a '/' at the end: "/" for a program at the root, "C:/" at the
// root of a drive, "./" when the program's file cannot be found.
std::string programFolder(const char* argv0);

}  // namespace dl::cli
