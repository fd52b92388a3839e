// The simulator's configuration, start clock and reading generator.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "model/logger_clock.h"
#include "tools/logger-sim/sim_data.h"

namespace dl {
namespace {

// Checks the simulator's pure functions, with no port or process involved: options are parsed into
// a SimConfig, and from that alone come the start clock, the number of records and blocks served,
// and the words of any record. This helper puts the program name in front, as parsing expects it
// in the first place. The clock tests use fixed numbers and the program's own parser as a second
// opinion. The reading tests ask for records by index and compare them with their neighbours, with
// another seed or model, and with the same series without errors.
bool parse(std::vector<const char*> args, SimConfig& cfg, std::string& error) {
  args.insert(args.begin(), "logger-sim");
  return parseSimArgs(static_cast<int>(args.size()), args.data(), cfg, error);
}

TEST(SimStartClock, CountsSecondsFrom2000) {
  struct Case {
    const char* text;
    uint32_t expected;
  };
  // Worked example: 2000-02-29 is 59 days on, 59 * 86400 = 5097600, and 12:34:56 adds 45296, which
  // makes 5142896. The last two values need the unsigned type, being above 2147483647. The last
  // one also shows that 2100 has no leap day, which would add 86400.
  const Case cases[] = {
      {"2000-01-01 00:00:00", 0},         {"2000-01-01 00:01:00", 60},          {"2000-02-29 12:34:56", 5142896},
      {"2024-03-14 09:00:00", 763722000}, {"2099-12-31 23:59:59", 3155759999u}, {"2135-12-31 23:59:59", 4291747199u},
  };
  for (const Case& c : cases) {
    SimConfig cfg;
    cfg.start = c.text;
    EXPECT_EQ(simStartClock(cfg), c.expected) << c.text;
  }
}

// The dates lie around the turns where calendar code goes astray: the day after February in a
// common year, the last second of a leap year, a leap day, and a clock beyond the signed range.
TEST(SimStartClock, AgreesWithTheProgramsClockParser) {
  // The program reads these values back with its own calendar code.
  const char* times[] = {"2001-03-01 00:00:00", "2004-12-31 23:59:59", "2020-02-29 08:15:00", "2057-07-04 19:45:30",
                         "2099-03-01 00:00:01"};
  for (const char* t : times) {
    SimConfig cfg;
    cfg.start = t;
    const std::string text = t;
    LoggerClock expected = 0;
    // The text splits into ten characters of date and, past the blank, the time. The parser
    // returns 0 for success.
    ASSERT_EQ(parseClockText(text.substr(0, 10), text.substr(11), DateOrder::YearMonthDay, expected), 0) << t;
    // Compared as unsigned, because the count for 2099 is above 2147483647.
    EXPECT_EQ(simStartClock(cfg), static_cast<uint32_t>(expected)) << t;
  }
}

TEST(SimStartClock, RejectsWhatIsNotATimeOfThoseYears) {
  // The form is strict: seconds are required, a blank separates date and time, nothing may follow,
  // and a sign does not pass for a digit. The years end with 2135 because 32 bits run out early in
  // 2136.
  const char* bad[] = {"",
                       "2024-03-14",
                       "2024-03-14 09:00",
                       "2024-03-14T09:00:00",
                       "1999-12-31 23:59:59",
                       "2136-01-01 00:00:00",
                       "2023-02-29 00:00:00",
                       "2024-13-01 00:00:00",
                       "2024-04-31 00:00:00",
                       "2024-00-10 00:00:00",
                       "2024-03-14 24:00:00",
                       "2024-03-14 09:60:00",
                       "2024-03-14 09:00:60",
                       "2024-03-14 09:00:00 ",
                       "+024-03-14 09:00:00"};
  for (const char* t : bad) {
    // A value set beforehand shows that a refused text leaves the output untouched.
    uint32_t out = 12345;
    EXPECT_FALSE(parseSimStart(t, out)) << '"' << t << '"';
    EXPECT_EQ(out, 12345u) << t;
  }
}

TEST(SimArgs, DefaultsAndEveryOption) {
  SimConfig def;
  std::string error;
  ASSERT_TRUE(parse({}, def, error));
  EXPECT_EQ(def.model, 97);
  // The field is ten bytes wide, so seven characters are followed by three zero bytes. The length
  // is given because a string made from the literal alone would stop at the first zero.
  EXPECT_EQ(simIdField(def), std::string("SIM-001\0\0\0", 10));
  EXPECT_EQ(simVersionField(def), "40362V1.05");
  EXPECT_EQ(simStartClock(def), 763722000u);
  EXPECT_EQ(def.interval, 60);
  EXPECT_EQ(def.unit, 'C');
  EXPECT_EQ(def.records, 100);
  EXPECT_EQ(def.seed, 1u);
  EXPECT_FALSE(def.errors || def.pace || def.silent);
  // 0 stands for no such block, and the command line refuses it as a value.
  EXPECT_EQ(def.badChecksumBlock, 0);
  EXPECT_EQ(def.dropBlock, 0);
  // Not 0, which is a value the user may pass; -1 is refused on the command line.
  EXPECT_EQ(def.unplugAfter, -1);

  SimConfig cfg;
  // Values are given both as the next argument and after an equals sign. A value that begins with
  // a minus, such as -5, must not be taken for an option. The records and the seed sit at the ends
  // of the 16-bit and 32-bit ranges.
  ASSERT_TRUE(parse({"--model",
                     "99",
                     "--id=ABCDEFGHIJ",
                     "--version",
                     "X1",
                     "--start",
                     "2030-06-01 12:00:00",
                     "--interval",
                     "-5",
                     "--unit",
                     "F",
                     "--records",
                     "-32768",
                     "--seed",
                     "4294967295",
                     "--errors",
                     "--link",
                     "/tmp/x",
                     "--pace",
                     "--bad-checksum-block",
                     "3",
                     "--drop-block=4",
                     "--silent",
                     "--stray-bytes",
                     "7",
                     "--unplug-after",
                     "0",
                     "--reply-delay",
                     "250"},
                    cfg, error))
      << error;
  EXPECT_EQ(cfg.model, 99);
  // Ten characters fill the field, so no zero byte follows; the version X1 gets eight.
  EXPECT_EQ(simIdField(cfg), "ABCDEFGHIJ");
  EXPECT_EQ(simVersionField(cfg), std::string("X1\0\0\0\0\0\0\0\0", 10));
  EXPECT_EQ(cfg.start, "2030-06-01 12:00:00");
  EXPECT_EQ(cfg.interval, -5);
  EXPECT_EQ(cfg.unit, 'F');
  EXPECT_EQ(cfg.records, -32768);
  EXPECT_EQ(cfg.seed, 4294967295u);
  EXPECT_TRUE(cfg.errors && cfg.pace && cfg.silent);
  EXPECT_EQ(cfg.link, "/tmp/x");
  EXPECT_EQ(cfg.badChecksumBlock, 3);
  EXPECT_EQ(cfg.dropBlock, 4);
  EXPECT_EQ(cfg.strayBytes, 7);
  EXPECT_EQ(cfg.unplugAfter, 0);
  EXPECT_EQ(cfg.replyDelayMs, 250);
}

TEST(SimArgs, UsageErrors) {
  // Many of these lie one step outside what is allowed: 95 and 100 around the models, 11
  // characters for a field of 10, 32768 and -32769 around 16 bits. The rest are malformed: a
  // missing or empty value, text after a number, a value for a plain switch, an unknown option, a
  // word without an option.
  const std::vector<std::vector<const char*>> bad = {
      {"--model", "95"},
      {"--model", "100"},
      {"--model", "97x"},
      {"--model"},
      {"--id", "ABCDEFGHIJK"},
      {"--version", "40362V1.055"},
      {"--start", "2024-03-14"},
      {"--interval", "32768"},
      {"--unit", "K"},
      {"--records", "32768"},
      {"--records", "-32769"},
      {"--records", ""},
      {"--seed", "-1"},
      {"--bad-checksum-block", "0"},
      {"--drop-block", "x"},
      {"--stray-bytes", "-1"},
      {"--unplug-after", "-1"},
      {"--reply-delay", "-1"},
      {"--pace=1"},
      {"--bogus"},
      {"97"},
  };
  for (const auto& args : bad) {
    SimConfig cfg;
    std::string error;
    EXPECT_FALSE(parse(args, cfg, error)) << args[0];
    EXPECT_FALSE(error.empty()) << args[0];
  }
  // Help also returns false, and only the empty error tells it from a mistake. The text set
  // beforehand proves that parsing clears it.
  SimConfig cfg;
  std::string error = "x";
  EXPECT_FALSE(parse({"--help"}, cfg, error));
  EXPECT_TRUE(error.empty());
}

TEST(SimServed, CountsAndBlocks) {
  struct Case {
    int model, records, served, blocks;
  };
  // A started block counts as a whole one. For model 97, 100 records give 4 blocks and 101 give 5,
  // so a block holds 25, and 32767 / 25 = 1310.68 becomes 1311. A negative count serves no
  // records.
  const Case cases[] = {{97, 100, 100, 4}, {97, 101, 101, 5}, {96, 35, 35, 1}, {98, 36, 36, 2},
                        {99, 1, 1, 1},     {99, 0, 0, 0},     {97, -1, 0, 0},  {97, 32767, 32767, 1311}};
  for (const Case& c : cases) {
    SimConfig cfg;
    cfg.model = c.model;
    cfg.records = c.records;
    EXPECT_EQ(simServedRecords(cfg), c.served) << c.model << " " << c.records;
    EXPECT_EQ(simBlockCount(cfg), c.blocks) << c.model << " " << c.records;
  }
}

// Both bounds are inclusive, and maxStep limits the change in either direction.
struct Range {
  int lo, hi, maxStep;  // realistic bounds and the largest change between records
};

// Ranges of each wire word, per model, in wire order.
std::vector<Range> rangesOf(int model) {
  // The order within each list matters, as words are matched to ranges by index. Model 96 has no
  // rh, 98 has no co, and 99 adds vel at the end.
  const Range tair{650, 800, 12}, rh{300, 650, 20}, co{0, 15, 4}, co2{400, 1500, 40}, vel{0, 50, 8};
  switch (model) {
    case 96: return {tair, co, co2};
    case 97: return {tair, rh, co, co2};
    case 98: return {tair, rh, co2};
    default: return {tair, rh, co, co2, vel};
  }
}

TEST(SimReadings, RealisticSlowlyVaryingAndDeterministic) {
  for (int model = 96; model <= 99; ++model) {
    SimConfig cfg;
    cfg.model = model;
    const auto ranges = rangesOf(model);
    std::vector<int16_t> prev;
    // Start values outside every range, so the first record sets both the lowest and the highest.
    std::vector<int> lo(ranges.size(), 99999), hi(ranges.size(), -99999);
    for (int i = 0; i < 3000; ++i) {
      const auto words = simRecordWords(cfg, i);
      // Fatal, because the loop below uses one index for both lists.
      ASSERT_EQ(words.size(), ranges.size()) << model;
      // Asking twice for the same record must give the same words, so no hidden state may carry
      // over from call to call.
      EXPECT_EQ(words, simRecordWords(cfg, i)) << "model " << model << " record " << i;
      for (std::size_t w = 0; w < words.size(); ++w) {
        EXPECT_GE(words[w], ranges[w].lo) << model << " record " << i << " word " << w;
        EXPECT_LE(words[w], ranges[w].hi) << model << " record " << i << " word " << w;
        // Record 0 has no record before it to compare with.
        if (!prev.empty()) {
          EXPECT_LE(std::abs(words[w] - prev[w]), ranges[w].maxStep) << model << " record " << i << " word " << w;
        }
        // The type is spelled out because the words are int16_t and the extremes int, from which
        // min() could not deduce one type.
        lo[w] = std::min<int>(lo[w], words[w]);
        hi[w] = std::max<int>(hi[w], words[w]);
      }
      prev = words;
    }
    // Not a flat line: each word moves through a good part of its range.
    for (std::size_t w = 0; w < ranges.size(); ++w)
      EXPECT_GE(hi[w] - lo[w], (ranges[w].hi - ranges[w].lo) / 3) << model << " word " << w;
  }
}

// Coincidences are allowed, but fewer than 20 among 200 records, which a shared series would far
// exceed.
TEST(SimReadings, SeedAndModelChangeTheSeries) {
  SimConfig a, b, c;
  b.seed = 2;
  c.model = 99;
  int sameSeed = 0, sameModel = 0;
  for (int i = 0; i < 200; ++i) {
    const auto wa = simRecordWords(a, i), wb = simRecordWords(b, i), wc = simRecordWords(c, i);
    if (wa == wb) ++sameSeed;
    // Model 99 has a fifth word; its first four are the same quantities in the same order as those
    // of model 97, the default of a.
    if (std::vector<int16_t>(wc.begin(), wc.begin() + 4) == wa) ++sameModel;
  }
  EXPECT_LT(sameSeed, 20);
  EXPECT_LT(sameModel, 20);
}

TEST(SimReadings, ErrorReadingsOnlyAtTheirPlacesAndOnlyWhenAsked) {
  for (int model = 96; model <= 99; ++model) {
    SimConfig plain, errs;
    plain.model = errs.model = model;
    errs.errors = true;
    // With three words, as for models 96 and 98, the last word is also word 2, so both of the
    // rarer errors fall on it. They cannot meet, since a record number leaves either 29 or 41 when
    // divided by 50.
    const int last = simWordsPerRecord(model) - 1;
    for (int i = 0; i < 400; ++i) {
      const auto p = simRecordWords(plain, i), e = simRecordWords(errs, i);
      for (int w = 0; w <= last; ++w) {
        // 32667 is the lowest of the error values, so a plain reading can never be mistaken for
        // one.
        EXPECT_LT(p[w], 32667) << model << " " << i;
        // Starts from the plain reading, so every word outside the four places must be unchanged.
        // Example: record 27 leaves 7 when divided by 20, so its word 0 is 32731 and its other
        // words stay as they were.
        int16_t expected = p[w];
        if (w == 0 && i % 20 == 7) expected = 32731;
        if (w == 1 && i % 20 == 13) expected = 32763;
        if (w == last && i % 50 == 29) expected = 32767;
        if (w == 2 && i % 50 == 41) expected = 32667;
        EXPECT_EQ(e[w], expected) << "model " << model << " record " << i << " word " << w;
      }
    }
  }
}

TEST(SimReadings, ErrorSpacingThinsTheErrorReadings) {
  SimConfig cfg;
  cfg.errors = true;
  cfg.errorSpacing = 10;
  // Checks the option by itself; the readings below use cfg, where the spacing is set directly.
  const char* argv[] = {"logger-sim", "--errors", "--error-spacing", "10"};
  SimConfig parsed;
  std::string error;
  ASSERT_TRUE(parseSimArgs(4, argv, parsed, error)) << error;
  EXPECT_EQ(parsed.errorSpacing, 10);
  int errorRecords = 0;
  // 1440 records are one day at one a minute.
  for (int i = 0; i < 1440; ++i) {
    const auto w = simRecordWords(cfg, i);
    bool any = false;
    for (int16_t v : w) any = any || v >= 32667;
    if (any) {
      ++errorRecords;
      // Between multiples of the spacing no record may hold an error.
      EXPECT_EQ(i % 10, 0) << i;
    }
  }
  // The pattern runs on k = i / 10 in place of i: record 70 behaves as record 7 does without
  // spacing.
  EXPECT_EQ(simRecordWords(cfg, 70)[0], 32731);  // k = 7
  EXPECT_GT(errorRecords, 0);
  // k runs from 0 to 143. The places of the test above then come to 7 for word 0, 7 for word 1,
  // and 3 for each of the two rarer errors, 20 records in all.
  EXPECT_LT(errorRecords, 30);  // a few in a day of one-minute records
}

}  // namespace
}  // namespace dl
