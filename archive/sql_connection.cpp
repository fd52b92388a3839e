#include "archive/sql_connection.h"

#include <unistd.h>

#include <QFileInfo>
#include <QSqlError>
#include <QStringList>
#include <QUrl>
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

// A server's answer that the connection is gone: the server ended or restarted it,
// or it broke on the way.
bool connectionLost(const QSqlError& error, bool open) {
  const QString state = error.nativeErrorCode();
  if (state.startsWith(QLatin1String("08")) || state == QLatin1String("57P01") || state == QLatin1String("57P02") ||
      state == QLatin1String("57P03"))
    return true;
  if (!open) return true;
  const QString text = error.databaseText() + error.driverText();
  return text.contains(QLatin1String("server closed the connection")) ||
         text.contains(QLatin1String("terminating connection")) || text.contains(QLatin1String("no connection")) ||
         text.contains(QLatin1String("connection to server"));
}

bool mayWrite(const QString& path) { return ::access(QFile::encodeName(path).constData(), W_OK) == 0; }

// The right a statement needs on the tables, from its first word.
std::string rightFor(const QString& sql) {
  const QString head = sql.trimmed().section(QLatin1Char(' '), 0, 0).toUpper();
  if (head == QLatin1String("LOCK")) return "UPDATE";
  if (head == QLatin1String("INSERT") || head == QLatin1String("UPDATE") || head == QLatin1String("DELETE") ||
      head == QLatin1String("CREATE"))
    return head.toStdString();
  return "SELECT";
}

}  // namespace

SqliteOpenMode sqliteOpenMode(bool readOnlyAsked, bool mayWriteFile, bool mayWriteFolder, bool logPresent) {
  if (!readOnlyAsked && mayWriteFile && mayWriteFolder) return SqliteOpenMode::ReadWrite;
  if (logPresent || mayWriteFolder) return SqliteOpenMode::ReadOnly;
  return SqliteOpenMode::Immutable;
}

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
    const QString path = QString::fromStdString(location_.path);
    const QFileInfo file(path);
    const SqliteOpenMode mode = file.exists()
                                    ? sqliteOpenMode(location_.readOnly, mayWrite(path), mayWrite(file.absolutePath()),
                                                     QFileInfo::exists(path + QLatin1String("-wal")))
                                    : SqliteOpenMode::ReadWrite;
    readOnly_ = mode != SqliteOpenMode::ReadWrite;
    QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(location_.lockWaitMs);
    if (mode == SqliteOpenMode::ReadWrite) {
      db_.setDatabaseName(path);
    } else {
      QUrl url = QUrl::fromLocalFile(file.absoluteFilePath());
      url.setQuery(mode == SqliteOpenMode::Immutable ? QStringLiteral("immutable=1") : QStringLiteral("mode=ro"));
      db_.setDatabaseName(url.toString(QUrl::FullyEncoded));
      options += QStringLiteral(";QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI");
    }
    db_.setConnectOptions(options);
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
  if (isPostgres()) {
    // A lock another connection holds, or a server that stops answering, is waited
    // for as long as SQLite waits for a busy file, not for ever.
    QSqlQuery q(db_);
    if (!q.exec(QStringLiteral("SET lock_timeout = %1").arg(location_.lockWaitMs)) ||
        !q.exec(QStringLiteral("SET statement_timeout = %1").arg(8LL * location_.lockWaitMs))) {
      if (why) *why = reason(q.lastError());
      db_.close();
      return false;
    }
    // A download's records are one large value that the server compresses; its
    // default method takes longer than the rest of a store. A server built
    // without the quicker one keeps its default.
    q.exec(QStringLiteral("SET default_toast_compression = lz4"));
  } else if (!readOnly_) {
    // Readers never wait for a writer, and a store is one append to the log; in
    // that mode a commit survives a crash of the program, and NORMAL syncing loses
    // at most the last commits on a power cut, never the file's consistency.
    QSqlQuery q(db_);
    q.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    q.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
  }
  return true;
}

bool SqlConnection::reopen(std::string* why) {
  clearLost();
  db_.close();
  db_ = QSqlDatabase();
  QSqlDatabase::removeDatabase(name_);
  return open(why);
}

