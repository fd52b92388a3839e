#include "archive/archive_schema.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

namespace dl {

namespace {

// Any number of this program's own, so that first uses of one database take turns.
constexpr const char* kSchemaLockKey = "424242001";

// Version 1: the tables as described in the header.
QStringList version1(bool postgres) {
  // SQLite keeps these two in their key's order, which is how they are read.
  const QString clustered = postgres ? QString() : QStringLiteral(" WITHOUT ROWID");
  const QString blob = postgres ? QStringLiteral("BYTEA") : QStringLiteral("BLOB");
  return {
      QStringLiteral("CREATE TABLE archive_info (version INTEGER NOT NULL, last_download BIGINT NOT NULL, "
                     "last_logger INTEGER NOT NULL)"),
      QStringLiteral("INSERT INTO archive_info (version, last_download, last_logger) VALUES (1, 0, 0)"),
      QStringLiteral("CREATE TABLE loggers (logger INTEGER PRIMARY KEY, id TEXT NOT NULL, model INTEGER NOT NULL, "
                     "records BIGINT NOT NULL, first_clock BIGINT NOT NULL, last_clock BIGINT NOT NULL, "
                     "UNIQUE (id, model))"),
      QStringLiteral("CREATE TABLE downloads (number BIGINT PRIMARY KEY, logger INTEGER NOT NULL, "
                     "pc_time_utc BIGINT NOT NULL, utc_offset INTEGER NOT NULL, port TEXT NOT NULL, "
                     "complete INTEGER NOT NULL, imported INTEGER NOT NULL, version TEXT NOT NULL, "
                     "unit TEXT NOT NULL, sample_interval INTEGER NOT NULL, start_clock BIGINT NOT NULL, "
                     "announced_count INTEGER NOT NULL, records INTEGER NOT NULL, new_records INTEGER NOT NULL, "
                     "replaced INTEGER NOT NULL, first_clock BIGINT NOT NULL, last_clock BIGINT NOT NULL)"),
      QStringLiteral("CREATE INDEX downloads_by_logger ON downloads (logger, number)"),
      QStringLiteral("CREATE TABLE download_records (download BIGINT PRIMARY KEY, records %1 NOT NULL)").arg(blob),
      QStringLiteral("CREATE TABLE history (logger INTEGER NOT NULL, clock BIGINT NOT NULL, readings %1 NOT NULL, "
                     "download BIGINT NOT NULL, PRIMARY KEY (logger, clock))%2")
          .arg(blob, clustered),
  };
}

bool hasInfoTable(SqlConnection& c, bool& otherTables, std::string* why) {
  QSqlQuery q = c.query();
  const QString sql = c.isPostgres() ? QStringLiteral(
                                           "SELECT table_name FROM information_schema.tables "
                                           "WHERE table_schema = current_schema()")
                                     : QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'");
  if (!c.exec(q, sql, why)) return false;
  bool info = false;
  otherTables = false;
  while (q.next()) {
    if (q.value(0).toString() == QLatin1String("archive_info"))
      info = true;
    else
      otherTables = true;
  }
  return info;
}

std::optional<int> storedVersion(SqlConnection& c, std::string* why) {
  QSqlQuery q = c.query();
  if (!c.exec(q, QStringLiteral("SELECT version FROM archive_info"), why)) return std::nullopt;
  if (!q.next()) {
    if (why) *why = "the archive's version is missing";
    return std::nullopt;
  }
  return q.value(0).toInt();
}

}  // namespace

std::optional<SchemaState> checkSchema(SqlConnection& c, std::string* why) {
  bool otherTables = false;
  std::string failure;
  const bool info = hasInfoTable(c, otherTables, &failure);
  if (!failure.empty()) {
    if (why) *why = failure;
    return std::nullopt;
  }
  if (!info) {
    // A shared server's database may hold other tables too; a file is the
    // archive's alone, and someone else's database file is left alone.
    if (otherTables && !c.isPostgres()) {
      if (why) *why = c.db().databaseName().toStdString() + " is a database but not an archive";
      return std::nullopt;
    }
    return SchemaState::Absent;
  }
  const std::optional<int> version = storedVersion(c, why);
  if (!version) return std::nullopt;
  if (*version > kArchiveSchemaVersion) {
    if (why)
      *why = "the archive was made by a newer version of the program (archive version " + std::to_string(*version) +
             "; this one knows up to " + std::to_string(kArchiveSchemaVersion) + ")";
    return std::nullopt;
  }
  // An older version's tables are brought up to date by createSchema; there is none yet.
  return SchemaState::Present;
}

bool createSchema(SqlConnection& c, std::string* why) {
  if (c.isPostgres()) {
    if (!c.exec(QStringLiteral("BEGIN"), why)) return false;
    if (!c.exec(QStringLiteral("SELECT pg_advisory_xact_lock(%1)").arg(QLatin1String(kSchemaLockKey)), why)) {
      c.rollback();
      return false;
    }
  } else if (!c.exec(QStringLiteral("BEGIN IMMEDIATE"), why)) {
    return false;
  }
  // Another program may have made the tables while this one waited.
  bool otherTables = false;
  std::string failure;
  const bool present = hasInfoTable(c, otherTables, &failure);
  if (!failure.empty()) {
    c.rollback();
    if (why) *why = failure;
    return false;
  }
  if (!present) {
    for (const QString& statement : version1(c.isPostgres())) {
      if (!c.exec(statement, why)) {
        c.rollback();
        return false;
      }
    }
  }
  // Later versions: read the stored version here and apply each step after it.
  return c.commit(why);
}

}  // namespace dl
