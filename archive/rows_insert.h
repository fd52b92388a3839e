// Many rows inserted with few statements: one prepared statement takes
// kRowsPerStatement rows at once and runs again for each such group, which both
// engines take far faster through Qt SQL than a statement per row.
#pragma once

#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <string>
#include <vector>

#include "archive/sql_connection.h"

namespace dl {

class RowsInsert {
 public:
  // `head` is "INSERT INTO t (a, b, c) VALUES "; `tail` what follows the rows (an
  // ON CONFLICT clause, or nothing). Every row has `columns` values.
  RowsInsert(SqlConnection& connection, QString head, QString tail, int columns);

  // One row of `columns` values; runs the statement each kRowsPerStatement rows.
  bool add(std::initializer_list<QVariant> row, std::string* why);
  // Runs what is left.
  bool finish(std::string* why);

  static constexpr int kRowsPerStatement = 64;

 private:
  bool run(std::string* why);
  QString statementFor(int rows) const;

  SqlConnection& connection_;
  QString head_, tail_;
  int columns_;
  QSqlQuery full_;  // prepared for kRowsPerStatement rows, on first use
  bool fullPrepared_ = false;
  std::vector<QVariant> values_;
  int rows_ = 0;
};

}  // namespace dl
