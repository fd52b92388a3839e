// The archive the archive command works on, and the loggers in it as the user
// names them.
#pragma once

#include <memory>
#include <string>

#include "app/cli/cli_archive_args.h"
#include "app/cli/cli_options.h"
#include "archive/archive.h"
#include "archive/history_export.h"

namespace dl::cli::archive_cli {

void fail(const std::string& message);

// The archive of --archive, else the user's choice in the preferences the window
// keeps, else the default file in the user's data folder.
std::unique_ptr<Archive> openArchive(const Context& ctx, std::string* why);

// The ID of a logger as the user gives it: its bytes, or the text the lists show
// for them (an ID with bytes that are not UTF-8 is typed as it is shown).
std::string loggerIdFor(Archive& archive, const std::string& given);

// The logger's ID as the archive keeps it and, unless given, its model; a status
// other than kExitOk, said, when the archive holds no such logger.
int resolveLogger(Archive& archive, const ArchiveArgs& a, HistoryExport& what);

}  // namespace dl::cli::archive_cli
