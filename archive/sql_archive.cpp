#include "archive/sql_archive.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <numeric>

#include "archive/archive_schema.h"
#include "archive/history_merge.h"
#include "archive/pg_history_bulk.h"
#include "archive/record_blob.h"
#include "archive/rows_insert.h"
#include "model/readable_text.h"

namespace dl {

namespace {

// Clock values as the logger counts them, unsigned, in the archive's integer columns.
int64_t clockColumn(LoggerClock clock) { return static_cast<int64_t>(clock); }
LoggerClock clockOf(const QVariant& v) { return static_cast<LoggerClock>(v.toLongLong()); }
QVariant number(int64_t v) { return QVariant(static_cast<qlonglong>(v)); }
// An ID is kept as the logger's bytes, so that IDs differing in any byte stay apart.
QVariant idValue(const std::string& id) { return QByteArray(id.data(), static_cast<qsizetype>(id.size())); }
std::string idOf(const QVariant& v) {
  const QByteArray bytes = v.toByteArray();
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}
// What a download bringing the same records is found by (checked byte for byte),
// and what the check finds changed records by: 64 bits folded from the packed
// value's little-endian words, the same on every machine, so that a file's
// digests stay valid wherever it is read. Far quicker than a cryptographic hash.
QByteArray digestOf(const QByteArray& packed) {
  const auto* p = reinterpret_cast<const unsigned char*>(packed.constData());
  const auto n = static_cast<std::size_t>(packed.size());
  uint64_t h = 0x9E3779B97F4A7C15ull ^ n;
  auto fold = [&h](uint64_t w) {
    h = (h ^ w) * 0xFF51AFD7ED558CCDull;
    h ^= h >> 32;
  };
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t w = 0;
    for (int b = 7; b >= 0; --b) w = (w << 8) | p[i + static_cast<std::size_t>(b)];
    fold(w);
  }
  uint64_t tail = 0;
  for (std::size_t b = n; b > i; --b) tail = (tail << 8) | p[b - 1];
  fold(tail);
  h ^= h >> 33;
  h *= 0xC4CEB9FE1A85EC53ull;
  h ^= h >> 33;
  QByteArray digest(8, '\0');
  for (int b = 0; b < 8; ++b) digest[b] = static_cast<char>(h >> (8 * b));
  return digest;
}
std::string damaged(SqlConnection& c, const std::string& what) {
  return "the archive " + c.where() + " is damaged: " + what;
}

RowsInsert historyUpsert(SqlConnection& c) {
  return RowsInsert(c, QStringLiteral("INSERT INTO history (logger, clock, readings, download) VALUES "),
                    QStringLiteral(" ON CONFLICT (logger, clock) DO UPDATE SET readings = excluded.readings, "
                                   "download = excluded.download"),
                    4);
}

// A logger's row: its key and history summary.
struct LoggerRow {
  int64_t key = 0;
  HistorySpan span;
};

// The logger's row; nothing when the archive has none (*failed says whether the
// lookup itself failed).
std::optional<LoggerRow> findLogger(SqlConnection& c, const std::string& id, int32_t model, bool& failed,
                                    std::string* why) {
  failed = true;
  QSqlQuery q = c.query();
  if (!c.prepare(q,
                 QStringLiteral("SELECT logger, records, first_clock, last_clock FROM loggers "
                                "WHERE id = ? AND model = ?"),
                 why))
    return std::nullopt;
  q.addBindValue(idValue(id));
  q.addBindValue(model);
  if (!c.execPrepared(q, why)) return std::nullopt;
  if (!q.next()) {
    failed = !c.rowsEnded(q, why);
    return std::nullopt;
  }
  failed = false;
  return LoggerRow{q.value(0).toLongLong(),
                   {q.value(1).toLongLong(), q.value(2).toLongLong(), q.value(3).toLongLong()}};
}

// Hands out the next number of a counter of archive_info.
std::optional<int64_t> nextNumber(SqlConnection& c, const QString& column, std::string* why) {
  QSqlQuery q = c.query();
  if (!c.exec(q, QStringLiteral("SELECT %1 FROM archive_info").arg(column), why)) return std::nullopt;
  if (!q.next()) {
    if (!c.rowsEnded(q, why)) return std::nullopt;
    if (why) *why = "the archive's counters are missing";
    return std::nullopt;
  }
  const int64_t next = q.value(0).toLongLong() + 1;
  if (!c.run(QStringLiteral("UPDATE archive_info SET %1 = ?").arg(column), {number(next)}, why)) return std::nullopt;
  return next;
}

std::string noLogger(const std::string& id, int32_t model) {
  return "the archive holds no logger " + id + " of model " + std::to_string(model);
}
std::string noDownload(int64_t number) { return "the archive holds no download " + std::to_string(number); }

char unitOf(const QVariant& v) {
  const QString unit = v.toString();
  return unit.isEmpty() ? 'C' : unit.at(0).toLatin1();
}

// Hands records on to another sink, noting whether any was handed.
class StartWatch final : public Archive::HistorySink {
 public:
  StartWatch(Archive::HistorySink& sink, bool& begun) : sink_(sink), begun_(begun) {}
  void begin(const LoggerDescription& description) override {
    begun_ = true;
    sink_.begin(description);
  }
  void record(LoggerClock clock, const ChannelReadings& readings) override { sink_.record(clock, readings); }

