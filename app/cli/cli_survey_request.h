// datalogger-cli survey's request: what to survey (data files, the archive's places,
// or a survey kept in the archive by name), the options' texts as given, and the
// form of the answer. The archive's part runs in the full tool.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "analysis/survey.h"
#include "analysis/survey_summary.h"
#include "app/cli/cli_options.h"
#include "app/cli/cli_survey_output.h"
#include "archive/survey_definition.h"

namespace dl::cli {

enum class SurveyForm { Table, Json, Csv };
enum class SurveySource { Files, Places, Saved };

struct SurveyRequest {
  SurveySource source = SurveySource::Files;
  std::vector<std::string> files;
  std::map<std::string, std::string> placeOf;  // --place FILE=NAME
  // The options as given (the period, schedule, dates and places): for a survey
  // kept by name, what replaces its own.
  SavedSurvey given;
  bool fromGiven = false, toGiven = false, scheduleGiven = false, outdoorGiven = false;
  std::string savedName;  // the kept survey to run (SurveySource::Saved)
  std::string saveAs;     // --save NAME
  SurveyForm form = SurveyForm::Table;
};

// The survey's result in the form asked for: to standard output, or with -o the
// PDF (`places` are the records it draws). The exit status.
int writeSurveyResult(Context& ctx, const SurveyRequest& request, const SurveyReport& report,
                      const std::vector<SurveyPlace>& places);
// noOccupiedTime, the message when the options leave no occupied time:
// analysis/survey_summary.h.
// Prints "datalogger-cli: <message>"; returns kExitFailure.
int nothingToCompute(const std::string& message);

// In the full tool (cli_survey_archive.cpp): a survey of the archive's places or
// of one it keeps.
int surveyFromArchive(Context& ctx, const SurveyRequest& request);

}  // namespace dl::cli
