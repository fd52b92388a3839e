// One archive's own database connection through Qt SQL: an SQLite file or a
// PostgreSQL server, the few places where the two differ, and what a failure
// means said in the user's terms.
#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <string>
#include <vector>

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
  // Closes a connection the server dropped and opens it again (once per call).
  bool reopen(std::string* why);
  // Whether the last failure was the server's connection lost (restarted, ended):
  // a statement that failed so never ran, and may be run again on a new one.
  bool lost() const { return lost_; }
  // Whether a lost connection took a COMMIT with it: whether it landed is unknown.
  bool lostInCommit() const { return lostInCommit_; }
  void clearLost() { lost_ = lostInCommit_ = false; }
  // Opened for reading only (ArchiveLocation::readOnly, or chosen at open).
  bool readOnly() const { return readOnly_; }
  bool isPostgres() const { return location_.kind == ArchiveLocation::Kind::Postgres; }
  QSqlDatabase& db() { return db_; }
  // The archive's place, for messages.
  std::string where() const { return location_.displayText(); }

  // A query on this connection that reads forward only (no rows kept behind).
  QSqlQuery query() const;
  // Runs a statement; false with the reason.
  bool exec(const QString& sql, std::string* why);
  bool exec(QSqlQuery& q, const QString& sql, std::string* why);
  // Runs a prepared statement.
  bool execPrepared(QSqlQuery& q, std::string* why);
  bool prepare(QSqlQuery& q, const QString& sql, std::string* why);
  // Prepares a statement, binds the values to its placeholders in order and runs it.
  bool run(QSqlQuery& q, const QString& sql, const std::vector<QVariant>& values, std::string* why);
  bool run(const QString& sql, const std::vector<QVariant>& values, std::string* why);

  // A transaction. A writing one holds the archive's write lock from its start, so
  // that two programs storing at once take turns (the other waits up to
  // the location's lockWaitMs). A reading one sees one state of the archive throughout.
  bool begin(bool writing, std::string* why);
  bool commit(std::string* why);
  void rollback();

  // The reason for a failed statement or connection, in the user's words; `sql`,
  // when known, names the right a permission error lacks.
  std::string reason(const QSqlError& error, const QString& sql = QString());
  // False, with the reason, when the rows of a query stopped on an error (a
  // damaged file) rather than at their end.
  bool rowsEnded(const QSqlQuery& q, std::string* why);

  static constexpr int kConnectTimeoutSeconds = kArchiveConnectTimeoutSeconds;

 private:
  std::string connectionFailure(const QSqlError& error);
  std::string permissionFailure(const std::string& text, const QString& sql) const;

  ArchiveLocation location_;
  QString name_;
  QSqlDatabase db_;
  bool readOnly_ = false;
  bool lost_ = false, lostInCommit_ = false;
};

// How an SQLite file is opened. A file or folder this user may not write is read
// without writing anything beside it: read-only while its write-ahead log is there
// (its readers share it), else as a file nobody changes, which needs no lock files.
enum class SqliteOpenMode { ReadWrite, ReadOnly, Immutable };
SqliteOpenMode sqliteOpenMode(bool readOnlyAsked, bool mayWriteFile, bool mayWriteFolder, bool logPresent);

}  // namespace dl
