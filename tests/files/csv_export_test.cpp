#include "files/csv_export.h"

#include <gtest/gtest.h>

#include "files/data_file.h"
#include "model/logger_clock.h"
#include "tests/support/scratch_files.h"
#include "tests/support/recordings.h"

namespace dl {
namespace {

// "°" in UTF-8.
#define DEG "\xC2\xB0"

TEST(CsvExport, ExampleFileInEveryDateOrder) {
  // The file holds Celsius figures; they come back as written, CO2's error reading
  // as an empty cell and a flag.
  const std::string expected = "Record,Date time,Tair (" DEG "C),RH (%),DP (" DEG "C),WBT (" DEG
                               "C),CO (ppm),CO2 (ppm),Flags\r\n"
                               "1,2024-03-14T09:00:00,21.4,48.2,10.1,14.8,0,612,\r\n"
                               "2,2024-03-14T09:00:30,21.5,48.0,10.1,14.9,0,615,\r\n"
                               "3,2024-03-14T09:01:00,21.5,47.9,10.0,14.8,1,,CO2 E02\r\n";
  const DataFileRead r = readDataFileAt(std::string(DL_FIXTURES) + "/example_97_celsius.txt", DateOrder::YearMonthDay);
  ASSERT_EQ(r.outcome, DataFileOutcome::Ok);
  for (DateOrder order : {DateOrder::MonthDayYear, DateOrder::DayMonthYear, DateOrder::YearMonthDay}) {
    std::string out;
    EXPECT_TRUE(writeCsv(out, r.recording, order));
    EXPECT_EQ(out, expected) << dateOrderText(order);
  }
}

// A Fahrenheit recording (values as held): a clean record, then one with a negative
// value and error readings in four columns.
Recording fahrenheitWithErrors() {
  LoggerDescription d;
  d.model = 99;
  d.unit = 'F';
  test::TestRecord clean;
  clean.readings[AirTemp] = 705;
  clean.readings[Humidity] = 482;
  clean.readings[DewPoint] = 501;
  clean.readings[WetBulb] = 552;
  clean.readings[CarbonMonoxide] = 3;
  clean.readings[CarbonDioxide] = 612;
  test::TestRecord errors;
  errors.clock = 90061;  // 1 day, 1 h, 1 min, 1 s
  errors.readings[AirTemp] = -12;
  errors.readings[Humidity] = kErrorComputed;
  errors.readings[DewPoint] = kErrorComputed;
  errors.readings[WetBulb] = kErrorComputed;
  errors.readings[CarbonMonoxide] = 0;
  errors.readings[CarbonDioxide] = kErrorNoAirTemp;
  return test::recordingFromRecords(d, {clean, errors});
}

TEST(CsvExport, DelimitersDecimalCommaAndFlags) {
  struct Case {
    CsvOptions options;
    const char* text;
  };
  const Case cases[] = {
      {{',', false},
       "Record,Date time,Tair (" DEG "F),RH (%),DP (" DEG "F),WBT (" DEG "F),CO (ppm),CO2 (ppm),Flags\r\n"
       "1,2000-01-01T00:00:00,70.5,48.2,50.1,55.2,3,612,\r\n"
       "2,2000-01-02T01:01:01,-1.2,,,,0,,RH E04; DP E04; WBT E04; CO2 E36\r\n"},
      {{';', true},
       "Record;Date time;Tair (" DEG "F);RH (%);DP (" DEG "F);WBT (" DEG "F);CO (ppm);CO2 (ppm);Flags\r\n"
       "1;2000-01-01T00:00:00;70,5;48,2;50,1;55,2;3;612;\r\n"
       "2;2000-01-02T01:01:01;-1,2;;;;0;;RH E04, DP E04, WBT E04, CO2 E36\r\n"},
      {{';', false},
       "Record;Date time;Tair (" DEG "F);RH (%);DP (" DEG "F);WBT (" DEG "F);CO (ppm);CO2 (ppm);Flags\r\n"
       "1;2000-01-01T00:00:00;70.5;48.2;50.1;55.2;3;612;\r\n"
       "2;2000-01-02T01:01:01;-1.2;;;;0;;RH E04, DP E04, WBT E04, CO2 E36\r\n"},
      {{'\t', true},
       "Record\tDate time\tTair (" DEG "F)\tRH (%)\tDP (" DEG "F)\tWBT (" DEG "F)\tCO (ppm)\tCO2 (ppm)\tFlags\r\n"
       "1\t2000-01-01T00:00:00\t70,5\t48,2\t50,1\t55,2\t3\t612\t\r\n"
       "2\t2000-01-02T01:01:01\t-1,2\t\t\t\t0\t\tRH E04, DP E04, WBT E04, CO2 E36\r\n"},
      {{'|', false},
       "Record|Date time|Tair (" DEG "F)|RH (%)|DP (" DEG "F)|WBT (" DEG "F)|CO (ppm)|CO2 (ppm)|Flags\r\n"
       "1|2000-01-01T00:00:00|70.5|48.2|50.1|55.2|3|612|\r\n"
       "2|2000-01-02T01:01:01|-1.2||||0||RH E04, DP E04, WBT E04, CO2 E36\r\n"},
  };
  const Recording recording = fahrenheitWithErrors();
  for (const Case& c : cases) {
    std::string out;
    std::string error;
    EXPECT_TRUE(writeCsv(out, recording, DateOrder::YearMonthDay, c.options, &error)) << error;
    EXPECT_EQ(out, c.text) << "delimiter '" << c.options.delimiter << "' decimal comma " << c.options.decimalComma;
  }
}

TEST(CsvExport, EveryModelsColumns) {
  struct Case {
    int32_t model;
    char unit;
    const char* header;
  };
  const Case cases[] = {
      {96, 'F', "Record,Date time,Tair (" DEG "F),CO (ppm),CO2 (ppm),Flags\r\n"},
      {97, 'C', "Record,Date time,Tair (" DEG "C),RH (%),DP (" DEG "C),WBT (" DEG "C),CO (ppm),CO2 (ppm),Flags\r\n"},
      {98, 'c', "Record,Date time,Tair (" DEG "C),RH (%),DP (" DEG "C),WBT (" DEG "C),CO2 (ppm),Flags\r\n"},
      {99, 'f', "Record,Date time,Tair (" DEG "F),RH (%),DP (" DEG "F),WBT (" DEG "F),CO (ppm),CO2 (ppm),Flags\r\n"},
      // A code outside the family has no channel columns.
      {42, 'C', "Record,Date time,Flags\r\n"},
  };
  for (const Case& c : cases) {
    LoggerDescription d;
    d.model = c.model;
    d.unit = c.unit;
    std::string out;
    EXPECT_TRUE(writeCsv(out, test::recordingFromRecords(d, {}), DateOrder::YearMonthDay));
    EXPECT_EQ(out, c.header) << c.model;
  }
}

TEST(CsvExport, ValuesAtTheEdgesOfTheReadings) {
  // The lowest raw reading, the first error reading and the highest, on a model 96.
  LoggerDescription d;
  d.model = 96;
  d.unit = 'F';
  test::TestRecord record;
  record.readings[AirTemp] = -32768;
  record.readings[CarbonMonoxide] = kErrorReadingFrom;
  record.readings[CarbonDioxide] = 32767;
  const Recording recording = test::recordingFromRecords(d, {record});
  std::string out;
  EXPECT_TRUE(writeCsv(out, recording, DateOrder::DayMonthYear));
  EXPECT_EQ(out, "Record,Date time,Tair (" DEG
                 "F),CO (ppm),CO2 (ppm),Flags\r\n"
                 "1,2000-01-01T00:00:00,-3276.8,,,CO E100; CO2 E00\r\n");
  out.clear();
  EXPECT_TRUE(writeCsv(out, recording, DateOrder::DayMonthYear, {';', true}));
  EXPECT_EQ(out, "Record;Date time;Tair (" DEG
                 "F);CO (ppm);CO2 (ppm);Flags\r\n"
                 "1;2000-01-01T00:00:00;-3276,8;;;CO E100, CO2 E00\r\n");
}

TEST(CsvExport, RefusesOptionsThatWouldMixUpFields) {
  const CsvOptions refused[] = {
      {',', true},                  // the decimal separator would split every number
      {'.', false},                 // the same with a decimal point
      {'"', false},                 // the quote of RFC 4180
      {'\n', false},                // line ends
      {'\r', false}, {'-', false},  // inside dates and negative numbers
      {'\0', false},
  };
  test::ScratchDir dir;
  const std::string path = dir.file("old.csv");
  test::writeText(path, "old content");
  const Recording recording = fahrenheitWithErrors();
  for (const CsvOptions& o : refused) {
    const std::string tag = "delimiter " + std::to_string(static_cast<int>(o.delimiter));
    EXPECT_FALSE(csvOptionsProblem(o).empty()) << tag;
    std::string out = "kept";
    std::string error;
    EXPECT_FALSE(writeCsv(out, recording, DateOrder::YearMonthDay, o, &error)) << tag;
    EXPECT_EQ(out, "kept") << tag;
    EXPECT_EQ(error, csvOptionsProblem(o)) << tag;
    error.clear();
    EXPECT_FALSE(saveCsv(path, recording, DateOrder::YearMonthDay, o, &error)) << tag;
    EXPECT_FALSE(error.empty()) << tag;
    EXPECT_EQ(test::readText(path), "old content") << tag;
  }
  for (const char ok : {',', ';', '\t', '|'}) {
    EXPECT_EQ(csvOptionsProblem({ok, false}), "") << ok;
    EXPECT_EQ(csvOptionsProblem({ok, true}).empty(), ok != ',') << ok;
  }
}

TEST(CsvExport, FieldQuoting) {
  struct Case {
    const char* field;
    char delimiter;
    const char* written;
  };
  const Case cases[] = {
      {"Tair (" DEG "C)", ',', "Tair (" DEG "C)"},
      {"", ',', ""},
      {"a,b", ',', "\"a,b\""},
      {"a,b", ';', "a,b"},
      {"a;b", ';', "\"a;b\""},
      {"a\tb", '\t', "\"a\tb\""},
      {"say \"hi\"", ',', "\"say \"\"hi\"\"\""},
      {"two\r\nlines", ',', "\"two\r\nlines\""},
      {"line\n", '|', "\"line\n\""},
  };
  for (const Case& c : cases) {
    std::string out = "x";
    appendCsvField(out, c.field, c.delimiter);
    EXPECT_EQ(out, std::string("x") + c.written) << c.field;
  }
}

TEST(CsvExport, SaveReplacesOrFailsCleanly) {
  test::ScratchDir dir;
  const Recording empty;
  std::string error;
  EXPECT_FALSE(saveCsv(dir.path().string(), empty, DateOrder::MonthDayYear, &error));
  EXPECT_NE(error.find(dir.path().string()), std::string::npos) << error;
  const std::string path = dir.file("out.csv");
  test::writeText(path, "old content");
  ASSERT_TRUE(saveCsv(path, empty, DateOrder::MonthDayYear, &error)) << error;
  EXPECT_EQ(test::readText(path),
            "Record,Date time,Tair (" DEG "C),RH (%),DP (" DEG "C),WBT (" DEG "C),CO (ppm),CO2 (ppm),Flags\r\n");
  ASSERT_TRUE(saveCsv(path, empty, DateOrder::MonthDayYear, {';', true}, &error)) << error;
  EXPECT_EQ(test::readText(path),
            "Record;Date time;Tair (" DEG "C);RH (%);DP (" DEG "C);WBT (" DEG "C);CO (ppm);CO2 (ppm);Flags\r\n");
}

#undef DEG

}  // namespace
}  // namespace dl
