#include "files/csv_export.h"

#include <gtest/gtest.h>

#include <memory>

#include "files/data_file.h"
#include "model/logger_clock.h"
#include "tests/files/recording_ui.h"
#include "tests/files/test_files.h"

namespace dl {
namespace {

TEST(CsvExport, ExampleFileInEveryDateOrder) {
  const std::string expected =
      "Record,Date time,Tair (C),RH (%),DP (C),WBT (C),CO (ppm),CO2 (ppm)\r\n"
      "1,2024-03-14T09:00:00,21.4,48.2,10.1,14.8,0,612\r\n"
      "2,2024-03-14T09:00:30,21.5,48.0,10.1,14.9,0,615\r\n"
      "3,2024-03-14T09:01:00,21.5,47.9,10.0,14.8,1,E02\r\n";
  auto store = std::make_unique<RecordStore>();
  test::RecordingUi ui;
  ASSERT_EQ(load_file(std::string(DL_FIXTURES) + "/example_97_celsius.txt", *store, kYearMonthDay, ui),
            LoadOutcome::Ok);
  for (int order : {kMonthDayYear, kDayMonthYear, kYearMonthDay}) {
    std::string out;
    writeCsv(out, *store, order);
    EXPECT_EQ(out, expected) << order;
  }
}

TEST(CsvExport, ColumnsAndUnitsFollowTheModel) {
  auto store = std::make_unique<RecordStore>();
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
    store->currProductId = c.model;
    store->eUnit = c.unit;
    std::string out;
    writeCsv(out, *store, kYearMonthDay);
    EXPECT_EQ(out, c.header) << c.model;
  }
  // Error readings in every column as E-codes; Fahrenheit values as stored.
  store->currProductId = 96;
  store->eUnit = 'F';
  store->loggedRecNo = 1;
  store->at(Tair, 0) = -32768;
  store->at(CO, 0) = 32667;
  store->at(CO2, 0) = 32763;
  std::string out;
  writeCsv(out, *store, kDayMonthYear);
  EXPECT_EQ(out, std::string(cases[0].header) + "1,2000-01-01T00:00:00,-3276.8,E100,E04\r\n");
}

TEST(CsvExport, SaveFailsCleanly) {
  test::ScratchDir dir;
  auto store = std::make_unique<RecordStore>();
  std::string error;
  EXPECT_FALSE(saveCsv(dir.path().string(), *store, 0, &error));
  EXPECT_FALSE(error.empty());
  const std::string path = dir.file("out.csv");
  ASSERT_TRUE(saveCsv(path, *store, 0, &error)) << error;
  EXPECT_EQ(test::readText(path), "Record,Date time,Tair (C),RH (%),DP (C),WBT (C),CO (ppm),CO2 (ppm)\r\n");
}

}  // namespace
}  // namespace dl
