// Surveys over the archive: a place's history over the period spans the loggers
// that stood there one after another, a gap between downloads is occupied time
// without a measurement, and a survey kept by name comes back as it was kept; bad
// input is refused and changes nothing. On both engines, and through the command
// line as a user runs it.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <functional>
#include <string>
#include <vector>

#include "app/shared/archive_survey.h"
#include "app/shared/iso_clock.h"
#include "archive/archive_schema.h"
#include "archive/readings_view.h"
#include "tests/archive/archive_direct_sql.h"
#include "tests/archive/archive_engines.h"
#include "tests/support/cli_run.h"
#include "tests/support/json_reader.h"

namespace dl::test {
namespace {

// A date alone is its midnight.
int32_t at(const char* iso) { return clockFromIso(iso, false).value(); }
int hourOf(int32_t clock) { return static_cast<int>(static_cast<uint32_t>(clock) % 86400 / 3600); }

// A CO2 logger's records `step` seconds apart over [from, to), at 22.0 °C and 45 %,
// CO2 as `ppm` says for each record's clock.
Recording co2Logger(const std::string& id, const char* from, const char* to, int32_t step,
                    const std::function<int32_t(int32_t)>& ppm) {
  LoggerDescription d = describe(98, 'C', step);
  d.id = id;
  RecordingBuilder b(d);
  for (int32_t clock = at(from); clock < at(to); clock += step) {
    ChannelReadings r{};
    r[AirTemp] = 716;
    r[Humidity] = 450;
    r[CarbonDioxide] = ppm(clock);
    b.append(clock, r);
  }
  return b.finish();
}

// Monday 2024-03-04 and Tuesday, occupied 08:00-18:00 (20 hours):
//   Room 2: logger OLD (five-minute, 700 ppm) on Monday; from Tuesday 00:00 OLD
//           stands in the store (at 3000 ppm, which Room 2 must not see) and NEW
//           (one-minute) in Room 2, at 2000 ppm 08:00-11:59, else 700 ppm;
//   Hall:   logger HALL at 600 ppm, downloaded up to Monday 12:00, and again from
//           Tuesday 00:00: Monday 12:00-18:00 is occupied but not measured.
class ArchiveSurvey : public ArchiveOnEngine {
 protected:
  void SetUp() override {
    ArchiveOnEngine::SetUp();
    if (HasFatalFailure()) return;
    std::string why;
    const auto stays = [](int32_t c) { return c < at("2024-03-05T00:00:00") ? 700 : 3000; };
    const auto busyMorning = [](int32_t c) { return hourOf(c) >= 8 && hourOf(c) < 12 ? 2000 : 700; };
    const auto steady = [](int32_t) { return 600; };
    ASSERT_TRUE(archive_->store(co2Logger("OLD", "2024-03-04", "2024-03-06", 300, stays), {}, &why)) << why;
    ASSERT_TRUE(archive_->store(co2Logger("NEW", "2024-03-05", "2024-03-06", 60, busyMorning), {}, &why)) << why;
    ASSERT_TRUE(archive_->store(co2Logger("HALL", "2024-03-04", "2024-03-04T12:00:00", 60, steady), {}, &why)) << why;
    ASSERT_TRUE(archive_->store(co2Logger("HALL", "2024-03-05", "2024-03-06", 60, steady), {}, &why)) << why;
    ASSERT_TRUE(archive_->setPlace("OLD", 98, at("2024-03-01"), "Room 2", &why)) << why;
    ASSERT_TRUE(archive_->setPlace("OLD", 98, at("2024-03-05"), "Store", &why)) << why;
    ASSERT_TRUE(archive_->setPlace("NEW", 98, at("2024-03-05"), "Room 2", &why)) << why;
    ASSERT_TRUE(archive_->setPlace("HALL", 98, at("2024-03-01"), "Hall", &why)) << why;
  }

