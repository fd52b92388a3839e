#include "archive/sql_connection.h"

#include <QFileInfo>
#include <QSqlError>
#include <QStringList>
#include <cstdio>

#include "files/write_target.h"

namespace dl {

namespace {

std::string firstLine(const QString& text) {
  QString line = text.trimmed();
  const qsizetype end = line.indexOf(QLatin1Char('\n'));
  if (end >= 0) line = line.left(end).trimmed();
  return line.toStdString();
}

std::string errorText(const QSqlError& e) {
  std::string text = firstLine(e.databaseText());
  if (text.empty()) text = firstLine(e.driverText());
  return text.empty() ? std::string("unknown error") : text;
}

// SQLite's primary result codes that have a meaning for the user.
enum SqliteCode {
  kBusy = 5,
  kLocked = 6,
  kReadOnly = 8,
  kIoError = 10,
  kCorrupt = 11,
  kCantOpen = 14,
  kFull = 13,
  kNotADatabase = 26
};

}  // namespace

SqlConnection::SqlConnection(const ArchiveLocation& location, const void* owner) : location_(location) {
  char name[48];
  std::snprintf(name, sizeof name, "dl-archive-%p", owner);
  name_ = QString::fromLatin1(name);
}

SqlConnection::~SqlConnection() {
  if (db_.isValid()) db_.close();
  db_ = QSqlDatabase();  // the last handle goes before the connection is removed
  if (QSqlDatabase::contains(name_)) QSqlDatabase::removeDatabase(name_);
}

bool SqlConnection::open(std::string* why) {
  if (db_.isOpen()) return true;
  if (isPostgres()) {
    db_ = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name_);
    db_.setHostName(QString::fromStdString(location_.host));
    db_.setPort(location_.port);
    db_.setDatabaseName(QString::fromStdString(location_.database));
    // No user: the client's own default (the login name, or PGUSER). No password:
    // the client reads PGPASSWORD or ~/.pgpass itself.
    if (!location_.user.empty()) db_.setUserName(QString::fromStdString(location_.user));
    db_.setConnectOptions(QStringLiteral("connect_timeout=%1").arg(kConnectTimeoutSeconds));
  } else {
    // SQLite opens a device or a pipe as readily as a file, and would write its
    // journal beside it: an archive is a regular file, or a name not taken yet.
    std::string refused;
    if (!mayWriteFileAt(location_.path, &refused)) {
      if (why) *why = "cannot open the archive " + location_.path + ": " + refused;
      return false;
    }
    db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
    db_.setDatabaseName(QString::fromStdString(location_.path));
    db_.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs));
  }
  if (!db_.isValid()) {
    if (why)
      *why = std::string("the database driver for ") + (isPostgres() ? "PostgreSQL" : "SQLite") +
             " is not installed (Qt SQL plugin " + (isPostgres() ? "QPSQL" : "QSQLITE") + ")";
    return false;
  }
  if (!db_.open()) {
    if (why) *why = connectionFailure(db_.lastError());
    return false;
  }
  if (!isPostgres()) {
    // Readers never wait for a writer, and a store is one append to the log; in
    // that mode a commit survives a crash of the program, and NORMAL syncing loses
    // at most the last commits on a power cut, never the file's consistency.
    QSqlQuery q(db_);
    q.exec(QStringLiteral("PRAGMA journal_mode=WAL"));  // refused on a read-only file: reading still works
    q.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
  }
  return true;
}

QSqlQuery SqlConnection::query() const {
  QSqlQuery q(db_);
  q.setForwardOnly(true);
  return q;
}

bool SqlConnection::exec(const QString& sql, std::string* why) {
  QSqlQuery q = query();
  return exec(q, sql, why);
}

bool SqlConnection::exec(QSqlQuery& q, const QString& sql, std::string* why) {
  if (q.exec(sql)) return true;
  if (why) *why = reason(q.lastError());
  return false;
}

bool SqlConnection::prepare(QSqlQuery& q, const QString& sql, std::string* why) {
  if (q.prepare(sql)) return true;
  if (why) *why = reason(q.lastError());
  return false;
}

bool SqlConnection::execPrepared(QSqlQuery& q, std::string* why) {
  if (q.exec()) return true;
  if (why) *why = reason(q.lastError());
  return false;
}

bool SqlConnection::begin(bool writing, std::string* why) {
  if (!isPostgres()) return exec(writing ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"), why);
  if (!writing) return exec(QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ"), why);
  // Writers take turns on the loggers table; readers are never kept waiting.
  if (!exec(QStringLiteral("BEGIN"), why)) return false;
  if (exec(QStringLiteral("LOCK TABLE loggers IN EXCLUSIVE MODE"), why)) return true;
  rollback();
  return false;
}

bool SqlConnection::commit(std::string* why) {
  if (exec(QStringLiteral("COMMIT"), why)) return true;
  rollback();
  return false;
}

void SqlConnection::rollback() {
  QSqlQuery q(db_);
  q.exec(QStringLiteral("ROLLBACK"));
}

std::string SqlConnection::connectionFailure(const QSqlError& error) const {
  if (!isPostgres()) return reason(error);
  std::string text = "cannot connect to the archive at " + location_.displayText() + ": " + errorText(error);
  if (text.find("no password supplied") != std::string::npos ||
      text.find("password authentication failed") != std::string::npos)
    text += " (the password comes from PGPASSWORD or ~/.pgpass)";
  return text;
}

std::string SqlConnection::reason(const QSqlError& error) const {
  const std::string where = location_.displayText();
  const std::string text = errorText(error);
  if (isPostgres()) {
    const QString state = error.nativeErrorCode();
    if (state == QLatin1String("53100")) return "the archive server's disk is full (" + text + ")";
    if (state == QLatin1String("25006")) return "the archive at " + where + " is read-only (" + text + ")";
    if (state == QLatin1String("42501")) return "no permission to change the archive at " + where + " (" + text + ")";
    if (state.startsWith(QLatin1String("08")) || state.startsWith(QLatin1String("57P")) || !db_.isOpen() ||
        text.find("connection") != std::string::npos)
      return "the archive server at " + where + " cannot be reached (" + text + ")";
    return "the archive at " + where + " failed: " + text;
  }
  bool numeric = false;
  const int code = error.nativeErrorCode().toInt(&numeric) & 0xff;
  const QFileInfo file(QString::fromStdString(location_.path));
  const bool cannotWrite = file.exists() && (!file.isWritable() || !QFileInfo(file.absolutePath()).isWritable());
  if (numeric) {
    switch (code) {
      case kNotADatabase: return where + " is not an archive: the file is not a database";
      case kCorrupt: return "the archive " + where + " is damaged (" + text + ")";
      case kFull: return "the disk holding the archive " + where + " is full";
      case kReadOnly: return "the archive " + where + " is read-only (" + text + ")";
      case kBusy:
      case kLocked: return "the archive " + where + " is kept busy by another program; try again (" + text + ")";
      case kCantOpen:
      case kIoError:
        if (file.isDir()) return "the archive " + where + " is a folder, not a file";
        if (cannotWrite) return "the archive " + where + " is read-only: this user may not write it or its folder";
        return "cannot open the archive " + where + " (" + text + ")";
      default: break;
    }
  }
  if (file.isDir()) return "the archive " + where + " is a folder, not a file";
  return "the archive " + where + " failed: " + text;
}

}  // namespace dl
