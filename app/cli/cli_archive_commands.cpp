// The archive on the command line: the archive command (list, import, export,
// delete, check, place, stats, report), each subcommand in a file of its own. The
// archive is the one of --archive, else the user's choice in the preferences the
// window keeps, else the default file in the user's data folder.
#include <string>
#include <vector>

#include "app/cli/cli_archive_args.h"
#include "app/cli/cli_archive_subcommands.h"
#include "app/cli/cli_options.h"
#include "archive/archive_location.h"

namespace dl::cli {

using namespace archive_cli;

int cmdArchive(Context& ctx) {
  const std::vector<std::string>& args = ctx.options.args;
  if (args.empty()) return usageError("archive needs list, import, export, delete, check, place, stats or report");
  if (ctx.options.noArchive) return usageError("archive: --no-archive leaves no archive to work on");
  if (!ctx.options.archive.empty()) {
    std::string why;
    if (!ArchiveLocation::parse(ctx.options.archive, &why)) return usageError("--archive: " + why);
  }
  ArchiveArgs a;
  const std::string& what = args[0];
  const bool figures = what == "stats" || what == "report";
  if (const auto problem = readArgs(args, a, figures)) return usageError(*problem);
  if (what != "export" && what != "report" && !ctx.options.output.empty())
    return usageError("archive " + what + " takes no -o");
  if (what != "list" && a.surveys) return usageError("archive " + what + " takes no --surveys");
  if (what == "list") return archiveList(ctx, a);
  if (what == "place") return archivePlace(ctx, a);
  if (figures) return archiveFigures(ctx, a, what == "report");
  if (what == "import") return archiveImport(ctx, a);
  if (what == "export") return archiveExport(ctx, a);
  if (what == "delete") return archiveDelete(ctx, a);
  if (what == "check") return archiveCheck(ctx, a);
  return usageError("archive: unknown subcommand " + what +
                    " (list, import, export, delete, check, place, stats or report)");
}

int checkArchiveOption(const Context& ctx) {
  if (ctx.options.noArchive || ctx.options.archive.empty()) return kExitOk;
  std::string why;
  if (!ArchiveLocation::parse(ctx.options.archive, &why)) return usageError("--archive: " + why);
  return kExitOk;
}

}  // namespace dl::cli
