// Deleting a download: its rows go, and the history it was the source of falls
// back to the other downloads.
#include <QSqlQuery>
#include <QVariant>

#include "archive/history_merge.h"
#include "archive/record_blob.h"
#include "archive/rows_insert.h"
#include "archive/sql_archive.h"
#include "archive/sql_archive_rows.h"

namespace dl {

using namespace sql_rows;

// readable() is asked before writable(), because writable() would make a missing archive file only
// for the download not to be found in it. The whole transaction is inside retried(), so a second
// run starts again from the first query.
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

// The order matters: the history records to refill are listed while the download's row still gives
// its logger and clock range. The row then goes before an heir or replacement readings are looked
// for, so the download cannot be chosen as its own successor. The logger's summary comes last,
// counted from the finished history. The caller holds the transaction and rolls back on false.
bool SqlArchive::deleteIn(int64_t download, std::string* why) {
  SqlConnection& c = connection_;
  int64_t logger = 0, first = 0, last = 0, recordsOf = 0;
  {
    QSqlQuery q = c.query();
    if (!c.run(q, QStringLiteral("SELECT logger, first_clock, last_clock, records_of FROM downloads WHERE number = ?"),
               {number(download)}, why))
      return false;
    if (!q.next()) {
      // No row can also mean that reading failed; rowsEnded() tells the two apart, and only a
      // proper end is reported as an unknown download.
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
  // Otherwise the records are kept under another download's number and must stay for it.
  if (recordsOf == download) {
    // Records other downloads share pass to the first of them.
    QSqlQuery q = c.query();
    if (!c.run(q, QStringLiteral("SELECT MIN(number) FROM downloads WHERE records_of = ?"), {number(download)}, why))
      return false;
    const bool shared = q.next() && !q.value(0).isNull();
    if (!c.rowsEnded(q, why)) return false;
    if (shared) {
      // If downloads 3, 5 and 7 share records kept under 3, deleting 3 moves them to 5, and both 5
      // and 7 then point to 5.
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
  // Without clock values to refill there is no front() or back() to search by.
  if (!restored.clocks().empty()) {
    std::vector<int64_t> others;
    {
      QSqlQuery q = c.query();
      // Picks downloads whose clock range overlaps that of the orphans: for orphans from 100 to
      // 200, one covering 150 to 300 is taken and one covering 201 to 300 is not.
      if (!c.run(q,
                 QStringLiteral("SELECT number FROM downloads WHERE logger = ? AND records > 0 AND "
                                "last_clock >= ? AND first_clock <= ? ORDER BY number DESC"),
                 {number(logger), number(restored.clocks().front()), number(restored.clocks().back())}, why))
        return false;
      while (q.next()) others.push_back(q.value(0).toLongLong());
      if (!c.rowsEnded(q, why)) return false;
    }
    for (const int64_t other : others) {
      // Saves reading further downloads once each clock value has its readings.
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
  // Deletes the clock values gathered so far in one statement. The logger stays at the front of
  // `gone` for the next group, so a size of 1 means that nothing is waiting.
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
    // A source of 0 marks a clock value that none of the offered downloads held.
    if (source.download != 0) {
      if (!restore.add({number(logger), number(clock), packReadings(source.readings), number(source.download)}, why))
        return false;
      continue;
    }
    // Looks at the size before the clock is added: with just the logger in the list this is the
    // first placeholder and takes no comma.
    placeholders += gone.size() > 1 ? QStringLiteral(",?") : QStringLiteral("?");
    gone.push_back(number(clock));
    // The logger and 1000 clock values, which bounds the values bound to one statement. 2500
    // values go as 1000, 1000 and, after the loop, 500.
    if (gone.size() == 1001 && !removeGone()) return false;
  }
  // Both keep a last, partly filled group that has to be sent before the history is counted below.
  if (!restore.finish(why) || !removeGone()) return false;

  // The logger's summary; a logger without downloads goes.
  QSqlQuery q = c.query();
  if (!c.run(q, QStringLiteral("SELECT COUNT(*) FROM downloads WHERE logger = ?"), {number(logger)}, why) || !q.next())
    return false;
  // With its last download gone the logger's places go too, and its own row last, after the rows
  // that refer to it.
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
  // MIN and MAX over an empty history are NULL, stored as 0 here; that can happen when the
  // remaining downloads hold no records.
  return c.run(QStringLiteral("UPDATE loggers SET records = ?, first_clock = ?, last_clock = ? WHERE logger = ?"),
               {number(s.value(0).toLongLong()), number(s.value(1).isNull() ? 0 : s.value(1).toLongLong()),
                number(s.value(2).isNull() ? 0 : s.value(2).toLongLong()), number(logger)},
               why);
}

}  // namespace dl
