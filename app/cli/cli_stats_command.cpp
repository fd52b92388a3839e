// datalogger-cli stats: the statistics of a data file over the whole recording or a
// time window, its limits, the trailing means of the CO guidelines and a CO2
// decay fit, as a table for people or as one JSON object; with --daily the same
// day by day.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/co2_decay.h"
#include "analysis/limits.h"
#include "analysis/record_range.h"
#include "analysis/shown_values.h"
#include "analysis/statistics.h"
#include "analysis/statistics_table.h"
#include "analysis/trailing_means.h"
#include "analysis/value_text.h"
#include "app/cli/cli_aligned_table.h"
#include "app/cli/cli_json.h"
#include "app/cli/cli_options.h"
#include "app/cli/cli_session_view.h"
#include "app/cli/cli_stats_daily.h"
#include "model/model_name.h"
#include "session/session.h"

namespace dl::cli {

namespace {

constexpr const char* kIsoForm = "YYYY-MM-DDTHH:MM:SS";

// What the command line asked for, before it is held against a recording. decayFrom and decayTo
// mean something only while `decay` is true; an empty `outdoor` leaves the level to the default.
// json and csv are never both set once parsing has succeeded, and csv comes only with daily.
struct StatsRequest {
  std::string file;
  std::optional<LoggerClock> from, to;
  std::vector<Limit> limits;
  bool decay = false;
  LoggerClock decayFrom = 0, decayTo = 0;
  std::optional<double> outdoor;
  bool json = false;
  bool daily = false;
  bool csv = false;
};

// Strict, so a window that starts and ends at the same time is accepted.
bool clockBefore(LoggerClock a, LoggerClock b) { return a < b; }

// The command's own arguments; a usage message in *why when they are wrong.
// Without `withFile` the records come from elsewhere (the archive) and no file is taken.
std::optional<StatsRequest> parseStatsArguments(const std::vector<std::string>& args, std::string* why,
                                                bool withFile = true) {
  StatsRequest request;
  // Stores the message and yields the empty result in one expression. The return type is spelled
  // out because nullopt alone would make the lambda return std::nullopt_t.
  auto fail = [&](std::string reason) -> std::optional<StatsRequest> {
    *why = std::move(reason);
    return std::nullopt;
  };
  bool haveFile = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument and advances i past the option. At the end of the list it leaves
    // both i and `out` alone, so a caller that started with a null pointer can tell a missing
    // value from a bad one.
    auto next = [&](const std::string*& out) {
      if (i + 1 >= args.size()) return false;
      out = &args[++i];
      return true;
    };
    // An ISO time after the option; false with the message in *why.
    auto time = [&](const char* option, std::optional<LoggerClock>& out) {
      const std::string* text = nullptr;
      if (next(text)) out = parseIsoTime(*text);
      // Two cases share one message: "--from" at the end of the line gets only the expected form,
      // while "--from noon" also gets ", not noon".
      if (!text || !out)
        *why = std::string(option) + " needs a time " + kIsoForm + (text ? ", not " + *text : std::string());
      return out.has_value();
    };
    if (a == "--json") {
      request.json = true;
    } else if (a == "--daily") {
      request.daily = true;
    } else if (a == "--csv") {
      request.csv = true;
    } else if (a == "--from") {
      if (!time("--from", request.from)) return std::nullopt;
    } else if (a == "--to") {
      if (!time("--to", request.to)) return std::nullopt;
    } else if (a == "--limit") {
      const std::string* text = nullptr;
      if (!next(text)) return fail("--limit needs a channel, > or < and a number (CO2>1000)");
      std::string reason;
      const std::optional<Limit> limit = parseLimit(*text, &reason);
      // The reason comes from parseLimit and is passed on unchanged. Each accepted limit is added
      // to the list, so --limit may be repeated.
      if (!limit) return fail(reason);
      request.limits.push_back(*limit);
    } else if (a == "--decay") {
      std::optional<LoggerClock> from, to;
      // The first call takes the start and the second the end; the short circuit keeps the message
      // about a bad start from being overwritten by one about the end. With "--decay A B" at index
      // 0, i is 2 afterwards, so args[i - 1] below is A and args[i] is B.
      if (!time("--decay", from) || !time("--decay", to)) return std::nullopt;
      if (clockBefore(*to, *from)) return fail("--decay: the start " + args[i - 1] + " is after the end " + args[i]);
      request.decay = true;
      request.decayFrom = *from;
      request.decayTo = *to;
    } else if (a == "--outdoor") {
      const std::string* text = nullptr;
      if (!next(text)) return fail("--outdoor needs the outdoor CO2 level in ppm");
      // Not strtod: the process runs in the user's locale, whose decimal point may differ.
      double ppm = -1;
      const char* end = text->data() + text->size();
      const auto [used, ec] = std::from_chars(text->data(), end, ppm);
      // The number must use up the whole text: "420ppm" and "420,5" stop early and are refused.
      // The negated range also refuses NaN, which from_chars can produce and which fails every
      // comparison; infinity fails the upper bound.
      if (text->empty() || ec != std::errc() || used != end || !(ppm >= 0 && ppm < 1e6))
        return fail("--outdoor needs the outdoor CO2 level in ppm, not " + *text);
      request.outdoor = ppm;
    } else if (a.size() > 1 && a[0] == '-') {
      return fail("unknown option " + a + " for stats");
    } else if (!withFile) {
      return fail("unexpected argument " + a);
    } else if (!haveFile) {
      request.file = a;
      haveFile = true;
    } else {
      return fail("stats needs one data file");
    }
  }
  if (!haveFile && withFile) return fail("stats needs one data file");
  // This and the checks that follow concern pairs of options, so they wait until all arguments are
  // read; "--outdoor 420" may then stand before the --decay it belongs to.
  if (request.from && request.to && clockBefore(*request.to, *request.from))
    return fail("--from " + isoTimeText(*request.from) + " is after --to " + isoTimeText(*request.to));
  if (request.outdoor && !request.decay) return fail("--outdoor belongs to --decay");
  if (request.csv && !request.daily) return fail("--csv belongs to --daily");
  if (request.csv && request.json) return fail("choose one of --json and --csv");
  // The daily form returns from statsOver before the decay is looked at, so accepting both would
  // leave --decay without an answer.
  if (request.daily && request.decay) return fail("--decay does not go with --daily");
  return request;
}

// The computed figures, handed to either statsJson or statsTable so that both print the same
// numbers. `guidelines` stays empty for a model without CO, and `decay` unless it was asked for;
// both writers then leave that part out.
struct StatsResults {
  RecordingStatistics statistics;
  std::vector<LimitResult> limits;
  std::vector<TrailingMeanResult> guidelines;
  std::optional<DecayFit> decay;
};

// Every part appends to the same string, so the order of the calls is the order of the members.
std::string statsJson(const Recording& recording, const StatsResults& r) {
  const RecordRange range = r.statistics.range;
  std::string out;
  JsonObject top(out, ",\n  ");
  out += "\n  ";
  appendRecordingMembers(top, recording, range);
  appendJsonList(out, "channels", r.statistics.channels, [&](JsonObject& o, const ChannelStatistics& s) {
    o.text("name", kChannelName[s.channel]);
    o.text("unit", shownUnitText(recording, s.channel));
    o.integer("measurements", s.measurements);
    o.integer("errors", s.errors);
    o.number("min", s.min);
    o.time("min_at", recording, s.minRecord);
    o.number("max", s.max);
    o.time("max_at", recording, s.maxRecord);
    o.number("mean", s.mean);
    o.number("stdev", s.stdev);
    o.number("mkt", s.mkt);
  });
  appendJsonList(out, "limits", r.limits, [&](JsonObject& o, const LimitResult& l) {
    o.text("channel", kChannelName[l.limit.channel]);
    // Written from the direction's two sides: Above gives ">", anything else "<".
    o.text("op", l.limit.direction == LimitDirection::Above ? ">" : "<");
    o.number("value", l.limit.value);
    o.integer("records", l.records);
    o.integer("seconds", l.seconds);
    o.number("percent", l.percent);
    o.integer("excursions", l.excursions);
    o.integer("longest_s", l.longestSeconds);
  });
  // Without guidelines the member is left out altogether, not written as an empty list.
  if (!r.guidelines.empty())
    appendJsonList(out, "guidelines", r.guidelines, [&](JsonObject& o, const TrailingMeanResult& g) {
      o.text("channel", kChannelName[g.guideline.channel]);
      o.integer("window_s", g.guideline.windowSeconds);
      o.number("value", g.guideline.value);
      o.number("highest_mean", g.highest);
      // atRecord is used only when there is a highest mean; otherwise -1 is passed as a record
      // number that cannot exist.
      o.time("at", recording, g.highest ? g.atRecord : -1);
      // Three outcomes, not two: null says there was no mean to compare, which a reader must not
      // mistake for false, a limit that was kept. The word is appended to the string behind the
      // key, so it stands without quotes.
      o.key("exceeded") += !g.highest ? "null" : g.exceeded ? "true" : "false";
    });
  if (r.decay) {
    // Written past `top`, so the comma and indent are given by hand. The comma is right because
    // other members always come before this one.
    out += ",\n  \"decay\": ";
    JsonObject d(out);
    d.time("from", recording, r.decay->range.first);
    d.time("to", recording, r.decay->range.last);
    d.number("outdoor_ppm", r.decay->outdoorPpm);
    d.number("ach_per_h", r.decay->airChangesPerHour);
    d.number("r2", r.decay->r2);
    d.integer("points", r.decay->points);
    d.close();
  }
  // The outer object is ended by hand, which puts its brace on a line of its own; `d` above uses
  // close() and stays on one line.
  out += "\n}\n";
  return out;
}

// The form for people: unlike the JSON it takes the date order, and it joins the tables with a
// blank line between them. The heading counts the records of the window and gives its first and
// last times, not those of the whole recording.
std::string statsTable(const Recording& recording, const StatsResults& r, DateOrder dateOrder) {
  const RecordRange range = r.statistics.range;
  const ClockText first = formatClockValue(recording.clock(range.first), dateOrder);
  const ClockText last = formatClockValue(recording.clock(range.last), dateOrder);
  const LoggerDescription& d = recording.description();
  std::string out = "ID " + d.id + ", model " + modelDisplayName(d.model) + ": " + std::to_string(range.count()) +
                    " records every " + std::to_string(d.sampleInterval) + " s, " + first.date + " " + first.time +
                    " to " + last.date + " " + last.time + "\n\n";
  appendAligned(out, statisticsTable(recording, r.statistics, dateOrder));
  if (!r.limits.empty()) {
    out += '\n';
    appendAligned(out, limitsTable(recording, r.limits));
  }
  if (!r.guidelines.empty()) {
    out += '\n';
    appendAligned(out, guidelinesTable(recording, r.guidelines, dateOrder));
  }
  // The figures are printed even when the fit shows no fall, with a remark at the end of the line,
  // because a rate on its own could be taken for a real decay. \xC2\xB2 is the superscript two in
  // UTF-8.
  if (r.decay) {
    const ClockText a = formatClockValue(recording.clock(r.decay->range.first), dateOrder);
    const ClockText b = formatClockValue(recording.clock(r.decay->range.last), dateOrder);
    out += "\nCO2 decay " + std::string(a.date) + " " + a.time + " to " + b.date + " " + b.time + ", outdoor " +
           shortestNumberText(r.decay->outdoorPpm) + " ppm: " + fixedNumberText(r.decay->airChangesPerHour, 2) +
           " air changes per hour, R\xC2\xB2 " + fixedNumberText(r.decay->r2, 3) + ", " +
           std::to_string(r.decay->points) + " points" +
           (fitShowsDecay(*r.decay) ? "" : "; CO2 does not fall here: not a decay") + "\n";
  }
  return out;
}

// For a proper command line that the data cannot answer: status 1 and no usage hint.
int nothingToCompute(const std::string& message) {
  std::fprintf(stderr, "datalogger-cli: %s\n", message.c_str());
  return kExitFailure;
}

// Needs at least one record, since it reads the first and the last; both commands turn an empty
// recording away before statsOver can get here.
std::string recordingSpan(const Recording& recording) {
  return "the recording runs from " + isoTimeText(recording.clock(0)) + " to " +
         isoTimeText(recording.clock(recording.size() - 1));
}

// Declared ahead for the two commands below; the definition is in the reopened unnamed namespace
// at the end.
int statsOver(Context& ctx, const StatsRequest& request, const Recording& recording);

}  // namespace

