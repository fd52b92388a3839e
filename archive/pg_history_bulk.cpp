/*
 * Runs statements through libpq on the connection Qt SQL opened, packing parameters into
 * PostgreSQL's binary forms and unpacking its binary COPY output. The two inserts each send one
 * statement with bound parameters and look at its single result. Reading starts a COPY, passes
 * each message to CopyRows, which calls the caller's row function, and then drains the remaining
 * results, without which the connection could not take another statement. Server failures are
 * worded by PgHandle::fail.
 */
#include "archive/pg_history_bulk.h"

#include <libpq-fe.h>

#include <cstring>

#include "archive/pg_handle.h"

namespace dl {

namespace {

// The server's binary forms are big-endian.
void putBig32(std::string& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((v >> shift) & 0xff));
}
void putBig64(std::string& out, uint64_t v) {
  for (int shift = 56; shift >= 0; shift -= 8) out.push_back(static_cast<char>((v >> shift) & 0xff));
}
uint64_t big(const char* in, int bytes) {
  uint64_t v = 0;
  // Through unsigned char, as a plain char of 0x80 or more could be sign-extended and overwrite
  // the higher bytes.
  for (int i = 0; i < bytes; ++i) v = (v << 8) | static_cast<unsigned char>(in[i]);
  return v;
}

// The binary form of a one-dimensional array without NULLs.
constexpr Oid kInt8Type = 20, kByteaType = 17;
constexpr Oid kInt8ArrayType = 1016, kByteaArrayType = 1001;
// Writes five 32-bit words, the 20 bytes that the callers reserve. The elements must follow, each
// with its own 32-bit length in front, and exactly `count` of them.
void putArrayHead(std::string& out, Oid elementType, std::size_t count) {
  putBig32(out, 1);  // dimensions
  putBig32(out, 0);  // no NULLs
  putBig32(out, elementType);
  putBig32(out, static_cast<uint32_t>(count));
  putBig32(out, 1);  // the first index
}

// Drains what follows a statement's result, so that the connection is ready for
// the next; the first failure among them wins.
bool finished(SqlConnection& c, PGconn* conn, const char* sql, std::string* why) {
  bool ok = true;
  // Only a null result ends the statement, so the loop goes on after a failure and merely clears
  // what follows it.
  while (PGresult* r = PQgetResult(conn)) {
    const PgResult result(r);
    const ExecStatusType s = result.status();
    if (ok && s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK) {
      PgHandle::fail(c, conn, result.get(), sql, why);
      ok = false;
    }
  }
  return ok;
}

// Reads the binary COPY stream: a header, then one tuple of two fields a message,
// then a trailer. False for anything else (never from this server's own COPY).
class CopyRows {
 public:
  explicit CopyRows(const HistoryRowReader& row) : row_(row) {}
  bool take(const char* data, int length) {
    int at = 0;
    if (!headed_) {
      static constexpr char kSignature[] = "PGCOPY\n\377\r\n";
      // The header has an 11-byte signature, 4 bytes of flags and the 4-byte length of an
      // extension, 19 in all; the extension, if there is one, is skipped.
      if (length < 19 || std::memcmp(data, kSignature, 11) != 0) return false;
      at = 19 + static_cast<int>(big(data + 15, 4));
      headed_ = true;
    }
    while (at < length) {
      if (length - at < 2) return false;
      const auto fields = static_cast<int16_t>(big(data + at, 2));
      at += 2;
      if (fields == -1) return true;  // the trailer
      // The 16 bytes are the clock's length (which must be 8), the clock itself and the readings'
      // length. A row with 40 bytes of readings thus takes 2 + 16 + 40 = 58 bytes.
      if (fields != 2 || length - at < 16 || big(data + at, 4) != 8) return false;
      const auto clock = static_cast<int64_t>(big(data + at + 4, 8));
      const auto size = static_cast<int32_t>(big(data + at + 12, 4));
      at += 16;
      // A NULL field has length -1 and is refused here too.
      if (size < 0 || length - at < size) return false;
      row_(clock, data + at, size);
      at += size;
    }
    return true;
  }

 private:
  const HistoryRowReader& row_;
  bool headed_ = false;
};

}  // namespace

