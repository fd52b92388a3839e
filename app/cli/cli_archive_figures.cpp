// archive stats and archive report over a logger's or a place's history.
#include <string>

#include <algorithm>
#include <vector>

#include "app/cli/cli_archive_open.h"
#include "app/cli/cli_archive_subcommands.h"
#include "model/readable_text.h"
#include "archive/recording_sink.h"
#include "model/recording.h"

namespace dl::cli::archive_cli {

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
  RecordingSink sink;  // the history as one recording, for stats and report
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

}  // namespace dl::cli::archive_cli