// Checks -o and the arguments first, so a usage error is reported without opening the file.
int cmdStats(Context& ctx) {
  if (!ctx.options.output.empty()) return usageError("stats prints to standard output; -o belongs to export");
  std::string why;
  const std::optional<StatsRequest> request = parseStatsArguments(ctx.options.args, &why);
  if (!request) return usageError(why);

  // Declared before the session that is given it, so it is destroyed after it.
  CliSessionView view;
  Session session(view, ctx.settings.dateOrder);
  const DataFileOutcome opened = session.openFile(request->file);
  // These three outcomes leave records to work on. For the others nothing more is printed here:
  // the session has the view to speak through.
  if (opened != DataFileOutcome::Ok && opened != DataFileOutcome::CountMismatch &&
      opened != DataFileOutcome::PartlyUnreadable)
    return kExitFailure;
  const Recording& recording = session.recording();
  if (recording.empty()) return nothingToCompute("the file holds no records");
  // Like show, a file that was not read whole still gets its figures, with status 1.
  const int computed = statsOver(ctx, *request, recording);
  return computed == kExitOk && opened != DataFileOutcome::Ok ? kExitFailure : computed;
}

// Joins the path of cmdStats once the records are there; a file name among `args` is a usage error
// here.
int statsOfRecording(Context& ctx, const std::vector<std::string>& args, const Recording& recording) {
  std::string why;
  const std::optional<StatsRequest> request = parseStatsArguments(args, &why, false);
  if (!request) return usageError(why);
  if (recording.empty()) return nothingToCompute("no records");
  return statsOver(ctx, *request, recording);
}

