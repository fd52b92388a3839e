// datalogger-cli survey, run as the user runs it: the JSON object (read back by a
// strict parser) with its keys in order and its places worst first, the CSV and
// the table for people, and the bad input it refuses without printing a result.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "analysis/record_range.h"
#include "files/data_file.h"
#include "model/logger_clock.h"
#include "tests/support/cli_run.h"
#include "tests/support/json_reader.h"
#include "tests/support/recordings.h"
#include "tests/support/scratch_files.h"

namespace dl {
namespace {

using test::CliRun;
using test::Json;
using test::JsonReader;

int32_t at(const char* iso) { return *parseIsoTime(iso); }

class CliSurveyTest : public ::testing::Test {
 protected:
  test::ScratchDir dir;
  std::string settings = dir.file("local.ini");

  void SetUp() override { test::writeText(settings, "[General]\nDate Format = Y-M-D\n"); }

  CliRun run(std::vector<std::string> args) {
    args.insert(args.begin(), "survey");
    return test::runWithSettings(DL_CLI, settings, args, dir);
  }

  // A model-98 data file of `count` records `step` seconds apart from `from`, at
  // 22.0 °C and 45 %, CO2 from `ppm` of each record's clock.
  std::string file(const char* name, const char* id, const char* from, int count, int32_t step,
                   const std::function<int32_t(int32_t)>& ppm) {
    LoggerDescription d = test::describe(98, 'C', step);
    d.id = id;
    d.announcedCount = count;
    RecordingBuilder b(d);
    for (int i = 0; i < count; ++i) {
      const int32_t clock = at(from) + i * step;
      ChannelReadings r{};
      r[AirTemp] = 716;  // 22.0 °C
      r[Humidity] = 450;
      r[CarbonDioxide] = ppm(clock);
      b.append(clock, r);
    }
    const std::string path = dir.file(name);
    std::string error;
    EXPECT_TRUE(saveDataFile(path, b.finish(), DateOrder::YearMonthDay, &error)) << error;
    return path;
  }
  static int hourOf(int32_t clock) { return static_cast<int>(static_cast<uint32_t>(clock) % 86400 / 3600); }

