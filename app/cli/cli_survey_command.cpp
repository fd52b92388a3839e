// datalogger-cli survey: a building's places over one period, at the hours the
// building is in use, from data files (each a place, named by its logger's ID
// unless --place names it; files of the same name are one place in sequence), from
// the archive's places (--place NAME), or as a survey the archive keeps by name.
// With -o OUT.pdf, or from the archive, the full tool does it.
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/record_range.h"
#include "analysis/survey.h"
#include "analysis/survey_summary.h"
#include "app/cli/cli_options.h"
#include "app/cli/cli_survey_output.h"
#include "app/cli/cli_survey_request.h"
#ifdef DATALOGGER_CLI_REPORT
#include "app/cli/cli_survey_pdf.h"
#endif
#include "app/cli/full_tool.h"
#include "app/shared/archive_survey.h"
#include "app/shared/survey_option_text.h"
#include "files/data_file.h"
#include "files/write_target.h"

namespace dl::cli {

namespace {

bool isFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

// What --place's value is: FILE=NAME for a data file, else a place of the archive.
bool namesFile(const std::string& value) {
  const std::size_t eq = value.find('=');
  return eq != std::string::npos && eq > 0 && isFile(value.substr(0, eq));
}

// Which survey the words and --place values ask for: data files, the archive's
// places, or a survey kept by name (one word that is no file nor a path).
std::optional<std::string> chooseSource(const std::vector<std::string>& words,
                                        const std::vector<std::string>& placeValues, SurveyRequest& request) {
  const bool fileNamed = std::any_of(placeValues.begin(), placeValues.end(), namesFile);
  if (words.size() == 1 && !fileNamed && !isFile(words[0]) && words[0].find('/') == std::string::npos) {
    request.source = SurveySource::Saved;
    request.savedName = words[0];
    request.given.places = placeValues;
    return std::nullopt;
  }
  if (words.empty() && !fileNamed && !placeValues.empty()) {
    request.source = SurveySource::Places;
    request.given.places = placeValues;
    return std::nullopt;
  }
  request.source = SurveySource::Files;
  request.files = words;
  for (const std::string& value : placeValues) {
    const std::size_t eq = value.find('=');
    if (eq == std::string::npos || eq == 0 || eq + 1 == value.size())
      return "--place needs FILE=NAME, not " + value + " (a survey of data files names no places of the archive)";
    const std::string file = value.substr(0, eq);
    // A file named by --place alone is one of the survey's too.
    if (std::find(request.files.begin(), request.files.end(), file) == request.files.end())
      request.files.push_back(file);
    request.placeOf[file] = value.substr(eq + 1);
  }
  if (request.files.empty())
    return std::string(
        "survey needs data files, one for each place, the archive's places (--place NAME) or the "
        "name of a survey the archive keeps");
  if (!request.saveAs.empty()) return std::string("--save keeps a survey of the archive's places, not of data files");
  return std::nullopt;
}

// The command's own arguments; a usage message in *why when they are wrong.
std::optional<SurveyRequest> parseSurveyArguments(const std::vector<std::string>& args, std::string* why) {
  SurveyRequest request;
  request.given.schedule = OccupancySchedule::kDefaultText;
  auto fail = [&](std::string reason) -> std::optional<SurveyRequest> {
    *why = std::move(reason);
    return std::nullopt;
  };
  std::vector<std::string> words, placeValues;
  bool formGiven = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const std::string* value = i + 1 < args.size() ? &args[i + 1] : nullptr;
    auto form = [&](SurveyForm f) {
      if (formGiven) return false;
      formGiven = true;
      request.form = f;
      return true;
    };
    if (a == "--json" || a == "--csv") {
      if (!form(a == "--json" ? SurveyForm::Json : SurveyForm::Csv)) return fail("choose one of --json and --csv");
    } else if (a == "--from" || a == "--to") {
      if (!value || !surveyPeriodClock(*value, a == "--to"))
        return fail(a + " needs a date YYYY-MM-DD or a time YYYY-MM-DDTHH:MM[:SS]" +
                    (value ? ", not " + *value : std::string()));
      (a == "--from" ? request.given.from : request.given.to) = *value;
      (a == "--from" ? request.fromGiven : request.toGiven) = true;
      ++i;
    } else if (a == "--schedule") {
      if (!value) return fail("--schedule needs days and hours, as \"Mon-Fri 08:00-18:00\"");
      std::string reason;
      if (!parseOccupancySchedule(*value, &reason)) return fail("--schedule: " + reason);
      request.given.schedule = *value;
      request.scheduleGiven = true;
      ++i;
    } else if (a == "--skip") {
      std::vector<DayRange> days;
      if (!value || !addSkippedDays(*value, days))
        return fail("--skip needs dates YYYY-MM-DD or FROM..TO, separated by commas" +
                    (value ? ", not " + *value : std::string()));
      request.given.skipped.push_back(*value);
      ++i;
      // More dates may follow as words of their own.
      while (i + 1 < args.size() && isDateShaped(args[i + 1]) && addSkippedDays(args[i + 1], days))
        request.given.skipped.push_back(args[++i]);
    } else if (a == "--heating") {
      if (!value || !heatingSeasonOf(*value))
        return fail("--heating needs dates FROM..TO (YYYY-MM-DD..YYYY-MM-DD)" +
                    (value ? ", not " + *value : std::string()));
      request.given.heating.push_back(*value);
      ++i;
    } else if (a == "--outdoor") {
      const std::optional<double> ppm = value ? outdoorPpmOf(*value) : std::nullopt;
      if (!ppm)
        return fail("--outdoor needs the outdoor CO2 level in ppm" + (value ? ", not " + *value : std::string()));
      request.given.outdoorPpm = *ppm;
      request.outdoorGiven = true;
      ++i;
    } else if (a == "--place") {
      if (!value || value->empty()) return fail("--place needs FILE=NAME, or a place of the archive");
      placeValues.push_back(*value);
      ++i;
    } else if (a == "--save") {
      if (!value) return fail("--save needs the survey's name");
#ifdef DATALOGGER_CLI_FULL
      // (A survey kept is the archive's, which only the full tool opens.)
      if (const auto problem = surveyNameProblem(*value)) return fail("--save: " + *problem);
#endif
      request.saveAs = *value;
      ++i;
    } else if (a.size() > 1 && a[0] == '-') {
      return fail("unknown option " + a + " for survey");
    } else {
      words.push_back(a);
    }
  }
  if (const auto problem = chooseSource(words, placeValues, request)) return fail(*problem);
  if (request.source != SurveySource::Saved && (!request.fromGiven || !request.toGiven))
    return fail("survey needs its period: --from and --to");
  // A kept survey's own options are read once the archive has handed them over.
  if (request.source != SurveySource::Saved) {
    std::string reason;
    if (!surveyOptionsOf(request.given, &reason)) return fail(reason);
  }
  return request;
}

bool namesPdf(std::string name) {
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  return name.size() > 4 && name.compare(name.size() - 4, 4, ".pdf") == 0;
}

// The logger's ID without the blanks a file may pad it with.
std::string placeName(const Recording& recording, const std::string& file) {
  std::string id = recording.description().id;
  while (!id.empty() && (id.back() == ' ' || id.back() == '\t')) id.pop_back();
  return id.empty() ? file : id;
}

int surveyFromFiles(Context& ctx, const SurveyRequest& request) {
  std::string why;
  const SurveyOptions options = *surveyOptionsOf(request.given, &why);
  if (const std::string none = noOccupiedTime(options, request.given.schedule); !none.empty())
    return nothingToCompute(none);

  // Every file is read before anything is computed: a file that cannot be read
  // stops the survey, since a place would be missing from it.
  std::vector<Recording> recordings;
  recordings.reserve(request.files.size());
  bool complete = true;
  for (const std::string& file : request.files) {
    DataFileRead read = readDataFileAt(file, ctx.settings.dateOrder);
    if (!read.hasRecording()) return nothingToCompute(file + ": " + read.reason);
    if (read.outcome != DataFileOutcome::Ok) {
      std::fprintf(stderr, "datalogger-cli: %s: %s; its records are taken as they are\n", file.c_str(),
                   read.reason.c_str());
      complete = false;
    }
    recordings.push_back(std::move(read.recording));
  }
  std::vector<SurveyPlace> places;
  std::map<std::string, std::vector<std::string>> filesOf;
  bool anyRecord = false;
  for (std::size_t i = 0; i < recordings.size(); ++i) {
    const std::string& file = request.files[i];
    const auto named = request.placeOf.find(file);
    const std::string name = named != request.placeOf.end() ? named->second : placeName(recordings[i], file);
    auto place = std::find_if(places.begin(), places.end(), [&](const SurveyPlace& p) { return p.name == name; });
    if (place == places.end()) place = places.insert(places.end(), SurveyPlace{name, {}});
    place->recordings.push_back(&recordings[i]);
    filesOf[name].push_back(file);
    for (int n = 0; n < recordings[i].size() && !anyRecord; ++n) {
      const int64_t clock = recordings[i].clock(n);
      anyRecord = clock >= options.from && clock < options.to;
    }
  }
  if (!anyRecord)
    return nothingToCompute("no file has a record from " + isoTimeText(static_cast<LoggerClock>(options.from)) +
                            " to " + isoTimeText(static_cast<LoggerClock>(options.to)));

  const SurveyResult result = runSurvey(places, options);
  SurveyReport report{options, request.given.schedule, result, {}};
  for (const PlaceSurvey& p : result.places) report.files.push_back(filesOf[p.name]);
  const int written = writeSurveyResult(ctx, request, report, places);
  // Like stats, a file that was not read whole still gives its figures, with status 1.
  return written != kExitOk ? written : complete ? kExitOk : kExitFailure;
}

}  // namespace

