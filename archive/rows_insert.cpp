/*
 * Gathers rows in one flat list of values and sends them as a multi-row INSERT each time 64 are
 * waiting; finish() sends the shorter rest, so rows still waiting are lost without it.
 */
#include "archive/rows_insert.h"

#include <utility>

namespace dl {

RowsInsert::RowsInsert(SqlConnection& connection, QString head, QString tail, int columns)
    : connection_(connection),
      head_(std::move(head)),
      tail_(std::move(tail)),
      columns_(columns),
      full_(connection.query()) {
  values_.reserve(static_cast<std::size_t>(kRowsPerStatement * columns));
}

// With 3 columns and 2 rows the statement is the head, then "(?,?,?),(?,?,?)", then the tail.
QString RowsInsert::statementFor(int rows) const {
  QString row = QStringLiteral("(?");
  for (int i = 1; i < columns_; ++i) row += QStringLiteral(",?");
  row += QLatin1Char(')');
  QString sql = head_;
  for (int r = 0; r < rows; ++r) {
    if (r > 0) sql += QLatin1Char(',');
    sql += row;
  }
  return sql + tail_;
}

bool RowsInsert::add(std::initializer_list<QVariant> row, std::string* why) {
  values_.insert(values_.end(), row.begin(), row.end());
  // Short of a full group nothing reaches the database, so a bad row is reported by a later add()
  // or by finish().
  return ++rows_ < kRowsPerStatement || run(why);
}

bool RowsInsert::finish(std::string* why) { return rows_ == 0 || run(why); }

bool RowsInsert::run(std::string* why) {
  QSqlQuery partial = connection_.query();
  QSqlQuery* q = &full_;
  if (rows_ == kRowsPerStatement) {
    if (!fullPrepared_ && !connection_.prepare(full_, statementFor(rows_), why)) return false;
    fullPrepared_ = true;
  } else {
    if (!connection_.prepare(partial, statementFor(rows_), why)) return false;
    q = &partial;
  }
  for (std::size_t i = 0; i < values_.size(); ++i) q->bindValue(static_cast<int>(i), values_[i]);
  // Emptied before the statement runs: a group that fails is dropped, not sent again.
  values_.clear();
  rows_ = 0;
  return connection_.execPrepared(*q, why);
}

}  // namespace dl
