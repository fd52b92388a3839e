/*
 * Turns the words typed after "archive" into an ArchiveArgs and then into the history to read,
 * without opening an archive. readArgs only sorts words into fields; readSource then checks which
 * fields go together and converts their texts to a model and clocks. Both return a usage message
 * on a problem and an empty optional on success, and both may have filled part of their result
 * before they fail.
 */
#include "app/cli/cli_archive_args.h"

#include "app/cli/cli_iso_time.h"
#include "model/channels.h"

namespace dl::cli::archive_cli {

namespace {

// "a model code (96 to 99) or name (40361 to 40364)": the first and the last model.
std::string modelChoices() {
  // front() and back() need at least one model in the table.
  const LoggerModel& first = loggerModels().front();
  const LoggerModel& last = loggerModels().back();
  return "a model code (" + std::to_string(first.code) + " to " + std::to_string(last.code) + ") or name (" +
         first.name + " to " + last.name + ")";
}

// A model as its code or its name.
std::optional<int32_t> parseModel(const std::string& text) {
  // Only a number gets past this line, so 96 can be taken as a code, while 40361, being no code,
  // goes on to be compared with the names.
  const std::optional<int64_t> v = parseCount(text);
  if (!v) return std::nullopt;
  if (isValidModel(*v)) return static_cast<int32_t>(*v);
  for (const LoggerModel& m : loggerModels())
    if (text == m.name) return m.code;
  return std::nullopt;
}

}  // namespace

std::optional<int64_t> parseCount(const std::string& text) {
  // Eighteen digits stay below 10^18, which int64_t holds, so the sum below cannot overflow.
  if (text.empty() || text.size() > 18) return std::nullopt;
  int64_t v = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  return v;
}

std::optional<std::string> readArgs(const std::vector<std::string>& args, ArchiveArgs& out, bool handOn) {
  // args[0] is the subcommand itself, so reading starts at 1.
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next word and moves i past it, so the loop does not read it again. An empty value
    // counts as missing, which lets an empty field mean "option not given" everywhere else.
    auto value = [&](std::string& v) {
      if (i + 1 >= args.size() || args[i + 1].empty()) return false;
      v = args[++i];
      return true;
    };
    if (a == "--downloads") {
      out.downloads = true;
    } else if (a == "--places") {
      out.places = true;
    } else if (a == "--surveys") {
      out.surveys = true;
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
      // The loop still picks out its own options after an unknown one, and words stays empty in
      // this mode.
      out.rest.push_back(a);
    } else if (a.size() > 1 && a[0] == '-' && a != "-") {
      return "archive: unknown option " + a;
    } else {
      out.words.push_back(a);
    }
  }
  return std::nullopt;
}

std::optional<std::string> readSource(const std::string& command, const ArchiveArgs& a, HistoryExport& what) {
  // True when both are empty or both are set, so exactly one source gets through.
  if (a.logger.empty() == a.place.empty()) return command + " needs --logger ID or --place NAME";
  if (!a.place.empty() && !a.model.empty()) return command + ": --model goes with --logger";
  what.place = a.place;
  // Still the text as typed; resolveLogger later puts the archive's own ID here.
  what.id = a.logger;
  if (!a.model.empty()) {
    const std::optional<int32_t> model = parseModel(a.model);
    if (!model) return command + ": --model needs " + modelChoices();
    what.model = *model;
  }
  if (!a.from.empty()) {
    const std::optional<LoggerClock> from = clockFromIso(a.from, false);
    if (!from) return command + ": --from needs a date and time, YYYY-MM-DD[THH:MM[:SS]]";
    what.fromClock = *from;
  }
  if (!a.to.empty()) {
    const std::optional<LoggerClock> to = clockFromIso(a.to, true);
    if (!to) return command + ": --to needs a date and time, YYYY-MM-DD[THH:MM[:SS]]";
    what.toClock = *to;
  }
  // Without --from or --to the defaults of HistoryExport are compared; equal times pass.
  if (what.fromClock > what.toClock) return command + ": --from is after --to";
  return std::nullopt;
}

}  // namespace dl::cli::archive_cli
