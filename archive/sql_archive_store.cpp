// Storing a download: the logger's row, the download's row and records, and the
// history where the download's records lie.
#include <QByteArray>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>

#include "archive/history_merge.h"
#include "archive/pg_history_bulk.h"
#include "archive/record_blob.h"
#include "archive/rows_insert.h"
#include "archive/sql_archive.h"
#include "archive/sql_archive_rows.h"
#include "model/readable_text.h"

namespace dl {

using namespace sql_rows;

namespace {

// Hands out the next number of a counter of archive_info.
std::optional<int64_t> nextNumber(SqlConnection& c, const QString& column, std::string* why) {
  // Reads the counter, adds one and writes it back, so a counter at 41 gives 42 and keeps 42. It
  // relies on the caller's write transaction: a rollback also takes the counter back. The column's
  // name cannot be bound as a value and is put into the text, so only fixed names may be passed.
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

}  // namespace

std::optional<StoreOutcome> SqlArchive::store(const Recording& recording, const DownloadFacts& facts,
                                              std::string* why) {
  // Each attempt runs the whole store in a transaction of its own with a fresh outcome. Any
  // failure in storeIn rolls everything back, so no number, download row or history row of a
  // failed attempt stays behind.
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

// Does the work inside the transaction that store has opened and leaves its end to store. The
// order matters: the held history is compared before it is written, because the counts of new and
// replaced records go into the download's row and the logger's span.
bool SqlArchive::storeIn(const Recording& recording, const DownloadFacts& facts, StoreOutcome& outcome,
                         std::string* why) {
  SqlConnection& c = connection_;
  const LoggerDescription& d = recording.description();
  bool failed = false;
  std::optional<LoggerRow> logger = findLogger(c, d.id, d.model, failed, why);
  if (failed) return false;
  // A logger met for the first time gets a row with no records. Its empty span then skips the
  // comparison below, so all its records stay new.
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
    // The ID itself is bound as raw bytes, by which findLogger searches; this column holds only a
    // readable form of it.
    q.addBindValue(QString::fromStdString(readableText(d.id)));
    if (!c.execPrepared(q, why)) return false;
    logger = LoggerRow{*key, {}};
  }
  const std::optional<int64_t> download = nextNumber(c, QStringLiteral("last_download"), why);
  if (!download) return false;

  // What the history holds where this download's records lie.
  const std::vector<int> distinct = distinctByClock(recording);
  // The code below needs the distinct positions in ascending clock order: the first and last give
  // the range to read, and the comparison walks them once. An empty recording gives 0 for both.
  const LoggerClock first = distinct.empty() ? 0 : recording.clock(distinct.front());
  const LoggerClock last = distinct.empty() ? 0 : recording.clock(distinct.back());
  // Everything starts as new, and only a clock met in the history changes that. The entries of
  // change and packed belong to the positions in distinct at the same index.
  std::vector<HistoryChange> change(distinct.size(), HistoryChange::New);
  std::vector<QByteArray> packed(distinct.size());
  for (std::size_t k = 0; k < distinct.size(); ++k) packed[k] = packReadingsOf(recording, distinct[k]);
  if (!distinct.empty() && logger->span.records > 0) {
    const ReadingSource source{facts.imported, d.model, d.unit};
    std::size_t at = 0;
    // Walks the held rows and the download side by side; the index never goes back, so the rows
    // must arrive in ascending clock order. With clocks 10, 20, 30 in the download and 20, 25
    // held, row 20 matches the second, row 25 moves on to 30 and matches nothing, and 10 and 30
    // stay new.
    auto compare = [&](int64_t clock, const QByteArray& held) {
      while (at < distinct.size() && clockColumn(recording.clock(distinct[at])) < clock) ++at;
      if (at == distinct.size() || clockColumn(recording.clock(distinct[at])) != clock) return;
      ChannelReadings heldReadings{};
      // Equal bytes settle it without unpacking. Where they differ, changeOf decides from the
      // readings and their source. Held readings that cannot be unpacked are replaced, so that the
      // download's take their place.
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
  // Counted over distinct clocks, while records above counts the whole recording, repeated clocks
  // included. Unchanged records appear in neither of these two counts.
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
  // The download refers to itself unless an earlier one of the same logger holds the same bytes.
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
      // The digest only narrows the search. Two different values can share one, so the bytes
      // decide.
      if (same.value(1).toByteArray() != packedRecords) continue;
      recordsOf = same.value(0).toLongLong();
      break;
    }
    if (!c.rowsEnded(same, why)) return false;
  }
  // The values are bound by position and must keep the order of the columns named in the INSERT
  // above, with records_of last.
  for (const QVariant& v :
       {number(*download), number(logger->key), number(facts.pcTimeUtc), QVariant(facts.utcOffsetSeconds),
        QVariant(QString::fromStdString(facts.port)), QVariant(facts.complete ? 1 : 0),
        QVariant(facts.imported ? 1 : 0), QVariant(QString::fromStdString(d.version)),
        QVariant(QString(QLatin1Char(d.unit))), QVariant(d.sampleInterval), number(clockColumn(d.startClock)),
        QVariant(d.announcedCount), QVariant(outcome.records), QVariant(outcome.newRecords), QVariant(outcome.replaced),
        number(first), number(last), number(recordsOf)})
    q.addBindValue(v);
  if (!c.execPrepared(q, why)) return false;

  // A records row is written only when no earlier download holds the same; otherwise records_of
  // leads downloadIn to the existing one.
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
    // The rows hold pointers into packed, so packed must not be resized or freed before
    // pgUpsertHistory returns.
    rows.reserve(distinct.size());
    for (std::size_t k = 0; k < distinct.size(); ++k)
      if (change[k] != HistoryChange::Unchanged)
        rows.push_back({clockColumn(recording.clock(distinct[k])), &packed[k]});
    if (!pgUpsertHistory(c, logger->key, *download, rows, why)) return false;
  } else {
    RowsInsert history = historyUpsert(c);
    for (std::size_t k = 0; k < distinct.size(); ++k) {
      // Unchanged records are left out, so their history rows keep the number of the download that
      // brought them.
      if (change[k] == HistoryChange::Unchanged) continue;
      if (!history.add(
              {number(logger->key), number(clockColumn(recording.clock(distinct[k]))), packed[k], number(*download)},
              why))
        return false;
    }
    if (!history.finish(why)) return false;
  }

  // Only new records can add to the count, as replaced ones overwrite rows already counted.
  // streamRange holds a reading of the whole history to this count, so it has to change in the
  // same transaction as the rows.
  const HistorySpan updated = spanAfterStore(logger->span, !distinct.empty(), first, last, outcome.newRecords);
  return c.run(QStringLiteral("UPDATE loggers SET records = ?, first_clock = ?, last_clock = ? WHERE logger = ?"),
               {number(updated.records), number(clockColumn(updated.firstClock)),
                number(clockColumn(updated.lastClock)), number(logger->key)},
               why);
}

}  // namespace dl
