// The pieces of the archive's rows that more than one of its jobs reads or writes:
// how clock values, numbers and IDs sit in the columns, the records' digest, the
// history's upsert and the logger's row.
#pragma once

#include <QByteArray>
#include <QVariant>
#include <optional>
#include <string>

#include "archive/history_merge.h"
#include "archive/rows_insert.h"
#include "archive/sql_connection.h"
#include "model/logger_clock.h"

namespace dl::sql_rows {

// Clock values as the logger counts them, unsigned, in the archive's integer columns.
inline int64_t clockColumn(LoggerClock clock) { return static_cast<int64_t>(clock); }
inline LoggerClock clockOf(const QVariant& v) { return static_cast<LoggerClock>(v.toLongLong()); }
inline QVariant number(int64_t v) { return QVariant(static_cast<qlonglong>(v)); }
// An ID is kept as the logger's bytes, so that IDs differing in any byte stay apart.
inline QVariant idValue(const std::string& id) { return QByteArray(id.data(), static_cast<qsizetype>(id.size())); }
inline std::string idOf(const QVariant& v) {
  const QByteArray bytes = v.toByteArray();
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}
// What a download bringing the same records is found by (checked byte for byte),
// and what the check finds changed records by: 64 bits folded from the packed
// value's little-endian words, the same on every machine, so that a file's
// digests stay valid wherever it is read. Far quicker than a cryptographic hash.
QByteArray digestOf(const QByteArray& packed);

RowsInsert historyUpsert(SqlConnection& c);

// A logger's row: its key and history summary.
struct LoggerRow {
  int64_t key = 0;
  HistorySpan span;
};

// The logger's row; nothing when the archive has none (*failed says whether the
// lookup itself failed).
std::optional<LoggerRow> findLogger(SqlConnection& c, const std::string& id, int32_t model, bool& failed,
                                    std::string* why);

inline std::string noDownload(int64_t number) { return "the archive holds no download " + std::to_string(number); }

}  // namespace dl::sql_rows
