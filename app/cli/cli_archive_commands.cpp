// The archive on the command line: the archive command (list, import, export,
// delete, check, place, stats, report) and the store that follows a download. The archive is the one of
// --archive, else the user's choice in the preferences the window keeps, else the
// default file in the user's data folder.
#include <QSettings>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/cli/cli_iso_time.h"
#include "app/cli/cli_options.h"
#include "archive/archive.h"
#include "archive/archive_location.h"
#include "archive/history_export.h"
#include "archive/place_name.h"
#include "archive/store_outcome_text.h"
#include "files/data_file.h"
#include "files/record_file_writer.h"
#include "files/record_formats.h"
#include "model/channels.h"
#include "model/logger_clock.h"
#include "model/readable_text.h"
#include "model/recording.h"

namespace dl::cli {

namespace {

// The preference the window keeps, under the names the window runs with.
constexpr const char* kPreferencesOrganisation = "datalogger";
constexpr const char* kPreferencesApplication = "datalogger";
constexpr const char* kLocationKey = "archive/location";

void fail(const std::string& message) { std::fprintf(stderr, "datalogger-cli: %s\n", message.c_str()); }

std::string locationText(const Context& ctx) {
  if (!ctx.options.archive.empty()) return ctx.options.archive;
  const QSettings prefs(QString::fromLatin1(kPreferencesOrganisation), QString::fromLatin1(kPreferencesApplication));
  const std::string chosen = prefs.value(QString::fromLatin1(kLocationKey)).toString().trimmed().toStdString();
  return chosen.empty() ? defaultArchivePath() : chosen;
}

std::unique_ptr<Archive> openArchive(const Context& ctx, std::string* why) {
  const std::string text = locationText(ctx);
  const std::optional<ArchiveLocation> where = ArchiveLocation::parse(text, why);
  if (!where) return nullptr;
  return Archive::open(*where, why);
}

std::optional<int64_t> parseCount(const std::string& text) {
  if (text.empty() || text.size() > 18) return std::nullopt;
  int64_t v = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  return v;
}

// "a model code (96 to 99) or name (40361 to 40364)": the first and the last model.
std::string modelChoices() {
  const LoggerModel& first = loggerModels().front();
  const LoggerModel& last = loggerModels().back();
  return "a model code (" + std::to_string(first.code) + " to " + std::to_string(last.code) + ") or name (" +
         first.name + " to " + last.name + ")";
}

// A model as its code or its name.
std::optional<int32_t> parseModel(const std::string& text) {
  const std::optional<int64_t> v = parseCount(text);
  if (!v) return std::nullopt;
  if (isValidModel(*v)) return static_cast<int32_t>(*v);
  for (const LoggerModel& m : loggerModels())
    if (text == m.name) return m.code;
  return std::nullopt;
}

// The archive command's own options: "--name value" pairs and flags.
struct ArchiveArgs {
  std::vector<std::string> words;  // what is not an option (import's files)
  std::string logger, model, from, to, download, place;
  bool downloads = false;
  bool places = false;
  std::vector<std::string> rest;  // stats and report: their own options, handed on
};

// Reads the words after the subcommand; a usage message when one is wrong.
// With `handOn` the options this command does not know go to `rest`, with the
// words after them.
std::optional<std::string> readArgs(const std::vector<std::string>& args, ArchiveArgs& out, bool handOn) {
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& v) {
      if (i + 1 >= args.size() || args[i + 1].empty()) return false;
      v = args[++i];
      return true;
    };
    if (a == "--downloads") {
      out.downloads = true;
    } else if (a == "--places") {
      out.places = true;
    } else if (a == "--logger" || a == "--model" || a == "--from" || a == "--to" || a == "--download" ||
               a == "--place") {
      std::string& v = a == "--logger"  ? out.logger
                       : a == "--model" ? out.model
                       : a == "--from"  ? out.from
                       : a == "--to"    ? out.to
                       : a == "--place" ? out.place
                                        : out.download;
      if (!value(v)) return "archive: " + a + " needs a value";
    } else if (handOn) {
      out.rest.push_back(a);
    } else if (a.size() > 1 && a[0] == '-' && a != "-") {
      return "archive: unknown option " + a;
    } else {
      out.words.push_back(a);
    }
  }
  return std::nullopt;
}

