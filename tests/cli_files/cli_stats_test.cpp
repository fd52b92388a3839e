// datalogger-cli stats, run as the user runs it: the JSON object (read back by a
// strict parser), the table for people, and the bad input it refuses.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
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
using test::readText;
using test::writeText;

// Ten records a minute apart from 2024-05-06 10:00, Fahrenheit, error readings in
// every channel but RH; CO2 beyond 1000 ppm at the first two and the last four.
const std::string kLab = std::string(DL_FIXTURES) + "/stats_99_fahrenheit.txt";
// Model 98 (no CO): CO2 1420 ppm for 30 minutes from 09:00, then falling towards
// 420 ppm at 1.5 air changes per hour until 10:30.
const std::string kOffice = std::string(DL_FIXTURES) + "/stats_98_decay.txt";

// Later tests take a null from document() to mean the tool printed bad JSON, so the reader has to
// be strict itself. The list covers an empty text, unclosed objects and strings, trailing and
// missing commas, a missing colon, malformed numbers such as "1." and "01", nan and inf, and a
// second document after the first.
TEST(JsonReaderTest, RefusesWhatIsNotJson) {
  const char* bad[] = {"", "{", "{\"a\": 1,}", "[1 2]", "{\"a\" 1}", "nan", "-", "1.", "01", "\"a", "{} {}", "[inf]"};
  for (const char* text : bad) EXPECT_FALSE(JsonReader(text).document()) << text;
  // Blanks around the document are allowed. Backslashes are doubled for C++, so the reader still
  // sees the JSON escapes for the quote and for U+00E9.
  const std::unique_ptr<Json> ok = JsonReader(" {\"a\": [1, -2.5e3, null, true], \"b\": \"x\\\"\\u00e9\"} ").document();
  ASSERT_TRUE(ok);
  EXPECT_EQ((*ok)["a"].items[1].number, -2500);
  // The escape for U+00E9 has to come back as its two UTF-8 bytes, C3 A9.
  EXPECT_EQ((*ok)["b"].text, "x\"\xC3\xA9");
}

// ---- the tool ----

class CliStatsTest : public ::testing::Test {
 protected:
  // Must stay declared before settings: members are initialised in declaration order, and settings
  // calls dir.file().
  test::ScratchDir dir;
  // Only a path at this point. JsonOfAWindow writes a settings file there; the other tests leave
  // it unwritten.
  std::string settings = dir.file("local.ini");

  // Checks nothing itself, so tests of refused input can use it too. The caller looks at the
  // status, the output and the error text.
  CliRun run(const std::vector<std::string>& args) { return test::runWithSettings(DL_CLI, settings, args, dir); }

  // The JSON of a run that must succeed.
  Json json(const std::vector<std::string>& args) {
    const CliRun r = run(args);
    // Not fatal: the output is still parsed after a bad status, so one failure can show both
    // problems.
    EXPECT_EQ(r.status, 0) << r.err;
    std::unique_ptr<Json> doc = JsonReader(r.out).document();
    if (!doc) {
      // ASSERT_TRUE can't be used here, because gtest's fatal assertions return without a value
      // and this method returns a Json. The failure is recorded and an empty value handed back.
      ADD_FAILURE() << "not JSON:\n" << r.out;
      return {};
    }
    return *doc;
  }
};

