// datalogger-cli survey: a building's places over one period, at the hours the
// building is in use, from data files (each a place, named by its logger's ID
// unless --place names it; files of the same name are one place in sequence).
// With -o OUT.pdf the full tool writes it for paper instead.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/survey.h"
#include "app/cli/cli_iso_time.h"
#include "app/cli/cli_options.h"
#include "app/cli/cli_survey_output.h"
#ifdef DATALOGGER_CLI_REPORT
#include "app/cli/cli_survey_pdf.h"
#endif
#include "app/cli/full_tool.h"
#include "app/shared/survey_option_text.h"
#include "files/data_file.h"
#include "files/write_target.h"

namespace dl::cli {

namespace {

enum class SurveyForm { Table, Json, Csv };

struct SurveyRequest {
  std::vector<std::string> files;
  std::map<std::string, std::string> placeOf;  // --place FILE=NAME
  SurveyOptions options;
  std::string scheduleText = OccupancySchedule::kDefaultText;
  SurveyForm form = SurveyForm::Table;
};

// The command's own arguments; a usage message in *why when they are wrong.
std::optional<SurveyRequest> parseSurveyArguments(const std::vector<std::string>& args, std::string* why) {
  SurveyRequest request;
  auto fail = [&](std::string reason) -> std::optional<SurveyRequest> {
    *why = std::move(reason);
    return std::nullopt;
  };
  std::optional<int64_t> from, to;
  std::vector<std::pair<std::string, std::string>> places;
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
      const std::optional<int64_t> at = value ? surveyPeriodClock(*value, a == "--to") : std::nullopt;
      if (!at)
        return fail(a + " needs a date YYYY-MM-DD or a time YYYY-MM-DDTHH:MM[:SS]" +
                    (value ? ", not " + *value : std::string()));
      (a == "--from" ? from : to) = *at;
      ++i;
    } else if (a == "--schedule") {
      if (!value) return fail("--schedule needs days and hours, as \"Mon-Fri 08:00-18:00\"");
      std::string reason;
      const std::optional<OccupancySchedule> schedule = parseOccupancySchedule(*value, &reason);
      if (!schedule) return fail("--schedule: " + reason);
      request.options.schedule = *schedule;
      request.scheduleText = *value;
      ++i;
    } else if (a == "--skip") {
      if (!value || !addSkippedDays(*value, request.options.skippedDays))
        return fail("--skip needs dates YYYY-MM-DD or FROM..TO, separated by commas" +
                    (value ? ", not " + *value : std::string()));
      ++i;
      // More dates may follow as words of their own.
      while (i + 1 < args.size() && isDateShaped(args[i + 1]) &&
             addSkippedDays(args[i + 1], request.options.skippedDays))
        ++i;
    } else if (a == "--heating") {
      const std::optional<DayRange> season = value ? heatingSeasonOf(*value) : std::nullopt;
      if (!season)
        return fail("--heating needs dates FROM..TO (YYYY-MM-DD..YYYY-MM-DD)" +
                    (value ? ", not " + *value : std::string()));
      request.options.heatingSeasons.push_back(*season);
      ++i;
    } else if (a == "--outdoor") {
      const std::optional<double> ppm = value ? outdoorPpmOf(*value) : std::nullopt;
      if (!ppm)
        return fail("--outdoor needs the outdoor CO2 level in ppm" + (value ? ", not " + *value : std::string()));
      request.options.outdoorPpm = *ppm;
      ++i;
    } else if (a == "--place") {
      const std::size_t eq = value ? value->find('=') : std::string::npos;
      if (eq == std::string::npos || eq == 0 || eq + 1 == value->size())
        return fail("--place needs FILE=NAME" + (value ? ", not " + *value : std::string()));
      places.emplace_back(value->substr(0, eq), value->substr(eq + 1));
      ++i;
    } else if (a.size() > 1 && a[0] == '-') {
      return fail("unknown option " + a + " for survey");
    } else {
      request.files.push_back(a);
    }
  }
  if (request.options.schedule.empty())
    request.options.schedule = *parseOccupancySchedule(OccupancySchedule::kDefaultText, nullptr);
  // A file named by --place alone is one of the survey's too.
  for (const auto& [file, name] : places) {
    bool given = false;
    for (const std::string& f : request.files) given = given || f == file;
    if (!given) request.files.push_back(file);
    request.placeOf[file] = name;
  }
  if (request.files.empty()) return fail("survey needs data files, one for each place");
  if (!from || !to) return fail("survey needs its period: --from and --to");
  if (*to <= *from)
    return fail("--from " + isoTimeText(static_cast<LoggerClock>(*from)) + " is not before --to " +
                isoTimeText(static_cast<LoggerClock>(*to)));
  request.options.from = *from;
  request.options.to = *to;
  if (const std::string both = overlappingRanges(request.options.heatingSeasons); !both.empty())
    return fail("--heating seasons overlap: " + both);
  return request;
}

