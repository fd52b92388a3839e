// datalogger-cli report: a PDF report of a data file, made without a display: the
// recording's description, its chart with the limits, the statistics and limits
// tables, and with --table the records themselves.
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "analysis/limits.h"
#include "analysis/record_range.h"
#include "analysis/shown_values.h"
#include "app/cli/cli_options.h"
#include "app/cli/cli_session_view.h"
#include "report/offscreen_application.h"
#include "report/report_document.h"
#include "session/session.h"

namespace dl::cli {
namespace {

// Quoted in each complaint about a time, so the user sees the expected form beside what was typed.
constexpr const char* kIsoForm = "YYYY-MM-DDTHH:MM:SS";

// What the command line asked for, before it is held against a recording. An empty optional means
// the option was not given, which lets reportOver tell a missing title from an empty one.
// decayFrom and decayTo are set together or parsing fails, so testing decayFrom alone is enough
// later on.
struct ReportArguments {
  std::string file;
  std::optional<LoggerClock> from, to;
  std::vector<Limit> limits;
  std::optional<std::string> title, site, note;
  bool table = false;
  std::optional<LoggerClock> decayFrom, decayTo;
  std::optional<double> outdoor;
};

// Strict, so a window whose start equals its end passes the order checks.
bool clockBefore(LoggerClock a, LoggerClock b) { return a < b; }

// The command's own arguments; a usage message in *why when they are wrong.
// Without `withFile` the records come from elsewhere (the archive) and no file is taken.
std::optional<ReportArguments> parseReportArguments(const std::vector<std::string>& args, std::string* why,
                                                    bool withFile = true) {
  ReportArguments r;
  bool haveFile = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Only a look ahead: null when the option is the last argument. A branch that uses the value
    // must advance i itself, or the loop would read the value again as an argument of its own.
    const std::string* value = i + 1 < args.size() ? &args[i + 1] : nullptr;
    // The next argument as a time; each call takes one more.
    const auto time = [&](std::optional<LoggerClock>& out) {
      // Looked up afresh because --decay calls this twice. For "--decay A B" the first call takes
      // A and moves i onto it, so the second finds B; with the pointer from the top of the loop it
      // would read A again.
      value = i + 1 < args.size() ? &args[i + 1] : nullptr;
      // The comma operator stores the message first and then yields the value to return; the other
      // error returns below use the same form.
      if (!value) return *why = a + " needs a time " + kIsoForm, false;
      out = parseIsoTime(*value);
      if (!out) return *why = a + " needs a time " + kIsoForm + ", not " + *value, false;
      ++i;
      return true;
    };
    if (a == "--table") {
      r.table = true;
    } else if (a == "--from") {
      if (!time(r.from)) return std::nullopt;
    } else if (a == "--to") {
      if (!time(r.to)) return std::nullopt;
    } else if (a == "--limit") {
      if (!value) return *why = "--limit needs a channel, > or < and a number (CO2>1000)", std::nullopt;
      // parseLimit gets `why` itself, so its own words become the usage message. Limits add up
      // over repeated options, whereas a repeated --title or --from replaces the earlier one.
      const std::optional<Limit> limit = parseLimit(*value, why);
      if (!limit) return std::nullopt;
      r.limits.push_back(*limit);
      ++i;
    } else if (a == "--title" || a == "--site" || a == "--note") {
      // One branch serves three options; the chained conditional below picks the field to assign.
      // The next argument is taken as the text whatever it looks like, even with a leading dash.
      if (!value) return *why = a + " needs a text", std::nullopt;
      (a == "--title" ? r.title : a == "--site" ? r.site : r.note) = *value;
      ++i;
    } else if (a == "--decay") {
      if (!time(r.decayFrom)) return std::nullopt;
      if (!time(r.decayTo)) return std::nullopt;
      // Both times have been taken by now, so args[i - 1] is the start and args[i] the end as the
      // user typed them.
      if (clockBefore(*r.decayTo, *r.decayFrom))
        return *why = "--decay: the start " + args[i - 1] + " is after the end " + args[i], std::nullopt;
    } else if (a == "--outdoor") {
      if (!value) return *why = "--outdoor needs a CO2 level in ppm", std::nullopt;
      char* end = nullptr;
      const double v = std::strtod(value->c_str(), &end);
      // An empty text needs its own test, since strtod then stops at the terminator just as after
      // a good number. "420ppm" stops at the p and is refused. The range is written as a negated
      // condition so that NaN, which fails every comparison, is refused too.
      if (value->empty() || *end != '\0' || !(v >= 0 && v < 100000))
        return *why = "--outdoor needs a CO2 level in ppm, not " + *value, std::nullopt;
      r.outdoor = v;
      ++i;
    } else if (a.size() > 1 && a[0] == '-') {
      // A lone "-" is too short to count as an option and falls through to the file argument.
      return *why = "unknown option " + a + " for report", std::nullopt;
    } else if (!withFile) {
      return *why = "unexpected argument " + a, std::nullopt;
    } else if (!haveFile) {
      r.file = a;
      haveFile = true;
    } else {
      return *why = "report needs one data file", std::nullopt;
    }
  }
  if (!haveFile && withFile) return *why = "report needs one data file", std::nullopt;
  // Rules between options wait until the loop is over, so the order in which they were typed does
  // not matter.
  if (r.outdoor && !r.decayFrom) return *why = "--outdoor goes with --decay", std::nullopt;
  if (r.from && r.to && clockBefore(*r.to, *r.from))
    return *why = "--from " + isoTimeText(*r.from) + " is after --to " + isoTimeText(*r.to), std::nullopt;
  return r;
}

// For a well-formed command that the data cannot satisfy: status 1 without the usage hint, unlike
// usageError.
int nothingToReport(const std::string& message) {
  std::fprintf(stderr, "datalogger-cli: %s\n", message.c_str());
  return kExitFailure;
}

// The last step of a report, reached only when arguments and data have passed their checks. The
// application object is created before the drawing starts and lives until the function returns, so
// it covers the whole of writeReportPdf.
int writeReport(const Recording& recording, const ReportRequest& request, const std::string& output) {
  const OffscreenApplication app("datalogger-cli");
  std::string why;
  if (!writeReportPdf(QString::fromStdString(output), recording, request, QPageLayout::Portrait, &why)) {
    std::fprintf(stderr, "datalogger-cli: cannot write %s: %s\n", output.c_str(), why.c_str());
    return kExitFailure;
  }
  return kExitOk;
}

// Declared ahead because both commands below call it; the definition follows in the reopened
// unnamed namespace, which is the same one within this source file.
int reportOver(const ReportArguments& args, const Recording& recording, DateOrder dateOrder, const std::string& output);

}  // namespace