TEST_F(CliStatsTest, JsonOfTheWholeRecording) {
  const Json j = json({"stats", kLab, "--json", "--limit", "CO2>1000", "--limit", "Tair<70"});
  // Comparing the whole list fixes the order of the keys and also shows that no "decay" appears
  // when --decay isn't given.
  EXPECT_EQ(j.keys(), (std::vector<std::string>{"model", "id", "unit", "records", "interval_s", "from", "to",
                                                "channels", "limits", "guidelines"}));
  EXPECT_EQ(j["model"].number, 99);
  EXPECT_EQ(j["id"].text, "LAB-7");
  EXPECT_EQ(j["unit"].text, "F");
  EXPECT_EQ(j["records"].number, 10);
  EXPECT_EQ(j["interval_s"].number, 60);
  EXPECT_EQ(j["from"].text, "2024-05-06T10:00:00");
  // Ten records have nine gaps of 60 s between them, so the last one is at 10:09 and not 10:10.
  EXPECT_EQ(j["to"].text, "2024-05-06T10:09:00");

  const std::vector<Json>& channels = j["channels"].items;
  // Fatal, because the loop below indexes names and units by channel and channels[5] is read
  // later.
  ASSERT_EQ(channels.size(), 6u);
  const char* names[] = {"Tair", "RH", "DP", "WBT", "CO", "CO2"};
  const char* units[] = {"F", "%", "F", "F", "ppm", "ppm"};
  for (std::size_t i = 0; i < channels.size(); ++i) {
    // The keys are the same for each channel: a figure that doesn't apply is null, not left out.
    EXPECT_EQ(channels[i].keys(), (std::vector<std::string>{"name", "unit", "measurements", "errors", "min", "min_at",
                                                            "max", "max_at", "mean", "stdev", "mkt"}));
    EXPECT_EQ(channels[i]["name"].text, names[i]);
    EXPECT_EQ(channels[i]["unit"].text, units[i]);
    // The MKT of the air's temperature only: none for dew point and wet bulb.
    EXPECT_EQ(channels[i]["mkt"].isNull(), i != 0) << names[i];
  }
  // Tair: 68 68 70 72 86 E04 86 70 68 68 °F.
  const Json& tair = channels[0];
  // Measurements and errors add up to the ten records: E04 counts as an error and stays out of the
  // figures below.
  EXPECT_EQ(tair["measurements"].number, 9);
  EXPECT_EQ(tair["errors"].number, 1);
  EXPECT_EQ(tair["min"].number, 68);
  // 68 also occurs at 10:01, 10:08 and 10:09, and 86 at 10:04 and 10:06. The first time is the one
  // reported.
  EXPECT_EQ(tair["min_at"].text, "2024-05-06T10:00:00");
  EXPECT_EQ(tair["max"].number, 86);
  EXPECT_EQ(tair["max_at"].text, "2024-05-06T10:04:00");
  EXPECT_NEAR(tair["mean"].number, 656.0 / 9, 1e-12);  // not rounded
  // The sample deviation, divided by n - 1: the squared deviations from 656/9 add up to 4112/9,
  // and over 8 that gives 4112/72, whose root is about 7.56.
  EXPECT_NEAR(tair["stdev"].number, std::sqrt(4112.0 / 72), 1e-12);
  EXPECT_NEAR(tair["mkt"].number, 74.6147030200, 1e-9);  // in kelvin from °C, back to °F
  // CO2: 1500 1200 E02 1000 900 800 1100 1300 1250 1400.
  const Json& co2 = channels[5];
  EXPECT_EQ(co2["min"].number, 800);
  EXPECT_EQ(co2["min_at"].text, "2024-05-06T10:05:00");
  EXPECT_EQ(co2["max_at"].text, "2024-05-06T10:00:00");
  // The nine measurements add up to 10450. Dividing by the ten records would wrongly let E02 pull
  // the mean down.
  EXPECT_NEAR(co2["mean"].number, 10450.0 / 9, 1e-9);

  const std::vector<Json>& limits = j["limits"].items;
  ASSERT_EQ(limits.size(), 2u);
  EXPECT_EQ(limits[0].keys(), (std::vector<std::string>{"channel", "op", "value", "records", "seconds", "percent",
                                                        "excursions", "longest_s"}));
  // Beyond from the first record and to the last: 1500 1200 | E02 ... | 1100 1300 1250 1400.
  EXPECT_EQ(limits[0]["channel"].text, "CO2");
  EXPECT_EQ(limits[0]["op"].text, ">");
  EXPECT_EQ(limits[0]["value"].number, 1000);
  // The limit is strict: the reading of exactly 1000 isn't beyond it, which leaves two records at
  // the start and four at the end.
  EXPECT_EQ(limits[0]["records"].number, 6);
  // Each record beyond the limit stands for one whole interval, the last record included: 6 * 60 =
  // 360 s.
  EXPECT_EQ(limits[0]["seconds"].number, 360);
  // The share is of the measurements, not of the records: 6 of 9, as the error reading says
  // nothing either way.
  EXPECT_NEAR(limits[0]["percent"].number, 600.0 / 9, 1e-12);
  EXPECT_EQ(limits[0]["excursions"].number, 2);
  // The run of four at the end, 4 * 60 s. The one at the start lasts 120 s.
  EXPECT_EQ(limits[0]["longest_s"].number, 240);
  EXPECT_EQ(limits[1]["channel"].text, "Tair");
  EXPECT_EQ(limits[1]["op"].text, "<");
  // 68 68 at the start and 68 68 at the end; the two readings of exactly 70 aren't below the
  // limit.
  EXPECT_EQ(limits[1]["records"].number, 4);
  EXPECT_EQ(limits[1]["excursions"].number, 2);
  EXPECT_EQ(limits[1]["longest_s"].number, 120);

  // Nine minutes of CO: no 15-minute window, no verdict.
  const std::vector<Json>& guidelines = j["guidelines"].items;
  ASSERT_EQ(guidelines.size(), 4u);
  // Averaging windows of 15 minutes, 1, 8 and 24 hours in seconds, with their limits in ppm, in
  // the order the tool lists them.
  const double windows[] = {900, 3600, 28800, 86400}, values[] = {87, 31, 9, 6};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(guidelines[i]["channel"].text, "CO");
    EXPECT_EQ(guidelines[i]["window_s"].number, windows[i]);
    EXPECT_EQ(guidelines[i]["value"].number, values[i]);
    EXPECT_TRUE(guidelines[i]["highest_mean"].isNull());
    EXPECT_TRUE(guidelines[i]["at"].isNull());
    // Null and not false: false would claim that the guideline was kept.
    EXPECT_TRUE(guidelines[i]["exceeded"].isNull());
  }
}