 private:
  Archive::HistorySink& sink_;
  bool& begun_;
};

// A sink that builds a recording.
class RecordingSink final : public Archive::HistorySink {
 public:
  // The count that comes with the description is exact: room for all at once.
  void begin(const LoggerDescription& description) override {
    builder_ = RecordingBuilder(description);
    builder_.reserve(description.announcedCount);
  }
  void record(LoggerClock clock, const ChannelReadings& readings) override { builder_.append(clock, readings); }
  Recording finish() { return builder_.finish(); }

 private:
  RecordingBuilder builder_;
};

}  // namespace

std::unique_ptr<Archive> Archive::open(const ArchiveLocation& location, std::string* why) {
  auto archive = std::make_unique<SqlArchive>(location);
  if (!archive->start(why)) return nullptr;
  return archive;
}

SqlArchive::SqlArchive(const ArchiveLocation& location) : location_(location), connection_(location, this) {}

bool SqlArchive::start(std::string* why) {
  if (!connection_.isPostgres()) {
    if (location_.path.empty()) {
      if (why) *why = "no archive file given";
      return false;
    }
    const QFileInfo file(QString::fromStdString(location_.path));
    if (file.isDir()) {
      if (why) *why = "the archive " + location_.path + " is a folder, not a file";
      return false;
    }
    if (!file.exists()) return true;  // made by the first store
  }
  if (!connection_.open(why)) return false;
  const std::optional<SchemaState> state = checkSchema(connection_, why);
  if (!state) return false;
  if (*state == SchemaState::Present) {
    tables_ = true;
    return true;
  }
  if (*state == SchemaState::Older) {
    if (connection_.readOnly()) {
      if (why)
        *why = "the archive " + location_.displayText() +
               " was made by an older version of the program and cannot be brought up to date here, where it "
               "may not be written";
      return false;
    }
    if (!createSchema(connection_, why)) return false;
    tables_ = true;
    return true;
  }
  // A server's database gets its tables on first use; an empty file waits for its
  // first store, so that one that cannot be written can still be opened.
  if (!connection_.isPostgres()) return true;
  if (!createSchema(connection_, why)) return false;
  tables_ = true;
  return true;
}

bool SqlArchive::readable(std::string* why) {
  if (why) why->clear();
  if (tables_) return true;
  // Another program may have made the archive since.
  std::string failure;
  if (!start(&failure)) {
    if (why) *why = failure;
    return false;
  }
  return tables_;
}

