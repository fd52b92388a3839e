#include "files/csv_export.h"

#include <gtest/gtest.h>

#include "files/data_file.h"
#include "model/logger_clock.h"
#include "tests/files/test_files.h"
#include "tests/files/test_recordings.h"

namespace dl {
namespace {

TEST(CsvExport, ExampleFileInEveryDateOrder) {
  const std::string expected =
      "Record,Date time,Tair (C),RH (%),DP (C),WBT (C),CO (ppm),CO2 (ppm)\r\n"
      "1,2024-03-14T09:00:00,21.4,48.2,10.1,14.8,0,612\r\n"
      "2,2024-03-14T09:00:30,21.5,48.0,10.1,14.9,0,615\r\n"
      "3,2024-03-14T09:01:00,21.5,47.9,10.0,14.8,1,E02\r\n";
  const DataFileRead r = readDataFileAt(std::string(DL_FIXTURES) + "/example_97_celsius.txt", kYearMonthDay);
  ASSERT_EQ(r.outcome, DataFileOutcome::Ok);
  for (int order : {kMonthDayYear, kDayMonthYear, kYearMonthDay}) {
    std::string out;
    writeCsv(out, r.recording, order);
    EXPECT_EQ(out, expected) << order;
  }
}

TEST(CsvExport, ColumnsAndUnitsFollowTheModel) {
  struct Case {
    int32_t model;
    char unit;
    const char* header;
  };
  const Case cases[] = {
      {96, 'F', "Record,Date time,Tair (F),CO (ppm),CO2 (ppm)\r\n"},
      {98, 'C', "Record,Date time,Tair (C),RH (%),DP (C),WBT (C),CO2 (ppm)\r\n"},
      {99, 'f', "Record,Date time,Tair (F),RH (%),DP (F),WBT (F),CO (ppm),CO2 (ppm)\r\n"},
  };
  for (const Case& c : cases) {
    LoggerDescription d;
    d.model = c.model;
    d.unit = c.unit;
    std::string out;
    writeCsv(out, test::recordingOf(d, {}), kYearMonthDay);
    EXPECT_EQ(out, c.header) << c.model;
  }
  // Error readings in every column as E-codes; Fahrenheit values as held.
  LoggerDescription d;
  d.model = 96;
  d.unit = 'F';
  test::TestRecord record;
  record.readings[Tair] = -32768;
  record.readings[CO] = 32667;
  record.readings[CO2] = 32763;
  std::string out;
  writeCsv(out, test::recordingOf(d, {record}), kDayMonthYear);
  EXPECT_EQ(out, std::string(cases[0].header) + "1,2000-01-01T00:00:00,-3276.8,E100,E04\r\n");
}

TEST(CsvExport, SaveFailsCleanly) {
  test::ScratchDir dir;
  const Recording empty;
  std::string error;
  EXPECT_FALSE(saveCsv(dir.path().string(), empty, 0, &error));
  EXPECT_FALSE(error.empty());
  const std::string path = dir.file("out.csv");
  ASSERT_TRUE(saveCsv(path, empty, 0, &error)) << error;
  EXPECT_EQ(test::readText(path), "Record,Date time,Tair (C),RH (%),DP (C),WBT (C),CO (ppm),CO2 (ppm)\r\n");
}

}  // namespace
}  // namespace dl