TEST_F(CliStatsTest, JsonOfAWindow) {
  // Both ends included, whatever the date order the settings give.
  writeText(settings, "[General]\nDate Format = D-M-Y\n");
  // The times on the command line stay in ISO form even though the settings ask for day first.
  const Json j = json(
      {"stats", kLab, "--json", "--from", "2024-05-06T10:03:00", "--to", "2024-05-06T10:06:00", "--limit", "CO2>1000"});
  EXPECT_EQ(j["records"].number, 4);
  EXPECT_EQ(j["from"].text, "2024-05-06T10:03:00");
  EXPECT_EQ(j["to"].text, "2024-05-06T10:06:00");
  const Json& tair = j["channels"].items[0];  // 72 86 E04 86
  EXPECT_EQ(tair["measurements"].number, 3);
  EXPECT_EQ(tair["errors"].number, 1);
  EXPECT_EQ(tair["min_at"].text, "2024-05-06T10:03:00");
  // 72 + 86 + 86 = 244 over three measurements; E04 lies inside the window but adds nothing.
  EXPECT_NEAR(tair["mean"].number, 244.0 / 3, 1e-12);
  const Json& limit = j["limits"].items[0];  // 1000 900 800 1100
  EXPECT_EQ(limit["records"].number, 1);
  // Only 1100 is above 1000, so 1 of 4. The share is taken within the window, not over the whole
  // recording.
  EXPECT_NEAR(limit["percent"].number, 25, 1e-12);
  // An open end runs to the recording's end.
  EXPECT_EQ(json({"stats", kLab, "--json", "--from", "2024-05-06T10:08:30"})["records"].number, 1);
  EXPECT_EQ(json({"stats", kLab, "--json", "--to", "2024-05-06T10:00:00"})["records"].number, 1);
}

