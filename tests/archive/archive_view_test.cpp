// The typed view `readings` is what any SQL tool reads of the archive: its values
// are those an export writes, on both engines; the queries the README documents
// run as written. An archive of the previous version is brought up to date in
// place, nothing lost.
#include <gtest/gtest.h>

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "archive/archive_schema.h"
#include "archive/history_export.h"
#include "files/csv_export.h"
#include "model/logger_clock.h"
#include "tests/archive/archive_direct_sql.h"
#include "tests/archive/archive_engines.h"

namespace dl::test {
namespace {

constexpr int32_t kMay1 = 767836800;     // 2024-05-01 00:00:00
constexpr int32_t kApril30 = 767750400;  // 2024-04-30 00:00:00

bool postgres(const ArchiveLocation& where) { return where.kind == ArchiveLocation::Kind::Postgres; }

// Rows of a query, every value as text: numbers with the decimals given per column
// (-1: as an integer), NULL as "NULL".
using Table = std::vector<std::vector<std::string>>;
Table rowsOf(const ArchiveLocation& where, const std::string& sql, const std::vector<int>& decimals) {
  DirectConnection c(where, {}, "dl-test-view");
  Table out;
  QSqlDatabase db = QSqlDatabase::database("dl-test-view");
  QSqlQuery q(db);
  EXPECT_TRUE(q.exec(QString::fromStdString(sql))) << sql << ": " << q.lastError().text().toStdString();
  while (q.next()) {
    std::vector<std::string> row;
    for (int i = 0; i < q.record().count(); ++i) {
      const QVariant v = q.value(i);
      const int d = i < static_cast<int>(decimals.size()) ? decimals[static_cast<std::size_t>(i)] : 0;
      if (v.isNull())
        row.push_back("NULL");
      else if (d == 0)
        row.push_back(v.toString().toStdString());
      else
        row.push_back(QString::number(v.toDouble(), 'f', d < 0 ? 0 : d).toStdString());
    }
    out.push_back(row);
  }
  return out;
}

// The view's times as "YYYY-MM-DD HH:MM:SS" text on both engines.
std::string shownTime(const ArchiveLocation& where, const std::string& column) {
  return postgres(where) ? "to_char(" + column + ", 'YYYY-MM-DD HH24:MI:SS')" : column;
}
std::string shownUtcTime(const ArchiveLocation& where) {
  return postgres(where) ? "to_char(time_utc AT TIME ZONE 'UTC', 'YYYY-MM-DD HH24:MI:SS')" : "time_utc";
}

// A CSV export of a logger's or a place's history, split into fields.
Table exported(Archive& archive, const std::string& id, int32_t model, const std::string& place, int32_t from = 0,
               int32_t to = -1) {
  HistoryExport what;
  what.id = id;
  what.model = model;
  what.place = place;
  what.fromClock = from;
  what.toClock = to;
  what.format = RecordFormat::Csv;
  what.dateOrder = DateOrder::YearMonthDay;
  std::string text, why;
  EXPECT_TRUE(writeHistory(archive, what, text, nullptr, &why)) << why;
  Table rows;
  std::istringstream in(text);
  std::string line;
  std::getline(in, line);  // the header
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> fields;
    std::string field;
    std::istringstream f(line);
    while (std::getline(f, field, ',')) fields.push_back(field);
    if (!line.empty() && line.back() == ',') fields.push_back("");
    rows.push_back(fields);
  }
  return rows;
}

std::string viewTime(const std::string& csvTime) {
  std::string t = csvTime;
  t[10] = ' ';
  return t;
}

// A model-97 logger in Celsius: two downloads that overlap (the later one's
// readings replace), error readings, temperatures below freezing, and a model-98
// logger brought in as a data file.
class ArchiveView : public ArchiveOnEngine {
 protected:
  void SetUp() override {
    ArchiveOnEngine::SetUp();
    LoggerDescription d = describe(97, 'C', 60);
    d.id = "LAB-3";
    RecordingBuilder a(d), b(d);
    for (int i = 0; i < 200; ++i) {
      ChannelReadings r{};
      r[AirTemp] = i % 50 == 7 ? 32731 : 100 + 3 * i;  // 10.0 °F and up: -12.2 °C and up
      r[Humidity] = i % 40 == 5 ? 32763 : 300 + i;
      r[DewPoint] = i % 40 == 5 ? 32763 : 20 + i;
      r[WetBulb] = i % 40 == 5 ? 32763 : 60 + i;
      r[CarbonMonoxide] = i % 9;
      r[CarbonDioxide] = i == 77 ? 32765 : 400 + 2 * i;
      // April 30 22:00 on, a minute apart.
      const int32_t clock = kApril30 + 22 * 3600 + 60 * i;
      if (i < 120) a.append(clock, r);
      r[CarbonDioxide] += 1;
      if (i >= 100) b.append(clock, r);
    }
    DownloadFacts facts;
    facts.pcTimeUtc = 1714600000;
    facts.utcOffsetSeconds = 7200;
    std::string why;
    ASSERT_TRUE(archive_->store(a.finish(), facts, &why)) << why;
    ASSERT_TRUE(archive_->store(b.finish(), facts, &why)) << why;
    LoggerDescription e = describe(98, 'F', 600);
    e.id = "CAF\xe9";
    RecordingBuilder c(e);
    for (int i = 0; i < 5; ++i) c.append(kMay1 + 600 * i, ChannelReadings{700, 400, 500, 550, 0, 0, 900 + i, 0});
    DownloadFacts imported;
    imported.imported = true;
    ASSERT_TRUE(archive_->store(c.finish(), imported, &why)) << why;
    ASSERT_TRUE(archive_->setPlace("LAB-3", 97, kMay1, "Office 3", &why)) << why;
    ASSERT_TRUE(archive_->setPlace("CAF\xe9", 98, kApril30, "Kitchen", &why)) << why;
  }
};

TEST_P(ArchiveView, HoldsWhatAnExportWrites) {
  const std::string sql = "SELECT " + shownTime(location_, "time") + ", " + shownUtcTime(location_) +
                          ", t_air, rh, dew_point, wet_bulb, co, co2, t_air_error, rh_error, dew_point_error, "
                          "wet_bulb_error, co_error, co2_error, logger, model, place, download FROM readings "
                          "WHERE logger = 'LAB-3' ORDER BY time";
  const Table view = rowsOf(location_, sql, {0, 0, 1, 1, 1, 1, -1, -1, -1, -1, -1, -1, -1, -1});
  const Table csv = exported(*archive_, "LAB-3", 97, "");
  ASSERT_EQ(view.size(), 200u);
  ASSERT_EQ(csv.size(), 200u);
  const char* const names[] = {"Tair", "RH", "DP", "WBT", "CO", "CO2"};
  for (std::size_t i = 0; i < view.size(); ++i) {
    const std::vector<std::string>& v = view[i];
    const std::vector<std::string>& e = csv[i];  // Record, time, six values, Flags
    ASSERT_EQ(e.size(), 9u);
    EXPECT_EQ(v[0], viewTime(e[1]));
    // Logged on a PC two hours ahead of UTC.
    LoggerClock clock = 0;
    ASSERT_EQ(parseClockText(e[1].substr(0, 10), e[1].substr(11), DateOrder::YearMonthDay, clock), 0);
    const ClockText utc = formatClockValue(clock - 7200, DateOrder::YearMonthDay);
    EXPECT_EQ(v[1], std::string(utc.date) + " " + utc.time);
    for (int k = 0; k < 6; ++k) {
      const std::string code = std::string(names[k]) + " E";
      const std::size_t at = e[8].find(code);
      if (at == std::string::npos) {
        EXPECT_EQ(v[static_cast<std::size_t>(2 + k)], e[static_cast<std::size_t>(2 + k)])
            << "row " << i << " " << names[k];
        EXPECT_EQ(v[static_cast<std::size_t>(8 + k)], "NULL");
      } else {
        EXPECT_EQ(v[static_cast<std::size_t>(2 + k)], "NULL") << "row " << i << " " << names[k];
        EXPECT_EQ(std::stoi(v[static_cast<std::size_t>(8 + k)]), std::stoi(e[8].substr(at + code.size())));
      }
    }
    EXPECT_EQ(v[14], "LAB-3");
    EXPECT_EQ(v[15], "97");
    EXPECT_EQ(v[16], clock < kMay1 ? "NULL" : "Office 3");
    EXPECT_EQ(v[17], i < 100 ? "1" : "2");  // the later download's readings replaced
  }
}

TEST_P(ArchiveView, ShowsIdsAsTheProgramDoesAndLeavesOutWhatAModelLacksOrAFileCannotTell) {
  const Table view = rowsOf(location_,
                            "SELECT logger, place, " + shownUtcTime(location_) +
                                ", co, co_error, t_air, co2 FROM readings WHERE model = 98 ORDER BY time",
                            {0, 0, 0, 0, 0, 1, -1});
  ASSERT_EQ(view.size(), 5u);
  EXPECT_EQ(view[0], (std::vector<std::string>{"CAF\xc3\xa9", "Kitchen", "NULL", "NULL", "NULL", "21.1", "900"}));
}

// The SQL statements of the README's section "Querying the archive": from each
// SELECT to the next semicolon in its indented examples, lines joined.
std::vector<std::string> documentedQueries() {
  std::ifstream in(README_PATH);
  std::string line, code;
  bool inside = false;
  while (std::getline(in, line)) {
    if (line.rfind("## ", 0) == 0) inside = line == "## Querying the archive";
    if (!inside || line.rfind("    ", 0) != 0) continue;
    if (!line.empty() && line.back() == '\\') line.pop_back();
    code += line + " ";
  }
  std::vector<std::string> queries;
  for (std::size_t at = code.find("SELECT"); at != std::string::npos; at = code.find("SELECT", at + 1)) {
    const std::size_t end = code.find(';', at);
    if (end == std::string::npos) break;
    queries.push_back(code.substr(at, end - at));
    at = end;
  }
  return queries;
}

TEST_P(ArchiveView, TheDocumentedQueriesRunAsWrittenAndGiveWhatExportsGive) {
  const std::vector<std::string> queries = documentedQueries();
  ASSERT_EQ(queries.size(), 3u) << "the README documents a query of one logger, one of places and a dashboard's";

  // One logger's readings in time order.
  const Table logger = rowsOf(location_, queries[0], {0, 1, 1, -1});
  const Table loggerCsv = exported(*archive_, "LAB-3", 97, "");
  ASSERT_EQ(logger.size(), loggerCsv.size());
  for (std::size_t i = 0; i < logger.size(); ++i) {
    const std::vector<std::string>& e = loggerCsv[i];
    const auto orNull = [](const std::string& s) { return s.empty() ? std::string("NULL") : s; };
    EXPECT_EQ(logger[i], (std::vector<std::string>{postgres(location_) ? logger[i][0] : viewTime(e[1]), orNull(e[2]),
                                                   orNull(e[3]), orNull(e[7])}))
        << "row " << i;
  }

  // Each place's records and CO2 range.
  const Table places = rowsOf(location_, queries[1], {0, -1, -1, -1});
  ASSERT_EQ(places.size(), 2u);
  for (const std::vector<std::string>& p : places) {
    const Table csv = exported(*archive_, "", 0, p[0]);
    int low = 1 << 30, high = -(1 << 30);
    for (const auto& row : csv)
      if (!row[row.size() - 2].empty()) {
        low = std::min(low, std::stoi(row[row.size() - 2]));
        high = std::max(high, std::stoi(row[row.size() - 2]));
      }
    EXPECT_EQ(p,
              (std::vector<std::string>{p[0], std::to_string(csv.size()), std::to_string(low), std::to_string(high)}));
  }

  // The dashboard's series: one place, one channel, between two times.
  const Table series = rowsOf(location_, queries[2], {0, -1});
  const Table seriesCsv = exported(*archive_, "", 0, "Office 3", kMay1, kMay1 + 31 * 86400 - 1);
  ASSERT_EQ(series.size(), seriesCsv.size());
  ASSERT_FALSE(series.empty());
  for (std::size_t i = 0; i < series.size(); ++i)
    EXPECT_EQ(series[i][1], seriesCsv[i][7].empty() ? "NULL" : seriesCsv[i][7]) << "row " << i;
}

INSTANTIATE_TEST_SUITE_P(Engines, ArchiveView, ::testing::Values(Engine::Sqlite, Engine::Postgres), engineName);

// ---- an archive of the previous version ----

// The fixture (written by the previous version: LAB-3 downloaded twice on a PC an
// hour ahead of UTC, CAF\xe9 imported from a data file) on the case's engine: the
// file itself, or its tables and rows copied to the server as they are.
class ArchiveUpgrade : public ::testing::TestWithParam<Engine> {
 protected:
  void SetUp() override {
    const std::string file = dir_.file("archive-v2.sqlite");
    ASSERT_TRUE(QFile::copy(QStringLiteral(FIXTURES_PATH "/archive-v2.sqlite"), QString::fromStdString(file)));
    QFile::setPermissions(QString::fromStdString(file), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    location_.path = file;
    if (GetParam() == Engine::Sqlite) return;
    database_ = std::make_unique<ScratchDatabase>();
    ASSERT_EQ(database_->problem(), "") << "the PostgreSQL test cluster is needed";
    const ArchiveLocation server = database_->location();
    copyTablesToServer(location_, server);
    if (HasFatalFailure()) return;
    location_ = server;
  }

  ScratchDir dir_;
  std::unique_ptr<ScratchDatabase> database_;
  ArchiveLocation location_;
};

TEST_P(ArchiveUpgrade, AnArchiveOfThePreviousVersionIsBroughtUpToDateWithNothingLost) {
  // What it holds, read before it is opened.
  const Table history = rowsOf(location_, "SELECT logger, clock, download FROM history ORDER BY logger, clock", {});
  ASSERT_EQ(history.size(), 20u);
  std::string why;
  {
    auto archive = Archive::open(location_, &why);
    ASSERT_TRUE(archive) << why;
    const auto loggers = archive->loggers(&why);
    ASSERT_TRUE(loggers) << why;
    ASSERT_EQ(loggers->size(), 2u);
    EXPECT_EQ((*loggers)[0].id, "CAF\xe9");
    EXPECT_EQ((*loggers)[0].records, 4);
    EXPECT_EQ((*loggers)[1].id, "LAB-3");
    EXPECT_EQ((*loggers)[1].records, 16);
    EXPECT_EQ(archive->downloads(nullptr, &why)->size(), 3u);
    const auto found = archive->check(&why);
    ASSERT_TRUE(found) << why;
    EXPECT_TRUE(found->problems.empty()) << found->problems.front();
    ASSERT_TRUE(archive->setPlace("LAB-3", 97, 0, "Office 3", &why)) << why;
  }
  EXPECT_EQ(runOn(location_, "SELECT version FROM archive_info").toInt(), kArchiveSchemaVersion);
  EXPECT_EQ(rowsOf(location_, "SELECT logger, clock, download FROM history ORDER BY logger, clock", {}), history);

  // The view reads the records stored before, each logger's ID as shown, the UTC
  // time an hour behind where the PC's offset is known.
  const Table view = rowsOf(location_,
                            "SELECT logger, place, " + shownTime(location_, "time") + ", " + shownUtcTime(location_) +
                                ", t_air, co2 FROM readings ORDER BY logger, time",
                            {0, 0, 0, 0, 1, -1});
  ASSERT_EQ(view.size(), 20u);
  EXPECT_EQ(view[0], (std::vector<std::string>{"CAF\xc3\xa9", "NULL", "2024-03-01 23:40:00", "NULL", "-20.0", "507"}));
  EXPECT_EQ(view[4], (std::vector<std::string>{"LAB-3", "Office 3", "2024-05-01 10:00:00", "2024-05-01 09:00:00",
                                               "20.0", "507"}));

  // And it stores on.
  auto archive = Archive::open(location_, &why);
  ASSERT_TRUE(archive) << why;
  LoggerDescription d = describe(97, 'C', 60);
  d.id = "NEW-1";
  RecordingBuilder b(d);
  b.append(kMay1, ChannelReadings{700, 400, 500, 550, 0, 3, 800, 0});
  ASSERT_TRUE(archive->store(b.finish(), DownloadFacts{}, &why)) << why;
  EXPECT_EQ(runOn(location_, "SELECT COUNT(*) FROM readings WHERE logger = 'NEW-1'").toInt(), 1);
}

INSTANTIATE_TEST_SUITE_P(Engines, ArchiveUpgrade, ::testing::Values(Engine::Sqlite, Engine::Postgres), engineName);

}  // namespace
}  // namespace dl::test