bool pgUpsertHistory(SqlConnection& c, int64_t logger, int64_t download, const std::vector<HistoryRow>& rows,
                     std::string* why) {
  // Nothing to store succeeds without touching the connection.
  if (rows.empty()) return true;
  PGconn* conn = PgHandle::of(c, why);
  if (!conn) return false;
  std::string clocks, readings;
  clocks.reserve(20 + rows.size() * 12);
  putArrayHead(clocks, kInt8Type, rows.size());
  putArrayHead(readings, kByteaType, rows.size());
  for (const HistoryRow& r : rows) {
    // Each clock takes 12 bytes, its length and its value, so two rows make an array of 20 + 24 =
    // 44 bytes.
    putBig32(clocks, 8);
    putBig64(clocks, static_cast<uint64_t>(r.clock));
  }
  // Sized by the first row's readings; rows of another size still fit, since this only sets the
  // capacity.
  readings.reserve(20 + rows.size() * (4 + static_cast<std::size_t>(rows.front().readings->size())));
  for (const HistoryRow& r : rows) {
    putBig32(readings, static_cast<uint32_t>(r.readings->size()));
    readings.append(r.readings->constData(), static_cast<std::size_t>(r.readings->size()));
  }
  // unnest pairs the arrays by position, so both must be filled in the same row order. The clock
  // values must be distinct because PostgreSQL refuses an ON CONFLICT update that meets the same
  // row twice in one statement.
  static constexpr char kSql[] =
      "INSERT INTO history (logger, clock, readings, download) SELECT $1::integer, c, r, $2::bigint "
      "FROM unnest($3::bigint[], $4::bytea[]) AS t (c, r) "
      "ON CONFLICT (logger, clock) DO UPDATE SET readings = excluded.readings, download = excluded.download";
  const std::string loggerText = std::to_string(logger), downloadText = std::to_string(download);
  // Type 0 leaves the type to the server, which takes it from the casts. The two numbers go as
  // text, whose lengths libpq ignores; the arrays go as binary and need theirs, since they contain
  // zero bytes.
  const Oid types[4] = {0, 0, kInt8ArrayType, kByteaArrayType};
  const char* values[4] = {loggerText.c_str(), downloadText.c_str(), clocks.data(), readings.data()};
  const int lengths[4] = {0, 0, static_cast<int>(clocks.size()), static_cast<int>(readings.size())};
  const int formats[4] = {0, 0, 1, 1};
  const PgResult result(PQexecParams(conn, kSql, 4, types, values, lengths, formats, 0));
  if (result.status() != PGRES_COMMAND_OK) {
    PgHandle::fail(c, conn, result.get(), kSql, why);
    return false;
  }
  return true;
}

bool pgInsertDownloadRecords(SqlConnection& c, int64_t download, const QByteArray& records, const QByteArray& digest,
                             std::string* why) {
  PGconn* conn = PgHandle::of(c, why);
  if (!conn) return false;
  static constexpr char kSql[] = "INSERT INTO download_records (download, records, digest) VALUES ($1::bigint, $2, $3)";
  const std::string downloadText = std::to_string(download);
  const Oid types[3] = {0, kByteaType, kByteaType};
  const char* values[3] = {downloadText.c_str(), records.constData(), digest.constData()};
  const int lengths[3] = {0, static_cast<int>(records.size()), static_cast<int>(digest.size())};
  const int formats[3] = {0, 1, 1};
  const PgResult result(PQexecParams(conn, kSql, 3, types, values, lengths, formats, 0));
  if (result.status() != PGRES_COMMAND_OK) {
    PgHandle::fail(c, conn, result.get(), kSql, why);
    return false;
  }
  return true;
}

bool pgReadHistory(SqlConnection& c, int64_t logger, int64_t from, int64_t to, int64_t limit,
                   const HistoryRowReader& row, std::string* why) {
  PGconn* conn = PgHandle::of(c, why);
  if (!conn) return false;
  // COPY takes no bound parameters, so the values are written into the text; all of them are
  // integers and need no quoting.
  std::string sql = "COPY (SELECT clock, readings FROM history WHERE logger = " + std::to_string(logger) +
                    " AND clock BETWEEN " + std::to_string(from) + " AND " + std::to_string(to) + " ORDER BY clock";
  if (limit >= 0) sql += " LIMIT " + std::to_string(limit);
  sql += ") TO STDOUT (FORMAT binary)";
  {
    const PgResult started(PQexec(conn, sql.c_str()));
    if (started.status() != PGRES_COPY_OUT) {
      PgHandle::fail(c, conn, started.get(), sql.c_str(), why);
      // Drained with no place for a reason, so that the one just set is kept.
      finished(c, conn, sql.c_str(), nullptr);
      return false;
    }
  }
  CopyRows rows(row);
  bool wellFormed = true;
  int length = 0;
  for (;;) {
    char* data = nullptr;
    length = PQgetCopyData(conn, &data, 0);
    if (length < 0) break;  // -1: the end, whose result follows; -2: a failure
    // After a malformed message the rest is still fetched and freed but no longer parsed, so the
    // stream reaches its end. Rows handed over before then are not taken back.
    if (wellFormed) wellFormed = rows.take(data, length);
    PQfreemem(data);
  }
  // The server's own error comes first; the -2 case below speaks only when the drained results
  // showed none.
  if (!finished(c, conn, sql.c_str(), why)) return false;
  if (length == -2) {
    PgHandle::fail(c, conn, nullptr, sql.c_str(), why);
    return false;
  }
  if (!wellFormed && why) *why = "the archive at " + c.where() + " failed: the server's rows could not be read";
  return wellFormed;
}

}  // namespace dl
