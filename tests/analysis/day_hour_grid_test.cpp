// Day-by-hour grids: a row a day, a column an hour (or a sample interval), each
// cell the mean of its measurements, and what an empty cell lacks.
#include "analysis/day_hour_grid.h"

#include <gtest/gtest.h>

#include "analysis/clock_days.h"
#include "tests/analysis/day_fixtures.h"

namespace dl {
namespace {

using test::clockAt;

TEST(DayHourGrid, HoursOfDaysAcrossAMonthWithAGap) {
  const Recording r = test::monthBoundaryRecording();
  const DayHourGrid tair = dayHourGrid(r, wholeRecording(r), AirTemp);
  EXPECT_EQ(tair.cellSeconds, 3600);
  EXPECT_EQ(tair.columns, 24);
  ASSERT_EQ(tair.rows, 4);  // 31 January to 3 February, the empty 2nd included
  EXPECT_EQ(isoDateText(tair.firstDay), "2024-01-31");
  ASSERT_EQ(tair.cells.size(), 96u);

  const struct {
    int row, column;
    CellContent content;
    std::optional<double> mean;
  } cases[] = {
      {0, 22, CellContent::Mean, 70.0},  {0, 23, CellContent::ErrorsOnly, {}},  // 23:30 is an error reading
      {1, 0, CellContent::Mean, 73.0},                                          // 00:00 and 00:30
      {1, 1, CellContent::NoRecord, {}}, {3, 12, CellContent::Mean, 69.0},     {0, 0, CellContent::NoRecord, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(tair.at(c.row, c.column).content(), c.content) << c.row << "/" << c.column;
    EXPECT_EQ(tair.at(c.row, c.column).mean, c.mean) << c.row << "/" << c.column;
  }
  EXPECT_EQ(tair.at(1, 0).measurements, 2);
  for (int column = 0; column < 24; ++column) EXPECT_EQ(tair.at(2, column).content(), CellContent::NoRecord) << column;
  EXPECT_EQ(tair.lowest, 69.0);
  EXPECT_EQ(tair.highest, 73.0);

  // Another channel: CO2 on the 3rd has an error reading and nothing else.
  const DayHourGrid co2 = dayHourGrid(r, wholeRecording(r), CarbonDioxide);
  EXPECT_EQ(co2.at(3, 12).content(), CellContent::ErrorsOnly);
  EXPECT_EQ(co2.at(3, 12).errors, 1);
  EXPECT_EQ(co2.at(0, 23).mean, 1200.0);
  EXPECT_EQ(co2.at(1, 0).mean, 1200.0);  // (1300 + 1100) / 2
}

TEST(DayHourGrid, AcrossTheYearInTheShownUnit) {
  // °C readings stored in tenths of °F: 65.0 °F shows as 18.3 °C.
  const Recording r = test::steadyRecording("2024-12-31T22:00:00", 5, 1800);
  const DayHourGrid grid = dayHourGrid(r, wholeRecording(r), Humidity);
  ASSERT_EQ(grid.rows, 2);
  EXPECT_EQ(isoDateText(grid.firstDay), "2024-12-31");
  EXPECT_EQ(isoDateText(grid.firstDay + 1), "2025-01-01");
  ASSERT_TRUE(grid.at(0, 22).mean);
  EXPECT_DOUBLE_EQ(*grid.at(0, 22).mean, (30.0 + 31.3) / 2);  // RH 300 and 313 tenths
  EXPECT_EQ(grid.at(0, 23).measurements, 2);                  // 23:00 and 23:30
  EXPECT_EQ(grid.at(1, 0).measurements, 1);                   // midnight begins 2025
  const DayHourGrid tair = dayHourGrid(r, wholeRecording(r), AirTemp);
  ASSERT_TRUE(tair.at(0, 22).mean);
  EXPECT_DOUBLE_EQ(*tair.at(0, 22).mean, (18.3 + 20.4) / 2);  // 65.0 and 68.7 °F
  // Nothing for a channel the model lacks, or an empty range.
  EXPECT_EQ(dayHourGrid(r, wholeRecording(r), CarbonMonoxide).rows, 0);
  EXPECT_EQ(dayHourGrid(r, {}, AirTemp).rows, 0);
}

TEST(DayHourGrid, ColumnsOfCoarserIntervals) {
  const struct {
    int32_t interval, cellSeconds;
    int columns;
  } cases[] = {
      {1, 3600, 24},      {600, 3600, 24},   {3600, 3600, 24},
      {7200, 7200, 12},   {10800, 10800, 8}, {18000, 18000, 5},  // five hours: the last column holds 20:00 to midnight
      {172800, 86400, 1},
  };
  for (const auto& c : cases) {
    const Recording r = test::steadyRecording("2024-06-01T00:00:00", 10, c.interval);
    const DayHourGrid grid = dayHourGrid(r, wholeRecording(r), Humidity);
    EXPECT_EQ(grid.cellSeconds, c.cellSeconds) << c.interval;
    EXPECT_EQ(grid.columns, c.columns) << c.interval;
    int measurements = 0;
    for (const GridCell& cell : grid.cells) measurements += cell.measurements;
    EXPECT_EQ(measurements, 10) << c.interval;  // every record in a cell
  }
}

}  // namespace
}  // namespace dl
