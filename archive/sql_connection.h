// One archive's own database connection through Qt SQL: an SQLite file or a
// PostgreSQL server, the few places where the two differ, and what a failure
// means said in the user's terms.
#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <string>

#include "archive/archive.h"

namespace dl {

class SqlConnection {
 public:
  // Each connection has a name of its own (Qt SQL keeps connections by name), made
  // from the owner's address, and removes it when destroyed.
  SqlConnection(const ArchiveLocation& location, const void* owner);
  ~SqlConnection();
  SqlConnection(const SqlConnection&) = delete;
  SqlConnection& operator=(const SqlConnection&) = delete;

  // Opens the connection: the file (made when missing) or the server, giving up on a
  // server that does not answer within kConnectTimeoutSeconds.
  bool open(std::string* why);
  bool isOpen() const { return db_.isOpen(); }
  bool isPostgres() const { return location_.kind == ArchiveLocation::Kind::Postgres; }
  QSqlDatabase& db() { return db_; }

  // A query on this connection that reads forward only (no rows kept behind).
  QSqlQuery query() const;
  // Runs a statement; false with the reason.
  bool exec(const QString& sql, std::string* why);
  bool exec(QSqlQuery& q, const QString& sql, std::string* why);
  // Runs a prepared statement.
  bool execPrepared(QSqlQuery& q, std::string* why);
  bool prepare(QSqlQuery& q, const QString& sql, std::string* why);

  // A transaction. A writing one holds the archive's write lock from its start, so
  // that two programs storing at once take turns (the other waits up to
  // kBusyTimeoutMs). A reading one sees one state of the archive throughout.
  bool begin(bool writing, std::string* why);
  bool commit(std::string* why);
  void rollback();

  // The reason for a failed statement or connection, in the user's words.
  std::string reason(const QSqlError& error) const;

  static constexpr int kConnectTimeoutSeconds = kArchiveConnectTimeoutSeconds;
  static constexpr int kBusyTimeoutMs = 15000;

 private:
  std::string connectionFailure(const QSqlError& error) const;

  ArchiveLocation location_;
  QString name_;
  QSqlDatabase db_;
};

}  // namespace dl