TEST_F(CliStatsTest, JsonOfADecay) {
  // The model has no CO: no guidelines.
  const Json j = json({"stats", kOffice, "--json", "--decay", "2024-05-06T09:30:00", "2024-05-06T10:30:00"});
  // The key is absent altogether, unlike in the model 99 recording, where the guidelines are
  // listed with null results.
  EXPECT_FALSE(j.has("guidelines"));
  EXPECT_EQ(j["channels"].items.size(), 5u);
  ASSERT_TRUE(j.has("decay"));
  const Json& d = j["decay"];
  EXPECT_EQ(d.keys(), (std::vector<std::string>{"from", "to", "outdoor_ppm", "ach_per_h", "r2", "points"}));
  EXPECT_EQ(d["from"].text, "2024-05-06T09:30:00");
  EXPECT_EQ(d["to"].text, "2024-05-06T10:30:00");
  EXPECT_EQ(d["outdoor_ppm"].number, 420);
  EXPECT_NEAR(d["ach_per_h"].number, 1.50, 0.005);
  EXPECT_GT(d["r2"].number, 0.999);
  // Sixty minutes of one-minute records with both ends counted.
  EXPECT_EQ(d["points"].number, 61);
  // Another outdoor level, another fit.
  const Json other =
      json({"stats", kOffice, "--json", "--decay", "2024-05-06T09:30:00", "2024-05-06T10:30:00", "--outdoor", "380.5"});
  EXPECT_EQ(other["decay"]["outdoor_ppm"].number, 380.5);
  // The fit works on CO2 above the outdoor level. With 420 the excess falls from about 1000 to 223
  // ppm in the hour, a rate of 1.5; with 380.5 it falls from about 1040 to 263, and ln(1040/263)
  // is only about 1.38.
  EXPECT_LT(other["decay"]["ach_per_h"].number, 1.45);
  EXPECT_EQ(other["decay"]["points"].number, 61);
}

TEST_F(CliStatsTest, NullWhereThereIsNone) {
  // CO2 all error readings, CO measured once; an ID that needs escaping, with a
  // byte that is no UTF-8.
  writeText(dir.file("e.txt"),
            "   #96\r\nDate: x\r\nID= A\"B\\C\xE9\r\nSample_Rate= 00:00:30\r\nTotal_Records= 2\r\nUnit: C\r\n"
            "    1  2024-03-14 09:00:00   21.5      3  E02 \r\n"
            "    2  2024-03-14 09:00:30   E04    E01  E02 \r\n");
  const Json j = json({"stats", dir.file("e.txt"), "--json"});
  // The quote and the backslash survive escaping and reading back. The lone byte E9 comes out as
  // U+00E9 in UTF-8, so the output stays valid JSON.
  EXPECT_EQ(j["id"].text, "A\"B\\C\xC3\xA9");
  const std::vector<Json>& c = j["channels"].items;
  ASSERT_EQ(c.size(), 3u);
  EXPECT_EQ(c[0]["mean"].number, 21.5);
  // With one measurement the divisor n - 1 is zero, so there is no deviation to give, while the
  // mean still exists.
  EXPECT_TRUE(c[0]["stdev"].isNull());  // one measurement
  // The MKT of a single reading is that reading. The tolerance allows for the way to kelvin and
  // back.
  EXPECT_NEAR(c[0]["mkt"].number, 21.5, 1e-9);
  EXPECT_EQ(c[2]["measurements"].number, 0);
  EXPECT_EQ(c[2]["errors"].number, 2);
  // A channel with error readings alone has no figures at all; a zero here would look like a
  // measurement.
  for (const char* key : {"min", "min_at", "max", "max_at", "mean", "stdev", "mkt"})
    EXPECT_TRUE(c[2][key].isNull()) << key;
  EXPECT_TRUE(j["limits"].items.empty());
}

