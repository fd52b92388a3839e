// An archive on a PostgreSQL server, where other programs share it: a server that
// restarts between two stores, a lock another connection holds, and roles that
// lack rights on the archive's tables, each said plainly.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
#include <fstream>
#include <string>

#include "tests/archive/archive_direct_sql.h"
#include "tests/archive/archive_engines.h"

namespace dl::test {
namespace {

Recording someRecords(int first = 0) {
  LoggerDescription d = describe(99, 'C', 60);
  d.id = "SRV-1";
  RecordingBuilder b(d);
  for (int i = first; i < first + 20; ++i) {
    ChannelReadings r{};
    r[AirTemp] = 700 + i;
    b.append(770000000 + 60 * i, r);
  }
  return b.finish();
}

bool runCluster(const std::string& action, const std::string& state) {
  QProcess p;
  p.start(QStringLiteral(PG_CLUSTER_SCRIPT), {QString::fromStdString(action), QString::fromStdString(state)});
  return p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// A cluster of the test's own, since restarting the shared one would cut off the
// other tests' connections.
class OwnCluster {
 public:
  OwnCluster() {
    ok_ = runCluster("start", state_);
    std::string url;
    std::getline(std::ifstream(state_ + ".url"), url);
    if (ok_ && !url.empty()) location_ = *ArchiveLocation::parse(url);
  }
  ~OwnCluster() { runCluster("stop", state_); }
  OwnCluster(const OwnCluster&) = delete;
  OwnCluster& operator=(const OwnCluster&) = delete;
  bool ok() const { return ok_; }
  bool restart() { return runCluster("restart", state_); }
  const ArchiveLocation& location() const { return location_; }

 private:
  ScratchDir dir_;
  std::string state_ = dir_.file("pg");
  bool ok_ = false;
  ArchiveLocation location_;
};

TEST(ArchiveServerRestart, TheStoreAfterARestartReconnectsAndLands) {
  OwnCluster cluster;
  ASSERT_TRUE(cluster.ok()) << "cannot start a PostgreSQL cluster";
  std::string why;
  auto archive = Archive::open(cluster.location(), &why);
  ASSERT_TRUE(archive) << why;
  ASSERT_TRUE(archive->store(someRecords(0), DownloadFacts{}, &why)) << why;
  ASSERT_TRUE(cluster.restart());
  const auto outcome = archive->store(someRecords(10), DownloadFacts{}, &why);
  ASSERT_TRUE(outcome) << why;
  EXPECT_EQ(outcome->newRecords, 10);
  ASSERT_TRUE(cluster.restart());
  const auto list = archive->loggers(&why);
  ASSERT_TRUE(list) << why;
  ASSERT_EQ(list->size(), 1u);
  EXPECT_EQ((*list)[0].records, 30);
  EXPECT_EQ((*list)[0].downloads, 2);
}

TEST(ArchiveServerLocks, ALockHeldElsewhereIsGivenUpAfterTheWaitWithTheReason) {
  ScratchDatabase db;
  ASSERT_EQ(db.problem(), "") << "the PostgreSQL test cluster is needed";
  ArchiveLocation where = db.location();
  where.lockWaitMs = 1000;
  std::string why;
  auto archive = Archive::open(where, &why);
  ASSERT_TRUE(archive) << why;
  ASSERT_TRUE(archive->store(someRecords(), DownloadFacts{}, &why)) << why;

  DirectConnection other(where, {}, "dl-test-locker");
  other.run("BEGIN");
  other.run("LOCK TABLE loggers, downloads, history IN ACCESS EXCLUSIVE MODE");
  const std::string busy = "the archive at " + where.displayText() + " is kept busy by another program; try again (";
  QElapsedTimer t;
  t.start();
  EXPECT_FALSE(archive->store(someRecords(5), DownloadFacts{}, &why));
  EXPECT_EQ(why.rfind(busy, 0), 0u) << why;
  EXPECT_FALSE(archive->loggers(&why));
  EXPECT_EQ(why.rfind(busy, 0), 0u) << why;
  // Given up after the wait, not when the lock goes (with room for a loaded machine).
  EXPECT_LT(t.elapsed(), 20000);
  other.run("ROLLBACK");
  EXPECT_TRUE(archive->store(someRecords(5), DownloadFacts{}, &why)) << why;
}

// A role of the cluster, dropped at the end.
class ScratchRole {
 public:
  ScratchRole(const ArchiveLocation& cluster, const std::string& name) : cluster_(cluster), name_(name) {
    DirectConnection(cluster_, {}, "dl-test-role").run("CREATE ROLE " + name_ + " LOGIN");
  }
  ~ScratchRole() { DirectConnection(cluster_, {}, "dl-test-role").run("DROP ROLE IF EXISTS " + name_); }
  ScratchRole(const ScratchRole&) = delete;
  ScratchRole& operator=(const ScratchRole&) = delete;
  const std::string& name() const { return name_; }

 private:
  ArchiveLocation cluster_;
  std::string name_;
};

TEST(ArchiveServerRoles, ARoleWithoutRightsIsToldWhichRightItLacks) {
  ScratchDatabase db;
  ASSERT_EQ(db.problem(), "") << "the PostgreSQL test cluster is needed";
  const std::string suffix = std::to_string(::getpid());
  // Dropped after the database (declared first), which holds its rights.
  ScratchRole reader(db.cluster(), "dl_reader_" + suffix), maker(db.cluster(), "dl_maker_" + suffix);
  std::string why;
  {
    auto archive = Archive::open(db.location(), &why);
    ASSERT_TRUE(archive && archive->store(someRecords(), DownloadFacts{}, &why)) << why;
  }
  {
    DirectConnection admin(db.location(), {}, "dl-test-grant");
    admin.run("GRANT CREATE ON SCHEMA public TO " + maker.name());
    admin.run("GRANT SELECT ON ALL TABLES IN SCHEMA public TO " + reader.name());
  }
  struct Case {
    std::string role, expected;
  };
  // A role with no rights on the tables, though it may make tables in the schema.
  ArchiveLocation asMaker = db.location();
  asMaker.user = maker.name();
  const std::string opened = [&] {
    std::string w;
    auto a = Archive::open(asMaker, &w);
    return a ? std::string() : w;
  }();
  EXPECT_EQ(opened, "the role " + maker.name() + " may not read the archive's tables (SELECT on archive_info)");

  // A role that may read lists, and is told which right a store lacks.
  ArchiveLocation asReader = db.location();
  asReader.user = reader.name();
  auto archive = Archive::open(asReader, &why);
  ASSERT_TRUE(archive) << why;
  const auto list = archive->loggers(&why);
  ASSERT_TRUE(list) << why;
  EXPECT_EQ(list->size(), 1u);
  EXPECT_FALSE(archive->store(someRecords(30), DownloadFacts{}, &why));
  EXPECT_EQ(why, "the role " + reader.name() + " may not change the archive's tables (UPDATE on loggers)");
  archive.reset();
  // The rights go with the database; the roles are dropped after it.
  DirectConnection(db.location(), {}, "dl-test-revoke").run("DROP OWNED BY " + reader.name() + ", " + maker.name());
}

}  // namespace
}  // namespace dl::test
