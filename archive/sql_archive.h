// The archive over Qt SQL, one implementation for SQLite and PostgreSQL.
//
// A store, in one writing transaction: the logger's row (made on its first
// download), the download's row and its records as they came, then the history:
// the download's records are compared with the history's at the same clock values;
// those it lacked are new, those with other readings are replaced (the later
// download's readings are kept). Within one download a clock value that comes
// twice counts once, with its later readings.
//
// Deleting a download, in one writing transaction: its rows go, and each history
// record it was the source of takes the readings of the latest other download that
// holds that clock value, or goes when none does.
#pragma once

#include <memory>
#include <string>

#include "archive/archive.h"
#include "archive/sql_connection.h"

namespace dl {

class SqlArchive final : public Archive {
 public:
  explicit SqlArchive(const ArchiveLocation& location);

  // Opens what is there. A server's database gets its tables now; an SQLite file
  // that does not exist yet is made, with its folder, by the first store.
  bool start(std::string* why);

  std::optional<StoreOutcome> store(const Recording& recording, const DownloadFacts& facts, std::string* why) override;
  std::optional<std::vector<LoggerSummary>> loggers(std::string* why) override;
  std::optional<std::vector<DownloadSummary>> downloads(const std::string* loggerId, std::string* why) override;
  std::optional<Recording> download(int64_t number, std::string* why) override;
  std::optional<Recording> history(const std::string& id, int32_t model, LoggerClock fromClock, LoggerClock toClock,
                                   std::string* why) override;
  bool streamHistory(const std::string& id, int32_t model, LoggerClock fromClock, LoggerClock toClock,
                     HistorySink& sink, std::string* why) override;
  bool deleteDownload(int64_t number, std::string* why) override;
  std::optional<ArchiveCheck> check(std::string* why) override;
  bool setPlace(const std::string& id, int32_t model, LoggerClock fromClock, const std::string& name,
                std::string* why) override;
  std::optional<std::vector<PlaceEntry>> places(std::string* why) override;
  bool streamPlace(const std::string& name, LoggerClock fromClock, LoggerClock toClock, HistorySink& sink,
                   std::string* why) override;
  std::optional<std::vector<PlaceStay>> placeStays(const std::string& name, std::string* why) override;
  bool saveSurvey(const SavedSurvey& survey, std::string* why) override;
  std::optional<std::vector<SavedSurvey>> surveys(std::string* why) override;
  const ArchiveLocation& location() const override { return location_; }

 private:
  // In archive/sql_archive.cpp.
  // Whether there are tables to read; false with *why set on a failure, false with
  // *why empty while no archive has been made yet.
  bool readable(std::string* why);
  // The tables, made when missing (the file and its folder too).
  bool writable(std::string* why);
  // Hands the records in the clock range to the sink, at most `limit` (-1: all).
  bool streamRange(const std::string& id, int32_t model, LoggerClock from, LoggerClock to, int64_t limit,
                   HistorySink& sink, std::string* why);
  // In archive/sql_archive_store.cpp.
  bool storeIn(const Recording& recording, const DownloadFacts& facts, StoreOutcome& outcome, std::string* why);
  // In archive/sql_archive_delete.cpp.
  bool deleteIn(int64_t number, std::string* why);
  // In archive/sql_archive_read.cpp, with streamRange.
  std::optional<std::vector<LoggerSummary>> loggersIn(std::string* why);
  std::optional<std::vector<DownloadSummary>> downloadsIn(const std::string* loggerId, std::string* why);
  std::optional<Recording> downloadIn(int64_t number, std::string* why);
  // In archive/sql_archive_check.cpp.
  std::optional<ArchiveCheck> checkIn(std::string* why);
  bool checkRecords(ArchiveCheck& found, std::string* why);
  bool checkHistory(ArchiveCheck& found, std::string* why);
  // In archive/sql_archive_places.cpp.
  bool setPlaceIn(const std::string& id, int32_t model, LoggerClock fromClock, const std::string& name,
                  std::string* why);
  std::optional<std::vector<PlaceEntry>> placesIn(std::string* why);
  struct PlaceRecords;
  bool readPlace(const std::string& name, LoggerClock from, LoggerClock to, PlaceRecords& out, std::string* why);
  // In archive/sql_archive_surveys.cpp.
  bool saveSurveyIn(const SavedSurvey& survey, std::string* why);
  std::optional<std::vector<SavedSurvey>> surveysIn(std::string* why);
  // The place's stays; false with the reason (a place the archive does not know).
  bool staysIn(const std::string& name, std::vector<PlaceStay>& stays, std::string* why);

  // Runs `work` (which returns a bool or an optional); when it fails because the
  // server dropped the connection (restarted), opens a new one and runs it once
  // more. A transaction cut off so was rolled back by the server, so running it
  // again stores nothing twice; a COMMIT cut off is not run again, since whether it
  // landed is unknown.
  template <typename Work>
  auto retried(Work work) -> decltype(work()) {
    connection_.clearLost();
    auto result = work();
    if (result || !connection_.lost() || connection_.lostInCommit()) return result;
    std::string ignored;
    if (!connection_.reopen(&ignored)) return result;
    return work();
  }

  ArchiveLocation location_;
  SqlConnection connection_;
  bool tables_ = false;  // the archive's tables are there
};

}  // namespace dl
