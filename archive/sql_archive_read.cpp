// Reading the archive: its loggers, its downloads, one download's records and a
// logger's history, whole or streamed.
#include <QByteArray>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>

#include "archive/recording_sink.h"
#include "archive/pg_history_bulk.h"
#include "archive/record_blob.h"
#include "archive/sql_archive.h"
#include "archive/sql_archive_rows.h"
#include "model/readable_text.h"

namespace dl {

using namespace sql_rows;

namespace {

// Puts where the archive lies into the message, so that a reader of the error knows which archive
// to look at. The functions below build the text only when the caller has passed a place for it.
std::string damaged(SqlConnection& c, const std::string& what) {
  return "the archive " + c.where() + " is damaged: " + what;
}

std::string noLogger(const std::string& id, int32_t model) {
  return "the archive holds no logger " + id + " of model " + std::to_string(model);
}

// A NULL or empty column both read as an empty string and count as 'C'. Otherwise only the first
// character matters, so "F" gives 'F'.
char unitOf(const QVariant& v) {
  const QString unit = v.toString();
  return unit.isEmpty() ? 'C' : unit.at(0).toLatin1();
}

// Hands records on to another sink, noting whether any was handed.
class StartWatch final : public Archive::HistorySink {
 public:
  // Both references are kept, not copied, so the sink and the flag must outlive the watch. In
  // streamHistory all three are locals or arguments of the same call.
  StartWatch(Archive::HistorySink& sink, bool& begun) : sink_(sink), begun_(begun) {}
  void begin(const LoggerDescription& description) override {
    // Set before the sink is called, so even a begin that does not return normally counts as
    // having reached the sink.
    begun_ = true;
    sink_.begin(description);
  }
  void record(LoggerClock clock, const ChannelReadings& readings) override { sink_.record(clock, readings); }