TEST_F(CliStatsTest, TableForPeople) {
  const CliRun r = run({"--date-order", "Y-M-D", "stats", kLab, "--limit", "CO2>1000", "--limit", "Tair<70"});
  EXPECT_EQ(r.status, 0) << r.err;
  // The whole text is compared, so a changed width or rounding shows. The literals break after
  // \xB0 because a hex escape takes in every hex digit that follows, and the F of °F is one. The
  // degree sign is two bytes but is padded as one column.
  EXPECT_EQ(r.out,
            "ID LAB-7, model 40364 (99): 10 records every 60 s, 2024-05-06 10:00:00 to 2024-05-06 10:09:00\n"
            "\n"
            "Channel  Unit  Measurements  Errors   Min                   At   Max                   At    Mean  "
            "Stdev    MKT\n"
            "Tair       \xC2\xB0"
            "F             9       1  68.0  2024-05-06 10:00:00  86.0  2024-05-06 10:04:00   "
            "72.89   7.56  74.61\n"
            "RH          %            10       0  40.0  2024-05-06 10:00:00  49.0  2024-05-06 10:09:00   44.50   "
            "3.03      -\n"
            "DP         \xC2\xB0"
            "F             9       1  43.0  2024-05-06 10:00:00  47.5  2024-05-06 10:09:00   "
            "45.22   1.60      -\n"
            "WBT        \xC2\xB0"
            "F             9       1  55.0  2024-05-06 10:00:00  59.5  2024-05-06 10:09:00   "
            "57.22   1.60      -\n"
            "CO        ppm             9       1     0  2024-05-06 10:00:00    12  2024-05-06 10:06:00     5.3    "
            "4.0      -\n"
            "CO2       ppm             9       1   800  2024-05-06 10:05:00  1500  2024-05-06 10:00:00  1161.1  "
            "231.5      -\n"
            "\n"
            "Limit           Records  Time beyond   Share  Excursions  Longest\n"
            "CO2 > 1000 ppm        6      0:06:00  66.7 %           2  0:04:00\n"
            "Tair < 70 \xC2\xB0"
            "F          4      0:04:00  44.4 %           2  0:02:00\n"
            "\n"
            "Guideline               Highest mean  At  Exceeded\n"
            "CO 15 min mean, 87 ppm             -   -         -\n"
            "CO 1 h mean, 31 ppm                -   -         -\n"
            "CO 8 h mean, 9 ppm                 -   -         -\n"
            "CO 24 h mean, 6 ppm                -   -         -\n");
  const CliRun decay =
      run({"--date-order", "D-M-Y", "stats", kOffice, "--decay", "2024-05-06T09:30:00", "2024-05-06T10:30:00"});
  EXPECT_EQ(decay.status, 0) << decay.err;
  // The line is sought with its leading newline, so it has to start a line of its own. The window
  // is given in ISO form and printed day first, as --date-order asks.
  EXPECT_NE(decay.out.find("\nCO2 decay 06-05-2024 09:30:00 to 06-05-2024 10:30:00, outdoor 420 ppm: 1.50 air "
                           "changes per hour, R\xC2\xB2 1.000, 61 points\n"),
            std::string::npos)
      << decay.out;
  // Before the people leave, CO2 stays level: a fit, but no decay, and the table says so.
  const CliRun level = run({"stats", kOffice, "--decay", "2024-05-06T09:00:00", "2024-05-06T09:20:00"});
  // A level stretch is a result, not an error, so the status stays 0.
  EXPECT_EQ(level.status, 0) << level.err;
  EXPECT_NE(level.out.find(" 21 points; CO2 does not fall here: not a decay\n"), std::string::npos) << level.out;
  // The counterpart: the remark must not turn up under a real decay.
  EXPECT_EQ(decay.out.find("not a decay"), std::string::npos);
}