int nothingToCompute(const std::string& message) {
  std::fprintf(stderr, "datalogger-cli: %s\n", message.c_str());
  return kExitFailure;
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

}  // namespace

int cmdSurvey(Context& ctx) {
  const std::string& output = ctx.options.output;
  if (!output.empty() && (output == "-" || !namesPdf(output)))
    return usageError("survey writes -o OUT.pdf; without -o it prints to standard output");
#ifndef DATALOGGER_CLI_FULL
  // Drawing needs Qt's GUI module, which only the full tool loads.
  if (!output.empty()) return runFullTool(ctx);
#endif
  std::string why;
  const std::optional<SurveyRequest> request = parseSurveyArguments(ctx.options.args, &why);
  if (!request) return usageError(why);
  if (!output.empty()) {
#ifdef DATALOGGER_CLI_REPORT
    if (std::string reason; !mayWriteFileAt(output, &reason))
      return nothingToCompute("cannot write " + output + ": " + reason);
#else
    return nothingToCompute("this build of datalogger-cli writes no PDF");
#endif
  }
  if (occupiedSecondsOf(request->options) == 0)
    return nothingToCompute("the period holds no occupied time under \"" + request->scheduleText + "\"" +
                            (request->options.skippedDays.empty() ? "" : " with the dates left out"));

  // Every file is read before anything is computed: a file that cannot be read
  // stops the survey, since a place would be missing from it.
  std::vector<Recording> recordings;
  recordings.reserve(request->files.size());
  bool complete = true;
  for (const std::string& file : request->files) {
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
    const std::string& file = request->files[i];
    const auto named = request->placeOf.find(file);
    const std::string name = named != request->placeOf.end() ? named->second : placeName(recordings[i], file);
    auto place = std::find_if(places.begin(), places.end(), [&](const SurveyPlace& p) { return p.name == name; });
    if (place == places.end()) place = places.insert(places.end(), SurveyPlace{name, {}});
    place->recordings.push_back(&recordings[i]);
    filesOf[name].push_back(file);
    for (int n = 0; n < recordings[i].size() && !anyRecord; ++n) {
      const int64_t clock = recordings[i].clock(n);
      anyRecord = clock >= request->options.from && clock < request->options.to;
    }
  }
  if (!anyRecord)
    return nothingToCompute("no file has a record from " +
                            isoTimeText(static_cast<LoggerClock>(request->options.from)) + " to " +
                            isoTimeText(static_cast<LoggerClock>(request->options.to)));

  const SurveyResult result = runSurvey(places, request->options);
  SurveyReport report{request->options, request->scheduleText, result, {}};
  for (const PlaceSurvey& p : result.places) report.files.push_back(filesOf[p.name]);
#ifdef DATALOGGER_CLI_REPORT
  if (!output.empty()) {
    const int written = writeSurveyPdf(report, places, ctx.settings.dateOrder, output);
    return written != kExitOk ? written : complete ? kExitOk : kExitFailure;
  }
#endif
  const std::string text = request->form == SurveyForm::Json  ? surveyJson(report)
                           : request->form == SurveyForm::Csv ? surveyCsv(report, ctx.options.csv)
                                                              : surveyTable(report);
  if (!writeStdout(text)) return kExitFailure;
  // Like stats, a file that was not read whole still gives its figures, with status 1.
  return complete ? kExitOk : kExitFailure;
}

}  // namespace dl::cli