int listLoggers(Archive& archive) {
  std::string why;
  const auto list = archive.loggers(&why);
  if (!list) {
    fail(why);
    return kExitFailure;
  }
  std::string text;
  for (const LoggerSummary& l : *list) {
    text += readableText(l.id) + "\t" + std::to_string(l.model) + "\t" + std::to_string(l.records) + "\t";
    text += (l.records > 0 ? isoClockText(l.firstClock) + "\t" + isoClockText(l.lastClock) : std::string("-\t-"));
    text += "\t" + std::to_string(l.downloads) + "\n";
  }
  return writeStdout(text) ? kExitOk : kExitFailure;
}

// The ID of a logger as the user gives it: its bytes, or the text the lists show
// for them (an ID with bytes that are not UTF-8 is typed as it is shown).
std::string loggerIdFor(Archive& archive, const std::string& given) {
  std::string why;
  const auto list = archive.loggers(&why);
  if (!list) return given;
  for (const LoggerSummary& l : *list)
    if (l.id == given) return given;
  for (const LoggerSummary& l : *list)
    if (readableText(l.id) == given) return l.id;
  return given;
}

int listDownloads(Archive& archive, const ArchiveArgs& a) {
  std::string why;
  const std::string id = a.logger.empty() ? std::string() : loggerIdFor(archive, a.logger);
  const auto list = archive.downloads(a.logger.empty() ? nullptr : &id, &why);
  if (!list) {
    fail(why);
    return kExitFailure;
  }
  std::string text;
  for (const DownloadSummary& d : *list) {
    text += std::to_string(d.number) + "\t" + isoPcTimeText(d.pcTimeUtc, d.utcOffsetSeconds) + "\t" +
            readableText(d.id) + "\t" + std::to_string(d.model) + "\t" + std::to_string(d.records) + "\t" +
            std::to_string(d.newRecords) + "\t" + std::to_string(d.replaced) + "\t" +
            (d.complete ? "complete" : "cut short") + "\n";
  }
  return writeStdout(text) ? kExitOk : kExitFailure;
}

// One line per place a logger stood in: ID, model, from, until (where its next
// place begins; "-" for the last), the place.
int listPlaces(Archive& archive) {
  std::string why;
  const auto list = archive.places(&why);
  if (!list) {
    fail(why);
    return kExitFailure;
  }
  std::string text;
  for (std::size_t i = 0; i < list->size(); ++i) {
    const PlaceEntry& e = (*list)[i];
    const bool next = i + 1 < list->size() && (*list)[i + 1].id == e.id && (*list)[i + 1].model == e.model;
    text += readableText(e.id) + "\t" + std::to_string(e.model) + "\t" + isoClockText(e.fromClock) + "\t" +
            (next ? isoClockText((*list)[i + 1].fromClock) : std::string("-")) + "\t" + e.name + "\n";
  }
  return writeStdout(text) ? kExitOk : kExitFailure;
}

int archiveList(const Context& ctx, const ArchiveArgs& a) {
  if (!a.words.empty()) return usageError("archive list: unexpected argument " + a.words[0]);
  if (!a.model.empty() || !a.from.empty() || !a.to.empty() || !a.download.empty() || !a.place.empty())
    return usageError("archive list takes --downloads, --logger ID and --places only");
  if (!a.logger.empty() && !a.downloads) return usageError("archive list: --logger goes with --downloads");
  if (a.places && a.downloads) return usageError("archive list: choose one of --downloads and --places");
  if (a.places) {
    std::string why;
    auto archive = openArchive(ctx, &why);
    if (!archive) {
      fail(why);
      return kExitFailure;
    }
    return listPlaces(*archive);
  }
  std::string why;
  auto archive = openArchive(ctx, &why);
  if (!archive) {
    fail(why);
    return kExitFailure;
  }
  return a.downloads ? listDownloads(*archive, a) : listLoggers(*archive);
}