 private:
  Archive::HistorySink& sink_;
  bool& begun_;
};

}  // namespace

std::optional<std::vector<LoggerSummary>> SqlArchive::loggers(std::string* why) {
  return retried([&] { return loggersIn(why); });
}

std::optional<std::vector<LoggerSummary>> SqlArchive::loggersIn(std::string* why) {
  std::vector<LoggerSummary> list;
  // A false from readable with an empty message is taken to mean that there is nothing to read,
  // which gives an empty list. Only a false with a message is a failure.
  if (!readable(why)) {
    if (why && !why->empty()) return std::nullopt;
    return list;
  }
  QSqlQuery q = connection_.query();
  // The number of downloads is counted from their rows at each call, while the record count and
  // the clock span are those kept in the logger's row, which storeIn updates with each download.
  // No scan of the history is needed.
  if (!connection_.exec(q,
                        QStringLiteral("SELECT l.id, l.model, l.records, l.first_clock, l.last_clock, "
                                       "(SELECT COUNT(*) FROM downloads d WHERE d.logger = l.logger) "
                                       "FROM loggers l ORDER BY l.id, l.model"),
                        why))
    return std::nullopt;
  while (q.next()) {
    LoggerSummary s;
    s.id = idOf(q.value(0));
    s.model = q.value(1).toInt();
    s.records = q.value(2).toLongLong();
    s.firstClock = clockOf(q.value(3));
    s.lastClock = clockOf(q.value(4));
    s.downloads = q.value(5).toInt();
    list.push_back(std::move(s));
  }
  // next() returns false both at the end of the rows and on a read error, so the end has to be
  // confirmed before the list is handed out. Without this a broken read would pass for a shorter
  // list.
  if (!connection_.rowsEnded(q, why)) return std::nullopt;
  return list;
}

std::optional<std::vector<DownloadSummary>> SqlArchive::downloads(const std::string* loggerId, std::string* why) {
  return retried([&] { return downloadsIn(loggerId, why); });
}

std::optional<std::vector<DownloadSummary>> SqlArchive::downloadsIn(const std::string* loggerId, std::string* why) {
  std::vector<DownloadSummary> list;
  if (!readable(why)) {
    if (why && !why->empty()) return std::nullopt;
    return list;
  }
  QSqlQuery q = connection_.query();
  // The ID decides twice, here and at the binding below: the WHERE clause brings one placeholder,
  // and the value is bound only then. Both must change together, or the counts of placeholders and
  // values differ.
  const QString sql = QStringLiteral(
                          "SELECT d.number, d.pc_time_utc, d.utc_offset, l.id, l.model, d.records, d.new_records, "
                          "d.replaced, d.complete, d.imported, d.port FROM downloads d "
                          "JOIN loggers l ON l.logger = d.logger %1 ORDER BY d.number")
                          .arg(loggerId ? QStringLiteral("WHERE l.id = ?") : QString());
  if (!connection_.prepare(q, sql, why)) return std::nullopt;
  if (loggerId) q.addBindValue(idValue(*loggerId));
  if (!connection_.execPrepared(q, why)) return std::nullopt;
  while (q.next()) {
    DownloadSummary s;
    s.number = q.value(0).toLongLong();
    s.pcTimeUtc = q.value(1).toLongLong();
    s.utcOffsetSeconds = q.value(2).toInt();
    s.id = idOf(q.value(3));
    s.model = q.value(4).toInt();
    s.records = q.value(5).toInt();
    s.newRecords = q.value(6).toInt();
    s.replaced = q.value(7).toInt();
    s.complete = q.value(8).toInt() != 0;
    s.imported = q.value(9).toInt() != 0;
    s.port = q.value(10).toString().toStdString();
    list.push_back(std::move(s));
  }
  if (!connection_.rowsEnded(q, why)) return std::nullopt;
  return list;
}

std::optional<Recording> SqlArchive::download(int64_t number, std::string* why) {
  return retried([&] { return downloadIn(number, why); });
}

// Reads the description and the packed records in one transaction, then checks and unpacks them
// after it has ended. Unlike the lists, a single download that is not there is a failure with a
// message, not an empty result.
std::optional<Recording> SqlArchive::downloadIn(int64_t number, std::string* why) {
  if (!readable(why)) {
    if (why && why->empty()) *why = noDownload(number);
    return std::nullopt;
  }
  SqlConnection& c = connection_;
  if (!c.begin(false, why)) return std::nullopt;
  auto failed = [&]() -> std::optional<Recording> {
    c.rollback();
    return std::nullopt;
  };
  LoggerDescription d;
  QByteArray packed;
  {
    QSqlQuery q = c.query();
    // The records are joined through records_of, not through the download's own number, since a
    // download that repeated an earlier one has no records row of its own. If download 7 brought
    // the same as download 3, its records_of is 3: the description comes from 7 and the records
    // from 3.
    if (!c.run(q,
               QStringLiteral("SELECT l.id, l.model, d.version, d.unit, d.sample_interval, d.start_clock, "
                              "d.announced_count, r.records FROM downloads d "
                              "JOIN loggers l ON l.logger = d.logger "
                              "JOIN download_records r ON r.download = d.records_of WHERE d.number = ?"),
               {dl::number(number)}, why))
      return failed();
    if (!q.next()) {
      // No row means either a failed read, whose message is left as it stands, or a number the
      // archive does not hold, which gets its own message here.
      if (c.rowsEnded(q, why) && why) *why = noDownload(number);
      return failed();
    }
    d.id = idOf(q.value(0));
    d.model = q.value(1).toInt();
    d.version = q.value(2).toString().toStdString();
    d.unit = unitOf(q.value(3));
    d.sampleInterval = q.value(4).toInt();
    d.startClock = clockOf(q.value(5));
    d.announcedCount = q.value(6).toInt();
    packed = q.value(7).toByteArray();
  }
  // The query went out of scope with the block above, and the packed bytes are held in memory, so
  // the transaction need not stay open while they are unpacked.
  if (!c.commit(why)) return std::nullopt;
  const PackedRecords records(packed);
  // Checked before any record is taken out, so a damaged value gives an error and never part of a
  // recording.
  if (!records.wellFormed()) {
    if (why) *why = damaged(c, "its download " + std::to_string(number) + " is not whole");
    return std::nullopt;
  }
  RecordingBuilder builder(d);
  for (int i = 0; i < records.size(); ++i) builder.append(records.clock(i), records.readings(i));
  return builder.finish();
}

std::optional<Recording> SqlArchive::history(const std::string& id, int32_t model, LoggerClock fromClock,
                                             LoggerClock toClock, std::string* why) {
  return retried([&]() -> std::optional<Recording> {
    // Made anew inside the attempt, so a repeated try starts with an empty recording and cannot
    // add the same records twice. The -1 means no limit.
    RecordingSink sink;
    if (!streamRange(id, model, fromClock, toClock, -1, sink, why)) return std::nullopt;
    return sink.finish();
  });
}

bool SqlArchive::streamHistory(const std::string& id, int32_t model, LoggerClock fromClock, LoggerClock toClock,
                               HistorySink& sink, std::string* why) {
  // Tried again on a new connection only while nothing has reached the sink.
  bool begun = false;
  StartWatch watch(sink, begun);
  // Once begun is set, a further attempt returns false at once, because a second begin would hand
  // the sink the opening records again. A failure before that, such as in the logger's lookup, can
  // still be repeated in full.
  return retried([&] { return !begun && streamRange(id, model, fromClock, toClock, -1, watch, why); });
}

// Looks up the logger, describes it, counts the range, hands the records to the sink in clock
// order and last compares what was handed with what was counted, all in one transaction. Both ends
// of the range belong to it, and a negative limit means none. The sink may have taken records
// before a false is returned, so the caller must not use them as a complete history in that case.
bool SqlArchive::streamRange(const std::string& id, int32_t model, LoggerClock from, LoggerClock to, int64_t limit,
                             HistorySink& sink, std::string* why) {
  if (!readable(why)) {
    if (why && why->empty()) *why = noLogger(id, model);
    return false;
  }
  SqlConnection& c = connection_;
  if (!c.begin(false, why)) return false;
  auto failed = [&] {
    c.rollback();
    return false;
  };
  bool lookupFailed = false;
  const std::optional<LoggerRow> logger = findLogger(c, id, model, lookupFailed, why);
  // Must be asked before the test for an empty logger: both cases return nothing, but a failed
  // lookup already has its own message, which "holds no logger" would overwrite.
  if (lookupFailed) return failed();
  if (!logger) {
    if (why) *why = noLogger(id, model);
    return failed();
  }
  // Described by the latest download: its unit and sampling interval.
  LoggerDescription d;
  d.id = id;
  d.model = model;
  {
    QSqlQuery q = c.query();
    if (!c.run(q,
               QStringLiteral("SELECT version, unit, sample_interval FROM downloads WHERE logger = ? "
                              "ORDER BY number DESC LIMIT 1"),
               {number(logger->key)}, why))
      return failed();
    // A logger without a download row is no error: the description then keeps its default version,
    // unit and interval. Only a failed read ends the call.
    if (q.next()) {
      d.version = q.value(0).toString().toStdString();
      d.unit = unitOf(q.value(1));
      d.sampleInterval = q.value(2).toInt();
    } else if (!c.rowsEnded(q, why)) {
      return failed();
    }
  }
  const QString range = QStringLiteral("logger = ? AND clock BETWEEN ? AND ?");
  const std::vector<QVariant> rangeValues{number(logger->key), number(from), number(to)};
  {
    QSqlQuery q = c.query();
    if (!c.run(q, QStringLiteral("SELECT COUNT(*), MIN(clock) FROM history WHERE %1").arg(range), rangeValues, why))
      return failed();
    // A COUNT without GROUP BY gives one row even when nothing matches, so a clean end without a
    // row can only mean damage.
    if (!q.next()) {
      if (c.rowsEnded(q, why) && why) *why = damaged(c, "its history cannot be counted");
      return failed();
    }
    {
      const int64_t count = q.value(0).toLongLong();
      // What the sink is told to expect already respects the limit: 1000 records in the range with
      // a limit of 100 are announced as 100, and with a limit of -1 as 1000.
      const int64_t held = limit >= 0 ? std::min(count, limit) : count;
      d.announcedCount = static_cast<int32_t>(std::min<int64_t>(held, INT32_MAX));
      // The start is the first clock actually held, not the one asked for. For an empty range MIN
      // is NULL, which would read as clock 0, so the requested start is used instead.
      d.startClock = count > 0 ? clockOf(q.value(1)) : from;
    }
  }
  sink.begin(d);
  ChannelReadings readings{};
  int64_t handed = 0;
  if (c.isPostgres()) {
    // Streamed from the server as it reads them, however long the history.
    const bool read = pgReadHistory(
        c, logger->key, static_cast<int64_t>(from), static_cast<int64_t>(to), limit,
        [&](int64_t clock, const char* held, int length) {
          // The bytes are wrapped without a copy and used only within this call. Readings that
          // cannot be unpacked are handed on as blank ones: the record still counts, and since the
          // variable is shared by all rows, the reset keeps values of an earlier row from
          // appearing under this clock.
          if (!unpackReadings(QByteArray::fromRawData(held, length), readings)) readings = {};
          sink.record(static_cast<LoggerClock>(clock), readings);
          ++handed;
        },
        why);
    if (!read) return failed();
  } else {
    QSqlQuery q = c.query();
    std::vector<QVariant> values = rangeValues;
    if (limit >= 0) values.push_back(number(limit));
    // The LIMIT placeholder comes last in the text, just as its value was pushed last above.
    const QString sql = QStringLiteral("SELECT clock, readings FROM history WHERE %1 ORDER BY clock%2")
                            .arg(range, limit >= 0 ? QStringLiteral(" LIMIT ?") : QString());
    if (!c.run(q, sql, values, why)) return failed();
    while (q.next()) {
      if (!unpackReadings(q.value(1).toByteArray(), readings)) readings = {};
      sink.record(clockOf(q.value(0)), readings);
      ++handed;
    }
    if (!c.rowsEnded(q, why)) return failed();
    q.finish();
  }
  // Exactly the records counted, or a failure: never a history silently cut short.
  // A damaged table counts what it still reaches, so a stretch that takes in the
  // whole history is held to the count the logger's row keeps.
  const HistorySpan& span = logger->span;
  // A span without records has zero clocks that say nothing about the history, so it is excluded
  // first.
  const bool whole = span.records > 0 && from <= span.firstClock && to >= span.lastClock;
  // Say the logger's row keeps 500 records from clock 10 to 900. A request for 0 to 1000 takes in
  // all of them, so 500 is expected, or 100 with a limit of 100. If the table now reaches only
  // 480, the count above and the rows handed agree on 480, and only this figure shows the loss.
  // For 100 to 200 there is no kept figure, and the count above has to do.
  const int64_t counted = whole ? (limit >= 0 ? std::min(span.records, limit) : span.records) : d.announcedCount;
  if (handed != d.announcedCount || handed != counted) {
    if (why)
      *why = damaged(c, "it counts " + std::to_string(counted) + " records of logger " + readableText(id) +
                            " there but hands over " + std::to_string(handed));
    return failed();
  }
  return c.commit(why);
}

}  // namespace dl
