// File commands of datalogger-cli: show and export.
#include <cstdio>
#include <memory>
#include <string>

#include "app/cli/cli_options.h"
#include "app/cli/cli_ui.h"
#include "files/csv_export.h"
#include "files/data_file.h"
#include "views/table_text.h"

namespace dl::cli {

namespace {

// Reads the data file named by the command's one argument. The reader reports its
// outcome on stderr. Null when there is nothing to show (the file could not be
// opened or is no data file); *complete tells whether the record count matched.
std::unique_ptr<RecordStore> readDataFile(const Context& ctx, bool* complete) {
  auto store = std::make_unique<RecordStore>();
  CliUi ui;
  const LoadOutcome r = load_file(ctx.options.args[0], *store, ctx.settings.sLocal.dateFormat, ui);
  if (r == LoadOutcome::CannotOpen || r == LoadOutcome::Refused) return nullptr;
  *complete = r == LoadOutcome::Ok;
  return store;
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
  bool complete = false;
  const auto store = readDataFile(ctx, &complete);
  if (!store) return kExitFailure;

  const int dateFormat = ctx.settings.sLocal.dateFormat;
  std::string out;
  out.reserve(static_cast<std::size_t>(store->loggedRecNo) * 64);
  for (int i = 0; i < store->loggedRecNo; ++i) {
    bool first = true;
    for (int column = 1; column <= kTableColumns; ++column) {
      if (!tableColumnFilled(store->currProductId, column)) continue;
      std::string text = tableCellText(*store, dateFormat, i, column);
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
  bool complete = false;
  const auto store = readDataFile(ctx, &complete);
  if (!store) return kExitFailure;

  const int dateFormat = ctx.settings.sLocal.dateFormat;
  if (ctx.options.output == "-") {
    std::string out;
    writeCsv(out, *store, dateFormat);
    if (!writeStdout(out)) return kExitFailure;
  } else {
    std::string error;
    if (!saveCsv(ctx.options.output, *store, dateFormat, &error)) {
      std::fprintf(stderr, "datalogger-cli: %s\n", error.c_str());
      return kExitFailure;
    }
  }
  return complete ? kExitOk : kExitFailure;
}

}  // namespace dl::cli
