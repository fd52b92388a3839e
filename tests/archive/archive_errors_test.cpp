// Archives that cannot be used say why, plainly: a file that is no database or not
// an archive, a folder, a read-only archive, one made by a newer program, a server
// that refuses, one that does not answer, one that goes away.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <string>

#include "archive/archive_schema.h"
#include "tests/archive/archive_engines.h"

namespace dl::test {
namespace {

ArchiveLocation fileAt(const std::string& path) {
  ArchiveLocation l;
  l.path = path;
  return l;
}

std::string openFailure(const ArchiveLocation& where) {
  std::string why;
  auto archive = Archive::open(where, &why);
  EXPECT_FALSE(archive) << "opened " << where.displayText();
  return why;
}

void runOnSqlite(const std::string& path, const QString& sql) {
  {
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "dl-test-direct");
    db.setDatabaseName(QString::fromStdString(path));
    ASSERT_TRUE(db.open());
    QSqlQuery q(db);
    EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
    db.close();
  }
  QSqlDatabase::removeDatabase("dl-test-direct");
}

Recording someRecords() { return recordingWith(AirTemp, {700, 701, 702}); }

TEST(ArchiveFileErrors, AFileThatIsNoArchiveIsRefusedWithTheReason) {
  ScratchDir dir;
  const std::string text = dir.file("notes.sqlite");
  writeText(text, "   #99\r\nDate: 2024-05-01\r\nthis is a data file, not a database\r\n");
  EXPECT_EQ(openFailure(fileAt(text)), text + " is not an archive: the file is not a database");

  const std::string other = dir.file("other.sqlite");
  runOnSqlite(other, "CREATE TABLE contacts (name TEXT)");
  EXPECT_EQ(openFailure(fileAt(other)), other + " is a database but not an archive");

  EXPECT_EQ(openFailure(fileAt(dir.path().string())),
            "the archive " + dir.path().string() + " is a folder, not a file");
  // The file is as it was.
  EXPECT_EQ(readText(text), "   #99\r\nDate: 2024-05-01\r\nthis is a data file, not a database\r\n");
}

TEST(ArchiveFileErrors, AnArchiveOfANewerProgramIsLeftAlone) {
  ScratchDir dir;
  const std::string path = dir.file("archive.sqlite");
  std::string why;
  {
    auto archive = Archive::open(fileAt(path), &why);
    ASSERT_TRUE(archive && archive->store(someRecords(), DownloadFacts{}, &why)) << why;
  }
  runOnSqlite(path, "UPDATE archive_info SET version = 7");
  EXPECT_EQ(openFailure(fileAt(path)),
            "the archive was made by a newer version of the program (archive version 7; this one knows up to " +
                std::to_string(kArchiveSchemaVersion) + ")");
}

// The store child as another user runs: the build folder may lie where only its
// owner can enter (a clone inside a folder of mode 0700), so the child is copied
// into `dir`, which anyone may enter, with the leak checker's suppressions file when
// one is named; `child` gets the environment that names the copy. Empty on failure.
QString copyForAnyUser(const ScratchDir& dir, QProcess& child) {
  const QString folder = QString::fromStdString(dir.path().string());
  if (::chmod(dir.path().c_str(), 0755) != 0) return {};
  const QString copy = folder + QStringLiteral("/archive_store_child");
  if (!QFile::copy(QStringLiteral(ARCHIVE_STORE_CHILD_PATH), copy) ||
      ::chmod(copy.toLocal8Bit().constData(), 0755) != 0)
    return {};
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  QStringList leakOptions = env.value(QStringLiteral("LSAN_OPTIONS")).split(QLatin1Char(':'), Qt::SkipEmptyParts);
  for (QString& option : leakOptions) {
    if (!option.startsWith(QStringLiteral("suppressions="))) continue;
    const QString suppressions = folder + QStringLiteral("/lsan.supp");
    if (!QFile::copy(option.mid(13), suppressions) || ::chmod(suppressions.toLocal8Bit().constData(), 0644) != 0)
      return {};
    option = QStringLiteral("suppressions=") + suppressions;
  }
  if (!leakOptions.isEmpty()) env.insert(QStringLiteral("LSAN_OPTIONS"), leakOptions.join(QLatin1Char(':')));
  child.setProcessEnvironment(env);
  return copy;
}

TEST(ArchiveFileErrors, AReadOnlyArchiveSaysSo) {
  ScratchDir dir;
  const std::string path = dir.file("archive.sqlite");
  std::string why;
  {
    auto archive = Archive::open(fileAt(path), &why);
    ASSERT_TRUE(archive && archive->store(someRecords(), DownloadFacts{}, &why)) << why;
  }
  // Neither the file nor its folder may be written. The superuser may write
  // anything, so as root the store runs as nobody.
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  ASSERT_EQ(::chmod(dir.path().c_str(), 0555), 0);
  QProcess child;
  QStringList args = {QString::fromStdString(path), "RO", "1", "760000000"};
  ScratchDir childDir;
  if (::geteuid() == 0) {
    const QString copy = copyForAnyUser(childDir, child);
    ASSERT_FALSE(copy.isEmpty());
    args = QStringList{"-u", "nobody", "--", copy} + args;
    child.start("runuser", args);
  } else {
    child.start(QStringLiteral(ARCHIVE_STORE_CHILD_PATH), args);
  }
  ASSERT_TRUE(child.waitForFinished(30000));
  const std::string err = child.readAllStandardError().toStdString();
  ::chmod(dir.path().c_str(), 0700);
  EXPECT_EQ(child.exitCode(), 1);
  EXPECT_NE(err.find("the archive " + path + " is read-only"), std::string::npos) << err;
}

// A port on this machine where nothing listens.
int closedPort() {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
  ::close(s);
  return ntohs(a.sin_port);
}

TEST(ArchiveServerErrors, AServerThatIsNotThereIsSaidAtOnce) {
  const int port = closedPort();
  const std::string url = "postgresql://someone@127.0.0.1:" + std::to_string(port) + "/archive";
  const std::string why = openFailure(*ArchiveLocation::parse(url));
  EXPECT_EQ(why.rfind("cannot connect to the archive at " + url + ": ", 0), 0u) << why;
  EXPECT_NE(why.find("Connection refused"), std::string::npos) << why;
}

TEST(ArchiveServerErrors, AServerThatDoesNotAnswerIsGivenUpWithinTheTimeOut) {
  // A listening socket that never accepts: the connection is made, no reply comes.
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  ASSERT_EQ(::listen(s, 4), 0);
  socklen_t len = sizeof a;
  ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
  const std::string url = "postgresql://someone@127.0.0.1:" + std::to_string(ntohs(a.sin_port)) + "/archive";
  QElapsedTimer t;
  t.start();
  const std::string why = openFailure(*ArchiveLocation::parse(url));
  const qint64 waited = t.elapsed();
  ::close(s);
  EXPECT_EQ(why.rfind("cannot connect to the archive at " + url + ": ", 0), 0u) << why;
  EXPECT_NE(why.find("timeout"), std::string::npos) << why;
  // Given up after the time-out, not left hanging (with room for a loaded machine).
  EXPECT_LT(waited, 1000 * (kArchiveConnectTimeoutSeconds + 5));
}

TEST(ArchiveServerErrors, AServerThatRefusesTheUserSaysWhy) {
  ScratchDatabase db;
  ASSERT_EQ(db.problem(), "") << "the PostgreSQL test cluster is needed";
  ArchiveLocation where = db.location();
  where.user = "nobody_here";
  const std::string why = openFailure(where);
  EXPECT_EQ(why.rfind("cannot connect to the archive at " + where.displayText() + ": ", 0), 0u) << why;
  EXPECT_NE(why.find("\"nobody_here\""), std::string::npos) << why;
}

TEST(ArchiveServerErrors, AServerThatGoesAwayFailsTheStoreAndKeepsNothingHalfDone) {
  ScratchDatabase db;
  ASSERT_EQ(db.problem(), "") << "the PostgreSQL test cluster is needed";
  std::string why;
  auto archive = Archive::open(db.location(), &why);
  ASSERT_TRUE(archive) << why;
  ASSERT_TRUE(archive->store(someRecords(), DownloadFacts{}, &why)) << why;
  {
    QSqlDatabase admin = QSqlDatabase::addDatabase("QPSQL", "dl-test-admin");
    admin.setHostName(QString::fromStdString(db.cluster().host));
    admin.setPort(db.cluster().port);
    admin.setUserName(QString::fromStdString(db.cluster().user));
    admin.setDatabaseName(QString::fromStdString(db.cluster().database));
    ASSERT_TRUE(admin.open());
    QSqlQuery q(admin);
    // The database stays closed to new connections, so the store's one reconnection fails too.
    ASSERT_TRUE(
        q.exec(QString::fromStdString("ALTER DATABASE " + db.location().database + " ALLOW_CONNECTIONS false")));
    ASSERT_TRUE(
        q.exec(QString::fromStdString("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = '" +
                                      db.location().database + "' AND pid <> pg_backend_pid()")));
  }
  EXPECT_FALSE(archive->store(someRecords(), DownloadFacts{}, &why));
  EXPECT_EQ(why.rfind("the archive server at " + db.location().displayText() + " cannot be reached", 0), 0u) << why;
  {
    QSqlDatabase admin = QSqlDatabase::database("dl-test-admin");
    QSqlQuery q(admin);
    ASSERT_TRUE(q.exec(QString::fromStdString("ALTER DATABASE " + db.location().database + " ALLOW_CONNECTIONS true")));
    admin.close();
  }
  QSqlDatabase::removeDatabase("dl-test-admin");

  auto again = Archive::open(db.location(), &why);
  ASSERT_TRUE(again) << why;
  const auto downloads = again->downloads(nullptr, &why);
  ASSERT_TRUE(downloads) << why;
  EXPECT_EQ(downloads->size(), 1u);
}

}  // namespace
}  // namespace dl::test
