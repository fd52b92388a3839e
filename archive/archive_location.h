// Where the archive lives when the user has chosen nowhere else.
#pragma once

#include <string>

namespace dl {

// The SQLite file in the user's data folder (~/.local/share/datalogger/archive.sqlite
// on Linux). Its folder is made when the archive is first stored into.
std::string defaultArchivePath();

}  // namespace dl