int nothingToCompute(const std::string& message) {
  std::fprintf(stderr, "datalogger-cli: %s\n", message.c_str());
  return kExitFailure;
}

int writeSurveyResult(Context& ctx, const SurveyRequest& request, const SurveyReport& report,
                      const std::vector<SurveyPlace>& places) {
#ifdef DATALOGGER_CLI_REPORT
  if (!ctx.options.output.empty()) return writeSurveyPdf(report, places, ctx.settings.dateOrder, ctx.options.output);
#else
  (void)places;
#endif
  const std::string text = request.form == SurveyForm::Json  ? surveyJson(report)
                           : request.form == SurveyForm::Csv ? surveyCsv(report, ctx.options.csv)
                                                             : surveyTable(report);
  return writeStdout(text) ? kExitOk : kExitFailure;
}

int cmdSurvey(Context& ctx) {
  const std::string& output = ctx.options.output;
  if (!output.empty() && (output == "-" || !namesPdf(output)))
    return usageError("survey writes -o OUT.pdf; without -o it prints to standard output");
  std::string why;
  const std::optional<SurveyRequest> request = parseSurveyArguments(ctx.options.args, &why);
  if (!request) return usageError(why);
#ifndef DATALOGGER_CLI_FULL
  // Drawing needs Qt's GUI module, and the archive Qt SQL, which only the full tool loads.
  if (!output.empty() || request->source != SurveySource::Files) return runFullTool(ctx);
#endif
  if (!output.empty()) {
#ifdef DATALOGGER_CLI_REPORT
    if (std::string reason; !mayWriteFileAt(output, &reason))
      return nothingToCompute("cannot write " + output + ": " + reason);
#else
    return nothingToCompute("this build of datalogger-cli writes no PDF");
#endif
  }
#ifdef DATALOGGER_CLI_FULL
  if (request->source != SurveySource::Files) return surveyFromArchive(ctx, *request);
#endif
  return surveyFromFiles(ctx, *request);
}

}  // namespace dl::cli
