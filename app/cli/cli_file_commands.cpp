// File commands of datalogger-cli: show and export.
#include <cstdio>
#include <string>

#include "app/cli/cli_options.h"
#include "app/cli/cli_session_view.h"
#include "files/csv_export.h"
#include "session/session.h"
#include "views/table_text.h"

namespace dl::cli {

namespace {

// Opens the data file named by the command's one argument in a session, which
// reports the outcome on stderr. False when there is nothing to show (the file
// could not be read or is no data file); *complete tells whether the record count
// matched.
bool openDataFile(const Context& ctx, Session& session, bool* complete) {
  const DataFileOutcome r = session.openFile(ctx.options.args[0]);
  *complete = r == DataFileOutcome::Ok;
  return r == DataFileOutcome::Ok || r == DataFileOutcome::CountMismatch;
}

bool writeStdout(const std::string& text) {
  const bool ok = std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0;
  if (!ok) std::fprintf(stderr, "datalogger-cli: cannot write to standard output\n");
  return ok;
}

}  // namespace

// A short or over-long file is still shown (as the window would show it), but the
// exit status reports the failed count check.
int cmdShow(Context& ctx) {
  if (ctx.options.args.size() != 1) return usageError("show needs one data file");
  if (!ctx.options.output.empty()) return usageError("show prints to standard output; -o belongs to export");
  CliSessionView view;
  Session session(view, ctx.settings.dateOrder);
  bool complete = false;
  if (!openDataFile(ctx, session, &complete)) return kExitFailure;

  const Recording& recording = session.recording();
  const int dateOrder = ctx.settings.dateOrder;
  std::string out;
  out.reserve(static_cast<std::size_t>(recording.size()) * 64);
  for (int i = 0; i < recording.size(); ++i) {
    bool first = true;
    for (int column = 1; column <= kTableColumns; ++column) {
      if (!tableColumnFilled(recording.model(), column)) continue;
      std::string text = tableCellText(recording, dateOrder, i, column);
      while (!text.empty() && text.back() == ' ') text.pop_back();
      if (!first) out.push_back('\t');
      first = false;
      out.append(text);
    }
    out.push_back('\n');
  }
  if (!writeStdout(out)) return kExitFailure;
  return complete ? kExitOk : kExitFailure;
}

// Like show, a file whose count does not match is still exported, with exit status 1.
int cmdExport(Context& ctx) {
  if (ctx.options.args.size() != 1) return usageError("export needs one data file");
  if (ctx.options.output.empty()) return usageError("export needs -o OUT.csv (or -o - for standard output)");
  CliSessionView view;
  Session session(view, ctx.settings.dateOrder);
  bool complete = false;
  if (!openDataFile(ctx, session, &complete)) return kExitFailure;

  const int dateOrder = ctx.settings.dateOrder;
  if (ctx.options.output == "-") {
    std::string out;
    writeCsv(out, session.recording(), dateOrder);
    if (!writeStdout(out)) return kExitFailure;
  } else {
    std::string error;
    if (!saveCsv(ctx.options.output, session.recording(), dateOrder, &error)) {
      std::fprintf(stderr, "datalogger-cli: %s\n", error.c_str());
      return kExitFailure;
    }
  }
  return complete ? kExitOk : kExitFailure;
}

}  // namespace dl::cli
