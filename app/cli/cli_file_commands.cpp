// File commands of datalogger-cli: show and export.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "app/cli/cli_options.h"
#include "app/cli/cli_session_view.h"
#include "app/cli/full_tool.h"
#include "files/record_formats.h"
#ifdef DATALOGGER_CLI_FULL
#include "files/record_file_writer.h"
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

}  // namespace

bool writeStdoutPiece(std::string_view text, std::string* why) {
  errno = 0;
  if (std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0) return true;
  const int error = errno;
  if (why)
    *why = std::string("cannot write to standard output") + (error ? ": " : "") + (error ? std::strerror(error) : "");
  return false;
}

bool writeStdout(const std::string& text) {
  std::string why;
  if (writeStdoutPiece(text, &why)) return true;
  std::fprintf(stderr, "datalogger-cli: %s\n", why.c_str());
  return false;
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
// The format goes by OUT's extension; a name without one, and standard output, take CSV.
int cmdExport(Context& ctx) {
  if (ctx.options.args.size() != 1) return usageError("export needs one data file");
  if (ctx.options.output.empty()) return usageError("export needs -o OUT.csv (or -o - for standard output)");
  std::string unknown;
  const std::optional<RecordFormat> format = recordFormatOf(ctx.options.output, RecordFormat::Csv, &unknown);
  if (!format) return usageError("export: " + unknown);
#ifndef DATALOGGER_CLI_FULL
  // The workbook library is the full tool's.
  if (!recordFormatRow(*format).text) return runFullTool(ctx);
#endif
  CliSessionView view;
  Session session(view, ctx.settings.dateOrder);
  bool complete = false;
  if (!openDataFile(ctx, session, &complete)) return kExitFailure;

  const RecordWriterOptions options{ctx.settings.dateOrder, std::string(), ctx.options.csv};
  std::string error;
  if (ctx.options.output == "-") {
    std::string out;
    if (!writeRecording(*makeRecordTextWriter(*format, out, options), session.recording(), &error)) {
      std::fprintf(stderr, "datalogger-cli: %s\n", error.c_str());
      return kExitFailure;
    }
    if (!writeStdout(out)) return kExitFailure;
  } else {
#ifdef DATALOGGER_CLI_FULL
    const std::unique_ptr<RecordWriter> writer = makeRecordFileWriter(*format, ctx.options.output, options);
#else
    const std::unique_ptr<RecordWriter> writer = makeRecordTextFileWriter(*format, ctx.options.output, options);
#endif
    if (!writeRecording(*writer, session.recording(), &error)) {
      // The writers' reasons name the file already ("cannot write OUT: ...").
      std::fprintf(stderr, "datalogger-cli: %s\n", error.c_str());
      return kExitFailure;
    }
  }
  return complete ? kExitOk : kExitFailure;
}

}  // namespace dl::cli
