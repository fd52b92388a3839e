// A logger's history written out as a data file or CSV, record by record as the
// archive hands them over, so that a history longer than one recording holds is
// written whole. The same writers as a recording's, so the same records give the
// same bytes (but for the data file's date of writing).
#pragma once

#include <cstdint>
#include <string>

#include "archive/archive.h"
#include "files/csv_export.h"

namespace dl {

enum class ExportFormat { DataFile, Csv };

struct HistoryExport {
  std::string id;
  int32_t model = 99;
  int32_t fromClock = kHistoryFirstClock, toClock = kHistoryLastClock;
  ExportFormat format = ExportFormat::DataFile;
  int dateOrder = 0;  // of the data file's dates
  std::string today;  // the data file's date of writing (line 2)
  CsvOptions csv;
};

// Appends the text to `out`; false with the reason when the archive fails or the
// CSV options are refused. *records (if given) is the number of records written.
bool writeHistory(Archive& archive, const HistoryExport& what, std::string& out, int64_t* records, std::string* why);
// Writes the file atomically (a temporary file beside it, renamed over it).
bool saveHistory(Archive& archive, const HistoryExport& what, const std::string& path, int64_t* records,
                 std::string* why);

}  // namespace dl
