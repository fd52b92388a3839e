// datalogger-cli stats --daily, run as the user runs it: the JSON (read back by a
// strict parser) and its agreement with stats over each day, the CSV, the table
// for people, and the input it refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/cli_run.h"
#include "tests/support/json_reader.h"
#include "tests/support/scratch_files.h"

namespace dl {
namespace {

using test::CliRun;
using test::Json;
using test::JsonReader;

// Model 96 in °F every 30 min: two records on 30 December 2024, two on the 31st,
// none on 1 January 2025, two on the 2nd; error readings in every channel, CO and
// CO2 with error readings only on the 2nd; CO2 above 1000 ppm from 23:30 to 00:30.
const std::string kYearEnd = std::string(DL_FIXTURES) + "/daily_96_year_end.txt";

// No test here writes the settings file, so what is not given on the command line comes from the
// defaults.
class CliStatsDailyTest : public ::testing::Test {
 protected:
  test::ScratchDir dir;
  std::string settings = dir.file("local.ini");

  CliRun run(const std::vector<std::string>& args) { return test::runWithSettings(DL_CLI, settings, args, dir); }

  // Runs the tool and returns the parsed output. Text that does not parse is recorded as a failure
  // and an empty value returned, because the fatal ASSERT macros work only in functions that
  // return void.
  Json json(const std::vector<std::string>& args) {
    const CliRun r = run(args);
    EXPECT_EQ(r.status, 0) << r.err;
    std::unique_ptr<Json> doc = JsonReader(r.out).document();
    if (!doc) {
      ADD_FAILURE() << "not JSON:\n" << r.out;
      return {};
    }
    return *doc;
  }
};

// The days run from the first record's date to the last one's without gaps, so 1 January is listed
// with 0 records. Every day has the same keys, which lets a reader treat all days alike.
TEST_F(CliStatsDailyTest, JsonDayByDay) {
  const Json j = json({"stats", kYearEnd, "--daily", "--json", "--limit", "CO2>1000"});
  EXPECT_EQ(j.keys(), (std::vector<std::string>{"model", "id", "unit", "records", "interval_s", "from", "to", "days"}));
  EXPECT_EQ(j["unit"].text, "F");
  EXPECT_EQ(j["records"].number, 6);
  // Refers into j, as do the references below, so j has to outlive them.
  const std::vector<Json>& days = j["days"].items;
  ASSERT_EQ(days.size(), 4u);
  const char* dates[] = {"2024-12-30", "2024-12-31", "2025-01-01", "2025-01-02"};
  const double records[] = {2, 2, 0, 2};
  for (std::size_t d = 0; d < days.size(); ++d) {
    EXPECT_EQ(days[d].keys(), (std::vector<std::string>{"date", "records", "channels", "limits"})) << d;
    EXPECT_EQ(days[d]["date"].text, dates[d]);
    EXPECT_EQ(days[d]["records"].number, records[d]) << dates[d];
    // The channels of stats, by name, on every day.
    EXPECT_EQ(days[d]["channels"].keys(), (std::vector<std::string>{"Tair", "CO", "CO2"})) << dates[d];
    for (const Json& c : days[d]["channels"].values)
      EXPECT_EQ(c.keys(), (std::vector<std::string>{"unit", "measurements", "errors", "min", "mean", "max"}));
  }
  // The error reading is counted under errors and kept out of the mean: one measurement of 70.0
  // gives 70, not an average with a code.
  const Json& tair = days[0]["channels"]["Tair"];  // 70.0 and an error reading
  EXPECT_EQ(tair["unit"].text, "F");
  EXPECT_EQ(tair["measurements"].number, 1);
  EXPECT_EQ(tair["errors"].number, 1);
  EXPECT_EQ(tair["mean"].number, 70);
  // The mean of 68 and 69.
  EXPECT_EQ(days[3]["channels"]["Tair"]["mean"].number, 68.5);
  // Null where a day has no measurement: a day without records, error readings only.
  for (const char* key : {"min", "mean", "max"}) {
    EXPECT_TRUE(days[2]["channels"]["Tair"][key].isNull()) << key;
    EXPECT_TRUE(days[3]["channels"]["CO2"][key].isNull()) << key;
  }
  EXPECT_EQ(days[3]["channels"]["CO2"]["errors"].number, 2);
  // The excursion across midnight, half an hour before it and an hour after.
  const double seconds[] = {1800, 3600, 0, 0};
  for (std::size_t d = 0; d < days.size(); ++d) {
    // The entry for the limit is present even on the day without records, with 0 seconds.
    ASSERT_EQ(days[d]["limits"].items.size(), 1u);
    const Json& l = days[d]["limits"].items[0];
    EXPECT_EQ(l.keys(), (std::vector<std::string>{"channel", "op", "value", "records", "seconds", "percent",
                                                  "excursions", "longest_s"}));
    EXPECT_EQ(l["channel"].text, "CO2");
    EXPECT_EQ(l["seconds"].number, seconds[d]) << dates[d];
  }
}

// Uses stats as the reference: each day's figures must equal those of stats limited to that day,
// so the two commands cannot come to disagree.
TEST_F(CliStatsDailyTest, EachDayAsStatsGivesIt) {
  const Json daily = json({"stats", kYearEnd, "--daily", "--json"});
  for (const Json& day : daily["days"].items) {
    const std::string date = day["date"].text;
    // First and last second of the day, so the window takes in that date and nothing of its
    // neighbours.
    const std::vector<std::string> args = {"stats", kYearEnd,          "--json", "--from", date + "T00:00:00",
                                           "--to",  date + "T23:59:59"};
    // The two differ here by design: --daily lists an empty day, while stats over an empty window
    // fails with status 1 and has no JSON to compare.
    if (day["records"].number == 0) {
      EXPECT_EQ(run(args).status, 1) << date;  // no records in that window
      continue;
    }
    const Json stats = json(args);
    const std::vector<Json>& channels = stats["channels"].items;
    // Stops the test if a channel is lacking on either side, before any are looked up.
    ASSERT_EQ(channels.size(), day["channels"].keys().size());
    for (const Json& s : channels) {
      // stats lists its channels as an array with a name in each, --daily as an object keyed by
      // name, so they are matched by name and not by position.
      const Json& d = day["channels"][s["name"].text];
      for (const char* key : {"measurements", "errors", "min", "mean", "max"}) {
        // Whether a value is null is compared apart from its number, so a missing figure on one
        // side cannot pass for a number on the other.
        EXPECT_EQ(d[key].isNull(), s[key].isNull()) << date << " " << s["name"].text << " " << key;
        // Compared exactly, without a tolerance: both commands must print the same value.
        EXPECT_EQ(d[key].number, s[key].number) << date << " " << s["name"].text << " " << key;
      }
    }
  }
}

// Four days by three channels make twelve rows. Each limit has a column that is filled only in the
// rows of its own channel and blank in the others; 0 means that the limit was never passed, as on
// the day without records. Tair<70 is strict: 70 on 30 December gives 0, while 68 and 69 on 2
// January give two intervals, 3600 s.
TEST_F(CliStatsDailyTest, CsvOneRowPerDayAndChannel) {
  const CliRun r = run({"stats", kYearEnd, "--daily", "--csv", "--limit", "CO2>1000", "--limit", "Tair<70"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "Date,Channel,Unit,Measurements,Errors,Min,Mean,Max,Beyond CO2>1000 (s),Beyond Tair<70 (s)\r\n"
            "2024-12-30,Tair,F,1,1,70,70,70,,0\r\n"
            "2024-12-30,CO,ppm,2,0,5,6,7,,\r\n"
            "2024-12-30,CO2,ppm,2,0,900,1050,1200,1800,\r\n"
            "2024-12-31,Tair,F,2,0,72,73,74,,0\r\n"
            "2024-12-31,CO,ppm,1,1,9,9,9,,\r\n"
            "2024-12-31,CO2,ppm,2,0,1100,1200,1300,3600,\r\n"
            "2025-01-01,Tair,F,0,0,,,,,0\r\n"
            "2025-01-01,CO,ppm,0,0,,,,,\r\n"
            "2025-01-01,CO2,ppm,0,0,,,,0,\r\n"
            "2025-01-02,Tair,F,2,0,68,68.5,69,,3600\r\n"
            "2025-01-02,CO,ppm,0,2,,,,,\r\n"
            "2025-01-02,CO2,ppm,0,2,,,,0,\r\n");
  // The spreadsheet options of export apply.
  const CliRun comma = run({"--decimal-comma", "stats", kYearEnd, "--daily", "--csv", "--from", "2025-01-02T00:00:00"});
  EXPECT_EQ(comma.status, 0) << comma.err;
  EXPECT_EQ(test::linesOf(comma.out),
            (std::vector<std::string>{"Date;Channel;Unit;Measurements;Errors;Min;Mean;Max",
                                      "2025-01-02;Tair;F;2;0;68;68,5;69", "2025-01-02;CO;ppm;0;2;;;",
                                      "2025-01-02;CO2;ppm;0;2;;;"}));
}

// The date stands only on the first row of each day. Means have one decimal more than the minimum
// and maximum, 70.00 beside 70.0, and time beyond a limit is given as hours, minutes and seconds,
// so 1800 s reads 0:30:00.
TEST_F(CliStatsDailyTest, TableForPeople) {
  // --to drops the two records of 2 January, and the days then end at the last record left: the
  // heading counts 4 records and 2 days, without the empty 1 January.
  const CliRun r = run(
      {"--date-order", "D-M-Y", "stats", kYearEnd, "--daily", "--limit", "CO2>1000", "--to", "2024-12-31T23:59:59"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "ID ROOM-2, model 96: 4 records every 1800 s, 30-12-2024 22:00:00 to 31-12-2024 00:30:00, 2 days\n"
            "\n"
            "Date        Channel  Unit  Measurements  Errors   Min    Mean   Max  CO2 > 1000 ppm\n"
            "30-12-2024     Tair    \xC2\xB0"
            "F             1       1  70.0   70.00  70.0\n"
            "                 CO   ppm             2       0     5     6.0     7\n"
            "                CO2   ppm             2       0   900  1050.0  1200         0:30:00\n"
            "31-12-2024     Tair    \xC2\xB0"
            "F             2       0  72.0   73.00  74.0\n"
            "                 CO   ppm             1       1     9     9.0     9\n"
            "                CO2   ppm             2       0  1100  1200.0  1300         1:00:00\n");
}

// Options that contradict each other, or a missing file name, give status 2. What only the data
// can show gives 1: an empty window, or a limit on RH, which this file does not have.
TEST_F(CliStatsDailyTest, RefusesWhatItCannotDo) {
  const struct {
    std::vector<std::string> args;
    int status;
    const char* says;
  } cases[] = {
      {{"stats", kYearEnd, "--csv"}, 2, "--csv belongs to --daily"},
      {{"stats", kYearEnd, "--daily", "--json", "--csv"}, 2, "choose one of --json and --csv"},
      {{"stats", kYearEnd, "--daily", "--decay", "2024-12-30T22:00:00", "2024-12-31T00:30:00"},
       2,
       "--decay does not go with --daily"},
      {{"stats", "--daily"}, 2, "stats needs one data file"},
      {{"stats", kYearEnd, "--daily", "--from", "2025-01-01T00:00:00", "--to", "2025-01-01T23:59:59"},
       1,
       "no records between"},
      {{"stats", kYearEnd, "--daily", "--limit", "RH>60"}, 1, "has no RH"},
      {{"stats", dir.file("missing.txt"), "--daily", "--json"}, 1, ""},
  };
  for (const auto& c : cases) {
    const CliRun r = run(c.args);
    EXPECT_EQ(r.status, c.status) << c.args.back();
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    // A refused command leaves standard output empty, so a program reading it never receives half
    // a result.
    EXPECT_EQ(r.out, "") << c.args.back();
  }
}

}  // namespace
}  // namespace dl
