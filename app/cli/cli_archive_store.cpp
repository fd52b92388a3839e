// Storing into the archive: archive import of data files, and the store that
// follows a download.
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>

#include "app/cli/cli_archive_open.h"
#include "app/cli/cli_archive_subcommands.h"
#include "app/cli/cli_iso_time.h"
#include "archive/store_outcome_text.h"
#include "files/data_file.h"
#include "model/recording.h"

namespace dl::cli::archive_cli {

// One file that fails does not stop the others: its reason is printed, the status becomes a
// failure and the loop goes on. Files stored before or after it stay stored.
int archiveImport(const Context& ctx, const ArchiveArgs& a) {
  if (a.words.empty()) return usageError("archive import needs one or more data files");
  if (!a.logger.empty() || !a.model.empty() || !a.from.empty() || !a.to.empty() || !a.download.empty() || a.downloads ||
      !a.place.empty() || a.places)
    return usageError("archive import takes data files only");
  std::string why;
  auto archive = openArchive(ctx, &why);
  if (!archive) {
    fail(why);
    return kExitFailure;
  }
  int status = kExitOk;
  bool reporting = true;
  for (const std::string& file : a.words) {
    const DataFileRead read = readDataFileAt(file, ctx.settings.dateOrder);
    // Records whose dates could not be read would go into the history at a wrong time.
    if (!read.hasRecording() || read.outcome == DataFileOutcome::PartlyUnreadable) {
      fail(file + " not imported: " + read.reason);
      status = kExitFailure;
      continue;
    }
    DownloadFacts facts;
    // The time of the import, taken anew for each file, not the time the file was made.
    facts.pcTimeUtc = static_cast<int64_t>(std::time(nullptr));
    facts.utcOffsetSeconds = localUtcOffsetNow(facts.pcTimeUtc);
    std::error_code ec;
    // The form with an error code does not throw; if the full path cannot be had, the name as
    // typed is kept. For an import the port field holds this path.
    const std::filesystem::path full = std::filesystem::absolute(file, ec);
    facts.port = ec ? file : full.string();
    // A file that was read with a count mismatch is stored too, but not as complete, and archive
    // list shows it as "cut short".
    facts.complete = read.outcome == DataFileOutcome::Ok;
    facts.imported = true;
    const auto outcome = archive->store(read.recording, facts, &why);
    if (!outcome) {
      fail(file + " not imported: " + why);
      status = kExitFailure;
      continue;
    }
    // Stored; a report that cannot be written makes the status a failure, said once.
    if (reporting && !writeStdout(file + ": download " + std::to_string(outcome->download) + ": " +
                                  storeOutcomeText(*outcome) + "\n"))
      reporting = false, status = kExitFailure;
  }
  return status;
}

}  // namespace dl::cli::archive_cli

namespace dl::cli {

using namespace archive_cli;

// False only when opening or storing failed; having nothing to store, or --no-archive, counts as
// success.
bool storeDownload(const Context& ctx, const Recording& recording, bool complete, const std::string& port) {
  if (ctx.options.noArchive) return true;
  // Only a broken download without records is skipped; a complete one that is empty is stored like
  // any other.
  if (!complete && recording.empty()) {
    std::fprintf(stderr, "Nothing stored in the archive: no records came.\n");
    return true;
  }
  DownloadFacts facts;
  facts.pcTimeUtc = static_cast<int64_t>(std::time(nullptr));
  facts.utcOffsetSeconds = localUtcOffsetNow(facts.pcTimeUtc);
  facts.port = port;
  facts.complete = complete;
  std::string why;
  auto archive = openArchive(ctx, &why);
  // If the archive did not open, why already holds the reason, and the test below reports both
  // failures alike.
  const auto outcome = archive ? archive->store(recording, facts, &why) : std::nullopt;
  if (!outcome) {
    fail("not stored in the archive: " + why);
    return false;
  }
  // Goes to stderr, unlike the lines of archive import, which go to standard output.
  std::fprintf(stderr, "%s\n", storeOutcomeText(*outcome).c_str());
  return true;
}

}  // namespace dl::cli
