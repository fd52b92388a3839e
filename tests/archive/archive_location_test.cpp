// Archive locations as the user gives them: a path, or a PostgreSQL URL without
// a password.
#include <gtest/gtest.h>

#include <string>

#include "archive/archive.h"
#include "archive/archive_location.h"

namespace dl {
namespace {

// Table-driven checks of how ArchiveLocation::parse turns the user's text into a location. One
// test compares each field of accepted URLs with a row of this table, one compares refusals with
// their exact messages, and one passes a plain path through unchanged. The tests share no state:
// each calls parse, checks that a location came back or not, and only then reads its fields.
struct UrlCase {
  const char* text;
  const char* user;
  const char* host;
  int port;
  const char* database;
  const char* display;
};

TEST(ArchiveLocation, ReadsPostgresUrls) {
  const UrlCase cases[] = {
      {"postgresql://lab@db.example.org:5433/loggers", "lab", "db.example.org", 5433, "loggers",
       "postgresql://lab@db.example.org:5433/loggers"},
      {"postgresql://db.example.org/loggers", "", "db.example.org", 5432, "loggers",
       "postgresql://db.example.org/loggers"},
      {"postgres://a%40b@10.0.0.2/team%20data", "a@b", "10.0.0.2", 5432, "team data",
       "postgresql://a@b@10.0.0.2/team data"},
      {"postgresql://lab@[::1]:6000/x", "lab", "::1", 6000, "x", "postgresql://lab@[::1]:6000/x"},
  };
  for (const UrlCase& c : cases) {
    std::string why;
    const auto l = ArchiveLocation::parse(c.text, &why);
    // Stops here when parse gives nothing, since the lines below dereference l.
    ASSERT_TRUE(l) << c.text << ": " << why;
    EXPECT_EQ(l->kind, ArchiveLocation::Kind::Postgres) << c.text;
    EXPECT_EQ(l->user, c.user) << c.text;
    EXPECT_EQ(l->host, c.host) << c.text;
    EXPECT_EQ(l->port, c.port) << c.text;
    EXPECT_EQ(l->database, c.database) << c.text;
    EXPECT_EQ(l->displayText(), c.display) << c.text;
  }
}

TEST(ArchiveLocation, RefusesUrlsItCannotUseAndNeverKeepsAPassword) {
  // Each row is the text and the exact reason. In the second row the colon is written %3A, so the
  // password shows only once the user part is decoded.
  const std::pair<const char*, const char*> cases[] = {
      {"postgresql://lab:secret@db/loggers",
       "the archive URL holds a password; it is never kept: leave it out and give it through PGPASSWORD or "
       "~/.pgpass"},
      {"postgresql://dl%3As3cr3t@db/loggers",
       "the archive URL holds a password; it is never kept: leave it out and give it through PGPASSWORD or "
       "~/.pgpass"},
      {"postgresql://db", "the archive URL names no database (postgresql://[user@]host[:port]/database)"},
      {"postgresql://db/", "the archive URL names no database (postgresql://[user@]host[:port]/database)"},
      {"postgresql:///loggers", "the archive URL names no host (postgresql://[user@]host[:port]/database)"},
      {"postgresql://db:0/x", "the archive URL's port must be a number from 1 to 65535"},
      {"postgresql://db:54x/x", "the archive URL's port must be a number from 1 to 65535"},
      // Long enough to overflow a sum of its digits.
      {"postgresql://db:99999999999999999999/x", "the archive URL's port must be a number from 1 to 65535"},
      {"postgresql://db:9?999}}}}}}}}}}/x", "the archive URL's port must be a number from 1 to 65535"},
      {"postgresql://db/x?sslmode=require",
       "the archive URL takes no options or paths after the database name "
       "(postgresql://[user@]host[:port]/database)"},
      {"mysql://db/x", "an archive is a file or a postgresql:// URL"},
      {"", "no archive given"},
  };
  for (const auto& [text, reason] : cases) {
    std::string why;
    const auto l = ArchiveLocation::parse(text, &why);
    EXPECT_FALSE(l) << text;
    EXPECT_EQ(why, reason) << text;
    // The exact match above already rules the password out; these two lines keep that rule in
    // force if the wording of a message and its row are changed together.
    EXPECT_EQ(why.find("secret"), std::string::npos);
    EXPECT_EQ(why.find("s3cr3t"), std::string::npos);
  }
}

TEST(ArchiveLocation, AnythingElseIsAFile) {
  const auto l = ArchiveLocation::parse("/home/me/logs/archive.sqlite");
  ASSERT_TRUE(l);
  EXPECT_EQ(l->kind, ArchiveLocation::Kind::SqliteFile);
  EXPECT_EQ(l->path, "/home/me/logs/archive.sqlite");
  EXPECT_EQ(l->displayText(), "/home/me/logs/archive.sqlite");
  // Only the tail of the default path is compared, so the folders before it may differ between
  // machines.
  EXPECT_NE(defaultArchivePath().find("/datalogger/archive.sqlite"), std::string::npos);
}

}  // namespace
}  // namespace dl
