// File commands of datalogger-cli: show and export.
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/cli/cli_options.h"
#include "app/cli/cli_session_view.h"
#include "files/csv_export.h"
#include "app/cli/full_tool.h"
#ifdef DATALOGGER_CLI_FULL
#include "files/xlsx_export.h"
#endif
#include "session/session.h"
#include "views/table_text.h"

namespace dl::cli {

namespace {

// Opens the data file named by the command's one argument in a session, which
// reports the outcome and its cause on stderr. False when there is nothing to show
// (the file could not be read or is no data file); *complete tells whether it was
// read whole: every record announced, every date, time and value readable.
bool openDataFile(const Context& ctx, Session& session, bool* complete) {
  const DataFileOutcome r = session.openFile(ctx.options.args[0]);
  *complete = r == DataFileOutcome::Ok;
  return r == DataFileOutcome::Ok || r == DataFileOutcome::CountMismatch || r == DataFileOutcome::PartlyUnreadable;
}

bool endsWithNoCase(const std::string& text, const std::string& suffix) {
  if (text.size() < suffix.size()) return false;
  for (std::size_t i = 0; i < suffix.size(); ++i) {
    const char a = static_cast<char>(std::tolower(static_cast<unsigned char>(text[text.size() - suffix.size() + i])));
    if (a != suffix[i]) return false;
  }
  return true;
}

}  // namespace

bool writeStdout(const std::string& text) {
  errno = 0;
  const bool ok = std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0;
  if (!ok) {
    const int why = errno;
    std::fprintf(stderr, "datalogger-cli: cannot write to standard output%s%s\n", why ? ": " : "",
                 why ? std::strerror(why) : "");
  }
  return ok;
}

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
  int columns[kTableColumns];
  int columnCount = 0;
  for (int column = 1; column <= kTableColumns; ++column)
    if (tableColumnFilled(recording.model(), column)) columns[columnCount++] = column;

  // Each row is put together in place and appended whole: no string per cell. The
  // text goes out in pieces, so that one buffer serves the whole table.
  constexpr std::size_t kPiece = 64 * 1024;
  TableCellWriter cells(recording, ctx.settings.dateOrder);
  char row[kTableColumns * (TableCellWriter::kCellMax + 1) + 1];
  std::string out;
  out.reserve(kPiece + sizeof row);
  for (int i = 0; i < recording.size(); ++i) {
    if (out.size() >= kPiece) {
      if (!writeStdout(out)) return kExitFailure;
      out.clear();
    }
    char* p = row;
    for (int k = 0; k < columnCount; ++k) {
      if (k > 0) *p++ = '\t';
      char* const start = p;
      p = cells.write(i, columns[k], p);
      while (p > start && p[-1] == ' ') --p;
    }
    *p++ = '\n';
    out.append(row, static_cast<std::size_t>(p - row));
  }
  if (!writeStdout(out)) return kExitFailure;
  return complete ? kExitOk : kExitFailure;
}

// Like show, a file whose count does not match is still exported, with exit status 1.
int cmdExport(Context& ctx) {
  if (ctx.options.args.size() != 1) return usageError("export needs one data file");
  if (ctx.options.output.empty()) return usageError("export needs -o OUT.csv (or -o - for standard output)");
  const bool workbook = ctx.options.output != "-" && endsWithNoCase(ctx.options.output, ".xlsx");
#ifndef DATALOGGER_CLI_FULL
  // The workbook library is the full tool's.
  if (workbook) return runFullTool(ctx);
#endif
  CliSessionView view;
  Session session(view, ctx.settings.dateOrder);
  bool complete = false;
  if (!openDataFile(ctx, session, &complete)) return kExitFailure;

  const int dateOrder = ctx.settings.dateOrder;
  std::string error;
  if (ctx.options.output == "-") {
    std::string out;
    if (!writeCsv(out, session.recording(), dateOrder, ctx.options.csv, &error)) {
      std::fprintf(stderr, "datalogger-cli: %s\n", error.c_str());
      return kExitFailure;
    }
    if (!writeStdout(out)) return kExitFailure;
  } else {
#ifdef DATALOGGER_CLI_FULL
    const bool saved = workbook ? saveXlsx(ctx.options.output, session.recording(), dateOrder, &error)
                                : saveCsv(ctx.options.output, session.recording(), dateOrder, ctx.options.csv, &error);
#else
    const bool saved = saveCsv(ctx.options.output, session.recording(), dateOrder, ctx.options.csv, &error);
#endif
    if (!saved) {
      // The writers' reasons name the file already ("cannot write OUT: ...").
      std::fprintf(stderr, "datalogger-cli: %s\n", error.c_str());
      return kExitFailure;
    }
  }
  return complete ? kExitOk : kExitFailure;
}

}  // namespace dl::cli