TEST_F(CliStatsTest, BadInputSaysWhyAndNeverComputes) {
  // A well-formed header that announces no records, so the refusal comes from having nothing to
  // compute and not from a failed read.
  writeText(dir.file("none.txt"),
            "   #96\r\nDate: x\r\nID= A\r\nSample_Rate= 00:00:30\r\nTotal_Records= 0\r\nUnit: C\r\n");
  struct Case {
    std::vector<std::string> args;
    // 2 for a wrong command line, 1 when the command is well formed but the file can't answer it.
    int status;
    const char* errHas;
  };
  // "Temp" is no channel name at all and gives 2, while "Vel" is a known channel this model lacks
  // and gives 1. February 30 has the right shape but isn't a date. In the short decay window CO2
  // reads 1200 E02 1000, so two measurements remain where three are needed; an outdoor level of
  // 5000 leaves none above it.
  const Case cases[] = {
      // The command line itself is wrong: usage errors.
      {{"stats"}, 2, "stats needs one data file"},
      {{"stats", kLab, kLab}, 2, "stats needs one data file"},
      {{"stats", kLab, "--bogus"}, 2, "unknown option --bogus"},
      {{"stats", kLab, "-o", "x"}, 2, "stats prints to standard output"},
      {{"stats", kLab, "--from"}, 2, "--from needs a time YYYY-MM-DDTHH:MM:SS"},
      {{"stats", kLab, "--from", "2024-05-06 10:00:00"}, 2, "--from needs a time"},
      {{"stats", kLab, "--to", "2024-02-30T10:00:00"}, 2, "--to needs a time"},
      {{"stats", kLab, "--from", "2024-05-06T10:05:00", "--to", "2024-05-06T10:04:59"}, 2, "is after --to"},
      {{"stats", kLab, "--limit"}, 2, "--limit needs"},
      {{"stats", kLab, "--limit", "CO2=1000"}, 2, "a limit is a channel, > or < and a number"},
      {{"stats", kLab, "--limit", "CO2>abc"}, 2, "is not a number"},
      {{"stats", kLab, "--limit", "Temp>20"}, 2, "unknown channel \"Temp\""},
      {{"stats", kLab, "--decay", "2024-05-06T10:05:00"}, 2, "--decay needs a time"},
      {{"stats", kLab, "--decay", "2024-05-06T10:05:00", "2024-05-06T10:00:00"}, 2, "is after the end"},
      {{"stats", kLab, "--outdoor", "400"}, 2, "--outdoor belongs to --decay"},
      {{"stats", kOffice, "--decay", "2024-05-06T09:30:00", "2024-05-06T10:30:00", "--outdoor", "-3"},
       2,
       "--outdoor needs"},
      {{"stats", kOffice, "--decay", "2024-05-06T09:30:00", "2024-05-06T10:30:00", "--outdoor", "4x"},
       2,
       "--outdoor needs"},
      // The file holds nothing to compute.
      {{"stats", dir.file("missing.txt")}, 1, "File Open Error!"},
      {{"stats", dir.file("none.txt")}, 1, "the file holds no records"},
      {{"stats", kLab, "--from", "2024-05-07T00:00:00"},
       1,
       "no records between 2024-05-07T00:00:00 and the end: the recording runs from 2024-05-06T10:00:00 to "
       "2024-05-06T10:09:00"},
      {{"stats", kLab, "--from", "2024-05-06T10:00:01", "--to", "2024-05-06T10:00:59"}, 1, "no records between"},
      {{"stats", kLab, "--limit", "Vel>1"}, 1, "the model (99) has no Vel"},
      {{"stats", kOffice, "--limit", "CO>5"}, 1, "the model (98) has no CO"},
      {{"stats", kOffice, "--decay", "2024-05-06T11:00:00", "2024-05-06T12:00:00"}, 1, "--decay: no records between"},
      {{"stats", kLab, "--decay", "2024-05-06T10:01:00", "2024-05-06T10:03:00"},
       1,
       "--decay: fewer than three CO2 measurements above the outdoor level (2 in the window)"},
      {{"stats", kOffice, "--decay", "2024-05-06T09:30:00", "2024-05-06T10:30:00", "--outdoor", "5000"},
       1,
       "(0 in the window)"},
  };
  for (const Case& c : cases) {
    const CliRun r = run(c.args);
    std::string all;
    // Joined into one line so that a failure names the command that caused it.
    for (const std::string& a : c.args) all += a + " ";
    EXPECT_EQ(r.status, c.status) << all;
    // Standard output stays empty for both statuses, so a script can't take a partial result for a
    // real one.
    EXPECT_EQ(r.out, "") << all;
    EXPECT_NE(r.err.find(c.errHas), std::string::npos) << all << "\n" << r.err;
  }
}

// The header announces three records and the file holds two. The two that were read are still
// computed, and the status and the error text tell the caller that the file was cut short.
TEST_F(CliStatsTest, AFileNotReadWholeStillGetsItsFiguresWithStatusOne) {
  writeText(dir.file("short.txt"),
            "   #96\r\nDate: x\r\nID= A\r\nSample_Rate= 00:00:30\r\nTotal_Records= 3\r\nUnit: F\r\n"
            "    1  2024-03-14 09:00:00   70.5      3  600 \r\n"
            "    2  2024-03-14 09:00:30   71.5      5  700 \r\n");
  const CliRun r = run({"stats", dir.file("short.txt"), "--json"});
  EXPECT_EQ(r.status, 1);
  // Parsed here and not through json(), which expects status 0.
  const std::unique_ptr<Json> j = JsonReader(r.out).document();
  ASSERT_TRUE(j) << r.out;
  EXPECT_EQ((*j)["records"].number, 2);
  // (70.5 + 71.5) / 2, the mean of the records actually read.
  EXPECT_EQ((*j)["channels"].items[0]["mean"].number, 71);
  EXPECT_NE(r.err.find("File Open Error!"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace dl