namespace {

// Narrows the window, checks the limits, then either hands over to the daily form or computes
// everything before printing. All refusals come before the first write, so a failed request leaves
// standard output empty.
int statsOver(Context& ctx, const StatsRequest& r, const Recording& recording) {
  const StatsRequest* request = &r;

  // The window: the whole recording unless --from or --to narrow it.
  RecordRange range = wholeRecording(recording);
  if (request->from || request->to) {
    // A missing bound becomes the lowest or highest clock value, so --to alone runs from the first
    // record up to that time.
    range = recordsBetween(recording, request->from.value_or(0), request->to.value_or(UINT32_MAX));
    if (range.empty())
      return nothingToCompute("no records between " + (request->from ? isoTimeText(*request->from) : "the start") +
                              " and " + (request->to ? isoTimeText(*request->to) : "the end") + ": " +
                              recordingSpan(recording));
  }
  const int32_t model = recording.model();
  StatsResults results;
  // Checked ahead of the daily branch so that it holds for both forms. One limit on a channel the
  // model lacks stops the command instead of being skipped.
  for (const Limit& limit : request->limits)
    if (!channelAnalysable(model, limit.channel))
      return nothingToCompute("the model (" + std::to_string(model) + ") has no " + kChannelName[limit.channel] +
                              ": limit " + limitText(limit));
  // The daily form gets the window and limits and does its own computing; nothing below this
  // branch runs for it. Neither --json nor --csv means the table.
  if (request->daily) {
    const DailyForm form = request->json ? DailyForm::Json : request->csv ? DailyForm::Csv : DailyForm::Table;
    if (!writeStdout(dailyText(recording, range, request->limits, form, ctx.settings.dateOrder, ctx.options.csv)))
      return kExitFailure;
    return kExitOk;
  }
  if (request->decay) {
    // Taken from the whole recording and not from `range`, so the decay may lie outside --from and
    // --to.
    const RecordRange decayRange = recordsBetween(recording, request->decayFrom, request->decayTo);
    if (decayRange.empty())
      return nothingToCompute("--decay: no records between " + isoTimeText(request->decayFrom) + " and " +
                              isoTimeText(request->decayTo) + ": " + recordingSpan(recording));
    std::string reason;
    // The fit can fail even with records in the window; the reason is then reported and the
    // statistics are not printed either.
    results.decay = fitCo2Decay(recording, decayRange, request->outdoor.value_or(kDefaultOutdoorCo2Ppm), &reason);
    if (!results.decay) return nothingToCompute("--decay: " + reason);
  }

  results.statistics = computeStatistics(recording, range);
  for (const Limit& limit : request->limits) results.limits.push_back(evaluateLimit(recording, range, limit));
  // A model without CO leaves the list empty. The means are taken over the same window as the
  // statistics.
  if (channelAnalysable(model, CarbonMonoxide))
    for (const AveragingGuideline& g : carbonMonoxideGuidelines())
      results.guidelines.push_back(highestTrailingMean(recording, range, g));

  // The text is complete before any of it is written, and a failed write, such as a closed pipe,
  // still gives status 1.
  const std::string text =
      request->json ? statsJson(recording, results) : statsTable(recording, results, ctx.settings.dateOrder);
  return writeStdout(text) ? kExitOk : kExitFailure;
}

}  // namespace

}  // namespace dl::cli
