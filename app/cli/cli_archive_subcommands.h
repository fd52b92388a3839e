// The archive command's subcommands, each with the options it was given.
#pragma once

#include "app/cli/cli_archive_args.h"
#include "app/cli/cli_options.h"

namespace dl::cli::archive_cli {

int archiveList(const Context& ctx, const ArchiveArgs& a);
int archiveImport(const Context& ctx, const ArchiveArgs& a);
int archiveExport(const Context& ctx, const ArchiveArgs& a);
int archiveDelete(const Context& ctx, const ArchiveArgs& a);
int archiveCheck(const Context& ctx, const ArchiveArgs& a);
int archivePlace(const Context& ctx, const ArchiveArgs& a);
// archive stats and archive report: the history asked for, then the command's
// own options over it.
int archiveFigures(Context& ctx, const ArchiveArgs& a, bool report);

}  // namespace dl::cli::archive_cli