bool SqlArchive::writable(std::string* why) {
  if (connection_.readOnly()) {
    if (why)
      *why = "the archive " + location_.displayText() +
             " is read-only: this user may not write it or its folder, so nothing can be stored there";
    return false;
  }
  if (tables_) return true;
  if (!connection_.isOpen()) {
    const QFileInfo file(QString::fromStdString(location_.path));
    if (file.isDir()) {
      if (why) *why = "the archive " + location_.path + " is a folder, not a file";
      return false;
    }
    if (!QDir().mkpath(file.absolutePath())) {
      if (why) *why = "cannot make the archive's folder " + file.absolutePath().toStdString();
      return false;
    }
    if (!connection_.open(why)) return false;
  }
  const std::optional<SchemaState> state = checkSchema(connection_, why);
  if (!state) return false;
  if (*state != SchemaState::Present && !createSchema(connection_, why)) return false;
  tables_ = true;
  return true;
}

std::optional<StoreOutcome> SqlArchive::store(const Recording& recording, const DownloadFacts& facts,
                                              std::string* why) {
  return retried([&]() -> std::optional<StoreOutcome> {
    if (!writable(why)) return std::nullopt;
    if (!connection_.begin(true, why)) return std::nullopt;
    StoreOutcome outcome;
    if (!storeIn(recording, facts, outcome, why)) {
      connection_.rollback();
      return std::nullopt;
    }
    if (!connection_.commit(why)) return std::nullopt;
    return outcome;
  });
}