bool SqlConnection::rowsEnded(const QSqlQuery& q, std::string* why) {
  if (!q.lastError().isValid()) return true;
  if (why) *why = reason(q.lastError(), q.lastQuery());
  return false;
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
  const std::string text = reason(q.lastError(), sql);
  if (lost_ && sql == QLatin1String("COMMIT")) lostInCommit_ = true;
  if (why) *why = text;
  return false;
}

bool SqlConnection::prepare(QSqlQuery& q, const QString& sql, std::string* why) {
  if (q.prepare(sql)) return true;
  if (why) *why = reason(q.lastError(), sql);
  return false;
}

bool SqlConnection::execPrepared(QSqlQuery& q, std::string* why) {
  if (q.exec()) return true;
  if (why) *why = reason(q.lastError(), q.lastQuery());
  return false;
}

bool SqlConnection::run(QSqlQuery& q, const QString& sql, const std::vector<QVariant>& values, std::string* why) {
  if (!prepare(q, sql, why)) return false;
  for (const QVariant& v : values) q.addBindValue(v);
  return execPrepared(q, why);
}

bool SqlConnection::run(const QString& sql, const std::vector<QVariant>& values, std::string* why) {
  QSqlQuery q = query();
  return run(q, sql, values, why);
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

std::string SqlConnection::connectionFailure(const QSqlError& error) {
  if (!isPostgres()) return reason(error);
  std::string text = "cannot connect to the archive at " + location_.displayText() + ": " + errorText(error);
  if (text.find("no password supplied") != std::string::npos ||
      text.find("password authentication failed") != std::string::npos)
    text += " (the password comes from PGPASSWORD or ~/.pgpass)";
  return text;
}

std::string SqlConnection::permissionFailure(const std::string& text, const QString& sql) const {
  const std::string role = location_.user.empty() ? std::string("this role") : "the role " + location_.user;
  // "permission denied for table loggers" / "... for schema public"
  const std::size_t at = text.rfind(' ');
  const std::string object = at == std::string::npos ? std::string() : text.substr(at + 1);
  if (text.find("for schema") != std::string::npos)
    return role + " may not make the archive's tables (CREATE on schema " + object + ")";
  const std::string right = rightFor(sql);
  if (right == "SELECT") return role + " may not read the archive's tables (SELECT on " + object + ")";
  return role + " may not change the archive's tables (" + right + " on " + object + ")";
}

std::string SqlConnection::reason(const QSqlError& error, const QString& sql) {
  const std::string where = location_.displayText();
  const std::string text = errorText(error);
  if (isPostgres()) {
    const QString state = error.nativeErrorCode();
    if (state == QLatin1String("53100")) return "the archive server's disk is full (" + text + ")";
    if (state == QLatin1String("25006")) return "the archive at " + where + " is read-only (" + text + ")";
    if (state == QLatin1String("42501")) return permissionFailure(text, sql);
    if (state == QLatin1String("55P03") || state == QLatin1String("57014"))
      return "the archive at " + where + " is kept busy by another program; try again (" + text + ")";
    if (connectionLost(error, db_.isOpen()) || text.find("connection") != std::string::npos) {
      lost_ = true;
      return "the archive server at " + where + " cannot be reached (" + text + ")";
    }
    return "the archive at " + where + " failed: " + text;
  }
  bool numeric = false;
  const int code = error.nativeErrorCode().toInt(&numeric) & 0xff;
  const QFileInfo file(QString::fromStdString(location_.path));
  const bool cannotWrite = file.exists() && (!file.isWritable() || !QFileInfo(file.absolutePath()).isWritable());
  if (numeric) {
    switch (code) {
      case kNotADatabase: return where + " is not an archive: the file is not a database";
      case kCorrupt: return "the archive " + where + " is damaged: " + text;
      case kFull: return "the disk holding the archive " + where + " is full";
      case kReadOnly:
        if (readOnly_)
          return "the archive " + where +
                 " is read-only: this user may not write it or its folder, so nothing can be stored there";
        return "the archive " + where + " is read-only (" + text + ")";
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
