// Surveys over the archive's places: the places' histories read and surveyed, and
// the surveys kept in the archive by name. Shared by the command line and the
// window, so that both read the same records and take the same options.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "analysis/survey.h"
#include "archive/archive.h"
#include "archive/survey_definition.h"

namespace dl {

// The places' histories over the options' period, read from the archive and surveyed.
// Nothing, with the reason in *why, for an unknown place, a place with no records in the
// period, or an archive that cannot be read.
std::optional<SurveyResult> surveyArchivePlaces(Archive& archive, const std::vector<std::string>& places,
                                                const SurveyOptions& options, std::string* why);

// The places' records over the period, as surveyArchivePlaces reads them: for a
// report that draws them as well. Each stay of a logger in a place is a recording
// of its own, described by that logger (its model, its record interval), so that
// each record weighs its own logger's interval.
struct ArchivePlaceRecords {
  std::vector<std::string> names;     // each place once, in the order given
  std::vector<Recording> recordings;  // the stays over the period, place by place, in time order
  std::vector<std::size_t> placeOf;   // for each recording, its place's index in `names`
  // The places as runSurvey takes them, pointing into `recordings`.
  std::vector<SurveyPlace> places() const;
};
// Nothing, with the reason, as surveyArchivePlaces.
std::optional<ArchivePlaceRecords> readArchivePlaces(Archive& archive, const std::vector<std::string>& places,
                                                     const SurveyOptions& options, std::string* why);

// SavedSurvey, a survey kept in the archive by name: archive/survey_definition.h.

// Its options, or nothing with the reason (a schedule that does not parse, overlapping seasons, an empty period…).
std::optional<SurveyOptions> surveyOptionsOf(const SavedSurvey& survey, std::string* why);

}  // namespace dl