// Settles the arguments and the output path before opening the file, so a usage error costs no
// reading. A PDF is not sent to standard output, hence "-" is refused like a missing -o.
int cmdReport(Context& ctx) {
  std::string why;
  const std::optional<ReportArguments> args = parseReportArguments(ctx.options.args, &why);
  if (!args) return usageError(why);
  const std::string& output = ctx.options.output;
  if (output.empty() || output == "-") return usageError("report needs -o OUT.pdf");

  // Declared before the session that is given it, so it is destroyed after it.
  CliSessionView view;
  Session session(view, ctx.settings.dateOrder);
  const DataFileOutcome opened = session.openFile(args->file);
  if (opened != DataFileOutcome::Ok && opened != DataFileOutcome::CountMismatch &&
      opened != DataFileOutcome::PartlyUnreadable)
    return kExitFailure;
  const Recording& recording = session.recording();
  // reportOver relies on at least one record: its messages read clock(0) and clock(size() - 1).
  if (recording.empty()) return nothingToReport("the file holds no records");
  const int written = reportOver(*args, recording, ctx.settings.dateOrder, output);
  // Like show, a file that was not read whole still gets its report, with status 1.
  return written == kExitOk && opened != DataFileOutcome::Ok ? kExitFailure : written;
}

// Joins the path of cmdReport after the file has been read. ctx.options.output is used as it
// stands, so the caller settles it beforehand.
int reportOfRecording(Context& ctx, const std::vector<std::string>& args, const Recording& recording) {
  std::string why;
  const std::optional<ReportArguments> parsed = parseReportArguments(args, &why, false);
  if (!parsed) return usageError(why);
  if (recording.empty()) return nothingToReport("no records");
  return reportOver(*parsed, recording, ctx.settings.dateOrder, ctx.options.output);
}

namespace {

// Turns the arguments into a request and checks each against the recording. Every check comes
// before writeReport, so a refused request writes no PDF.
int reportOver(const ReportArguments& a, const Recording& recording, DateOrder dateOrder, const std::string& output) {
  const ReportArguments* args = &a;
  ReportRequest request;
  request.dateOrder = dateOrder;
  request.range = wholeRecording(recording);
  if (args->from || args->to) {
    // A missing bound becomes the lowest or highest clock value: --from alone gives a window from
    // that time to the end of the recording.
    request.range = recordsBetween(recording, args->from.value_or(0), args->to.value_or(UINT32_MAX));
    // A well-ordered window can still fall between two records, as 12:03 to 12:05 does when
    // samples are ten minutes apart. The message names the recording's own span to help choose
    // another.
    if (request.range.empty())
      return nothingToReport("no records between " + (args->from ? isoTimeText(*args->from) : "the start") + " and " +
                             (args->to ? isoTimeText(*args->to) : "the end") + ": the recording runs from " +
                             isoTimeText(recording.clock(0)) + " to " +
                             isoTimeText(recording.clock(recording.size() - 1)));
  }
  // One limit on a channel the model lacks refuses the whole report, rather than being dropped
  // without a word.
  for (const Limit& limit : args->limits)
    if (!channelAnalysable(recording.model(), limit.channel))
      return nothingToReport("the model (" + std::to_string(recording.model()) + ") has no " +
                             kChannelName[limit.channel] + ": limit " + limitText(limit));
  request.limits = args->limits;
  if (args->title) request.title = *args->title;
  if (args->site) request.site = *args->site;
  if (args->note) request.note = *args->note;
  if (args->decayFrom) {
    if (!channelAnalysable(recording.model(), CarbonDioxide))
      return nothingToReport("the model (" + std::to_string(recording.model()) + ") has no CO2: --decay");
    DecayRequest decay;
    // Searched in the whole recording, not within request.range, so the decay window may lie
    // outside --from and --to.
    decay.range = recordsBetween(recording, *args->decayFrom, *args->decayTo);
    if (decay.range.empty()) return nothingToReport("no records in the --decay window");
    decay.outdoorPpm = args->outdoor.value_or(kDefaultOutdoorCo2Ppm);
    request.decay = decay;
  }
  request.recordTable = args->table;

  return writeReport(recording, request, output);
}

}  // namespace

}  // namespace dl::cli
