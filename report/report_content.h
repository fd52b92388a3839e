// What a report says, worked out before anything is drawn: the title, the
// recording's description, the records covered, and the statistics, limits and
// guideline tables over them.
#pragma once

#include <QString>
#include <QStringList>
#include <string>
#include <vector>

#include "analysis/limits.h"
#include "analysis/record_range.h"
#include "analysis/statistics_table.h"
#include "model/logger_clock.h"
#include "model/recording.h"

namespace dl {

// What the user asked a report for.
struct ReportRequest {
  RecordRange range;          // the records covered (clipped to the recording)
  std::vector<Limit> limits;  // evaluated, drawn on the chart and tabled
  std::string title;          // empty: defaultReportTitle
  bool recordTable = false;   // the records themselves on the following pages
  int dateOrder = kYearMonthDay;
};

struct ReportContent {
  QString title;
  QStringList description;  // the recording's, one line each
  QString coverage;         // the records covered and their time span
  std::vector<LimitResult> limitResults;
  TextTable statistics;
  TextTable limits;      // no rows without limits
  TextTable guidelines;  // the CO guidelines, for a model with CO; else no rows
};

// "Logger ROOM-12 (model 40362)".
std::string defaultReportTitle(const Recording& recording);

// "Records 1 to 97 of 97, 2024-03-14 09:00:00 to 2024-03-14 09:48:00"; "No records"
// for an empty range.
QString coverageLine(const Recording& recording, RecordRange range, int dateOrder);

// The range clipped to the recording, then everything the report shows of it.
ReportContent reportContent(const Recording& recording, const ReportRequest& request);

}  // namespace dl
