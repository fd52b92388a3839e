// What a report says, worked out before anything is drawn: the title block, the
// records covered, the statistics, limits and guideline tables over them, for a
// recording of more than two days the daily table, and how each figure was
// obtained.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <string>
#include <vector>

#include "analysis/co2_decay.h"
#include "analysis/daily_summary.h"
#include "analysis/limits.h"
#include "analysis/record_range.h"
#include "analysis/statistics_table.h"
#include "model/logger_clock.h"
#include "model/recording.h"
#include "report/report_chart.h"

namespace dl {

// A CO2 decay the report fits: the records picked and the outdoor level.
struct DecayRequest {
  RecordRange range;
  double outdoorPpm = kDefaultOutdoorCo2Ppm;
};

// What the user asked a report for.
struct ReportRequest {
  RecordRange range;          // the records covered (clipped to the recording)
  std::vector<Limit> limits;  // evaluated, drawn on the chart and tabled
  std::string title;          // empty: defaultReportTitle
  std::string site;           // where the logger stood; empty: not said
  std::string note;           // a few words under the title; empty: none
  bool recordTable = false;   // the records themselves on the following pages
  DateOrder dateOrder = DateOrder::YearMonthDay;
  std::optional<DecayRequest> decay;
  // Drawn over the chart, a legend entry each (the window's compared recordings).
  std::vector<ComparedRecording> compared;
  std::string reportDate;  // "2024-03-14" in the footer; empty: today
};

struct ReportContent {
  QString title;
  QString site, note;
  TextTable facts;          // logger ID, model, site, interval, span, records
  QStringList description;  // the recording's, one line each
  QString coverage;         // the records covered and their time span
  std::vector<LimitResult> limitResults;
  TextTable statistics;
  TextTable limits;      // no rows without limits
  TextTable guidelines;  // the CO guidelines, for a model with CO; else no rows
  TextTable decay;       // the CO2 decay fit, when one was asked for
  bool daily = false;    // the recording spans more than two days
  std::vector<DaySummary> days;
  TextTable dailyTable;
  QStringList method;  // a paragraph each
  QString footer;      // "datalogger 1.4.0, report of 2024-03-14"
};

// "Logger ROOM-12, model 40362 (97)".
std::string defaultReportTitle(const Recording& recording);

// "Records 1 to 97 of 97, 2024-03-14 09:00:00 to 2024-03-14 09:48:00"; "No records"
// for an empty range.
QString coverageLine(const Recording& recording, RecordRange range, DateOrder dateOrder);

// The range clipped to the recording, then everything the report shows of it.
ReportContent reportContent(const Recording& recording, const ReportRequest& request);

}  // namespace dl
