// archive list: the loggers, the downloads, the places or the surveys kept, one line each.
#include <string>
#include <vector>

#include "analysis/value_text.h"
#include "app/cli/cli_archive_open.h"
#include "app/cli/cli_archive_subcommands.h"
#include "app/cli/cli_iso_time.h"
#include "model/readable_text.h"

namespace dl::cli::archive_cli {

namespace {

// Writes six columns separated by tabs: ID, model, records, first and last record time, downloads.
int listLoggers(Archive& archive) {
  std::string why;
  const auto list = archive.loggers(&why);
  if (!list) {
    fail(why);
    return kExitFailure;
  }
  std::string text;
  for (const LoggerSummary& l : *list) {
    text += readableText(l.id) + "\t" + std::to_string(l.model) + "\t" + std::to_string(l.records) + "\t";
    // Without records there is no first or last time; two dashes fill both columns, so the number
    // of downloads stays the sixth.
    text += (l.records > 0 ? isoClockText(l.firstClock) + "\t" + isoClockText(l.lastClock) : std::string("-\t-"));
    text += "\t" + std::to_string(l.downloads) + "\n";
  }
  return writeStdout(text) ? kExitOk : kExitFailure;
}

int listDownloads(Archive& archive, const ArchiveArgs& a) {
  std::string why;
  // Kept in a variable of its own because the call below takes its address. An ID the archive does
  // not know comes back as typed.
  const std::string id = a.logger.empty() ? std::string() : loggerIdFor(archive, a.logger);
  // A null pointer stands for no --logger, which an empty ID could not be told from.
  const auto list = archive.downloads(a.logger.empty() ? nullptr : &id, &why);
  if (!list) {
    fail(why);
    return kExitFailure;
  }
  std::string text;
  for (const DownloadSummary& d : *list) {
    // Eight columns: number, time on the PC, ID, model, records, new records, replaced records,
    // and whether the download was complete. The time is shown with the offset stored with the
    // download, not with today's.
    text += std::to_string(d.number) + "\t" + isoPcTimeText(d.pcTimeUtc, d.utcOffsetSeconds) + "\t" +
            readableText(d.id) + "\t" + std::to_string(d.model) + "\t" + std::to_string(d.records) + "\t" +
            std::to_string(d.newRecords) + "\t" + std::to_string(d.replaced) + "\t" +
            (d.complete ? "complete" : "cut short") + "\n";
  }
  return writeStdout(text) ? kExitOk : kExitFailure;
}

// One line per place a logger stood in: ID, model, from, until (where its next
// place begins; "-" for the last), the place.
int listPlaces(Archive& archive) {
  std::string why;
  const auto list = archive.places(&why);
  if (!list) {
    fail(why);
    return kExitFailure;
  }
  std::string text;
  for (std::size_t i = 0; i < list->size(); ++i) {
    const PlaceEntry& e = (*list)[i];
    // Looks only at the following entry, so it relies on the entries of one logger standing
    // together in order of time. With entries from 1 March and 1 June, the first line ends at 1
    // June and the second shows "-". The model is compared too, because one ID can occur under
    // several models. The size test comes first to keep the index in range.
    const bool next = i + 1 < list->size() && (*list)[i + 1].id == e.id && (*list)[i + 1].model == e.model;
    text += readableText(e.id) + "\t" + std::to_string(e.model) + "\t" + isoClockText(e.fromClock) + "\t" +
            (next ? isoClockText((*list)[i + 1].fromClock) : std::string("-")) + "\t" + e.name + "\n";
  }
  return writeStdout(text) ? kExitOk : kExitFailure;
}

// One line per survey kept: name, from, to, schedule, outdoor CO2 level, dates
// left out and heating seasons (each list separated by commas, "-" for none), then
// its places, separated by tabs.
int listSurveys(Archive& archive) {
  std::string why;
  const auto kept = archive.surveys(&why);
  if (!kept) {
    fail(why);
    return kExitFailure;
  }
  // Joins with commas: two items a and b give "a,b". An empty list gives "-", so that its column
  // is not left blank.
  auto list = [](const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& s : items) text += (text.empty() ? "" : ",") + s;
    return text.empty() ? std::string("-") : text;
  };
  std::string text;
  for (const SavedSurvey& s : *kept) {
    // Seven columns that are present for each survey. The places follow them because their number
    // varies: whoever reads the line takes everything from the eighth column on as places.
    text += s.name + "\t" + s.from + "\t" + s.to + "\t" + s.schedule + "\t" + shortestNumberText(s.outdoorPpm) + "\t" +
            list(s.skipped) + "\t" + list(s.heating);
    for (const std::string& p : s.places) text += "\t" + p;
    text += "\n";
  }
  return writeStdout(text) ? kExitOk : kExitFailure;
}

}  // namespace

// Settles all usage questions before the archive is opened. Without a flag the loggers are listed.
int archiveList(const Context& ctx, const ArchiveArgs& a) {
  if (!a.words.empty()) return usageError("archive list: unexpected argument " + a.words[0]);
  if (!a.model.empty() || !a.from.empty() || !a.to.empty() || !a.download.empty() || !a.place.empty())
    return usageError("archive list takes --downloads, --logger ID, --places and --surveys only");
  if (!a.logger.empty() && !a.downloads) return usageError("archive list: --logger goes with --downloads");
  // The flags add up as 0 or 1, so two of them make 2 and are refused.
  if (a.places + a.downloads + a.surveys > 1)
    return usageError("archive list: choose one of --downloads, --places and --surveys");
  if (a.places || a.surveys) {
    std::string why;
    auto archive = openArchive(ctx, &why);
    if (!archive) {
      fail(why);
      return kExitFailure;
    }
    // The test above let only one of the two flags through, so not surveys means places here.
    return a.surveys ? listSurveys(*archive) : listPlaces(*archive);
  }
  std::string why;
  auto archive = openArchive(ctx, &why);
  if (!archive) {
    fail(why);
    return kExitFailure;
  }
  return a.downloads ? listDownloads(*archive, a) : listLoggers(*archive);
}

}  // namespace dl::cli::archive_cli
