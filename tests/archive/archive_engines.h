// The archive tests run the same cases against both engines: an SQLite file in a
// scratch folder, and a database of its own on the test cluster (pg_cluster.sh,
// whose URL file DL_TEST_PG_URL_FILE names). Without the cluster the PostgreSQL
// cases fail: a broken set-up must show.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "archive/archive.h"
#include "tests/support/recordings.h"
#include "tests/support/scratch_files.h"

namespace dl::test {

enum class Engine { Sqlite, Postgres };

inline std::string engineName(const ::testing::TestParamInfo<Engine>& info) {
  return info.param == Engine::Sqlite ? "Sqlite" : "Postgres";
}

// The test cluster's URL (its maintenance database); empty, with the reason, when
// there is none.
inline std::string clusterUrl(std::string* why) {
  const char* file = std::getenv("DL_TEST_PG_URL_FILE");
  if (!file || !*file) {
    *why = "DL_TEST_PG_URL_FILE is not set: run the tests through ctest, which starts the cluster";
    return {};
  }
  std::ifstream in(file);
  std::string url;
  std::getline(in, url);
  if (url.empty()) *why = std::string("no cluster URL in ") + file + ": the cluster did not start";
  return url;
}

// A database of the test's own on the cluster, dropped at the end.
class ScratchDatabase {
 public:
  ScratchDatabase() {
    std::string why;
    const std::string url = clusterUrl(&why);
    if (url.empty()) {
      problem_ = why;
      return;
    }
    const auto maintenance = ArchiveLocation::parse(url, &why);
    if (!maintenance) {
      problem_ = "cluster URL " + url + ": " + why;
      return;
    }
    location_ = *maintenance;
    location_.database =
        "dl_test_" + std::to_string(::getpid()) + "_" + std::to_string(std::random_device()() % 100000);
    {
      QSqlDatabase db = QSqlDatabase::addDatabase("QPSQL", "dl-test-maintenance");
      db.setHostName(QString::fromStdString(maintenance->host));
      db.setPort(maintenance->port);
      db.setUserName(QString::fromStdString(maintenance->user));
      db.setDatabaseName(QString::fromStdString(maintenance->database));
      if (!db.open()) {
        problem_ = "cannot reach the test cluster: " + db.lastError().text().toStdString();
      } else {
        QSqlQuery q(db);
        if (!q.exec(QString::fromStdString("CREATE DATABASE " + location_.database)))
          problem_ = "cannot make a test database: " + q.lastError().text().toStdString();
        else
          created_ = true;
      }
      db.close();
    }
    QSqlDatabase::removeDatabase("dl-test-maintenance");
    maintenance_ = *maintenance;
  }
  ~ScratchDatabase() {
    if (!created_) return;
    {
      QSqlDatabase db = QSqlDatabase::addDatabase("QPSQL", "dl-test-maintenance");
      db.setHostName(QString::fromStdString(maintenance_.host));
      db.setPort(maintenance_.port);
      db.setUserName(QString::fromStdString(maintenance_.user));
      db.setDatabaseName(QString::fromStdString(maintenance_.database));
      if (db.open())
        QSqlQuery(db).exec(QString::fromStdString("DROP DATABASE " + location_.database + " WITH (FORCE)"));
      db.close();
    }
    QSqlDatabase::removeDatabase("dl-test-maintenance");
  }
  ScratchDatabase(const ScratchDatabase&) = delete;
  ScratchDatabase& operator=(const ScratchDatabase&) = delete;

  // Empty when the database is there.
  const std::string& problem() const { return problem_; }
  const ArchiveLocation& location() const { return location_; }
  const ArchiveLocation& cluster() const { return maintenance_; }

 private:
  ArchiveLocation location_, maintenance_;
  std::string problem_;
  bool created_ = false;
};

// A fixture with an empty archive of the engine the case runs on.
class ArchiveOnEngine : public ::testing::TestWithParam<Engine> {
 protected:
  void SetUp() override {
    if (GetParam() == Engine::Postgres) {
      database_ = std::make_unique<ScratchDatabase>();
      ASSERT_EQ(database_->problem(), "") << "the PostgreSQL test cluster is needed";
      location_ = database_->location();
    } else {
      location_.kind = ArchiveLocation::Kind::SqliteFile;
      location_.path = dir_.file("archive.sqlite");
    }
    archive_ = openArchive();
    ASSERT_TRUE(archive_);
  }
  void TearDown() override { archive_.reset(); }

  std::unique_ptr<Archive> openArchive() {
    std::string why;
    auto archive = Archive::open(location_, &why);
    EXPECT_TRUE(archive) << why;
    return archive;
  }

  ScratchDir dir_;
  std::unique_ptr<ScratchDatabase> database_;
  ArchiveLocation location_;
  std::unique_ptr<Archive> archive_;
};

}  // namespace dl::test
