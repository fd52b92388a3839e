// What datalogger-cli survey writes: the building's summary as a table for people,
// as one JSON object or as CSV, a row per place, worst first.
#pragma once

#include <string>
#include <vector>

#include "analysis/survey.h"
#include "files/csv_export.h"

namespace dl::cli {

struct SurveyReport {
  const SurveyOptions& options;
  std::string scheduleText;  // as the user gave it
  const SurveyResult& result;
  std::vector<std::vector<std::string>> files;  // the files of each of the result's places
};

std::string surveyJson(const SurveyReport& report);
std::string surveyCsv(const SurveyReport& report, const CsvOptions& csv);
std::string surveyTable(const SurveyReport& report);

}  // namespace dl::cli
