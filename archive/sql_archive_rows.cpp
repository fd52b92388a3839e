/*
 * Computes the digest that stands for a packed value, prepares the statement that writes history
 * rows, and finds a logger's row by ID and model. Storing a download uses all three: the lookup
 * gives the key under which the rows go, the digest finds earlier downloads with the same records,
 * and the upsert writes the history. Reading uses the lookup alone. Nothing here begins or ends a
 * transaction; that is left to the caller.
 */
#include "archive/sql_archive_rows.h"

#include <QSqlQuery>

namespace dl::sql_rows {

QByteArray digestOf(const QByteArray& packed) {
  const auto* p = reinterpret_cast<const unsigned char*>(packed.constData());
  const auto n = static_cast<std::size_t>(packed.size());
  // The length goes in at the start because the tail is padded with zeros: the values 5 and 5, 0
  // give the same tail word and differ only by it. Digests are stored and compared later, so a
  // change to any step here stops old ones from matching.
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
  // Takes the bytes left after the last full word, lowest byte first: of 13 bytes, 8 to 12. With
  // none left, a zero word is folded.
  for (std::size_t b = n; b > i; --b) tail = (tail << 8) | p[b - 1];
  fold(tail);
  h ^= h >> 33;
  h *= 0xC4CEB9FE1A85EC53ull;
  h ^= h >> 33;
  QByteArray digest(8, '\0');
  for (int b = 0; b < 8; ++b) digest[b] = static_cast<char>(h >> (8 * b));
  return digest;
}

RowsInsert historyUpsert(SqlConnection& c) {
  // Callers must give each row's four values in this column order. A clock already held for the
  // logger gets the new readings and the new download number instead of a second row.
  return RowsInsert(c, QStringLiteral("INSERT INTO history (logger, clock, readings, download) VALUES "),
                    QStringLiteral(" ON CONFLICT (logger, clock) DO UPDATE SET readings = excluded.readings, "
                                   "download = excluded.download"),
                    4);
}

std::optional<LoggerRow> findLogger(SqlConnection& c, const std::string& id, int32_t model, bool& failed,
                                    std::string* why) {
  // Assumed failed until proved otherwise, so each early return reports a failure. It is cleared
  // only by a found row or a clean end without one.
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
  return LoggerRow{q.value(0).toLongLong(), {q.value(1).toLongLong(), clockOf(q.value(2)), clockOf(q.value(3))}};
}

}  // namespace dl::sql_rows
