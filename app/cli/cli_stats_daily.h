// stats --daily: the daily summaries of a stretch of a recording as a table for
// people, as one JSON object or as CSV (one row per day and channel).
#pragma once

#include <string>
#include <vector>

#include "analysis/limits.h"
#include "analysis/record_range.h"
#include "files/csv_export.h"
#include "model/logger_clock.h"
#include "model/recording.h"

namespace dl::cli {

enum class DailyForm { Table, Json, Csv };

// The whole output; dates in the table follow `dateOrder`, the JSON's and the
// CSV's are YYYY-MM-DD. The CSV takes the delimiter and decimal separator of `csv`.
std::string dailyText(const Recording& recording, RecordRange range, const std::vector<Limit>& limits, DailyForm form,
                      DateOrder dateOrder, const CsvOptions& csv);

}  // namespace dl::cli