int archiveImport(const Context& ctx, const ArchiveArgs& a) {
  if (a.words.empty()) return usageError("archive import needs one or more data files");
  if (!a.logger.empty() || !a.model.empty() || !a.from.empty() || !a.to.empty() || !a.download.empty() || a.downloads ||
      !a.place.empty() || a.places)
    return usageError("archive import takes data files only");
  std::string why;
  auto archive = openArchive(ctx, &why);
  if (!archive) {
    fail(why);
    return kExitFailure;
  }
  int status = kExitOk;
  bool reporting = true;
  for (const std::string& file : a.words) {
    const DataFileRead read = readDataFileAt(file, ctx.settings.dateOrder);
    // Records whose dates could not be read would go into the history at a wrong time.
    if (!read.hasRecording() || read.outcome == DataFileOutcome::PartlyUnreadable) {
      fail(file + " not imported: " + read.reason);
      status = kExitFailure;
      continue;
    }
    DownloadFacts facts;
    facts.pcTimeUtc = static_cast<int64_t>(std::time(nullptr));
    facts.utcOffsetSeconds = localUtcOffsetNow(facts.pcTimeUtc);
    std::error_code ec;
    const std::filesystem::path full = std::filesystem::absolute(file, ec);
    facts.port = ec ? file : full.string();
    facts.complete = read.outcome == DataFileOutcome::Ok;
    facts.imported = true;
    const auto outcome = archive->store(read.recording, facts, &why);
    if (!outcome) {
      fail(file + " not imported: " + why);
      status = kExitFailure;
      continue;
    }
    // Stored; a report that cannot be written makes the status a failure, said once.
    if (reporting && !writeStdout(file + ": download " + std::to_string(outcome->download) + ": " +
                                  storeOutcomeText(*outcome) + "\n"))
      reporting = false, status = kExitFailure;
  }
  return status;
}

// The model of the logger with this ID: the one given, else the only one there is.
std::optional<int32_t> modelOf(Archive& archive, const std::string& id, int& status) {
  std::string why;
  const auto list = archive.loggers(&why);
  if (!list) {
    fail(why);
    status = kExitFailure;
    return std::nullopt;
  }
  std::vector<int32_t> models;
  for (const LoggerSummary& l : *list)
    if (l.id == id) models.push_back(l.model);
  if (models.empty())
    for (const LoggerSummary& l : *list)
      if (readableText(l.id) == id) models.push_back(l.model);
  if (models.size() == 1) return models[0];
  if (models.empty()) {
    fail("the archive holds no logger " + id);
    status = kExitFailure;
  } else {
    std::string all;
    for (const int32_t m : models) all += (all.empty() ? "" : ", ") + std::to_string(m);
    status = usageError("logger " + id + " is in the archive as models " + all + ": choose one with --model");
  }
  return std::nullopt;
}

// The history asked for: a logger's (--logger, --model) or a place's (--place),
// --from and --to; a usage message when they are wrong.
std::optional<std::string> readSource(const std::string& command, const ArchiveArgs& a, HistoryExport& what) {
  if (a.logger.empty() == a.place.empty()) return command + " needs --logger ID or --place NAME";
  if (!a.place.empty() && !a.model.empty()) return command + ": --model goes with --logger";
  what.place = a.place;
  what.id = a.logger;
  if (!a.model.empty()) {
    const std::optional<int32_t> model = parseModel(a.model);
    if (!model) return command + ": --model needs " + modelChoices();
    what.model = *model;
  }
  if (!a.from.empty()) {
    const std::optional<int32_t> from = clockFromIso(a.from, false);
    if (!from) return command + ": --from needs a date and time, YYYY-MM-DD[THH:MM[:SS]]";
    what.fromClock = *from;
  }
  if (!a.to.empty()) {
    const std::optional<int32_t> to = clockFromIso(a.to, true);
    if (!to) return command + ": --to needs a date and time, YYYY-MM-DD[THH:MM[:SS]]";
    what.toClock = *to;
  }
  if (static_cast<uint32_t>(what.fromClock) > static_cast<uint32_t>(what.toClock))
    return command + ": --from is after --to";
  return std::nullopt;
}

