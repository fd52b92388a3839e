// A stretch of a logger's history written to a file, however long it is: the
// records go from the archive into the file's text one by one, so a history
// longer than one recording holds is written whole.
#pragma once

#include <cstdint>
#include <string>

#include "archive/archive.h"

namespace dl {

struct HistoryExport {
  bool written = false;
  int64_t records = 0;
  bool archiveFailed = false;  // the archive failed (else writing the file did)
  std::string why;
};

// A data file, or CSV when the name ends in ".csv"; replaced atomically.
HistoryExport exportHistory(Archive& archive, const std::string& id, int32_t model, int32_t fromClock, int32_t toClock,
                            const std::string& path, int dateOrder);

}  // namespace dl
