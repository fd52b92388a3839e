// Statements run on an archive's database past the program, as another program or
// a damaged disk would leave it: to look at what the archive keeps, to change it,
// or to hold a lock on it.
#pragma once

#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "archive/archive.h"

namespace dl::test {

// A connection of its own to the archive's database (as `user` when given, on a
// server), open while the object lives.
class DirectConnection {
 public:
  explicit DirectConnection(const ArchiveLocation& where, const std::string& user = {},
                            const std::string& name = "dl-test-direct")
      : name_(QString::fromStdString(name)) {
    const bool postgres = where.kind == ArchiveLocation::Kind::Postgres;
    db_ = QSqlDatabase::addDatabase(postgres ? "QPSQL" : "QSQLITE", name_);
    if (postgres) {
      db_.setHostName(QString::fromStdString(where.host));
      db_.setPort(where.port);
      db_.setUserName(QString::fromStdString(user.empty() ? where.user : user));
      db_.setDatabaseName(QString::fromStdString(where.database));
    } else {
      db_.setDatabaseName(QString::fromStdString(where.path));
    }
    EXPECT_TRUE(db_.open()) << db_.lastError().text().toStdString();
  }
  ~DirectConnection() {
    db_.close();
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(name_);
  }
  DirectConnection(const DirectConnection&) = delete;
  DirectConnection& operator=(const DirectConnection&) = delete;

  // Runs a statement; the first column of its first row (invalid when none).
  QVariant run(const std::string& sql) {
    QSqlQuery q(db_);
    EXPECT_TRUE(q.exec(QString::fromStdString(sql))) << sql << ": " << q.lastError().text().toStdString();
    return q.next() ? q.value(0) : QVariant();
  }
  // Every row of a query, its columns joined by '|' (NULL as "NULL").
  std::vector<std::string> rows(const std::string& sql) {
    QSqlQuery q(db_);
    EXPECT_TRUE(q.exec(QString::fromStdString(sql))) << sql << ": " << q.lastError().text().toStdString();
    std::vector<std::string> out;
    while (q.next()) {
      std::string row;
      for (int i = 0; i < q.record().count(); ++i)
        row += (i ? "|" : "") + (q.value(i).isNull() ? std::string("NULL") : q.value(i).toString().toStdString());
      out.push_back(row);
    }
    return out;
  }

 private:
  QString name_;
  QSqlDatabase db_;
};

inline QVariant runOn(const ArchiveLocation& where, const std::string& sql) {
  DirectConnection c(where);
  return c.run(sql);
}

// The tables and rows of an SQLite archive (an older version's, kept as a fixture)
// copied as they are to a server's database, to open it there.
inline void copyTablesToServer(const ArchiveLocation& file, const ArchiveLocation& server) {
  DirectConnection from(file, {}, "dl-test-fixture");
  QSqlDatabase source = QSqlDatabase::database("dl-test-fixture");
  DirectConnection to(server, {}, "dl-test-server");
  QSqlDatabase target = QSqlDatabase::database("dl-test-server");
  QSqlQuery tables(source);
  ASSERT_TRUE(tables.exec("SELECT name, sql FROM sqlite_master WHERE type = 'table'"));
  std::vector<std::pair<QString, QString>> made;
  while (tables.next()) made.emplace_back(tables.value(0).toString(), tables.value(1).toString());
  for (auto& [name, sql] : made) {
    sql.replace("BLOB", "BYTEA").replace(" WITHOUT ROWID", "");
    QSqlQuery create(target);
    ASSERT_TRUE(create.exec(sql)) << sql.toStdString() << ": " << create.lastError().text().toStdString();
    QSqlQuery rows(source);
    ASSERT_TRUE(rows.exec("SELECT * FROM " + name));
    while (rows.next()) {
      QStringList marks;
      for (int i = 0; i < rows.record().count(); ++i) marks << "?";
      QSqlQuery insert(target);
      insert.prepare("INSERT INTO " + name + " VALUES (" + marks.join(",") + ")");
      for (int i = 0; i < rows.record().count(); ++i) insert.addBindValue(rows.value(i));
      ASSERT_TRUE(insert.exec()) << insert.lastError().text().toStdString();
    }
  }
}

}  // namespace dl::test
