// The archive command's own options, and the history they ask for.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "archive/history_export.h"

namespace dl::cli::archive_cli {

// The archive command's own options: "--name value" pairs and flags.
struct ArchiveArgs {
  std::vector<std::string> words;  // what is not an option (import's files)
  std::string logger, model, from, to, download, place;
  bool downloads = false;
  bool places = false;
  bool surveys = false;
  std::vector<std::string> rest;  // stats and report: their own options, handed on
};

// Reads the words after the subcommand; a usage message when one is wrong.
// With `handOn` the options this command does not know go to `rest`, with the
// words after them.
std::optional<std::string> readArgs(const std::vector<std::string>& args, ArchiveArgs& out, bool handOn);

// A number as the user types it: digits only.
std::optional<int64_t> parseCount(const std::string& text);

// The history asked for: a logger's (--logger, --model) or a place's (--place),
// --from and --to; a usage message when they are wrong.
std::optional<std::string> readSource(const std::string& command, const ArchiveArgs& a, HistoryExport& what);

}  // namespace dl::cli::archive_cli
