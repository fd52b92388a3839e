// Statements run on an archive's database past the program, as another program or
// a damaged disk would leave it: to look at what the archive keeps, to change it,
// or to hold a lock on it.
#pragma once

#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <memory>
#include <string>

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

 private:
  QString name_;
  QSqlDatabase db_;
};

inline QVariant runOn(const ArchiveLocation& where, const std::string& sql) {
  DirectConnection c(where);
  return c.run(sql);
}

}  // namespace dl::test
