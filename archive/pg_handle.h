// The PostgreSQL client library's own connection beneath the one Qt SQL opened:
// the same session and transaction, for the statements Qt SQL's driver sends
// slowly (it writes every value as a literal in the statement's text) or keeps
// whole in memory. Failures are said as the archive says every other.
#pragma once

#include <libpq-fe.h>

#include <string>

#include "archive/sql_connection.h"

namespace dl {

// A result that clears itself.
class PgResult {
 public:
  PgResult() = default;
  explicit PgResult(PGresult* r) : r_(r) {}
  ~PgResult() { PQclear(r_); }
  PgResult(PgResult&& o) noexcept : r_(o.r_) { o.r_ = nullptr; }
  PgResult& operator=(PgResult&& o) noexcept {
    std::swap(r_, o.r_);
    return *this;
  }
  PGresult* get() const { return r_; }
  ExecStatusType status() const { return PQresultStatus(r_); }

 private:
  PGresult* r_ = nullptr;
};

class PgHandle {
 public:
  // The connection's handle; null (and *why set) when the driver gives none. Qt
  // SQL's queries on the connection must have ended (every QSqlQuery finished or
  // gone), so that no result of theirs is still coming.
  static PGconn* of(SqlConnection& c, std::string* why);

  // Sets *why from a failed result (or the connection's last failure), in the
  // archive's words; `sql` names the right a permission error lacks.
  static void fail(SqlConnection& c, PGconn* conn, const PGresult* result, const char* sql, std::string* why);
};

}  // namespace dl