// The logger's ID as the archive keeps it and, unless given, its model; a status
// other than kExitOk, said, when the archive holds no such logger.
int resolveLogger(Archive& archive, const ArchiveArgs& a, HistoryExport& what) {
  if (!what.place.empty()) return kExitOk;
  what.id = loggerIdFor(archive, a.logger);
  if (!a.model.empty()) return kExitOk;
  int status = kExitOk;
  const std::optional<int32_t> model = modelOf(archive, a.logger, status);
  if (!model) return status;
  what.model = *model;
  return kExitOk;
}

RecordWriterOptions writerOptions(const Context& ctx) {
  return {ctx.settings.dateOrder, todayDateText(ctx.settings.dateOrder), ctx.options.csv};
}

// Standard output takes the text formats only; any other target a file of the format.
int exportDownload(const Context& ctx, Archive& archive, int64_t number, RecordFormat format) {
  std::string why;
  const auto recording = archive.download(number, &why);
  if (!recording) {
    fail(why);
    return kExitFailure;
  }
  if (ctx.options.output != "-") {
    if (!saveRecording(format, ctx.options.output, *recording, writerOptions(ctx), &why)) {
      fail(why);
      return kExitFailure;
    }
    return kExitOk;
  }
  std::string text;
  if (!writeRecording(*makeRecordTextWriter(format, text, writerOptions(ctx)), *recording, &why)) {
    fail(why);
    return kExitFailure;
  }
  return writeStdout(text) ? kExitOk : kExitFailure;
}

int archiveExport(const Context& ctx, const ArchiveArgs& a) {
  if (!a.words.empty()) return usageError("archive export: unexpected argument " + a.words[0]);
  if (ctx.options.output.empty()) return usageError("archive export needs -o OUT (or -o -)");
  const int sources = (a.logger.empty() ? 0 : 1) + (a.download.empty() ? 0 : 1) + (a.place.empty() ? 0 : 1);
  if (sources != 1) return usageError("archive export needs --logger ID, --place NAME or --download N");
  if (a.downloads || a.places) return usageError("archive export takes no --downloads or --places");
  std::string unknown;
  const std::optional<RecordFormat> format = recordFormatOf(ctx.options.output, RecordFormat::DataFile, &unknown);
  if (!format) return usageError("archive export: " + unknown);
  if (!a.download.empty()) {
    if (!a.model.empty() || !a.from.empty() || !a.to.empty())
      return usageError("archive export --download takes no --model, --from or --to");
    const std::optional<int64_t> number = parseCount(a.download);
    if (!number) return usageError("archive export: --download needs a download number");
    std::string why;
    auto archive = openArchive(ctx, &why);
    if (!archive) {
      fail(why);
      return kExitFailure;
    }
    return exportDownload(ctx, *archive, *number, *format);
  }
  HistoryExport what;
  if (const auto problem = readSource("archive export", a, what)) return usageError(*problem);
  what.format = *format;
  what.dateOrder = ctx.settings.dateOrder;
  what.today = todayDateText(ctx.settings.dateOrder);
  what.csv = ctx.options.csv;

  std::string why;
  auto archive = openArchive(ctx, &why);
  if (!archive) {
    fail(why);
    return kExitFailure;
  }
  if (const int status = resolveLogger(*archive, a, what); status != kExitOk) return status;
  if (ctx.options.output != "-") {
    if (!saveHistory(*archive, what, ctx.options.output, nullptr, &why)) {
      fail(why);
      return kExitFailure;
    }
    return kExitOk;
  }
  std::string text;
  if (!writeHistory(*archive, what, text, nullptr, &why)) {
    fail(why);
    return kExitFailure;
  }
  return writeStdout(text) ? kExitOk : kExitFailure;
}

