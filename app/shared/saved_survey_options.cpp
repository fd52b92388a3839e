// A kept survey's texts read into its options: here, apart from the archive, so
// that the command line reads the options it is given the same way without Qt.
#include "app/shared/archive_survey.h"
#include "app/shared/survey_option_text.h"

namespace dl {

// Turns a kept survey's texts into options one field at a time and stops at the first that does
// not read, with a message quoting it where that helps. The options are built in a local, so a
// failure hands out nothing half filled.
std::optional<SurveyOptions> surveyOptionsOf(const SavedSurvey& survey, std::string* why) {
  auto fail = [&](std::string reason) -> std::optional<SurveyOptions> {
    *why = std::move(reason);
    return std::nullopt;
  };
  SurveyOptions options;
  const std::string scheduleText = survey.schedule.empty() ? OccupancySchedule::kDefaultText : survey.schedule;
  std::string reason;
  const std::optional<OccupancySchedule> schedule = parseOccupancySchedule(scheduleText, &reason);
  if (!schedule) return fail("the schedule \"" + scheduleText + "\" does not read: " + reason);
  options.schedule = *schedule;
  const std::optional<int64_t> from = surveyPeriodClock(survey.from, false);
  if (!from)
    return fail("the period's start needs a date YYYY-MM-DD or a time YYYY-MM-DDTHH:MM[:SS], not \"" + survey.from +
                "\"");
  // A date alone as the end means the next midnight, so 2024-05-01 for both start and end is a
  // period of one whole day and passes the test below.
  const std::optional<int64_t> to = surveyPeriodClock(survey.to, true);
  if (!to)
    return fail("the period's end needs a date YYYY-MM-DD or a time YYYY-MM-DDTHH:MM[:SS], not \"" + survey.to + "\"");
  if (*to <= *from) return fail("the period is empty: its start " + survey.from + " is not before its end " + survey.to);
  options.from = *from;
  options.to = *to;
  for (const std::string& s : survey.skipped)
    if (!addSkippedDays(s, options.skippedDays))
      return fail("dates left out need YYYY-MM-DD or FROM..TO, not \"" + s + "\"");
  // Unlike the dates left out, a single date is refused here: heatingSeasonOf wants the "..".
  for (const std::string& s : survey.heating) {
    const std::optional<DayRange> season = heatingSeasonOf(s);
    if (!season) return fail("a heating season needs dates FROM..TO (YYYY-MM-DD..YYYY-MM-DD), not \"" + s + "\"");
    options.heatingSeasons.push_back(*season);
  }
  // Checked once all seasons are in, as it compares them with one another.
  if (const std::string both = overlappingRanges(options.heatingSeasons); !both.empty())
    return fail("the heating seasons overlap: " + both);
  // Written as a negated range so that a NaN is refused too.
  if (!(survey.outdoorPpm >= 0 && survey.outdoorPpm < 1e6)) return fail("the outdoor CO2 level needs 0 to 1000000 ppm");
  options.outdoorPpm = survey.outdoorPpm;
  return options;
}

}  // namespace dl