bool SqlArchive::storeIn(const Recording& recording, const DownloadFacts& facts, StoreOutcome& outcome,
                         std::string* why) {
  SqlConnection& c = connection_;
  const LoggerDescription& d = recording.description();
  bool failed = false;
  std::optional<LoggerRow> logger = findLogger(c, d.id, d.model, failed, why);
  if (failed) return false;
  if (!logger) {
    const std::optional<int64_t> key = nextNumber(c, QStringLiteral("last_logger"), why);
    if (!key) return false;
    QSqlQuery q = c.query();
    if (!c.prepare(q,
                   QStringLiteral("INSERT INTO loggers (logger, id, model, records, first_clock, last_clock, shown_id) "
                                  "VALUES (?, ?, ?, 0, 0, 0, ?)"),
                   why))
      return false;
    q.addBindValue(number(*key));
    q.addBindValue(idValue(d.id));
    q.addBindValue(d.model);
    q.addBindValue(QString::fromStdString(readableText(d.id)));
    if (!c.execPrepared(q, why)) return false;
    logger = LoggerRow{*key, {}};
  }
  const std::optional<int64_t> download = nextNumber(c, QStringLiteral("last_download"), why);
  if (!download) return false;

  // What the history holds where this download's records lie.
  const std::vector<int> distinct = distinctByClock(recording);
  const int64_t first = distinct.empty() ? 0 : clockColumn(recording.clock(distinct.front()));
  const int64_t last = distinct.empty() ? 0 : clockColumn(recording.clock(distinct.back()));
  std::vector<HistoryChange> change(distinct.size(), HistoryChange::New);
  std::vector<QByteArray> packed(distinct.size());
  for (std::size_t k = 0; k < distinct.size(); ++k) packed[k] = packReadingsOf(recording, distinct[k]);
  if (!distinct.empty() && logger->span.records > 0) {
    const ReadingSource source{facts.imported, d.model, d.unit};
    std::size_t at = 0;
    auto compare = [&](int64_t clock, const QByteArray& held) {
      while (at < distinct.size() && clockColumn(recording.clock(distinct[at])) < clock) ++at;
      if (at == distinct.size() || clockColumn(recording.clock(distinct[at])) != clock) return;
      ChannelReadings heldReadings{};
      if (held == packed[at])
        change[at] = HistoryChange::Unchanged;
      else if (unpackReadings(held, heldReadings))
        change[at] = changeOf(heldReadings, readingsOf(recording, distinct[at]), source);
      else
        change[at] = HistoryChange::Replaced;
    };
    if (c.isPostgres()) {
      if (!pgReadHistory(
              c, logger->key, first, last, -1,
              [&](int64_t clock, const char* held, int length) {
                compare(clock, QByteArray::fromRawData(held, length));
              },
              why))
        return false;
    } else {
      QSqlQuery q = c.query();
      if (!c.run(q,
                 QStringLiteral("SELECT clock, readings FROM history WHERE logger = ? AND clock BETWEEN ? AND ? "
                                "ORDER BY clock"),
                 {number(logger->key), number(first), number(last)}, why))
        return false;
      while (q.next()) compare(q.value(0).toLongLong(), q.value(1).toByteArray());
      if (!c.rowsEnded(q, why)) return false;
    }
  }
  outcome.download = *download;
  outcome.records = recording.size();
  outcome.newRecords = static_cast<int>(std::count(change.begin(), change.end(), HistoryChange::New));
  outcome.replaced = static_cast<int>(std::count(change.begin(), change.end(), HistoryChange::Replaced));

  QSqlQuery q = c.query();
  if (!c.prepare(q,
                 QStringLiteral("INSERT INTO downloads (number, logger, pc_time_utc, utc_offset, port, complete, "
                                "imported, version, unit, sample_interval, start_clock, announced_count, records, "
                                "new_records, replaced, first_clock, last_clock, records_of) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 why))
    return false;
  // The records themselves are kept once per logger: a download bringing the same
  // as an earlier one refers to that one's.
  const QByteArray packedRecords = packRecords(recording);
  const QByteArray digest = digestOf(packedRecords);
  int64_t recordsOf = *download;
  {
    QSqlQuery same = c.query();
    if (!c.prepare(same,
                   QStringLiteral("SELECT r.download, r.records FROM download_records r "
                                  "JOIN downloads d ON d.number = r.download WHERE r.digest = ? AND d.logger = ?"),
                   why))
      return false;
    same.addBindValue(digest);
    same.addBindValue(number(logger->key));
    if (!c.execPrepared(same, why)) return false;
    while (same.next()) {
      if (same.value(1).toByteArray() != packedRecords) continue;
      recordsOf = same.value(0).toLongLong();
      break;
    }
    if (!c.rowsEnded(same, why)) return false;
  }
  for (const QVariant& v :
       {number(*download), number(logger->key), number(facts.pcTimeUtc), QVariant(facts.utcOffsetSeconds),
        QVariant(QString::fromStdString(facts.port)), QVariant(facts.complete ? 1 : 0),
        QVariant(facts.imported ? 1 : 0), QVariant(QString::fromStdString(d.version)),
        QVariant(QString(QLatin1Char(d.unit))), QVariant(d.sampleInterval), number(clockColumn(d.startClock)),
        QVariant(d.announcedCount), QVariant(outcome.records), QVariant(outcome.newRecords), QVariant(outcome.replaced),
        number(first), number(last), number(recordsOf)})
    q.addBindValue(v);
  if (!c.execPrepared(q, why)) return false;

  if (recordsOf == *download && c.isPostgres()) {
    if (!pgInsertDownloadRecords(c, *download, packedRecords, digest, why)) return false;
  } else if (recordsOf == *download) {
    QSqlQuery records = c.query();
    if (!c.prepare(records, QStringLiteral("INSERT INTO download_records (download, records, digest) VALUES (?, ?, ?)"),
                   why))
      return false;
    records.addBindValue(number(*download));
    records.addBindValue(packedRecords);
    records.addBindValue(digest);
    if (!c.execPrepared(records, why)) return false;
  }

  if (c.isPostgres()) {
    // One statement with the rows in binary, far quicker than Qt SQL's literals.
    std::vector<HistoryRow> rows;
    rows.reserve(distinct.size());
    for (std::size_t k = 0; k < distinct.size(); ++k)
      if (change[k] != HistoryChange::Unchanged) rows.push_back({clockColumn(recording.clock(distinct[k])), &packed[k]});
    if (!pgUpsertHistory(c, logger->key, *download, rows, why)) return false;
  } else {
    RowsInsert history = historyUpsert(c);
    for (std::size_t k = 0; k < distinct.size(); ++k) {
      if (change[k] == HistoryChange::Unchanged) continue;
      if (!history.add(
              {number(logger->key), number(clockColumn(recording.clock(distinct[k]))), packed[k], number(*download)},
              why))
        return false;
    }
    if (!history.finish(why)) return false;
  }

  const HistorySpan updated = spanAfterStore(logger->span, !distinct.empty(), first, last, outcome.newRecords);
  return c.run(QStringLiteral("UPDATE loggers SET records = ?, first_clock = ?, last_clock = ? WHERE logger = ?"),
               {number(updated.records), number(updated.firstClock), number(updated.lastClock), number(logger->key)},
               why);
}

std::optional<std::vector<LoggerSummary>> SqlArchive::loggers(std::string* why) {
  return retried([&] { return loggersIn(why); });
}

std::optional<std::vector<LoggerSummary>> SqlArchive::loggersIn(std::string* why) {
  std::vector<LoggerSummary> list;
  if (!readable(why)) {
    if (why && !why->empty()) return std::nullopt;
    return list;
  }
  QSqlQuery q = connection_.query();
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
    if (!c.run(q,
               QStringLiteral("SELECT l.id, l.model, d.version, d.unit, d.sample_interval, d.start_clock, "
                              "d.announced_count, r.records FROM downloads d "
                              "JOIN loggers l ON l.logger = d.logger "
                              "JOIN download_records r ON r.download = d.records_of WHERE d.number = ?"),
               {dl::number(number)}, why))
      return failed();
    if (!q.next()) {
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
  if (!c.commit(why)) return std::nullopt;
  const PackedRecords records(packed);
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
  return retried([&] { return !begun && streamRange(id, model, fromClock, toClock, -1, watch, why); });
}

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
    if (!q.next()) {
      if (c.rowsEnded(q, why) && why) *why = damaged(c, "its history cannot be counted");
      return failed();
    }
    {
      const int64_t count = q.value(0).toLongLong();
      const int64_t held = limit >= 0 ? std::min(count, limit) : count;
      d.announcedCount = static_cast<int32_t>(std::min<int64_t>(held, INT32_MAX));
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
  const bool whole =
      span.records > 0 && from <= static_cast<uint64_t>(span.firstClock) && to >= static_cast<uint64_t>(span.lastClock);
  const int64_t counted = whole ? (limit >= 0 ? std::min(span.records, limit) : span.records) : d.announcedCount;
  if (handed != d.announcedCount || handed != counted) {
    if (why)
      *why = damaged(c, "it counts " + std::to_string(counted) + " records of logger " + readableText(id) +
                            " there but hands over " + std::to_string(handed));
    return failed();
  }
  return c.commit(why);
}

bool SqlArchive::deleteDownload(int64_t number, std::string* why) {
  return retried([&] {
    if (!readable(why)) {
      if (why && why->empty()) *why = noDownload(number);
      return false;
    }
    if (!writable(why)) return false;
    if (!connection_.begin(true, why)) return false;
    if (!deleteIn(number, why)) {
      connection_.rollback();
      return false;
    }
    return connection_.commit(why);
  });
}

bool SqlArchive::deleteIn(int64_t download, std::string* why) {
  SqlConnection& c = connection_;
  int64_t logger = 0, first = 0, last = 0, recordsOf = 0;
  {
    QSqlQuery q = c.query();
    if (!c.run(q, QStringLiteral("SELECT logger, first_clock, last_clock, records_of FROM downloads WHERE number = ?"),
               {number(download)}, why))
      return false;
    if (!q.next()) {
      if (c.rowsEnded(q, why) && why) *why = noDownload(download);
      return false;
    }
    logger = q.value(0).toLongLong();
    first = q.value(1).toLongLong();
    last = q.value(2).toLongLong();
    recordsOf = q.value(3).toLongLong();
  }
  // The history records whose readings came from this download, in clock order.
  std::vector<int64_t> orphans;
  {
    QSqlQuery q = c.query();
    if (!c.run(q,
               QStringLiteral("SELECT clock FROM history WHERE logger = ? AND clock BETWEEN ? AND ? "
                              "AND download = ? ORDER BY clock"),
               {number(logger), number(first), number(last), number(download)}, why))
      return false;
    while (q.next()) orphans.push_back(q.value(0).toLongLong());
    if (!c.rowsEnded(q, why)) return false;
  }
  if (!c.run(QStringLiteral("DELETE FROM downloads WHERE number = ?"), {number(download)}, why)) return false;
  if (recordsOf == download) {
    // Records other downloads share pass to the first of them.
    QSqlQuery q = c.query();
    if (!c.run(q, QStringLiteral("SELECT MIN(number) FROM downloads WHERE records_of = ?"), {number(download)}, why))
      return false;
    const bool shared = q.next() && !q.value(0).isNull();
    if (!c.rowsEnded(q, why)) return false;
    if (shared) {
      const int64_t heir = q.value(0).toLongLong();
      if (!c.run(QStringLiteral("UPDATE download_records SET download = ? WHERE download = ?"),
                 {number(heir), number(download)}, why) ||
          !c.run(QStringLiteral("UPDATE downloads SET records_of = ? WHERE records_of = ?"),
                 {number(heir), number(download)}, why))
        return false;
    } else if (!c.run(QStringLiteral("DELETE FROM download_records WHERE download = ?"), {number(download)}, why)) {
      return false;
    }
  }

  // What each falls back to; other downloads are offered latest first.
  RestoredReadings restored(std::move(orphans));
  if (!restored.clocks().empty()) {
    std::vector<int64_t> others;
    {
      QSqlQuery q = c.query();
      if (!c.run(q,
                 QStringLiteral("SELECT number FROM downloads WHERE logger = ? AND records > 0 AND "
                                "last_clock >= ? AND first_clock <= ? ORDER BY number DESC"),
                 {number(logger), number(restored.clocks().front()), number(restored.clocks().back())}, why))
        return false;
      while (q.next()) others.push_back(q.value(0).toLongLong());
      if (!c.rowsEnded(q, why)) return false;
    }
    for (const int64_t other : others) {
      if (restored.allFound()) break;
      QSqlQuery q = c.query();
      if (!c.run(q,
                 QStringLiteral("SELECT r.records FROM downloads d JOIN download_records r "
                                "ON r.download = d.records_of WHERE d.number = ?"),
                 {number(other)}, why))
        return false;
      if (!q.next()) {
        if (!c.rowsEnded(q, why)) return false;
        continue;
      }
      restored.offer(other, PackedRecords(q.value(0).toByteArray()));
    }
  }
  RowsInsert restore = historyUpsert(c);
  std::vector<QVariant> gone;  // the logger, then clock values no other download holds
  QString placeholders;
  auto removeGone = [&] {
    if (gone.size() <= 1) return true;
    const bool ok =
        c.run(QStringLiteral("DELETE FROM history WHERE logger = ? AND clock IN (%1)").arg(placeholders), gone, why);
    gone.resize(1);
    placeholders.clear();
    return ok;
  };
  gone.push_back(number(logger));
  for (std::size_t k = 0; k < restored.clocks().size(); ++k) {
    const int64_t clock = restored.clocks()[k];
    const RestoredReadings::Source& source = restored.sources()[k];
    if (source.download != 0) {
      if (!restore.add({number(logger), number(clock), packReadings(source.readings), number(source.download)}, why))
        return false;
      continue;
    }
    placeholders += gone.size() > 1 ? QStringLiteral(",?") : QStringLiteral("?");
    gone.push_back(number(clock));
    if (gone.size() == 1001 && !removeGone()) return false;
  }
  if (!restore.finish(why) || !removeGone()) return false;

  // The logger's summary; a logger without downloads goes.
  QSqlQuery q = c.query();
  if (!c.run(q, QStringLiteral("SELECT COUNT(*) FROM downloads WHERE logger = ?"), {number(logger)}, why) || !q.next())
    return false;
  if (q.value(0).toLongLong() == 0) {
    return c.run(QStringLiteral("DELETE FROM history WHERE logger = ?"), {number(logger)}, why) &&
           c.run(QStringLiteral("DELETE FROM places WHERE logger = ?"), {number(logger)}, why) &&
           c.run(QStringLiteral("DELETE FROM loggers WHERE logger = ?"), {number(logger)}, why);
  }
  QSqlQuery s = c.query();
  if (!c.run(s, QStringLiteral("SELECT COUNT(*), MIN(clock), MAX(clock) FROM history WHERE logger = ?"),
             {number(logger)}, why) ||
      !s.next())
    return false;
  return c.run(QStringLiteral("UPDATE loggers SET records = ?, first_clock = ?, last_clock = ? WHERE logger = ?"),
               {number(s.value(0).toLongLong()), number(s.value(1).isNull() ? 0 : s.value(1).toLongLong()),
                number(s.value(2).isNull() ? 0 : s.value(2).toLongLong()), number(logger)},
               why);
}

std::optional<ArchiveCheck> SqlArchive::check(std::string* why) {
  std::string failure;
  auto found = retried([&] { return checkIn(&failure); });
  // Damage that stops the check is what the check found.
  if (!found && failure.find(" is damaged: ") != std::string::npos)
    return ArchiveCheck{{failure}, connection_.isPostgres() ? "the record counts" : "the file's integrity"};
  if (!found && why) *why = failure;
  return found;
}

std::optional<ArchiveCheck> SqlArchive::checkIn(std::string* why) {
  ArchiveCheck found;
  if (!readable(why)) {
    if (why && !why->empty()) return std::nullopt;
    found.checked = "no archive made yet";
    return found;
  }
  SqlConnection& c = connection_;
  std::vector<std::string> checked;
  if (!c.isPostgres()) {
    QSqlQuery q = c.query();
    if (!c.exec(q, QStringLiteral("PRAGMA integrity_check"), why)) return std::nullopt;
    while (q.next()) {
      const std::string line = q.value(0).toString().toStdString();
      if (line != "ok") found.problems.push_back(line);
    }
    if (!c.rowsEnded(q, why)) return std::nullopt;
    checked.push_back("the file's integrity");
  }
  if (!found.problems.empty()) {
    found.checked = checked.front();
    return found;
  }
  if (!c.begin(false, why)) return std::nullopt;
  auto failed = [&]() -> std::optional<ArchiveCheck> {
    c.rollback();
    return std::nullopt;
  };
  int64_t loggerCount = 0, downloadCount = 0;
  {
    QSqlQuery q = c.query();
    if (!c.exec(q,
                QStringLiteral("SELECT l.id, l.model, l.records, (SELECT COUNT(*) FROM history h "
                               "WHERE h.logger = l.logger) FROM loggers l ORDER BY l.id, l.model"),
                why))
      return failed();
    while (q.next()) {
      ++loggerCount;
      if (q.value(2).toLongLong() == q.value(3).toLongLong()) continue;
      found.problems.push_back("logger " + readableText(idOf(q.value(0))) + " of model " +
                               std::to_string(q.value(1).toInt()) + " counts " +
                               std::to_string(q.value(2).toLongLong()) + " records but its history holds " +
                               std::to_string(q.value(3).toLongLong()));
    }
    if (!c.rowsEnded(q, why)) return failed();
  }
  if (!checkRecords(found, why) || !checkHistory(found, why)) return failed();
  {
    QSqlQuery q = c.query();
    if (!c.exec(q,
                QStringLiteral("SELECT d.number, d.records, r.records IS NULL, r.records FROM downloads d "
                               "LEFT JOIN download_records r ON r.download = d.records_of ORDER BY d.number"),
                why))
      return failed();
    while (q.next()) {
      ++downloadCount;
      const std::string download = "download " + std::to_string(q.value(0).toLongLong());
      if (q.value(2).toBool()) {
        found.problems.push_back(download + ": its records are missing");
        continue;
      }
      const PackedRecords records(q.value(3).toByteArray());
      if (!records.wellFormed() || records.size() != q.value(1).toInt())
        found.problems.push_back(download + ": it counts " + std::to_string(q.value(1).toInt()) +
                                 " records but holds " +
                                 (records.wellFormed() ? std::to_string(records.size()) : "a broken value"));
    }
    if (!c.rowsEnded(q, why)) return failed();
  }
  if (!c.commit(why)) return std::nullopt;
  checked.push_back("the record counts of " + std::to_string(loggerCount) + " loggers and " +
                    std::to_string(downloadCount) + " downloads");
  for (std::size_t i = 0; i < checked.size(); ++i) found.checked += (i > 0 ? " and " : "") + checked[i];
  // A server keeps its own files' integrity; what this program can look at is its tables.
  if (c.isPostgres()) found.checked += "; the server looks after its own files";
  return found;
}

bool SqlArchive::checkRecords(ArchiveCheck& found, std::string* why) {
  SqlConnection& c = connection_;
  QSqlQuery q = c.query();
  if (!c.exec(q, QStringLiteral("SELECT download, records, digest FROM download_records ORDER BY download"), why))
    return false;
  while (q.next()) {
    // Records stored before digests were kept have none to compare.
    if (q.value(2).isNull()) continue;
    if (digestOf(q.value(1).toByteArray()) != q.value(2).toByteArray())
      found.problems.push_back("download " + std::to_string(q.value(0).toLongLong()) +
                               ": its records are not those stored");
  }
  return c.rowsEnded(q, why);
}

bool SqlArchive::checkHistory(ArchiveCheck& found, std::string* why) {
  // Each history record holds the readings of its source download's last record at
  // that clock value.
  SqlConnection& c = connection_;
  std::vector<int64_t> sources;
  {
    QSqlQuery q = c.query();
    if (!c.exec(q, QStringLiteral("SELECT DISTINCT download FROM history ORDER BY download"), why)) return false;
    while (q.next()) sources.push_back(q.value(0).toLongLong());
    if (!c.rowsEnded(q, why)) return false;
  }
  int64_t wrong = 0, firstWrong = -1;
  std::vector<std::pair<uint32_t, QByteArray>> readings;  // the source's, by clock value
  for (const int64_t source : sources) {
    readings.clear();
    {
      QSqlQuery q = c.query();
      if (!c.run(q,
                 QStringLiteral("SELECT r.records FROM downloads d JOIN download_records r "
                                "ON r.download = d.records_of WHERE d.number = ?"),
                 {number(source)}, why))
        return false;
      if (q.next()) {
        const PackedRecords records(q.value(0).toByteArray());
        if (records.wellFormed())
          for (int i = 0; i < records.size(); ++i)
            readings.emplace_back(records.clock(i), packReadings(records.readings(i)));
        // The last of those that share a clock value is the one kept.
        std::stable_sort(readings.begin(), readings.end(),
                         [](const auto& x, const auto& y) { return x.first < y.first; });
      }
      if (!c.rowsEnded(q, why)) return false;
    }
    QSqlQuery q = c.query();
    if (!c.run(q, QStringLiteral("SELECT clock, readings FROM history WHERE download = ?"), {number(source)}, why))
      return false;
    while (q.next()) {
      const auto clock = static_cast<uint32_t>(q.value(0).toLongLong());
      const auto at = std::upper_bound(readings.begin(), readings.end(), clock,
                                       [](uint32_t v, const auto& e) { return v < e.first; });
      if (at == readings.begin() || (at - 1)->first != clock || (at - 1)->second != q.value(1).toByteArray()) {
        if (wrong++ == 0) firstWrong = clock;
      }
    }
    if (!c.rowsEnded(q, why)) return false;
  }
  if (wrong > 0)
    found.problems.push_back(std::to_string(wrong) +
                             " history records differ from the downloads they came from (the first at clock " +
                             std::to_string(firstWrong) + ")");
  return true;
}

}  // namespace dl
