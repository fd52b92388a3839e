// datalogger-cli heatmap: a channel's day-by-hour heat map of a data file as a
// PNG picture, an SVG drawing or a one-page PDF, made without a display.
#include <QGuiApplication>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "analysis/limits.h"
#include "analysis/record_range.h"
#include "analysis/shown_values.h"
#include "app/cli/cli_options.h"
#include "app/cli/cli_session_view.h"
#include "report/heat_map_file.h"
#include "session/session.h"

namespace dl::cli {
namespace {

constexpr const char* kIsoForm = "YYYY-MM-DDTHH:MM:SS";

// What the command line asks for, before the data file is opened. A channel of -1 means none was
// given yet, and an empty optional leaves that end of the range open. A result that leaves
// parseHeatMapArguments has a channel of 0 or more.
struct HeatMapArguments {
  std::string file;
  int channel = -1;
  std::optional<LoggerClock> from, to;
  std::vector<Limit> limits;
};

bool clockBefore(LoggerClock a, LoggerClock b) { return a < b; }

// The command's own arguments; a usage message in *why when they are wrong.
std::optional<HeatMapArguments> parseHeatMapArguments(const std::vector<std::string>& args, std::string* why) {
  HeatMapArguments h;
  // A flag of its own, since an empty argument is also taken as the file and must still block a
  // second one.
  bool haveFile = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Null when the option is the last argument, so it is tested before it is read.
    const std::string* value = i + 1 < args.size() ? &args[i + 1] : nullptr;
    // Reads the value after --from or --to and steps i past it, so that the loop does not take the
    // time for the data file. The comma operator sets *why before the return gives false.
    const auto time = [&](std::optional<LoggerClock>& out) {
      if (!value) return *why = a + " needs a time " + kIsoForm, false;
      out = parseIsoTime(*value);
      if (!out) return *why = a + " needs a time " + kIsoForm + ", not " + *value, false;
      ++i;
      return true;
    };
    if (a == "--channel") {
      if (!value) return *why = "--channel needs a channel (Tair RH DP WBT CO CO2 Vel)", std::nullopt;
      h.channel = channelByShortName(value->data(), value->size());
      if (h.channel < 0)
        return *why = "unknown channel \"" + *value + "\" (channels: Tair RH DP WBT CO CO2 Vel)", std::nullopt;
      ++i;
    } else if (a == "--from") {
      if (!time(h.from)) return std::nullopt;
    } else if (a == "--to") {
      if (!time(h.to)) return std::nullopt;
    } else if (a == "--limit") {
      if (!value) return *why = "--limit needs a channel, > or < and a number (CO2>1000)", std::nullopt;
      // Limits add up in the order given, while a repeated --channel, --from or --to overwrites
      // the earlier one.
      const std::optional<Limit> limit = parseLimit(*value, why);
      if (!limit) return std::nullopt;
      h.limits.push_back(*limit);
      ++i;
    } else if (a.size() > 1 && a[0] == '-') {
      // A lone - is too short for this branch and counts as a file name.
      return *why = "unknown option " + a + " for heatmap", std::nullopt;
    } else if (!haveFile) {
      h.file = a;
      haveFile = true;
    } else {
      return *why = "heatmap needs one data file", std::nullopt;
    }
  }
  if (!haveFile) return *why = "heatmap needs one data file", std::nullopt;
  if (h.channel < 0) return *why = "heatmap needs --channel (Tair RH DP WBT CO CO2 Vel)", std::nullopt;
  // Equal times pass and leave a range of a single moment.
  if (h.from && h.to && clockBefore(*h.to, *h.from))
    return *why = "--from " + isoTimeText(*h.from) + " is after --to " + isoTimeText(*h.to), std::nullopt;
  return h;
}

// Gives the failure status, not the usage one: the arguments were well formed, but the recording
// has nothing to match them.
int nothingToDraw(const std::string& message) {
  std::fprintf(stderr, "datalogger-cli: %s\n", message.c_str());
  return kExitFailure;
}

// Text needs fonts, which need a GUI application; without a platform asked for,
// it takes the one that needs no display.
int writeHeatMap(const Recording& recording, const HeatMapRequest& request, const std::string& output) {
  // Must come before the QGuiApplication, which picks its platform plugin while it is built. A
  // value the user has set is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Qt keeps hold of argc and argv, so they are declared before app and outlive it.
  int argc = 1;
  char name[] = "datalogger-cli";
  char* argv[] = {name, nullptr};
  QGuiApplication app(argc, argv);
  std::string why;
  if (!writeHeatMapFile(output, recording, request, &why)) {
    std::fprintf(stderr, "datalogger-cli: cannot write %s: %s\n", output.c_str(), why.c_str());
    return kExitFailure;
  }
  return kExitOk;
}

}  // namespace

// The arguments and the output name are checked before the file is opened, so a usage error
// returns before anything is read or drawn.
int cmdHeatmap(Context& ctx) {
  std::string why;
  const std::optional<HeatMapArguments> args = parseHeatMapArguments(ctx.options.args, &why);
  if (!args) return usageError(why);
  const std::string& output = ctx.options.output;
  if (output.empty() || output == "-") return usageError("heatmap needs -o OUT.png, OUT.svg or OUT.pdf");
  if (!pictureFormatOf(output)) return usageError("heatmap writes .png, .svg or .pdf, not " + output);

  CliSessionView view;
  Session session(view, ctx.settings.dateOrder);
  const DataFileOutcome opened = session.openFile(args->file);
  if (opened != DataFileOutcome::Ok && opened != DataFileOutcome::CountMismatch &&
      opened != DataFileOutcome::PartlyUnreadable)
    return kExitFailure;
  const Recording& recording = session.recording();
  // From here on record 0 and the last record exist, which the message about the recording's span
  // relies on.
  if (recording.empty()) return nothingToDraw("the file holds no records");

  HeatMapRequest request;
  request.channel = args->channel;
  request.dateOrder = ctx.settings.dateOrder;
  request.range = wholeRecording(recording);
  if (args->from || args->to) {
    // A missing end becomes the lowest or highest 32-bit clock value: with --from alone, the upper
    // bound is UINT32_MAX.
    request.range = recordsBetween(recording, args->from.value_or(0), args->to.value_or(UINT32_MAX));
    if (request.range.empty())
      return nothingToDraw("no records between " + (args->from ? isoTimeText(*args->from) : "the start") + " and " +
                           (args->to ? isoTimeText(*args->to) : "the end") + ": the recording runs from " +
                           isoTimeText(recording.clock(0)) + " to " +
                           isoTimeText(recording.clock(recording.size() - 1)));
  }
  const int32_t model = recording.model();
  if (!channelAnalysable(model, args->channel))
    return nothingToDraw("the model (" + std::to_string(model) + ") has no " + kChannelName[args->channel]);
  // One limit on a channel the model lacks stops the command, instead of being dropped from the
  // picture without a word.
  for (const Limit& limit : args->limits)
    if (!channelAnalysable(model, limit.channel))
      return nothingToDraw("the model (" + std::to_string(model) + ") has no " + kChannelName[limit.channel] +
                           ": limit " + limitText(limit));
  request.limits = args->limits;

  // A failed write returns at once; how well the file was read matters only once the picture
  // exists.
  const int written = writeHeatMap(recording, request, output);
  if (written != kExitOk) return written;
  // Like show, a file that was not read whole still gets its picture, with status 1.
  return opened == DataFileOutcome::Ok ? kExitOk : kExitFailure;
}

}  // namespace dl::cli
