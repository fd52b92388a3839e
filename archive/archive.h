// The archive: every download kept, and each logger's records merged into one
// history across downloads. One more source of recordings, like a logger or a data
// file. An SQLite file by default; a PostgreSQL database when a team shares one.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "archive/survey_definition.h"
#include "model/recording.h"

namespace dl {

// Where an archive lives: an SQLite file, or a PostgreSQL database named by
// "postgresql://[user@]host[:port]/database" (the password comes the client's own
// ways, PGPASSWORD or ~/.pgpass, and is never stored or printed by the program).
struct ArchiveLocation {
  enum class Kind : uint8_t { SqliteFile, Postgres };
  Kind kind = Kind::SqliteFile;
  std::string path;  // SqliteFile
  std::string user, host, database;
  int port = 5432;  // Postgres
  // How long a store or a read waits for another program's lock (or, on a server,
  // a statement for its answer) before it gives up, saying the archive is busy.
  int lockWaitMs = 15000;
  // Opened for reading only: listing and exports work, storing is refused. Chosen
  // by itself for an SQLite file this user may not write (or whose folder it may not).
  bool readOnly = false;

  // A path or a URL as the user gives it; nothing, with the reason, for a URL that
  // cannot be used (a password in it is refused rather than kept).
  static std::optional<ArchiveLocation> parse(std::string_view text, std::string* why = nullptr);
  // For messages: the path, or the URL without any secret.
  std::string displayText() const;
};

// What is known of a download besides its records.
struct DownloadFacts {
  int64_t pcTimeUtc = 0;         // the PC's time when it ended, seconds since 1970 UTC
  int32_t utcOffsetSeconds = 0;  // the PC's local offset from UTC then
  std::string port;              // the port it came through ("COM3 /dev/ttyUSB0"), or the imported file's name
  bool complete = true;          // false for a download cut short
  bool imported = false;         // a data file brought in, not a download
};

struct StoreOutcome {
  int64_t download = 0;  // the download's number in the archive
  int records = 0;       // records it brought
  int newRecords = 0;    // records the logger's history did not hold before
  int replaced = 0;      // records whose readings differed from the history's, now replaced
};

struct LoggerSummary {
  std::string id;
  int32_t model = 0;
  int64_t records = 0;  // in the merged history
  LoggerClock firstClock = 0, lastClock = 0;
  int downloads = 0;
};

// What a check of the archive found: nothing in `problems` when it is sound.
struct ArchiveCheck {
  std::vector<std::string> problems;
  std::string checked;  // what was checked, for the report ("integrity check, 3 loggers, ...")
};

// Where a logger stood from a time on (its clock), until its next place.
struct PlaceEntry {
  std::string id;
  int32_t model = 0;
  LoggerClock fromClock = 0;
  std::string name;
};

// A stretch of a logger's history spent in a place: from the clock value it came
// to the last before its next place (the end of its clock when none follows).
struct PlaceStay {
  std::string id;
  int32_t model = 0;
  LoggerClock from = 0, to = UINT32_MAX;
};

struct DownloadSummary {
  int64_t number = 0;
  int64_t pcTimeUtc = 0;
  int32_t utcOffsetSeconds = 0;
  std::string id;
  int32_t model = 0;
  int records = 0, newRecords = 0, replaced = 0;
  bool complete = true;
  bool imported = false;
  std::string port;
};

// Seconds a server that does not answer is waited for before an open gives up.
constexpr int kArchiveConnectTimeoutSeconds = 5;

// The first and last clock values a history can hold (0 and 0xFFFFFFFF as the
// clock counts), for a history(), streamHistory() or export of all of it.
constexpr LoggerClock kHistoryFirstClock = 0;
constexpr LoggerClock kHistoryLastClock = UINT32_MAX;

class Archive {
 public:
  virtual ~Archive() = default;

