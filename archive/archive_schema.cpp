#include "archive/archive_schema.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <string_view>
#include <utility>
#include <vector>

#include "archive/readings_view.h"
#include "model/readable_text.h"

namespace dl {

namespace {

// Any number of this program's own, so that first uses of one database take turns.
constexpr qlonglong kSchemaLockKey = 424242001;

QString placesTable(bool postgres) {
  return QStringLiteral(
             "CREATE TABLE places (logger INTEGER NOT NULL, from_clock BIGINT NOT NULL, name TEXT NOT NULL, "
             "PRIMARY KEY (logger, from_clock))%1")
      .arg(postgres ? QString() : QStringLiteral(" WITHOUT ROWID"));
}

QStringList surveyTables() {
  return {
      QStringLiteral("CREATE TABLE surveys (name TEXT PRIMARY KEY, from_time TEXT NOT NULL, to_time TEXT NOT NULL, "
                     "schedule TEXT NOT NULL, skipped TEXT NOT NULL, heating TEXT NOT NULL, "
                     "outdoor_ppm DOUBLE PRECISION NOT NULL)"),
      QStringLiteral("CREATE TABLE survey_places (survey TEXT NOT NULL, position INTEGER NOT NULL, "
                     "place TEXT NOT NULL, PRIMARY KEY (survey, position))"),
  };
}

// The tables as described in the header, as this version makes them.
QStringList currentTables(bool postgres) {
  // SQLite keeps these two in their key's order, which is how they are read.
  const QString clustered = postgres ? QString() : QStringLiteral(" WITHOUT ROWID");
  const QString blob = postgres ? QStringLiteral("BYTEA") : QStringLiteral("BLOB");
  QStringList tables{
      QStringLiteral("CREATE TABLE archive_info (version INTEGER NOT NULL, last_download BIGINT NOT NULL, "
                     "last_logger INTEGER NOT NULL)"),
      QStringLiteral("CREATE TABLE loggers (logger INTEGER PRIMARY KEY, id %1 NOT NULL, model INTEGER NOT NULL, "
                     "records BIGINT NOT NULL, first_clock BIGINT NOT NULL, last_clock BIGINT NOT NULL, "
                     "shown_id TEXT NOT NULL DEFAULT '', UNIQUE (id, model))")
          .arg(blob),
      QStringLiteral("CREATE TABLE downloads (number BIGINT PRIMARY KEY, logger INTEGER NOT NULL, "
                     "pc_time_utc BIGINT NOT NULL, utc_offset INTEGER NOT NULL, port TEXT NOT NULL, "
                     "complete INTEGER NOT NULL, imported INTEGER NOT NULL, version TEXT NOT NULL, "
                     "unit TEXT NOT NULL, sample_interval INTEGER NOT NULL, start_clock BIGINT NOT NULL, "
                     "announced_count INTEGER NOT NULL, records INTEGER NOT NULL, new_records INTEGER NOT NULL, "
                     "replaced INTEGER NOT NULL, first_clock BIGINT NOT NULL, last_clock BIGINT NOT NULL, "
                     "records_of BIGINT NOT NULL)"),
      QStringLiteral("CREATE INDEX downloads_by_logger ON downloads (logger, number)"),
      QStringLiteral("CREATE INDEX downloads_by_records ON downloads (records_of)"),
      QStringLiteral("CREATE TABLE download_records (download BIGINT PRIMARY KEY, records %1 NOT NULL, digest %1)")
          .arg(blob),
      QStringLiteral("CREATE INDEX download_records_by_digest ON download_records (digest)"),
      QStringLiteral("CREATE TABLE history (logger INTEGER NOT NULL, clock BIGINT NOT NULL, readings %1 NOT NULL, "
                     "download BIGINT NOT NULL, PRIMARY KEY (logger, clock))%2")
          .arg(blob, clustered),
      placesTable(postgres),
      readingsViewStatement(postgres),
  };
  return tables + surveyTables();
}

// The steps from each older version to the next: version 1 kept IDs as text
// (which merged IDs that differ only in bytes that are not UTF-8) and a copy of
// every download's records. The IDs it holds are kept as the bytes of that text.
QStringList fromVersion1(bool postgres) {
  return {
      postgres ? QStringLiteral("ALTER TABLE loggers ALTER COLUMN id TYPE BYTEA USING convert_to(id, 'UTF8')")
               : QStringLiteral("UPDATE loggers SET id = CAST(id AS BLOB)"),
      QStringLiteral("ALTER TABLE downloads ADD COLUMN records_of BIGINT"),
      QStringLiteral("UPDATE downloads SET records_of = number"),
      QStringLiteral("CREATE INDEX downloads_by_records ON downloads (records_of)"),
      QStringLiteral("ALTER TABLE download_records ADD COLUMN digest %1")
          .arg(postgres ? QStringLiteral("BYTEA") : QStringLiteral("BLOB")),
      QStringLiteral("CREATE INDEX download_records_by_digest ON download_records (digest)"),
      QStringLiteral("UPDATE archive_info SET version = 2"),
  };
}

// Version 2 had no places, no typed view and no shown IDs (filled in by fillShownIds).
QStringList fromVersion2(bool postgres) {
  return {
      QStringLiteral("ALTER TABLE loggers ADD COLUMN shown_id TEXT NOT NULL DEFAULT ''"),
      placesTable(postgres),
      readingsViewStatement(postgres),
      QStringLiteral("UPDATE archive_info SET version = 3"),
  };
}

// Version 3 kept no surveys.
QStringList fromVersion3() {
  return surveyTables() + QStringList{QStringLiteral("UPDATE archive_info SET version = 4")};
}

// Each logger's ID as the program shows it, for the view.
bool fillShownIds(SqlConnection& c, std::string* why) {
  std::vector<std::pair<qlonglong, std::string>> ids;
  {
    QSqlQuery q = c.query();
    if (!c.exec(q, QStringLiteral("SELECT logger, id FROM loggers"), why)) return false;
    while (q.next()) {
      const QByteArray id = q.value(1).toByteArray();
      ids.emplace_back(q.value(0).toLongLong(),
                       readableText(std::string_view(id.constData(), static_cast<std::size_t>(id.size()))));
    }
    if (!c.rowsEnded(q, why)) return false;
  }
  for (const auto& [logger, shown] : ids) {
    QSqlQuery q = c.query();
    if (!c.prepare(q, QStringLiteral("UPDATE loggers SET shown_id = ? WHERE logger = ?"), why)) return false;
    q.addBindValue(QString::fromStdString(shown));
    q.addBindValue(logger);
    if (!c.execPrepared(q, why)) return false;
  }
  return true;
}

bool hasInfoTable(SqlConnection& c, bool& otherTables, std::string* why) {
  QSqlQuery q = c.query();
  otherTables = false;
  if (c.isPostgres()) {
    // Found by name whatever rights the role has on it (a role that may not read
    // the tables is told so when it reads, not offered to make them).
    if (!c.exec(q, QStringLiteral("SELECT to_regclass('archive_info') IS NOT NULL"), why)) return false;
    return q.next() && q.value(0).toBool();
  }
  const QString sql = QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'");
  if (!c.exec(q, sql, why)) return false;
  bool info = false;
  while (q.next()) {
    if (q.value(0).toString() == QLatin1String("archive_info"))
      info = true;
    else
      otherTables = true;
  }
  return c.rowsEnded(q, why) && info;
}

std::optional<int> storedVersion(SqlConnection& c, std::string* why) {
  QSqlQuery q = c.query();
  if (!c.exec(q, QStringLiteral("SELECT version FROM archive_info"), why)) return std::nullopt;
  if (!q.next()) {
    if (!c.rowsEnded(q, why)) return std::nullopt;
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
  return *version < kArchiveSchemaVersion ? SchemaState::Older : SchemaState::Present;
}

namespace {

// Makes or brings up to date the tables in one transaction, begun once this
// program holds the right to (on a server, the schema lock).
bool createSchemaInTurn(SqlConnection& c, std::string* why) {
  if (!c.exec(c.isPostgres() ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE"), why)) return false;
  // Another program may have made the tables while this one waited.
  bool otherTables = false;
  std::string failure;
  const bool present = hasInfoTable(c, otherTables, &failure);
  if (!failure.empty()) {
    c.rollback();
    if (why) *why = failure;
    return false;
  }
  QStringList steps;
  if (!present) {
    steps = currentTables(c.isPostgres());
  } else {
    const std::optional<int> version = storedVersion(c, why);
    if (!version) {
      c.rollback();
      return false;
    }
    if (*version < kArchiveSchemaVersion && !c.isPostgres()) {
      // A damaged file is not built on.
      QSqlQuery check = c.query();
      if (!c.exec(check, QStringLiteral("PRAGMA quick_check(1)"), why)) {
        c.rollback();
        return false;
      }
      const QString first = check.next() ? check.value(0).toString() : QString();
      const bool read = c.rowsEnded(check, why);
      if (!read || first != QLatin1String("ok")) {
        if (read && why) *why = "the archive " + c.where() + " is damaged: " + first.toStdString();
        c.rollback();
        return false;
      }
    }
    if (*version < 2) steps += fromVersion1(c.isPostgres());
    if (*version < 3) steps += fromVersion2(c.isPostgres());
    if (*version < 4) steps += fromVersion3();
  }
  for (const QString& statement : steps) {
    if (!c.exec(statement, why)) {
      c.rollback();
      return false;
    }
  }
  if (!present &&
      !c.run(QStringLiteral("INSERT INTO archive_info (version, last_download, last_logger) VALUES (?, 0, 0)"),
             {QVariant(kArchiveSchemaVersion)}, why)) {
    c.rollback();
    return false;
  }
  if (present && !fillShownIds(c, why)) {
    c.rollback();
    return false;
  }
  return c.commit(why);
}

}  // namespace

bool createSchema(SqlConnection& c, std::string* why) {
  if (!c.isPostgres()) return createSchemaInTurn(c, why);
  // The lock is taken before the transaction begins: a transaction sees the
  // tables another program made while it waited only when it begins after them
  // (the server's catalog caches are brought up to date as one begins).
  if (!c.run(QStringLiteral("SELECT pg_advisory_lock(?)"), {QVariant(kSchemaLockKey)}, why)) return false;
  const bool made = createSchemaInTurn(c, why);
  c.run(QStringLiteral("SELECT pg_advisory_unlock(?)"), {QVariant(kSchemaLockKey)}, nullptr);
  return made;
}

}  // namespace dl