int archiveDelete(const Context& ctx, const ArchiveArgs& a) {
  if (!a.words.empty()) return usageError("archive delete: unexpected argument " + a.words[0]);
  const std::optional<int64_t> number = parseCount(a.download);
  if (!number || !a.logger.empty() || !a.model.empty() || !a.from.empty() || !a.to.empty() || a.downloads ||
      !a.place.empty() || a.places)
    return usageError("archive delete needs --download N (and nothing else)");
  std::string why;
  auto archive = openArchive(ctx, &why);
  if (!archive || !archive->deleteDownload(*number, &why)) {
    fail(why);
    return kExitFailure;
  }
  return writeStdout("Deleted download " + std::to_string(*number) + ".\n") ? kExitOk : kExitFailure;
}

int archiveCheck(const Context& ctx, const ArchiveArgs& a) {
  if (!a.words.empty()) return usageError("archive check: unexpected argument " + a.words[0]);
  if (!a.logger.empty() || !a.model.empty() || !a.from.empty() || !a.to.empty() || !a.download.empty() || a.downloads ||
      !a.place.empty() || a.places)
    return usageError("archive check takes no options");
  std::string why;
  auto archive = openArchive(ctx, &why);
  const auto found = archive ? archive->check(&why) : std::nullopt;
  if (!found) {
    fail(why);
    return kExitFailure;
  }
  const std::string where = archive->location().displayText();
  std::string text;
  if (found->problems.empty()) {
    text = "The archive " + where + " is sound (checked " + found->checked + ").\n";
  } else {
    text = "The archive " + where + " is damaged (checked " + found->checked + "):\n";
    for (const std::string& p : found->problems) text += "  " + p + "\n";
  }
  if (!writeStdout(text)) return kExitFailure;
  return found->problems.empty() ? kExitOk : kExitFailure;
}

int archivePlace(const Context& ctx, const ArchiveArgs& a) {
  if (a.words.size() != 1 || a.logger.empty() || !a.to.empty() || !a.download.empty() || !a.place.empty() ||
      a.downloads || a.places)
    return usageError("archive place needs --logger ID [--model M] [--from ISO] and the place's name");
  const std::string& name = a.words[0];
  if (const auto problem = placeNameProblem(name)) return usageError("archive place: " + *problem);
  HistoryExport what;
  if (const auto problem = readSource("archive place", a, what)) return usageError(*problem);
  std::string why;
  auto archive = openArchive(ctx, &why);
  if (!archive) {
    fail(why);
    return kExitFailure;
  }
  if (const int status = resolveLogger(*archive, a, what); status != kExitOk) return status;
  if (!archive->setPlace(what.id, what.model, what.fromClock, name, &why)) {
    fail(why);
    return kExitFailure;
  }
  return writeStdout("Logger " + readableText(what.id) + " stands in " + name + " from " +
                     isoClockText(what.fromClock) + " on.\n")
             ? kExitOk
             : kExitFailure;
}

// A logger's or a place's history as one recording, for stats and report; the
// description's count is the range's exact size.
class HistoryRecordingSink final : public Archive::HistorySink {
 public:
  void begin(const LoggerDescription& description) override {
    builder_ = RecordingBuilder(description);
    builder_.reserve(description.announcedCount);
  }
  void record(LoggerClock clock, const ChannelReadings& readings) override { builder_.append(clock, readings); }
  Recording finish() { return builder_.finish(); }

 private:
  RecordingBuilder builder_;
};