  // Monday 2024-03-04 and Tuesday: three places.
  //   HALL (one-minute logger): 2000 ppm 09:00-10:59, else 600 ppm
  //   LAB (five-minute logger): 1500 ppm 08:00-08:59, else 600 ppm
  //   ROOM 2: an old one-minute logger on Monday at 700 ppm, a new five-minute one on
  //   Tuesday at 2000 ppm from 08:00 to 11:59, else 700 ppm
  std::vector<std::string> building() {
    return {file("hall.txt", "HALL", "2024-03-04T00:00:00", 2 * 1440, 60,
                 [](int32_t c) { return hourOf(c) == 9 || hourOf(c) == 10 ? 2000 : 600; }),
            file("lab.txt", "LAB", "2024-03-04T00:00:00", 2 * 288, 300,
                 [](int32_t c) { return hourOf(c) == 8 ? 1500 : 600; }),
            file("old.txt", "OLD-1", "2024-03-04T00:00:00", 1440, 60, [](int32_t) { return 700; }),
            file("new.txt", "NEW-7", "2024-03-05T00:00:00", 288, 300,
                 [](int32_t c) { return hourOf(c) >= 8 && hourOf(c) < 12 ? 2000 : 700; })};
  }
};

TEST_F(CliSurveyTest, JsonKeysInOrderAndPlacesWorstFirst) {
  const std::vector<std::string> files = building();
  const CliRun r = run({files[0], files[1], "--place", files[2] + "=Room 2", "--place", files[3] + "=Room 2", "--from",
                        "2024-03-04", "--to", "2024-03-05", "--json"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::unique_ptr<Json> doc = JsonReader(r.out).document();
  ASSERT_TRUE(doc) << r.out;
  const std::vector<std::string> top = {"from", "to", "schedule", "outdoor_ppm", "places"};
  EXPECT_EQ(std::vector<std::string>(doc->keys().begin(), doc->keys().begin() + 5), top);
  EXPECT_EQ((*doc)["from"].text, "2024-03-04T00:00:00");
  EXPECT_EQ((*doc)["to"].text, "2024-03-06T00:00:00");
  EXPECT_EQ((*doc)["schedule"].text, "Mon-Fri 08:00-18:00");
  EXPECT_EQ((*doc)["outdoor_ppm"].number, 420);

  const std::vector<Json>& places = (*doc)["places"].items;
  ASSERT_EQ(places.size(), 3u);
  const std::vector<std::string> first = {"place",          "occupied_hours",   "measured_hours",
                                          "co2_categories", "hours_above_1000", "hours_above_1400",
                                          "decays",         "median_ach"};
  EXPECT_EQ(std::vector<std::string>(places[0].keys().begin(), places[0].keys().begin() + 8), first);
  // Room 2: 4 of 20 hours in IV; HALL: 4 of 20; LAB none in IV, 2 of 20 in III.
  // Of equal IV shares the name decides.
  EXPECT_EQ(places[0]["place"].text, "HALL");
  EXPECT_EQ(places[1]["place"].text, "Room 2");
  EXPECT_EQ(places[2]["place"].text, "LAB");
  const double iv[] = {0.2, 0.2, 0};
  const double above1400[] = {4, 4, 2};
  for (std::size_t i = 0; i < 3; ++i) {
    const Json& p = places[i];
    EXPECT_DOUBLE_EQ(p["occupied_hours"].number, 20) << i;
    EXPECT_DOUBLE_EQ(p["measured_hours"].number, 20) << i;
    double sum = 0;
    for (const char* k : {"I", "II", "III", "IV"}) sum += p["co2_categories"][k].number;
    EXPECT_NEAR(sum, 1, 1e-12) << i;
    EXPECT_DOUBLE_EQ(p["co2_categories"]["IV"].number, iv[i]) << i;
    EXPECT_DOUBLE_EQ(p["hours_above_1400"].number, above1400[i]) << i;
    EXPECT_TRUE(p["median_ach"].isNull()) << i;
  }
  EXPECT_DOUBLE_EQ(places[2]["co2_categories"]["III"].number, 0.1);
  // Room 2 is one timeline of its two loggers: 600 records on Monday, 120 on Tuesday.
  EXPECT_EQ(places[1]["records"].number, 720);
  EXPECT_EQ(places[1]["files"].items.size(), 2u);
  EXPECT_EQ(places[1]["days_above_1400"].number, 1);
  EXPECT_EQ(places[1]["measurements"]["CO2"].number, 720);
  EXPECT_DOUBLE_EQ(places[0]["highest_hourly_mean_ppm"].number, 2000);
  EXPECT_EQ(places[0]["highest_hour"].text, "2024-03-04T09:00:00");
}

TEST_F(CliSurveyTest, ScheduleSkipAndOutdoorShapeTheResult) {
  const std::vector<std::string> files = building();
  // Mornings only, Monday left out: HALL is at 2000 ppm two of four hours.
  const CliRun r = run({files[0], "--from", "2024-03-04", "--to", "2024-03-08", "--schedule", "Mon-Fri 08:00-12:00",
                        "--skip", "2024-03-04", "--outdoor", "400", "--json"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::unique_ptr<Json> doc = JsonReader(r.out).document();
  ASSERT_TRUE(doc) << r.out;
  EXPECT_EQ((*doc)["schedule"].text, "Mon-Fri 08:00-12:00");
  EXPECT_EQ((*doc)["outdoor_ppm"].number, 400);
  const Json& hall = (*doc)["places"].items.at(0);
  EXPECT_DOUBLE_EQ(hall["occupied_hours"].number, 4 * 4);  // Tuesday to Friday
  EXPECT_DOUBLE_EQ(hall["measured_hours"].number, 4);      // the files end on Tuesday
  EXPECT_DOUBLE_EQ(hall["co2_categories"]["IV"].number, 0.5);
  EXPECT_DOUBLE_EQ(hall["missing_share"].number, 0.75);
}

TEST_F(CliSurveyTest, CsvAndTableForPeople) {
  const std::vector<std::string> files = building();
  const CliRun csv = run({files[0], files[1], "--from", "2024-03-04", "--to", "2024-03-05", "--csv"});
  ASSERT_EQ(csv.status, 0) << csv.err;
  EXPECT_EQ(csv.out.substr(0, csv.out.find("\r\n")).substr(0, 56),
            "Place,Occupied h,Measured h,CO2 I,CO2 II,CO2 III,CO2 IV,");
  EXPECT_NE(csv.out.find("\r\nHALL,20,20,0.8,0,0,0.2,"), std::string::npos) << csv.out;
  EXPECT_NE(csv.out.find("\r\nLAB,20,20,0.9,0,0.1,0,"), std::string::npos) << csv.out;

  const CliRun table = run({files[1], files[0], "--from", "2024-03-04", "--to", "2024-03-05"});
  ASSERT_EQ(table.status, 0) << table.err;
  EXPECT_LT(table.out.find("\nHALL "), table.out.find("\nLAB ")) << table.out;
  EXPECT_NE(table.out.find("20.0 occupied hours"), std::string::npos) << table.out;
  EXPECT_NE(table.out.find("air temperature standing in for operative temperature"), std::string::npos);
}

TEST_F(CliSurveyTest, BadInputSaysWhyAndPrintsNoResult) {
  const std::vector<std::string> files = building();
  const std::string hall = files[0];
  const struct {
    std::vector<std::string> args;
    int status;
    const char* says;
  } cases[] = {
      {{hall, "--from", "2024-03-04"}, 2, "--from and --to"},
      {{"--from", "2024-03-04", "--to", "2024-03-05"}, 2, "needs data files"},
      {{hall, "--from", "2024-03-05", "--to", "2024-03-04"}, 2, "is not before"},
      {{hall, "--from", "2024-02-30", "--to", "2024-03-05"}, 2, "--from needs a date"},
      {{hall, "--from", "2024-03-04", "--to", "2024-03-05", "--schedule", "weekdays 8-18"}, 2, "--schedule"},
      {{hall, "--from", "2024-03-04", "--to", "2024-03-05", "--schedule", "Mon-Fri 22:00-06:00"}, 2, "midnight"},
      {{hall, "--from", "2024-03-04", "--to", "2024-03-05", "--heating", "2024-01-01..2024-03-31", "--heating",
        "2024-03-01..2024-04-30"},
       2,
       "overlap"},
      {{hall, "--from", "2024-03-04", "--to", "2024-03-05", "--heating", "2024-03-01"}, 2, "FROM..TO"},
      {{hall, "--from", "2024-03-04", "--to", "2024-03-05", "--skip", "tomorrow"}, 2, "--skip"},
      {{hall, "--from", "2024-03-04", "--to", "2024-03-05", "--outdoor", "4,2"}, 2, "--outdoor"},
      {{hall, "--from", "2024-03-04", "--to", "2024-03-05", "--place", "=x"}, 2, "FILE=NAME"},
      {{hall, "--from", "2024-03-04", "--to", "2024-03-05", "--json", "--csv"}, 2, "one of"},
      // Nothing to compute: a weekend, every date left out, no records, no file.
      {{hall, "--from", "2024-03-09", "--to", "2024-03-10"}, 1, "no occupied time"},
      {{hall, "--from", "2024-03-04", "--to", "2024-03-05", "--skip", "2024-03-04..2024-03-05"}, 1, "no occupied"},
      {{hall, "--from", "2024-04-01", "--to", "2024-04-05"}, 1, "no file has a record"},
      {{hall, dir.file("missing.txt"), "--from", "2024-03-04", "--to", "2024-03-05"}, 1, "missing.txt"},
  };
  for (const auto& c : cases) {
    const CliRun r = run(c.args);
    std::string line;
    for (const std::string& a : c.args) line += a + " ";
    EXPECT_EQ(r.status, c.status) << line << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << line << r.err;
    EXPECT_EQ(r.out, "") << line;
  }
}

}  // namespace
}  // namespace dl
