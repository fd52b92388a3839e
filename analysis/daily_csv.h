// The daily summaries as CSV: one row per day and channel, the time beyond each
// limit in the rows of its own channel. What `stats --daily --csv` prints and
// the window's daily summary exports.
#pragma once

#include <string>
#include <vector>

#include "analysis/daily_summary.h"
#include "analysis/limits.h"
#include "files/csv_export.h"
#include "model/recording.h"

namespace dl {

// Dates are YYYY-MM-DD; the delimiter and decimal separator are those of `csv`.
std::string dailyCsv(const Recording& recording, const std::vector<DaySummary>& days, const std::vector<Limit>& limits,
                     const CsvOptions& csv);

}  // namespace dl
