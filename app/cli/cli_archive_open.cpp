/*
 * Finds and opens the archive a subcommand works on, and matches the logger a user typed with one
 * kept in it. openArchive leaves its reason in why for the caller to print, whereas resolveLogger
 * has already printed its own message when it returns a failure, so callers just pass the status
 * on. resolveLogger needs what as readSource filled it, and must run before the history is read or
 * a place is set.
 */
#include "app/cli/cli_archive_open.h"

#include <QSettings>
#include <QString>
#include <cstdio>
#include <optional>
#include <vector>

#include "archive/archive_location.h"
#include "model/readable_text.h"

namespace dl::cli::archive_cli {

namespace {

// The preference the window keeps, under the names the window runs with.
constexpr const char* kPreferencesOrganisation = "datalogger";
constexpr const char* kPreferencesApplication = "datalogger";
constexpr const char* kLocationKey = "archive/location";

std::string locationText(const Context& ctx) {
  if (!ctx.options.archive.empty()) return ctx.options.archive;
  const QSettings prefs(QString::fromLatin1(kPreferencesOrganisation), QString::fromLatin1(kPreferencesApplication));
  // A key that was never set reads as an empty text, and trimming makes one of blanks only count
  // the same, so both lead to the default path.
  const std::string chosen = prefs.value(QString::fromLatin1(kLocationKey)).toString().trimmed().toStdString();
  return chosen.empty() ? defaultArchivePath() : chosen;
}

// The model of the logger with this ID: the one given, else the only one there is.
std::optional<int32_t> modelOf(Archive& archive, const std::string& id, int& status) {
  // Sets status only when it returns no model; the message is then already printed.
  std::string why;
  const auto list = archive.loggers(&why);
  if (!list) {
    fail(why);
    status = kExitFailure;
    return std::nullopt;
  }
  std::vector<int32_t> models;
  for (const LoggerSummary& l : *list)
    if (l.id == id) models.push_back(l.model);
  // The text as shown is tried only when no ID matches exactly, the same order as in loggerIdFor,
  // so an exact ID wins over one that merely looks like it.
  if (models.empty())
    for (const LoggerSummary& l : *list)
      if (readableText(l.id) == id) models.push_back(l.model);
  if (models.size() == 1) return models[0];
  if (models.empty()) {
    fail("the archive holds no logger " + id);
    status = kExitFailure;
  } else {
    // An ID kept as models 96 and 98 gives "96, 98" and a usage error, since only the user can
    // choose.
    std::string all;
    for (const int32_t m : models) all += (all.empty() ? "" : ", ") + std::to_string(m);
    status = usageError("logger " + id + " is in the archive as models " + all + ": choose one with --model");
  }
  return std::nullopt;
}

}  // namespace

void fail(const std::string& message) { std::fprintf(stderr, "datalogger-cli: %s\n", message.c_str()); }

std::unique_ptr<Archive> openArchive(const Context& ctx, std::string* why) {
  const std::string text = locationText(ctx);
  const std::optional<ArchiveLocation> where = ArchiveLocation::parse(text, why);
  if (!where) return nullptr;
  return Archive::open(*where, why);
}

std::string loggerIdFor(Archive& archive, const std::string& given) {
  std::string why;
  const auto list = archive.loggers(&why);
  // The reason is dropped and the typed text goes on unchanged.
  if (!list) return given;
  for (const LoggerSummary& l : *list)
    if (l.id == given) return given;
  for (const LoggerSummary& l : *list)
    if (readableText(l.id) == given) return l.id;
  return given;
}

int resolveLogger(Archive& archive, const ArchiveArgs& a, HistoryExport& what) {
  // A place's history is read by the place's name, without ID or model.
  if (!what.place.empty()) return kExitOk;
  what.id = loggerIdFor(archive, a.logger);
  if (!a.model.empty()) return kExitOk;
  int status = kExitOk;
  // Passes the typed text, not what.id, so that messages name the logger as the user did; modelOf
  // does its own matching.
  const std::optional<int32_t> model = modelOf(archive, a.logger, status);
  if (!model) return status;
  what.model = *model;
  return kExitOk;
}

}  // namespace dl::cli::archive_cli
