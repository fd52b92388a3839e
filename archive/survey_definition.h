// A survey as the archive keeps it: a name and what to survey, as the user gave it.
// The archive stores the texts; reading them into a survey's options is the
// program's (app/shared/archive_survey.h), which checks them before they are kept.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dl {

// A survey kept in the archive by name (what the command line and the window save and re-run).
struct SavedSurvey {
  std::string name;
  std::vector<std::string> places;
  std::string from, to;              // ISO dates/times as given
  std::string schedule;              // e.g. "Mon-Fri 08:00-18:00"
  std::vector<std::string> skipped;  // DATE or FROM..TO
  std::vector<std::string> heating;  // FROM..TO
  double outdoorPpm = 420;

  bool operator==(const SavedSurvey&) const = default;
};

constexpr int kSurveyNameMaxCharacters = 64;

// Why a name cannot be a survey's (empty, not UTF-8, longer than 64 characters, or
// holding a control character); nothing when it can.
std::optional<std::string> surveyNameProblem(std::string_view name);

}  // namespace dl
