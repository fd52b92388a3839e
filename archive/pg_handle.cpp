#include "archive/pg_handle.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QVariant>
#include <cstring>

namespace dl {

PGconn* PgHandle::of(SqlConnection& c, std::string* why) {
  const QVariant handle = c.db().driver() ? c.db().driver()->handle() : QVariant();
  PGconn* conn = nullptr;
  // Qt names the type by the client library's struct (pg_conn*), older versions by
  // its typedef.
  const char* type = handle.isValid() ? handle.typeName() : nullptr;
  if (type && (std::strcmp(type, "pg_conn*") == 0 || std::strcmp(type, "PGconn*") == 0))
    conn = *static_cast<PGconn* const*>(handle.constData());
  if (!conn && why) *why = "the archive at " + c.where() + " failed: the connection's handle cannot be reached";
  return conn;
}

void PgHandle::fail(SqlConnection& c, PGconn* conn, const PGresult* result, const char* sql, std::string* why) {
  const char* message = result ? PQresultErrorMessage(result) : nullptr;
  if (!message || !*message) message = PQerrorMessage(conn);
  const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
  // A connection that broke on the way has no state of the server's: it is lost.
  if ((!state || !*state) && PQstatus(conn) == CONNECTION_BAD) state = "08006";
  const QSqlError error(QString(), QString::fromUtf8(message ? message : ""), QSqlError::StatementError,
                        QString::fromLatin1(state ? state : ""));
  const std::string text = c.reason(error, QString::fromUtf8(sql));
  if (why) *why = text;
}

}  // namespace dl
