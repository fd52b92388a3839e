/*
 * Checks the text of single table cells, the error flag that goes with them, and which columns
 * each logger model fills. tableColumnChannel links the two: it turns a column into a channel, and
 * oneRecord uses it to place a reading under the column a test then reads back. Fixed column and
 * model numbers are checked as well, so the expectations do not rest on that mapping alone.
 */
#include "views/table_text.h"

#include <gtest/gtest.h>

#include "model/logger_clock.h"
#include "tests/support/recordings.h"

namespace dl {
namespace {

using test::describe;
using test::recordingOf;
using test::Rows;

// One record with `raw` in the channel of a value column.
Recording oneRecord(int32_t model, char unit, int column = 4, int32_t raw = 0) {
  std::vector<int32_t> row(kChannelCount, 0);
  const int ch = tableColumnChannel(column);
  // Columns without a channel give -1, which would become a huge index after the cast; for those
  // the row stays all zeros.
  if (ch >= 0) row[static_cast<std::size_t>(ch)] = raw;
  return recordingOf(describe(model, unit), {row});
}

TEST(TableTextTest, ValueTexts) {
  struct Case {
    int column;
    char unit;
    int32_t raw;
    const char* text;
    bool error;
  };
  // An error code is 32767 minus the reading: 32763 gives E04 and 32667 gives E100. One lower,
  // 32666 is a measurement, and in Celsius (3266.6 - 32) / 1.8 gives 1797.0. Numbers end in two
  // blanks, and so do the codes.
  const Case cases[] = {
      {4, 'F', 215, "21.5  ", false},     {4, 'C', 215, "-5.8  ", false},  {4, 'c', 320, "0.0  ", false},
      {5, 'C', 456, "45.6  ", false},     {6, 'C', 502, "10.1  ", false},  {7, 'F', 586, "58.6  ", false},
      {8, 'C', 1, "1  ", false},          {9, 'C', 850, "850  ", false},   {5, 'F', -32768, "-3276.8  ", false},
      {4, 'F', 32763, "E04  ", true},     {4, 'C', 32667, "E100  ", true}, {4, 'C', 32666, "1797.0  ", false},
      {5, 'F', 32666, "3266.6  ", false}, {9, 'F', 32765, "E02  ", true},  {6, 'C', 32731, "E36  ", true},
  };
  for (const Case& c : cases) {
    bool isError = !c.error;
    EXPECT_EQ(tableCellText(oneRecord(97, c.unit, c.column, c.raw), DateOrder::YearMonthDay, 0, c.column, &isError),
              c.text)
        << "column " << c.column << " raw " << c.raw;
    EXPECT_EQ(isError, c.error) << "column " << c.column << " raw " << c.raw;
  }
}

TEST(TableTextTest, RecordNumberDateAndTime) {
  LoggerClock clock = 0;
  // Fatal, unlike a plain expectation, because the dates and times below mean nothing if the clock
  // was not parsed.
  ASSERT_EQ(parseClockText("2008-05-17", "13:04:05", DateOrder::YearMonthDay, clock), 0);
  const Recording r = recordingOf(describe(96), {{700}}, clock);
  EXPECT_EQ(tableCellText(r, DateOrder::YearMonthDay, 0, 1), "1  ");
  EXPECT_EQ(tableCellText(r, DateOrder::YearMonthDay, 0, 2), "2008-05-17");
  EXPECT_EQ(tableCellText(r, DateOrder::DayMonthYear, 0, 2), "17-05-2008");
  EXPECT_EQ(tableCellText(r, DateOrder::MonthDayYear, 0, 2), "05-17-2008");
  EXPECT_EQ(tableCellText(r, DateOrder::MonthDayYear, 0, 3), "13:04:05");
  // A recording filled to kMaxRecords checks the largest record number, index 31999 shown as
  // 32000.
  const Recording full = recordingOf(describe(96), Rows(kMaxRecords, std::vector<int32_t>{700}));
  EXPECT_EQ(tableCellText(full, DateOrder::YearMonthDay, kMaxRecords - 1, 1), "32000  ");
}

TEST(TableTextTest, ColumnsFollowTheModelsChannels) {
  // 1..3 always; then Tair, RH, DP, WBT, CO, CO2, Vel as the model records or
  // computes them.
  for (const LoggerModel& m : loggerModels()) {
    // The readings are all zero, and zero is a measurement with a text of its own, so an empty
    // cell can only mean that the model does not fill the column.
    const Recording r = oneRecord(m.code, 'C');
    for (int column = 1; column <= kTableColumns; ++column) {
      const auto ch = static_cast<std::size_t>(tableColumnChannel(column));
      // The order of this test matters: for columns 1 to 3 ch is -1 cast to an unsigned type, and
      // column <= 3 ends the evaluation before it is used as an index.
      const bool expected = column <= 3 || m.recorded[ch] || m.computed[ch];
      EXPECT_EQ(tableColumnFilled(m.code, column), expected) << m.code << " column " << column;
      EXPECT_EQ(tableCellText(r, DateOrder::YearMonthDay, 0, column).empty(), !expected)
          << m.code << " column " << column;
    }
  }
  // The models as their users know them.
  const struct {
    int32_t model;
    int column;
    bool filled;
  } known[] = {{96, 5, false}, {96, 6, false}, {96, 7, false}, {96, 8, true},   {98, 8, false},
               {98, 6, true},  {97, 8, true},  {99, 8, true},  {99, 10, false}, {99, 7, true}};
  for (const auto& k : known) EXPECT_EQ(tableColumnFilled(k.model, k.column), k.filled) << k.model << " " << k.column;
  EXPECT_EQ(tableColumnChannel(1), -1);
  EXPECT_EQ(tableColumnChannel(8), CarbonMonoxide);
  EXPECT_EQ(tableColumnChannel(10), AirVelocity);
  EXPECT_EQ(tableColumnChannel(0), -1);
  EXPECT_EQ(tableColumnChannel(11), -1);
  EXPECT_FALSE(tableColumnFilled(42, 4));
  EXPECT_FALSE(tableColumnFilled(97, 0));
}

TEST(TableTextTest, RowsBeyondTheRecordsHeldAreBlank) {
  const Recording r = oneRecord(97, 'C');
  // Set to true beforehand, to show that a blank cell clears the flag and does not just leave it
  // alone.
  bool isError = true;
  EXPECT_EQ(tableCellText(r, DateOrder::YearMonthDay, 1, 1, &isError), "");
  EXPECT_FALSE(isError);
  EXPECT_EQ(tableCellText(r, DateOrder::YearMonthDay, -1, 4), "");
  EXPECT_EQ(tableCellText(Recording{}, DateOrder::YearMonthDay, 0, 1), "");
}

}  // namespace
}  // namespace dl
