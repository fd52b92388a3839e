// The anchor of the benchmarks over an SQLite archive: sqlite3 reading one
// logger's history rows (clock and packed readings) in clock order, as a whole
// process, the same rows the program reads.
#pragma once

#include <string>
#include <vector>

namespace dl::bench {

// The command line; the archive keeps IDs as the logger's bytes (a blob), which a
// text literal never equals, so the ID is cast.
inline std::vector<std::string> sqliteHistoryReader(const std::string& archivePath, const std::string& id) {
  return {"sqlite3", archivePath,
          "SELECT clock, readings FROM history WHERE logger = (SELECT logger FROM loggers WHERE id = CAST('" + id +
              "' AS BLOB)) ORDER BY clock"};
}

}  // namespace dl::bench