  // Opens (and on first use creates) the archive; nothing, with the reason, when
  // it cannot be opened or is not an archive. A server that does not answer is
  // given up within 5 s.
  static std::unique_ptr<Archive> open(const ArchiveLocation& location, std::string* why);

  // Each call below returns false / nothing, with the reason in *why, when the
  // archive fails (unreadable, read-only, disk full, server gone). Nothing is half
  // stored: a store is one transaction.
  virtual std::optional<StoreOutcome> store(const Recording& recording, const DownloadFacts& facts,
                                            std::string* why) = 0;
  virtual std::optional<std::vector<LoggerSummary>> loggers(std::string* why) = 0;
  // Every download, or one logger's (by ID), in the order they were stored.
  virtual std::optional<std::vector<DownloadSummary>> downloads(const std::string* loggerId, std::string* why) = 0;
  // One download as it came.
  virtual std::optional<Recording> download(int64_t number, std::string* why) = 0;
  // A logger's merged history between two clock values (both included), in time
  // order, described by its latest download (model, ID, unit, sample interval).
  // Clock values compare as the logger's clock counts, unsigned: kHistoryFirstClock
  // to kHistoryLastClock is the whole history, however long.
  virtual std::optional<Recording> history(const std::string& id, int32_t model, LoggerClock fromClock,
                                           LoggerClock toClock, std::string* why) = 0;
  // The same records handed one by one to `sink` in time order (an export of a
  // long history, without holding it); `description` is set before the first. The
  // description's announcedCount is the number of records that follow.
  struct HistorySink {
    virtual ~HistorySink() = default;
    virtual void begin(const LoggerDescription& description) = 0;
    virtual void record(LoggerClock clock, const ChannelReadings& readings) = 0;
  };
  virtual bool streamHistory(const std::string& id, int32_t model, LoggerClock fromClock, LoggerClock toClock,
                             HistorySink& sink, std::string* why) = 0;
  virtual bool deleteDownload(int64_t number, std::string* why) = 0;

  // Sets where a logger stood from a clock value on (until its next place; one set
  // at the same clock value is renamed). A name that placeNameProblem refuses, or a
  // logger the archive does not hold, is refused and nothing changes.
  virtual bool setPlace(const std::string& id, int32_t model, LoggerClock fromClock, const std::string& name,
                        std::string* why) = 0;
  // Every logger's places, by logger (ID, model) and time.
  virtual std::optional<std::vector<PlaceEntry>> places(std::string* why) = 0;
  // The records of every logger while it stood in the place, between two clock
  // values (both included), in time order, as streamHistory hands them; described
  // by the latest of those loggers' latest download. Fails for a place the archive
  // does not know, a range without records there, and loggers of different models
  // (one recording has one model's channels).
  virtual bool streamPlace(const std::string& name, LoggerClock fromClock, LoggerClock toClock, HistorySink& sink,
                           std::string* why) = 0;
  // The stays of every logger that stood in the place, by logger and time: each
  // reads as that logger's history from `from` to `to` (both included). Nothing,
  // with the reason, for a place the archive does not know.
  virtual std::optional<std::vector<PlaceStay>> placeStays(const std::string& name, std::string* why) = 0;
  // Keeps a survey by its name, replacing one of the same name, in one transaction.
  // Refused, and nothing changes, for a name that surveyNameProblem refuses, a
  // survey without places, or a place the archive does not know.
  virtual bool saveSurvey(const SavedSurvey& survey, std::string* why) = 0;
  // Every survey kept, by name.
  virtual std::optional<std::vector<SavedSurvey>> surveys(std::string* why) = 0;
  // Looks the archive over: on SQLite the file's own integrity check; on both
  // engines that the loggers' record counts match their histories and that every
  // download's records are there. Nothing, with the reason, when it cannot be read.
  virtual std::optional<ArchiveCheck> check(std::string* why) = 0;

  virtual const ArchiveLocation& location() const = 0;
};

}  // namespace dl
