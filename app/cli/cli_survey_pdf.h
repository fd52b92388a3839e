// datalogger-cli survey -o OUT.pdf: the survey for paper. The building's summary
// first (the table of places, worst first, and the share of the occupied time in
// each CO2 category as a bar per place), then a page per place with its CO2 heat
// map and its mean CO2 by hour of the day, then how the figures are made.
#pragma once

#include <string>
#include <vector>

#include "analysis/survey.h"
#include "app/cli/cli_survey_output.h"
#include "model/logger_clock.h"

namespace dl::cli {

// Writes the PDF, replacing a file only once the new one is whole and refusing
// what is no regular file; the exit status, with the reason on stderr.
int writeSurveyPdf(const SurveyReport& report, const std::vector<SurveyPlace>& places, DateOrder dateOrder,
                   const std::string& output);

}  // namespace dl::cli