  static SavedSurvey building() {
    SavedSurvey s;
    s.name = "Building";
    s.places = {"Hall", "Room 2"};
    s.from = "2024-03-04";
    s.to = "2024-03-05";
    s.schedule = "Mon-Fri 08:00-18:00";
    return s;
  }
  static SurveyOptions optionsOf(const SavedSurvey& s) {
    std::string why;
    const auto options = surveyOptionsOf(s, &why);
    EXPECT_TRUE(options) << why;
    return options.value_or(SurveyOptions{});
  }
};

TEST_P(ArchiveSurvey, APlaceSpansItsLoggersAndAGapBetweenDownloadsIsMissingTime) {
  std::string why;
  const auto result = surveyArchivePlaces(*archive_, building().places, optionsOf(building()), &why);
  ASSERT_TRUE(result) << why;
  EXPECT_EQ(result->occupiedSeconds, 20 * 3600);
  ASSERT_EQ(result->places.size(), 2u);

  // Worst first: Room 2 spent Tuesday's four busy hours (1580 ppm above outdoor) in
  // category IV, the rest at 280 ppm above in I; none of the store's 3000 ppm.
  const PlaceSurvey& room = result->places[0];
  EXPECT_EQ(room.name, "Room 2");
  EXPECT_EQ(room.occupiedSeconds, 20 * 3600);
  EXPECT_EQ(room.co2.measured, 20 * 3600);
  EXPECT_DOUBLE_EQ(*room.co2.share(IndoorCategory::IV), 0.2);
  EXPECT_DOUBLE_EQ(*room.co2.share(IndoorCategory::I), 0.8);
  EXPECT_EQ(room.secondsAbove[1], 4 * 3600);
  // Each logger weighs its own interval: 120 five-minute records on Monday, 600
  // one-minute ones on Tuesday.
  EXPECT_EQ(room.records, 120 + 600);
  EXPECT_EQ(room.daysAbove1400, 1);
  EXPECT_EQ(room.measuredDays, 2);

  const PlaceSurvey& hall = result->places[1];
  EXPECT_EQ(hall.name, "Hall");
  EXPECT_EQ(hall.co2.measured, 14 * 3600);
  EXPECT_DOUBLE_EQ(*hall.missingShare(), 0.3);
  EXPECT_DOUBLE_EQ(*hall.co2.share(IndoorCategory::I), 1.0);

  // Read whole, the places' records are there for a report to draw.
  const auto read = readArchivePlaces(*archive_, {"Room 2", "Room 2"}, optionsOf(building()), &why);
  ASSERT_TRUE(read) << why;
  ASSERT_EQ(read->places().size(), 1u);  // a place named twice is surveyed once
  // Each stay a recording of its own, described by its logger.
  ASSERT_EQ(read->recordings.size(), 2u);
  EXPECT_EQ(read->recordings[0].description().id, "OLD");
  EXPECT_EQ(read->recordings[0].description().sampleInterval, 300);
  EXPECT_EQ(read->recordings[0].size(), 288);
  EXPECT_EQ(read->recordings[1].description().id, "NEW");
  EXPECT_EQ(read->recordings[1].size(), 1440);
}

TEST_P(ArchiveSurvey, NothingToSurveySaysWhy) {
  const struct {
    std::vector<std::string> places;
    const char* from;
    const char* to;
    const char* says;
  } cases[] = {
      {{"Hall", "Attic"}, "2024-03-04", "2024-03-05", "no place Attic"},
      {{"Hall"}, "2024-04-01", "2024-04-02", "no records of place Hall"},
      {{}, "2024-03-04", "2024-03-05", "at least one place"},
  };
  for (const auto& c : cases) {
    SavedSurvey s = building();
    s.from = c.from;
    s.to = c.to;
    std::string why;
    EXPECT_FALSE(surveyArchivePlaces(*archive_, c.places, optionsOf(s), &why)) << c.says;
    EXPECT_NE(why.find(c.says), std::string::npos) << why;
  }
}

TEST_P(ArchiveSurvey, ASurveyIsKeptByNameAndReplacedByName) {
  std::string why;
  SavedSurvey kept = building();
  kept.skipped = {"2024-03-06", "2024-03-07..2024-03-08"};
  kept.heating = {"2024-01-01..2024-03-31"};
  kept.outdoorPpm = 400.5;
  ASSERT_TRUE(archive_->saveSurvey(kept, &why)) << why;
  SavedSurvey other = building();
  other.name = "Annex \xc3\xa9";
  other.places = {"Room 2"};
  ASSERT_TRUE(archive_->saveSurvey(other, &why)) << why;
  {
    auto reopened = openArchive();
    const auto list = reopened->surveys(&why);
    ASSERT_TRUE(list) << why;
    ASSERT_EQ(list->size(), 2u);
    EXPECT_EQ((*list)[0], other);  // by name
    EXPECT_EQ((*list)[1], kept);
  }
  // Kept again under its name, it is replaced whole (places and dates too).
  SavedSurvey changed = building();
  changed.places = {"Room 2", "Store", "Hall"};
  changed.to = "2024-03-06T12:00";
  ASSERT_TRUE(archive_->saveSurvey(changed, &why)) << why;
  const auto list = archive_->surveys(&why);
  ASSERT_TRUE(list) << why;
  ASSERT_EQ(list->size(), 2u);
  EXPECT_EQ((*list)[1], changed);
}

TEST_P(ArchiveSurvey, ASurveyThatCannotBeKeptChangesNothing) {
  std::string why;
  ASSERT_TRUE(archive_->saveSurvey(building(), &why)) << why;
  const auto before = archive_->surveys(&why);
  ASSERT_TRUE(before) << why;
  const auto with = [](const std::function<void(SavedSurvey&)>& change) {
    SavedSurvey s = building();
    change(s);
    return s;
  };
  const struct {
    SavedSurvey survey;
    const char* says;
  } cases[] = {
      {with([](SavedSurvey& s) { s.name = std::string(65, 'x'); }), "at most 64 characters"},
      {with([](SavedSurvey& s) { s.name = "Bad\tname"; }), "control characters"},
      {with([](SavedSurvey& s) { s.name = ""; }), "needs a name"},
      {with([](SavedSurvey& s) { s.places.clear(); }), "no place"},
      {with([](SavedSurvey& s) { s.places.push_back("Attic"); }), "no place Attic"},
      {with([](SavedSurvey& s) { s.skipped = {"2024-03-04,2024-03-05"}; }), "no date"},
      // A name quoted as SQL would break out of its string: kept as text, never run.
      {with([](SavedSurvey& s) { s.places = {"Hall'); DROP TABLE surveys; --"}; }), "no place"},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(archive_->saveSurvey(c.survey, &why)) << c.says;
    EXPECT_NE(why.find(c.says), std::string::npos) << why;
  }
  EXPECT_EQ(archive_->surveys(&why), before);
}

TEST(SurveyOptionsOf, AKeptSurveysTextsReadIntoItsOptionsOrSayWhyNot) {
  SavedSurvey s;
  s.from = "2024-03-04";
  s.to = "2024-03-05";  // a date alone takes in the whole day
  s.schedule = "";      // the default
  s.skipped = {"2024-03-05", "2024-03-10..2024-03-11,2024-03-13"};
  s.heating = {"2023-10-01..2024-04-30"};
  s.outdoorPpm = 400;
  std::string why;
  const auto options = surveyOptionsOf(s, &why);
  ASSERT_TRUE(options) << why;
  EXPECT_EQ(options->from, at("2024-03-04T00:00:00"));
  EXPECT_EQ(options->to, at("2024-03-06T00:00:00"));
  EXPECT_EQ(options->skippedDays.size(), 3u);
  EXPECT_EQ(options->heatingSeasons.size(), 1u);
  EXPECT_EQ(options->outdoorPpm, 400);
  EXPECT_EQ(occupiedSecondsOf(*options), 10 * 3600);  // Monday only: Tuesday is left out

  const auto with = [&](const std::function<void(SavedSurvey&)>& change) {
    SavedSurvey t = s;
    change(t);
    return t;
  };
  const struct {
    SavedSurvey survey;
    const char* says;
  } cases[] = {
      {with([](SavedSurvey& t) { t.schedule = "weekdays 8-18"; }), "schedule"},
      {with([](SavedSurvey& t) { t.schedule = "Mon-Fri 22:00-06:00"; }), "midnight"},
      {with([](SavedSurvey& t) { t.to = "2024-03-03"; }), "is not before"},
      {with([](SavedSurvey& t) {
         t.from = "2024-03-04T08:00";
         t.to = "2024-03-04T08:00";
       }),
       "is not before"},
      {with([](SavedSurvey& t) { t.from = "March"; }), "start needs a date"},
      {with([](SavedSurvey& t) { t.heating.push_back("2024-04-01..2024-05-31"); }), "overlap"},
      {with([](SavedSurvey& t) { t.heating = {"2024-03-01"}; }), "FROM..TO"},
      {with([](SavedSurvey& t) { t.skipped = {"tomorrow"}; }), "left out"},
      {with([](SavedSurvey& t) { t.outdoorPpm = -1; }), "outdoor"},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(surveyOptionsOf(c.survey, &why)) << c.says;
    EXPECT_NE(why.find(c.says), std::string::npos) << why;
  }
}

// ---- an archive of the version before surveys were kept ----

// The fixture, written by that version: the previous version's fixture (LAB-3
// downloaded twice, CAF\xe9 imported) opened by it, with places set: LAB-3 in
// Office 3 from 2024-05-01 10:00 and in Lab 1 from 10:08, CAF\xe9 in Caf\xe9. On the
// server, its tables and rows copied as they are and its view made as it made it.
class ArchiveUpgradeToSurveys : public ::testing::TestWithParam<Engine> {
 protected:
  void SetUp() override {
    const std::string file = dir_.file("archive-v3.sqlite");
    ASSERT_TRUE(QFile::copy(QStringLiteral(FIXTURES_PATH "/archive-v3.sqlite"), QString::fromStdString(file)));
    QFile::setPermissions(QString::fromStdString(file), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    location_.path = file;
    if (GetParam() == Engine::Sqlite) return;
    database_ = std::make_unique<ScratchDatabase>();
    ASSERT_EQ(database_->problem(), "") << "the PostgreSQL test cluster is needed";
    copyTablesToServer(location_, database_->location());
    if (HasFatalFailure()) return;
    location_ = database_->location();
    runOn(location_, readingsViewStatement(true).toStdString());
  }

  ScratchDir dir_;
  std::unique_ptr<ScratchDatabase> database_;
  ArchiveLocation location_;
};

TEST_P(ArchiveUpgradeToSurveys, OpensUpgradedInPlaceWithNothingLostAndKeepsSurveys) {
  const std::string historySql = "SELECT logger, clock, download FROM history ORDER BY logger, clock";
  const std::string viewSql = "SELECT logger, place, clock, co2 FROM readings ORDER BY logger, clock";
  std::vector<std::string> history, view;
  {
    DirectConnection c(location_);
    ASSERT_EQ(c.run("SELECT version FROM archive_info").toInt(), 3);
    history = c.rows(historySql);
    view = c.rows(viewSql);
  }
  ASSERT_EQ(history.size(), 20u);
  std::string why;
  auto archive = Archive::open(location_, &why);
  ASSERT_TRUE(archive) << why;
  const auto places = archive->places(&why);
  ASSERT_TRUE(places) << why;
  ASSERT_EQ(places->size(), 3u);
  EXPECT_EQ((*places)[0].name, "Caf\xc3\xa9");
  EXPECT_EQ((*places)[1].name, "Office 3");
  EXPECT_EQ((*places)[2].name, "Lab 1");
  EXPECT_EQ((*places)[2].fromClock, at("2024-05-01T10:08:00"));
  EXPECT_EQ(archive->downloads(nullptr, &why)->size(), 3u);
  const auto found = archive->check(&why);
  ASSERT_TRUE(found) << why;
  EXPECT_TRUE(found->problems.empty()) << found->problems.front();
  const auto none = archive->surveys(&why);
  ASSERT_TRUE(none) << why;
  EXPECT_TRUE(none->empty());

  SavedSurvey s;
  s.name = "May";
  s.places = {"Office 3", "Lab 1"};
  s.from = s.to = "2024-05-01";
  s.schedule = "Wed 10:00-11:00";
  ASSERT_TRUE(archive->saveSurvey(s, &why)) << why;
  EXPECT_EQ(archive->surveys(&why), std::vector<SavedSurvey>{s});
  archive.reset();

  DirectConnection c(location_);
  EXPECT_EQ(c.run("SELECT version FROM archive_info").toInt(), kArchiveSchemaVersion);
  EXPECT_EQ(c.rows(historySql), history);
  EXPECT_EQ(c.rows(viewSql), view);
}

INSTANTIATE_TEST_SUITE_P(Engines, ArchiveUpgradeToSurveys, ::testing::Values(Engine::Sqlite, Engine::Postgres),
                         engineName);

// ---- the command line ----

class CliArchiveSurvey : public ArchiveSurvey {
 protected:
  CliRun cli(const QStringList& args) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", QString::fromStdString(dir_.path()));
    env.insert("XDG_CONFIG_HOME", QString::fromStdString(dir_.file("config")));
    const QString where =
        QString::fromStdString(GetParam() == Engine::Postgres ? location_.displayText() : location_.path);
    return runProcess(QStringLiteral(DL_CLI), QStringList{"--date-order", "Y-M-D", "--archive", where} + args, env);
  }
  static Json parsed(const std::string& text) {
    const std::unique_ptr<Json> json = JsonReader(text).document();
    EXPECT_TRUE(json) << "not JSON:\n" << text;
    return json ? *json : Json{};
  }
};

TEST_P(CliArchiveSurvey, SurveyedKeptListedAndRunAgainWithTheDownloadsStoredSince) {
  archive_.reset();
  const QStringList period{"--from", "2024-03-04", "--to", "2024-03-05"};
  const CliRun first =
      cli(QStringList{"survey", "--place", "Hall", "--place", "Room 2", "--json", "--save", "Building"} + period);
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_NE(first.err.find("keeps the survey Building"), std::string::npos) << first.err;
  const Json json = parsed(first.out);
  EXPECT_EQ(json["from"].text, "2024-03-04T00:00:00");
  EXPECT_EQ(json["to"].text, "2024-03-06T00:00:00");
  EXPECT_EQ(json["schedule"].text, "Mon-Fri 08:00-18:00");
  EXPECT_EQ(json["outdoor_ppm"].number, 420);
  const Json& places = json["places"];
  ASSERT_EQ(places.items.size(), 2u);
  EXPECT_EQ(places.items[0]["place"].text, "Room 2");
  EXPECT_EQ(places.items[0]["occupied_hours"].number, 20);
  EXPECT_EQ(places.items[0]["measured_hours"].number, 20);
  EXPECT_DOUBLE_EQ(places.items[0]["co2_categories"]["IV"].number, 0.2);
  EXPECT_EQ(places.items[0]["hours_above_1400"].number, 4);
  EXPECT_EQ(places.items[1]["place"].text, "Hall");
  EXPECT_EQ(places.items[1]["measured_hours"].number, 14);

  const CliRun listed = cli({"archive", "list", "--surveys"});
  ASSERT_EQ(listed.status, 0) << listed.err;
  EXPECT_EQ(listed.out, "Building\t2024-03-04\t2024-03-05\tMon-Fri 08:00-18:00\t420\t-\t-\tHall\tRoom 2\n");

  // Run again by name: the same figures, until Hall's missing afternoon is stored.
  const CliRun again = cli({"survey", "Building", "--json"});
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(again.out, first.out);
  {
    auto archive = openArchive();
    std::string why;
    ASSERT_TRUE(archive->store(co2Logger("HALL", "2024-03-04T12:00:00", "2024-03-05", 60, [](int32_t) { return 600; }),
                               {}, &why))
        << why;
  }
  const CliRun later = cli({"survey", "Building", "--json", "--outdoor", "400"});
  ASSERT_EQ(later.status, 0) << later.err;
  const Json now = parsed(later.out);
  EXPECT_EQ(now["outdoor_ppm"].number, 400);  // given on the command line in place of the kept one
  EXPECT_EQ(now["places"].items[1]["place"].text, "Hall");
  EXPECT_EQ(now["places"].items[1]["measured_hours"].number, 20);
  EXPECT_EQ(cli({"archive", "list", "--surveys"}).out, listed.out);  // the kept survey as it was
}

TEST_P(CliArchiveSurvey, BadInputSaysWhyAndChangesNothing) {
  archive_.reset();
  const QStringList period{"--from", "2024-03-04", "--to", "2024-03-05"};
  ASSERT_EQ(cli(QStringList{"survey", "--place", "Hall", "--save", "Building"} + period).status, 0);
  const std::string kept = cli({"archive", "list", "--surveys"}).out;
  const struct {
    QStringList args;
    int status;
    const char* says;
  } cases[] = {
      {{"survey", "Nowhere"}, 1, "keeps no survey Nowhere"},
      {QStringList{"survey", "--place", "Attic", "--save", "Attic"} + period, 1, "no place Attic"},
      {{"survey", "--place", "Hall", "--from", "2024-04-01", "--to", "2024-04-02", "--save", "April"},
       1,
       "no records of place Hall"},
      {{"survey", "--place", "Hall", "--from", "2024-03-09", "--to", "2024-03-10", "--save", "Weekend"},
       1,
       "no occupied time"},
      {{"survey", "--place", "Hall", "--from", "2024-03-05", "--to", "2024-03-04", "--save", "Building"},
       2,
       "is not before"},
      {{"survey", "Building", "--to", "2024-03-01", "--save", "Building"}, 2, "is not before"},
      {QStringList{"survey", "--place", "Hall", "--schedule", "weekdays", "--save", "Building"} + period, 2,
       "--schedule"},
      {QStringList{"survey", "Building", "--heating", "2024-01-01..2024-03-31", "--heating", "2024-03-01..2024-04-30",
                   "--save", "Building"},
       2, "overlap"},
      {QStringList{"survey", "--place", "Hall", "--save", QString(65, 'x')} + period, 2, "at most 64 characters"},
      {QStringList{"survey", "--place", "Hall", "--save", "Two\nlines"} + period, 2, "control characters"},
      {{"survey", "--from", "2024-03-04"}, 2, "needs data files"},
      {{"archive", "export", "--surveys", "-o", "-"}, 2, "takes no --surveys"},
      {{"archive", "list", "--surveys", "--places"}, 2, "choose one of"},
  };
  for (const auto& c : cases) {
    const CliRun r = cli(c.args);
    const std::string line = c.args.join(' ').toStdString();
    EXPECT_EQ(r.status, c.status) << line << "\n" << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << line << "\n" << r.err;
    EXPECT_EQ(r.out, "") << line;
  }
  EXPECT_EQ(cli({"archive", "list", "--surveys"}).out, kept);
}

INSTANTIATE_TEST_SUITE_P(Engines, ArchiveSurvey, ::testing::Values(Engine::Sqlite, Engine::Postgres), engineName);
INSTANTIATE_TEST_SUITE_P(Engines, CliArchiveSurvey, ::testing::Values(Engine::Sqlite, Engine::Postgres), engineName);

}  // namespace
}  // namespace dl::test
