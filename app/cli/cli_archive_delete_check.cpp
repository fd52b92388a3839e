// archive delete and archive check: the archive's upkeep.
#include <string>

#include "app/cli/cli_archive_open.h"
#include "app/cli/cli_archive_subcommands.h"

namespace dl::cli::archive_cli {

int archiveDelete(const Context& ctx, const ArchiveArgs& a) {
  if (!a.words.empty()) return usageError("archive delete: unexpected argument " + a.words[0]);
  // An empty text is no number to parseCount, so a missing --download fails in the same test as a
  // malformed one.
  const std::optional<int64_t> number = parseCount(a.download);
  if (!number || !a.logger.empty() || !a.model.empty() || !a.from.empty() || !a.to.empty() || a.downloads ||
      !a.place.empty() || a.places)
    return usageError("archive delete needs --download N (and nothing else)");
  std::string why;
  auto archive = openArchive(ctx, &why);
  // When the archive does not open, || skips the deletion; either way the reason is in why.
  if (!archive || !archive->deleteDownload(*number, &why)) {
    fail(why);
    return kExitFailure;
  }
  // The download is already gone here, so a failure status from the write does not mean that it is
  // still kept.
  return writeStdout("Deleted download " + std::to_string(*number) + ".\n") ? kExitOk : kExitFailure;
}

int archiveCheck(const Context& ctx, const ArchiveArgs& a) {
  if (!a.words.empty()) return usageError("archive check: unexpected argument " + a.words[0]);
  // --surveys and -o need no test, because cmdArchive has refused them for this subcommand.
  if (!a.logger.empty() || !a.model.empty() || !a.from.empty() || !a.to.empty() || !a.download.empty() || a.downloads ||
      !a.place.empty() || a.places)
    return usageError("archive check takes no options");
  std::string why;
  auto archive = openArchive(ctx, &why);
  // Empty both when the archive did not open and when the check could not run. Past the next test
  // archive is therefore not null.
  const auto found = archive ? archive->check(&why) : std::nullopt;
  if (!found) {
    fail(why);
    return kExitFailure;
  }
  const std::string where = archive->location().displayText();
  std::string text;
  if (found->problems.empty()) {
    text = "The archive " + where + " is sound (checked " + found->checked + ").\n";
  } else {
    text = "The archive " + where + " is damaged (checked " + found->checked + "):\n";
    for (const std::string& p : found->problems) text += "  " + p + "\n";
  }
  if (!writeStdout(text)) return kExitFailure;
  // Damage gives the same exit status as a check that could not run; the report on standard output
  // tells them apart.
  return found->problems.empty() ? kExitOk : kExitFailure;
}

}  // namespace dl::cli::archive_cli