// archive stats and archive report: the history asked for, then the command's
// own options over it.
int archiveFigures(Context& ctx, const ArchiveArgs& a, bool report) {
  const std::string command = report ? "archive report" : "archive stats";
  if (!a.words.empty()) return usageError(command + ": unexpected argument " + a.words[0]);
  if (!a.download.empty() || a.downloads || a.places)
    return usageError(command + " takes --logger ID or --place NAME, --from and --to, and " +
                      (report ? "report" : "stats") + "'s options");
  if (report && (ctx.options.output.empty() || ctx.options.output == "-"))
    return usageError("archive report needs -o OUT.pdf");
  HistoryExport what;
  if (const auto problem = readSource(command, a, what)) return usageError(*problem);
  std::string why;
  auto archive = openArchive(ctx, &why);
  if (!archive) {
    fail(why);
    return kExitFailure;
  }
  if (const int status = resolveLogger(*archive, a, what); status != kExitOk) return status;
  HistoryRecordingSink sink;
  const bool read = what.place.empty()
                        ? archive->streamHistory(what.id, what.model, what.fromClock, what.toClock, sink, &why)
                        : archive->streamPlace(what.place, what.fromClock, what.toClock, sink, &why);
  if (!read) {
    fail(why);
    return kExitFailure;
  }
  const Recording recording = sink.finish();
  if (recording.empty()) {
    fail("the archive holds no records of logger " + readableText(what.id) +
         (a.from.empty() && a.to.empty() ? std::string() : " in that time range"));
    return kExitFailure;
  }
#ifdef DATALOGGER_CLI_REPORT
  if (report) {
    // A place's report is titled with the place unless --title says otherwise.
    std::vector<std::string> options = a.rest;
    if (!what.place.empty() && std::find(options.begin(), options.end(), "--title") == options.end())
      options.insert(options.begin(), {"--title", what.place});
    return reportOfRecording(ctx, options, recording);
  }
#else
  if (report) {
    fail("archive report is not in this build (it needs the widgets)");
    return kExitFailure;
  }
#endif
  return statsOfRecording(ctx, a.rest, recording);
}

}  // namespace

int cmdArchive(Context& ctx) {
  const std::vector<std::string>& args = ctx.options.args;
  if (args.empty()) return usageError("archive needs list, import, export, delete, check, place, stats or report");
  if (ctx.options.noArchive) return usageError("archive: --no-archive leaves no archive to work on");
  if (!ctx.options.archive.empty()) {
    std::string why;
    if (!ArchiveLocation::parse(ctx.options.archive, &why)) return usageError("--archive: " + why);
  }
  ArchiveArgs a;
  const std::string& what = args[0];
  const bool figures = what == "stats" || what == "report";
  if (const auto problem = readArgs(args, a, figures)) return usageError(*problem);
  if (what != "export" && what != "report" && !ctx.options.output.empty())
    return usageError("archive " + what + " takes no -o");
  if (what == "list") return archiveList(ctx, a);
  if (what == "place") return archivePlace(ctx, a);
  if (figures) return archiveFigures(ctx, a, what == "report");
  if (what == "import") return archiveImport(ctx, a);
  if (what == "export") return archiveExport(ctx, a);
  if (what == "delete") return archiveDelete(ctx, a);
  if (what == "check") return archiveCheck(ctx, a);
  return usageError("archive: unknown subcommand " + what +
                    " (list, import, export, delete, check, place, stats or report)");
}

int checkArchiveOption(const Context& ctx) {
  if (ctx.options.noArchive || ctx.options.archive.empty()) return kExitOk;
  std::string why;
  if (!ArchiveLocation::parse(ctx.options.archive, &why)) return usageError("--archive: " + why);
  return kExitOk;
}

bool storeDownload(const Context& ctx, const Recording& recording, bool complete, const std::string& port) {
  if (ctx.options.noArchive) return true;
  if (!complete && recording.empty()) {
    std::fprintf(stderr, "Nothing stored in the archive: no records came.\n");
    return true;
  }
  DownloadFacts facts;
  facts.pcTimeUtc = static_cast<int64_t>(std::time(nullptr));
  facts.utcOffsetSeconds = localUtcOffsetNow(facts.pcTimeUtc);
  facts.port = port;
  facts.complete = complete;
  std::string why;
  auto archive = openArchive(ctx, &why);
  const auto outcome = archive ? archive->store(recording, facts, &why) : std::nullopt;
  if (!outcome) {
    fail("not stored in the archive: " + why);
    return false;
  }
  std::fprintf(stderr, "%s\n", storeOutcomeText(*outcome).c_str());
  return true;
}

}  // namespace dl::cli
