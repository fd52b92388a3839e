#include "files/data_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <charconv>
#include <csignal>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "model/logger_clock.h"
#include "model/units.h"
#include "tests/files/recording_ui.h"
#include "tests/files/test_files.h"

namespace dl {
namespace {

using test::readText;
using test::RecordingUi;
using test::ScratchDir;
using test::writeText;

const std::string kExamplePath = std::string(DL_FIXTURES) + "/example_97_celsius.txt";

const char* kExampleHeader =
    "   #97\r\nDate: 2024-03-15\r\nID= ROOM-12\r\nSample_Rate= 00:00:30\r\nTotal_Records= 3\r\nUnit: C\r\n";

int32_t clockOf(const char* date, const char* time, int order) {
  int32_t v = -1;
  EXPECT_EQ(parseClockText(date, time, order, v), 0) << date << " " << time;
  return v;
}

class DataFileTest : public ::testing::Test {
 protected:
  std::unique_ptr<RecordStore> store = std::make_unique<RecordStore>();
  RecordingUi ui;
  ScratchDir dir;

  LoadOutcome loadText(const std::string& text, int dateFormat = kYearMonthDay) {
    const std::string path = dir.file("in.txt");
    writeText(path, text);
    ui.calls.clear();
    return load_file(path, *store, dateFormat, ui);
  }
  std::string write(int dateFormat = kYearMonthDay, const std::string& today = "2024-03-15") {
    std::string out;
    writeDataFile(out, *store, dateFormat, today);
    return out;
  }
};

TEST_F(DataFileTest, ExampleFileReadsAndWritesBackByteForByte) {
  const std::string original = readText(kExamplePath);
  ASSERT_FALSE(original.empty());
  ASSERT_EQ(load_file(kExamplePath, *store, kYearMonthDay, ui), LoadOutcome::Ok);

  EXPECT_EQ(store->currProductId, 97);
  EXPECT_EQ(store->eId, "ROOM-12");
  EXPECT_EQ(store->eSampleRate, 30);
  EXPECT_EQ(store->eLengthNum, 3);
  EXPECT_EQ(store->eUnit, 'C');
  ASSERT_EQ(store->loggedRecNo, 3);
  EXPECT_EQ(store->arrcRtc[0], clockOf("2024-03-14", "09:00:00", kYearMonthDay));
  EXPECT_EQ(store->arrcRtc[2], clockOf("2024-03-14", "09:01:00", kYearMonthDay));
  EXPECT_EQ(store->at(Tair, 0), 705);  // 21.4 °C = 70.52 °F
  EXPECT_EQ(store->at(RH, 0), 482);    // humidity is not converted
  EXPECT_EQ(store->at(CO, 2), 1);
  EXPECT_EQ(store->at(CO2, 2), 32765);  // E02
  EXPECT_EQ(store->logMaxVal[CO2], 615);  // the error reading is left out

  EXPECT_EQ(write(kYearMonthDay, "2024-03-15"), original);
}

TEST_F(DataFileTest, ReportsAndRefreshesInOrder) {
  store->loggerDownloaded = true;
  ASSERT_EQ(load_file(kExamplePath, *store, kYearMonthDay, ui), LoadOutcome::Ok);
  EXPECT_FALSE(store->loggerDownloaded);
  const std::vector<std::string> expected = {
      "updatPannel", "updatUnit", "status blue File Open OK.", "setFile_description",
      "chartMinMax_Map_process", "update_chart 1", "update_table 1"};
  EXPECT_EQ(ui.calls, expected);
}

TEST_F(DataFileTest, CountMismatchKeepsRecordsAndReportsTwice) {
  const std::string text = std::string(kExampleHeader) +
                           "    1  2024-03-14 09:00:00   21.4   48.2   10.1   14.8      0    612 \r\n";
  ASSERT_EQ(loadText(text), LoadOutcome::CountMismatch);
  EXPECT_EQ(store->loggedRecNo, 1);
  const std::string path = dir.file("in.txt");
  const std::vector<std::string> expected = {
      "updatPannel", "updatUnit", "status red File Open Error! ", "popup [File Open Error! ] " + path,
      "setFile_description", "chartMinMax_Map_process", "update_chart 1", "update_table 1"};
  EXPECT_EQ(ui.calls, expected);
}

// Stores of every model, with ordinary, negative, boundary and error readings.
void fillStore(RecordStore& s, int32_t model, char unit) {
  s.clearFile_InfoData();
  s.currProductId = model;
  s.eUnit = unit;
  s.eId = "LAB 7";  // read back only up to the blank
  s.eSampleRate = 3725;
  const int32_t samples[] = {0, 215, -400, 989, 32666, 32667, 32668, 32731, 32763, 32767, -32768, 1};
  const int n = static_cast<int>(std::size(samples));
  for (int i = 0; i < n; ++i) {
    s.arrcRtc[i] = static_cast<int32_t>(766'000'000u + static_cast<uint32_t>(i) * 3725u);
    for (int ch = 0; ch < kChannelCount; ++ch) {
      int32_t v = samples[(i + ch) % n];
      // 32667 is written as a number; in Celsius (1797.1) it reads back as 32668,
      // an error reading either way. Only a round trip in Fahrenheit keeps it.
      if (v == 32667 && (unit == 'C' || unit == 'c') && (ch == Tair || ch == DP || ch == WBT)) v = 32666;
      s.at(ch, i) = v;
    }
  }
  s.loggedRecNo = n;
  s.eLengthNum = n;
}

TEST_F(DataFileTest, RoundTripsInEveryModelUnitAndDateOrder) {
  for (int32_t model = 96; model <= 99; ++model) {
    for (char unit : {'C', 'F', 'c'}) {
      for (int order : {kMonthDayYear, kDayMonthYear, kYearMonthDay}) {
        SCOPED_TRACE(testing::Message() << "model " << model << " unit " << unit << " order " << order);
        auto original = std::make_unique<RecordStore>();
        fillStore(*original, model, unit);
        std::string first;
        writeDataFile(first, *original, order, "01-02-2024");

        ASSERT_EQ(loadText(first, order), LoadOutcome::Ok);
        EXPECT_EQ(store->eId, "LAB");
        EXPECT_EQ(store->eSampleRate, 3725);
        EXPECT_EQ(store->eUnit, unit);
        ASSERT_EQ(store->loggedRecNo, original->loggedRecNo);
        for (int i = 0; i < store->loggedRecNo; ++i) {
          ASSERT_EQ(store->arrcRtc[i], original->arrcRtc[i]) << i;
          for (int ch = 0; ch < kChannelCount; ++ch) {
            if (!modelHasChannel(model, ch)) continue;
            const int32_t raw = original->at(ch, i);
            const bool temperature = ch == Tair || ch == DP || ch == WBT;
            // Fahrenheit and all non-temperature values come back exactly, error
            // readings in every unit; a Celsius temperature to within a tenth °F.
            if (raw > 32667 || unit == 'F' || !temperature)
              EXPECT_EQ(store->at(ch, i), raw) << "record " << i << " channel " << ch;
            else
              EXPECT_NEAR(store->at(ch, i), raw, 1) << "record " << i << " channel " << ch;
          }
        }
        store->eId = "LAB 7";
        EXPECT_EQ(write(order, "01-02-2024"), first);
      }
    }
  }
}

TEST(DataFileValues, GetFileVal) {
  struct Case {
    const char* word;
    int32_t divisor;
    int channel;
    char unit;
    int32_t raw;
  };
  const Case cases[] = {
      {"E02", 1, CO2, 'C', 32765},    {"E00", 10, Tair, 'C', 32767},  {"E99", 10, RH, 'F', 32668},
      {"E", 10, RH, 'F', 32767},      {"E5x", 10, RH, 'F', 32762},    {"E100", 10, RH, 'F', 32667},
      {"E65535", 10, RH, 'F', -32768}, {"E70000", 10, RH, 'F', 32767}, {"E999999999999", 1, CO, 'F', 32767},
      {"21.4", 10, Tair, 'C', 705},   {"21.4", 10, Tair, 'F', 214},   {"21.4", 10, Tair, 'c', 705},
      {"48.2", 10, RH, 'C', 482},     {"10.1", 10, DP, 'C', 502},     {"14.8", 10, WBT, 'C', 586},
      {"-40.0", 10, Tair, 'C', -400}, {"612", 1, CO2, 'C', 612},      {"+5", 10, RH, 'F', 50},
      {"abc", 10, RH, 'F', 0},        {"12.5abc", 10, RH, 'F', 125},  {"-", 10, RH, 'F', 0},
      {"+-5", 10, RH, 'F', 0},        {"0.25", 10, RH, 'F', 3},       {"-0.25", 10, RH, 'F', -3},
      {"3276.7", 10, RH, 'F', 32767}, {"-3276.8", 10, RH, 'F', -32768},
      // Readings a raw reading cannot hold become the error reading 32767.
      {"3276.8", 10, RH, 'F', 32767}, {"-3276.9", 10, RH, 'F', 32767}, {"nan", 10, RH, 'F', 32767},
      {"inf", 10, Tair, 'C', 32767},  {"-inf", 1, CO, 'F', 32767},    {"1e99", 10, RH, 'F', 32767},
      {"-1e99", 10, RH, 'F', 32767},  {"1e-99", 10, RH, 'F', 0},      {"1e30", 1, CO2, 'F', 32767},
      {"99999999999999999999999", 1, CO2, 'F', 32767},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GetFileVal(c.word, c.divisor, c.channel, c.unit), c.raw)
        << c.word << " divisor " << c.divisor << " channel " << c.channel << " unit " << c.unit;
}

TEST(DataFileValues, BuildFileValStr) {
  struct Case {
    int32_t reading, divisor;
    const char* text;
  };
  const Case cases[] = {
      {214, 10, "  21.4 "},      {-58, 10, "  -5.8 "},       {32667, 10, " 3266.7 "}, {32668, 10, " E99 "},
      {32765, 1, " E02 "},       {32767, 10, " E00 "},       {612, 1, "   612 "},    {0, 1, "     0 "},
      {-32768, 10, " -3276.8 "}, {5, 100, "  0.05 "},        {5, 1000, " 0.005 "},  {5, 7, ""},
  };
  for (const Case& c : cases) {
    std::string out;
    BuildFileValStr(out, c.reading, c.divisor);
    EXPECT_EQ(out, c.text) << c.reading << " / " << c.divisor;
  }
}

// Plain decimal words take a shortcut past the general number conversion; both
// must give the same reading.
TEST(DataFileValues, PlainDecimalsReadAsAnyNumber) {
  std::vector<std::string> words;
  for (int m = 0; m <= 40000; m += 7) {
    const std::string digits = std::to_string(m);
    for (std::size_t point = 1; point <= digits.size(); ++point) {
      const std::string w = digits.substr(0, point) + (point < digits.size() ? "." + digits.substr(point) : "");
      words.push_back(w);
      words.push_back("-" + w);
    }
  }
  for (const char* w : {"9999999", "999999.9", "0.0000001", "1234567.1", "12345678", "0.5", "-0.05", "00012.50"})
    words.push_back(w);
  for (const std::string& w : words) {
    float reference = 0.0f;
    std::from_chars(w.data(), w.data() + w.size(), reference);
    for (const auto& [divisor, channel] : {std::pair{10, RH}, std::pair{1, CO2}, std::pair{1000, RH}}) {
      int32_t expected = scaledReading(reference, divisor);
      if (expected < -32768 || expected > 32767) expected = 32767;
      ASSERT_EQ(GetFileVal(w, divisor, channel, 'F'), expected) << w << " divisor " << divisor;
    }
    int32_t celsius = scaledReading(static_cast<float>(celsiusToFahrenheit(reference)), 10);
    if (celsius < -32768 || celsius > 32767) celsius = 32767;
    ASSERT_EQ(GetFileVal(w, 10, Tair, 'C'), celsius) << w;
  }
}

// The writer formats numbers without printf; it must give what printf gives for
// the single-precision quotient, for every reading.
TEST(DataFileValues, NumberFieldsAreThoseOfPrintf) {
  const std::pair<int32_t, const char*> formats[] = {{1, " %5.0f "}, {10, " %5.1f "}, {100, " %5.2f "}, {1000, " %5.3f "}};
  std::vector<int32_t> readings;
  for (int32_t r = -70000; r <= 32667; ++r) readings.push_back(r);
  for (int32_t r : {-999999, -1000000, -1000001, -16777217, -123456789, INT32_MIN}) readings.push_back(r);
  for (const auto& [divisor, format] : formats) {
    for (int32_t r : readings) {
      char expected[64];
      std::snprintf(expected, sizeof expected, format, static_cast<double>(static_cast<float>(r) / static_cast<float>(divisor)));
      std::string out;
      BuildFileValStr(out, r, divisor);
      ASSERT_EQ(out, expected) << r << " / " << divisor;
    }
  }
}

TEST_F(DataFileTest, RecordDatesAndTimesAreThoseOfTheClock) {
  const uint32_t values[] = {0, 86399, 86400, 86401, 3187295999u, 3187296000u, 4294967295u, 766'000'000u, 766'000'001u};
  store->currProductId = 96;
  store->loggedRecNo = static_cast<int32_t>(std::size(values));
  for (std::size_t i = 0; i < std::size(values); ++i) store->arrcRtc[i] = static_cast<int32_t>(values[i]);
  for (int order : {kMonthDayYear, kDayMonthYear, kYearMonthDay}) {
    const std::string text = write(order);
    std::size_t pos = 0;
    for (int line = 0; line < 6; ++line) pos = text.find("\r\n", pos) + 2;
    for (uint32_t v : values) {
      const ClockText t = formatClockValue(v, order);
      EXPECT_EQ(text.substr(pos + 7, 19), std::string(t.date) + " " + t.time) << v << " order " << order;
      pos = text.find("\r\n", pos) + 2;
    }
  }
}

// Files the reader must get through with a defined outcome.
TEST_F(DataFileTest, BadAndOddInputs) {
  const std::string rec1 = "    1  2024-03-14 09:00:00   21.4   48.2   10.1   14.8      0    612 ";
  const std::string rec2 = "    2  2024-03-14 09:00:30   21.5   48.0   10.1   14.9      0    615 ";
  const std::string rec3 = "    3  2024-03-14 09:01:00   21.5   47.9   10.0   14.8      1  E02 ";
  auto header = [](int total, const char* eol = "\r\n") {
    return "   #97" + std::string(eol) + "Date: x" + eol + "ID= ROOM-12" + eol + "Sample_Rate= 00:00:30" + eol +
           "Total_Records= " + std::to_string(total) + eol + "Unit: C" + eol;
  };
  struct Case {
    const char* name;
    std::string text;
    LoadOutcome outcome;
    int records;
  };
  const std::string longWord(200, '7');
  const Case cases[] = {
      {"bare LF", header(3, "\n") + rec1 + "\n" + rec2 + "\n" + rec3 + "\n", LoadOutcome::Ok, 3},
      {"CR only", header(3, "\r") + rec1 + "\r" + rec2 + "\r" + rec3 + "\r", LoadOutcome::Ok, 3},
      {"no line end at the end", header(2) + rec1 + "\r\n" + rec2, LoadOutcome::Ok, 2},
      {"empty line ends the records", header(3) + rec1 + "\r\n\r\n" + rec2 + "\r\n" + rec3 + "\r\n",
       LoadOutcome::CountMismatch, 1},
      {"short line ends the records", header(3) + rec1 + "\r\n    2  2024-03-14 09:00:30   21.5\r\n" + rec3 + "\r\n",
       LoadOutcome::CountMismatch, 1},
      {"more lines than announced", header(2) + rec1 + "\r\n" + rec2 + "\r\n" + rec3 + "\r\n",
       LoadOutcome::CountMismatch, 3},
      {"record number not a number", header(1) + "    x  2024-03-14 09:00:00 1 2 3 4 5 6\r\n",
       LoadOutcome::CountMismatch, 0},
      {"header only", header(0), LoadOutcome::Ok, 0},
      {"header cut short", "   #97\r\nDate: x\r\nID= A\r\n", LoadOutcome::Ok, 0},
      {"over-long line", header(1) + rec1 + std::string(300, ' ') + "junk\r\n", LoadOutcome::Ok, 1},
      {"over-long value word", header(1) + "1 2024-03-14 09:00:00 " + longWord + " 1 1 1 1 1\r\n", LoadOutcome::Ok, 1},
      // Cut at 278 characters, the line keeps too few fields.
      {"fields beyond the line length", header(1) + "1 2024-03-14 09:00:00 " + longWord + longWord + " 1 1 1 1 1\r\n",
       LoadOutcome::CountMismatch, 0},
      {"values nan inf 1e99", header(1) + "1 2024-03-14 09:00:00 nan inf -inf 1e99 NaN 1e-99\r\n", LoadOutcome::Ok, 1},
      {"binary in a record", header(1) + "1 2024-03-14 09:00:00 \x01\x02 \xff\xfe 1 1 1 1\r\n", LoadOutcome::Ok, 1},
      {"NUL bytes", header(1) + std::string("1 2024-03-14 09:00:00 1\0 1 1 1 1 1\r\n", 37), LoadOutcome::Ok, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(loadText(c.text), c.outcome);
    EXPECT_EQ(store->loggedRecNo, c.records);
    EXPECT_EQ(store->currProductId, 97);
  }
}

TEST_F(DataFileTest, OddFieldsGetDefinedValues) {
  const std::string text =
      "   #97\r\nDate: x\r\nID= ABCDEFGHIJKLMNOP\r\nSample_Rate= 100:00:05\r\nTotal_Records= 2\r\nUnit:    F\r\n"
      "  17  2024-03-14XXXX 09:00:00 nan inf 1e99 -1e99 E 1e-99\r\n"
      "   9  14-03-2024 25:00:00 3276.8 0 0 0 0 0\r\n";
  ASSERT_EQ(loadText(text), LoadOutcome::Ok);
  EXPECT_EQ(store->eId, "ABCDEFGHIJK");  // cut to 11 characters
  EXPECT_EQ(store->eSampleRate, 360005);
  EXPECT_EQ(store->eUnit, 'F');
  EXPECT_EQ(store->arrcRtc[0], 0);  // the over-long date word does not parse
  EXPECT_EQ(store->arrcRtc[1], 0);  // wrong order and a bad hour
  for (int ch : {Tair, RH, DP, WBT}) EXPECT_EQ(store->at(ch, 0), 32767) << ch;
  EXPECT_EQ(store->at(CO, 0), 32767);
  EXPECT_EQ(store->at(CO2, 0), 0);
  EXPECT_EQ(store->at(Tair, 1), 32767);
  EXPECT_EQ(store->xArrIdx[0], 1);  // numbered by position, not by the file's number
  // The long interval keeps its hours when written again.
  EXPECT_NE(write().find("Sample_Rate= 100:00:05\r\n"), std::string::npos);
}

TEST_F(DataFileTest, UnreadableHeaderValuesKeepTheirClearedValues) {
  const std::string text = "   #98\r\nDate:\r\nID=\r\nSample_Rate= 1:2\r\nTotal_Records= many\r\nUnit:\r\n";
  ASSERT_EQ(loadText(text), LoadOutcome::Ok);
  EXPECT_EQ(store->currProductId, 98);
  EXPECT_EQ(store->eId, "---------");
  EXPECT_EQ(store->eSampleRate, 1);
  EXPECT_EQ(store->eLengthNum, 0);
  EXPECT_EQ(store->eUnit, 'C');
  for (const char* rate : {"999999999999:00:00", "-999999999999:00:00", "aa:bb:cc"}) {
    ASSERT_EQ(loadText(std::string("   #98\r\nx\r\nx\r\nSample_Rate= ") + rate + "\r\n"), LoadOutcome::Ok);
    EXPECT_EQ(store->eSampleRate, 1) << rate;
  }
}

// The status reply's interval is a signed 16-bit number; whatever the store holds,
// the header line brings it back.
TEST_F(DataFileTest, EveryIntervalComesBack) {
  struct Case {
    int32_t rate;
    const char* line;
  };
  const Case cases[] = {
      {0, "Sample_Rate= 00:00:00"},
      {-1, "Sample_Rate= 00:00:-1"},
      {-3725, "Sample_Rate= -1:-2:-5"},
      {-32768, "Sample_Rate= -9:-6:-8"},
      {360000, "Sample_Rate= 100:00:00"},
      {INT32_MAX, "Sample_Rate= 596523:14:07"},
      {INT32_MIN, "Sample_Rate= -596523:-14:-8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rate);
    store->clearFile_InfoData();
    store->eSampleRate = c.rate;
    const std::string first = write();
    EXPECT_NE(first.find(std::string("\r\n") + c.line + "\r\n"), std::string::npos) << first;
    ASSERT_EQ(loadText(first), LoadOutcome::Ok);
    EXPECT_EQ(store->eSampleRate, c.rate);
    EXPECT_EQ(write(), first);
  }
}

TEST_F(DataFileTest, DatesAreReadInTheCurrentOrder) {
  const std::string text = std::string("   #96\r\nx\r\nx\r\nx\r\nTotal_Records= 3\r\nUnit: F\r\n") +
                           "1 05-03-2024 10:00:00 1 1 1\r\n" + "2 25-03-2024 10:00:00 1 1 1\r\n" +
                           "3 2024-03-05 10:00:00 1 1 1\r\n";
  ASSERT_EQ(loadText(text, kMonthDayYear), LoadOutcome::Ok);
  EXPECT_EQ(store->arrcRtc[0], clockOf("2024-05-03", "10:00:00", kYearMonthDay));  // day and month swap
  EXPECT_EQ(store->arrcRtc[1], 0);                                                // no month 25
  EXPECT_EQ(store->arrcRtc[2], 0);                                                // year first fails
  ASSERT_EQ(loadText(text, kDayMonthYear), LoadOutcome::Ok);
  EXPECT_EQ(store->arrcRtc[0], clockOf("2024-03-05", "10:00:00", kYearMonthDay));
  EXPECT_EQ(store->arrcRtc[1], clockOf("2024-03-25", "10:00:00", kYearMonthDay));
  ASSERT_EQ(loadText(text, kYearMonthDay), LoadOutcome::Ok);
  EXPECT_EQ(store->arrcRtc[0], 0);
  EXPECT_EQ(store->arrcRtc[2], clockOf("2024-03-05", "10:00:00", kYearMonthDay));
}

TEST_F(DataFileTest, RefusedAndUnopenableFilesLeaveStoreAndViewsAlone) {
  ASSERT_EQ(load_file(kExamplePath, *store, kYearMonthDay, ui), LoadOutcome::Ok);
  store->loggerDownloaded = true;
  struct Case {
    const char* name;
    std::string text;
  };
  const Case cases[] = {
      {"empty file", ""},
      {"model 95", "   #95\r\nDate: x\r\n"},
      {"model 100", "   #100\r\n"},
      {"huge model", "   #99999999999999999999\r\n"},
      {"negative model", "   #-97\r\n"},
      {"no number", "   #\r\n"},
      {"not a data file", "hello world\r\n"},
      {"binary", std::string("\x00\x01\x02\xff\xfe\r\n\x80", 9)},
      {"empty first line", "\r\n   #97\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(loadText(c.text), LoadOutcome::Refused);
    EXPECT_EQ(ui.calls, std::vector<std::string>{"popup [File Open Error! ] " + dir.file("in.txt")});
    EXPECT_EQ(store->currProductId, 97);
    EXPECT_EQ(store->loggedRecNo, 3);
    EXPECT_EQ(store->eId, "ROOM-12");
    EXPECT_TRUE(store->loggerDownloaded);
  }
  for (const std::string& path : {dir.file("missing.txt"), dir.path().string()}) {
    ui.calls.clear();
    EXPECT_EQ(load_file(path, *store, kYearMonthDay, ui), LoadOutcome::CannotOpen) << path;
    EXPECT_EQ(ui.calls, std::vector<std::string>{"popup [File Open Error! ] " + path});
    EXPECT_EQ(store->loggedRecNo, 3);
  }
}

TEST_F(DataFileTest, ClearedStoreGivesSixHeaderLinesThatOpenCleanly) {
  const std::string text = write(kDayMonthYear, "15-03-2024");
  EXPECT_EQ(text,
            "   #99\r\nDate: 15-03-2024\r\nID= ---------\r\nSample_Rate= 00:00:01\r\nTotal_Records= 0\r\nUnit: C\r\n");
  EXPECT_EQ(loadText(text), LoadOutcome::Ok);
  EXPECT_EQ(store->loggedRecNo, 0);
}

TEST_F(DataFileTest, StopsAtTheStoreCapacity) {
  auto fileWith = [](int total, int lines) {
    std::string t = "   #96\r\nx\r\nx\r\nx\r\nTotal_Records= " + std::to_string(total) + "\r\nUnit: F\r\n";
    for (int i = 0; i < lines; ++i) t += std::to_string(i + 1) + " 2024-03-14 09:00:00 1.0 2 3\r\n";
    return t;
  };
  EXPECT_EQ(loadText(fileWith(kStoreCapacity, kStoreCapacity)), LoadOutcome::Ok);
  EXPECT_EQ(store->loggedRecNo, kStoreCapacity);
  EXPECT_EQ(loadText(fileWith(kStoreCapacity + 1, kStoreCapacity + 1)), LoadOutcome::CountMismatch);
  EXPECT_EQ(store->loggedRecNo, kStoreCapacity);
  // The count says 32000, but there are more lines than the store holds.
  EXPECT_EQ(loadText(fileWith(kStoreCapacity, kStoreCapacity + 5)), LoadOutcome::CountMismatch);
  EXPECT_EQ(store->loggedRecNo, kStoreCapacity);
  EXPECT_EQ(store->at(CO2, kStoreCapacity - 1), 3);
}

TEST_F(DataFileTest, SaveReplacesTheFileAndKeepsItsPermissions) {
  ASSERT_EQ(load_file(kExamplePath, *store, kYearMonthDay, ui), LoadOutcome::Ok);
  const std::string path = dir.file("out.txt");
  writeText(path, "old content");
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  std::string error;
  ASSERT_TRUE(saveDataFile(path, *store, kYearMonthDay, &error)) << error;
  std::string expected;
  writeDataFile(expected, *store, kYearMonthDay, todayDateText(kYearMonthDay));
  EXPECT_EQ(readText(path), expected);
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  // Nothing but the file is left in the folder.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST_F(DataFileTest, FailedSaveIsReportedAndLeavesTheOldFile) {
  std::string error;
  // A folder in the way, and a folder that does not exist: root cannot get past either.
  const std::string folder = dir.file("folder");
  std::filesystem::create_directory(folder);
  EXPECT_FALSE(saveDataFile(folder, *store, kYearMonthDay, &error));
  EXPECT_NE(error.find(folder), std::string::npos) << error;
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  error.clear();
  EXPECT_FALSE(saveDataFile(dir.file("no/such/dir/out.txt"), *store, kYearMonthDay, &error));
  EXPECT_FALSE(error.empty());

  // A write that runs out of room part way (as on a full disk).
  const std::string path = dir.file("kept.txt");
  writeText(path, "the old file");
  ASSERT_EQ(load_file(kExamplePath, *store, kYearMonthDay, ui), LoadOutcome::Ok);
  rlimit old{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  small.rlim_cur = 100;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  error.clear();
  const bool saved = saveDataFile(path, *store, kYearMonthDay, &error);
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(saved);
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(readText(path), "the old file");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);  // the folder and the file: no temporary left
}

}  // namespace
}  // namespace dl
