// archive export: a download, or a logger's or a place's history, as a file of
// any record format or as text on standard output.
#include <string>

#include "app/cli/cli_archive_open.h"
#include "app/cli/cli_archive_subcommands.h"
#include "files/record_file_writer.h"
#include "files/record_formats.h"

namespace dl::cli::archive_cli {

namespace {

// The settings' date order serves both the records and today's date, so that the two agree within
// one file.
RecordWriterOptions writerOptions(const Context& ctx) {
  return {ctx.settings.dateOrder, todayDateText(ctx.settings.dateOrder), ctx.options.csv};
}

// Standard output takes the text formats only; any other target a file of the format.
int exportDownload(const Context& ctx, Archive& archive, int64_t number, RecordFormat format) {
  // Unlike a history, a download is read whole before anything is written.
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
  // The text is collected first, so a writer that fails leaves nothing on standard output.
  std::string text;
  if (!writeRecording(*makeRecordTextWriter(format, text, writerOptions(ctx)), *recording, &why)) {
    fail(why);
    return kExitFailure;
  }
  return writeStdout(text) ? kExitOk : kExitFailure;
}

}  // namespace

int archiveExport(const Context& ctx, const ArchiveArgs& a) {
  if (!a.words.empty()) return usageError("archive export: unexpected argument " + a.words[0]);
  if (ctx.options.output.empty()) return usageError("archive export needs -o OUT (or -o -)");
  // Counts the sources named: --logger with --download makes 2 and is refused, as is 0 when none
  // is given.
  const int sources = (a.logger.empty() ? 0 : 1) + (a.download.empty() ? 0 : 1) + (a.place.empty() ? 0 : 1);
  if (sources != 1) return usageError("archive export needs --logger ID, --place NAME or --download N");
  if (a.downloads || a.places) return usageError("archive export takes no --downloads or --places");
  std::string unknown;
  // The data file format is the fallback here, where cmdExport falls back to CSV. The format is
  // settled before the archive is opened, so a bad name costs no access to it.
  const std::optional<RecordFormat> format = recordFormatOf(ctx.options.output, RecordFormat::DataFile, &unknown);
  if (!format) return usageError("archive export: " + unknown);
  // A download is a fixed set of records, so the options that narrow a history are refused instead
  // of being ignored.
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
  // One source is already certain; this still refuses --model with --place and reads the model and
  // the times.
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
  // Has to come before either way of writing, since both read the ID and model from what. For a
  // place it changes nothing.
  if (const int status = resolveLogger(*archive, a, what); status != kExitOk) return status;
  if (ctx.options.output != "-") {
    if (!saveHistory(*archive, what, ctx.options.output, nullptr, &why)) {
      fail(why);
      return kExitFailure;
    }
    return kExitOk;
  }
  // Written as it is read: a history of millions of records is never held whole.
  if (!writeHistoryInPieces(*archive, what, writeStdoutPiece, nullptr, &why)) {
    // Pieces may already be on standard output by now, so the exit status is what tells a reader
    // that the text is not whole.
    fail(why);
    return kExitFailure;
  }
  return kExitOk;
}

}  // namespace dl::cli::archive_cli
