// archive place: where a logger stands from a time on.
#include <string>

#include "app/cli/cli_archive_open.h"
#include "app/cli/cli_archive_subcommands.h"
#include "app/cli/cli_iso_time.h"
#include "archive/place_name.h"
#include "model/readable_text.h"

namespace dl::cli::archive_cli {

int archivePlace(const Context& ctx, const ArchiveArgs& a) {
  // The name has to be a single word of the command line, so one with blanks needs quotes in the
  // shell.
  if (a.words.size() != 1 || a.logger.empty() || !a.to.empty() || !a.download.empty() || !a.place.empty() ||
      a.downloads || a.places)
    return usageError("archive place needs --logger ID [--model M] [--from ISO] and the place's name");
  const std::string& name = a.words[0];
  // The name is checked before the archive is opened.
  if (const auto problem = placeNameProblem(name)) return usageError("archive place: " + *problem);
  HistoryExport what;
  // Reused for --logger, --model and --from alone, as --to and --place are refused above. Without
  // --from the default start of HistoryExport stands.
  if (const auto problem = readSource("archive place", a, what)) return usageError(*problem);
  std::string why;
  auto archive = openArchive(ctx, &why);
  if (!archive) {
    fail(why);
    return kExitFailure;
  }
  // setPlace takes the ID as the archive keeps it and a definite model, so both are settled first.
  if (const int status = resolveLogger(*archive, a, what); status != kExitOk) return status;
  if (!archive->setPlace(what.id, what.model, what.fromClock, name, &why)) {
    fail(why);
    return kExitFailure;
  }
  // The place is already set, so a failure status here concerns the message only.
  return writeStdout("Logger " + readableText(what.id) + " stands in " + name + " from " +
                     isoClockText(what.fromClock) + " on.\n")
             ? kExitOk
             : kExitFailure;
}

}  // namespace dl::cli::archive_cli
