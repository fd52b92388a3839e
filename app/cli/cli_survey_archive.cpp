// datalogger-cli survey over the archive: its places' histories over the period
// (each spanning the loggers that stood there), or a survey it keeps by name run
// again with the downloads stored since; --save keeps the survey by name. Nothing
// is kept unless the survey could be made.
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/cli/cli_archive_open.h"
#include "app/cli/cli_options.h"
#include "app/cli/cli_survey_output.h"
#include "app/cli/cli_survey_request.h"
#include "app/shared/archive_survey.h"
#include "archive/archive.h"
#include "model/readable_text.h"

namespace dl::cli {

namespace {

// The kept survey of that name with what the command line gives in its place.
std::optional<SavedSurvey> keptSurvey(Archive& archive, const SurveyRequest& request, int& status) {
  std::string why;
  const auto kept = archive.surveys(&why);
  if (!kept) {
    status = nothingToCompute(why);
    return std::nullopt;
  }
  for (const SavedSurvey& s : *kept) {
    if (s.name != request.savedName) continue;
    SavedSurvey survey = s;
    const SavedSurvey& given = request.given;
    if (request.fromGiven) survey.from = given.from;
    if (request.toGiven) survey.to = given.to;
    if (request.scheduleGiven) survey.schedule = given.schedule;
    if (request.outdoorGiven) survey.outdoorPpm = given.outdoorPpm;
    if (!given.places.empty()) survey.places = given.places;
    if (!given.skipped.empty()) survey.skipped = given.skipped;
    if (!given.heating.empty()) survey.heating = given.heating;
    return survey;
  }
  status = nothingToCompute("the archive keeps no survey " + readableText(request.savedName) +
                            ", nor is there a data file of that name");
  return std::nullopt;
}

}  // namespace

int surveyFromArchive(Context& ctx, const SurveyRequest& request) {
  if (const int status = checkArchiveOption(ctx); status != kExitOk) return status;
  std::string why;
  const std::unique_ptr<Archive> archive = archive_cli::openArchive(ctx, &why);
  if (!archive) return nothingToCompute(why);
  int status = kExitOk;
  const std::optional<SavedSurvey> survey =
      request.source == SurveySource::Saved ? keptSurvey(*archive, request, status) : request.given;
  if (!survey) return status;
  const std::optional<SurveyOptions> options = surveyOptionsOf(*survey, &why);
  if (!options) return usageError(request.source == SurveySource::Saved ? "survey " + survey->name + ": " + why : why);
  if (const std::string none = noOccupiedTime(*options, survey->schedule); !none.empty()) return nothingToCompute(none);
  const std::optional<ArchivePlaceRecords> read = readArchivePlaces(*archive, survey->places, *options, &why);
  if (!read) return nothingToCompute(why);
  const std::vector<SurveyPlace> places = read->places();
  const SurveyResult result = runSurvey(places, *options);
  if (!request.saveAs.empty()) {
    SavedSurvey kept = *survey;
    kept.name = request.saveAs;
    if (!archive->saveSurvey(kept, &why)) return nothingToCompute("the survey is not kept: " + why);
    std::fprintf(stderr, "The archive keeps the survey %s.\n", kept.name.c_str());
  }
  SurveyReport report{*options, survey->schedule, result, {}};
  report.files.resize(result.places.size());
  return writeSurveyResult(ctx, request, report, places);
}

}  // namespace dl::cli
