/*
 * Checks the cell texts that TableCellWriter puts into a caller's buffer, against fixed texts,
 * printf's output and tableCellText. A writer is bound to one recording and one date order, and
 * the tests keep it for many cells, so a date carried over from an earlier record would show up as
 * a wrong text. Columns count from 1 and records from 0.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "model/logger_clock.h"
#include "model/units.h"
#include "views/table_text.h"
#include "tests/support/recordings.h"

namespace dl {
namespace {

using test::describe;
using test::recordingOf;
using test::Rows;

// The string is built from the length that write returns, so a wrong length fails the comparison
// just as a wrong character does. The buffer has the writer's own maximum size, kCellMax.
std::string written(TableCellWriter& w, int record, int column, bool* isError = nullptr) {
  char buf[TableCellWriter::kCellMax];
  return std::string(buf, w.write(record, column, buf, isError));
}

int32_t clockOf(const char* date, const char* time) {
  LoggerClock v = 0;
  EXPECT_EQ(parseClockText(date, time, DateOrder::YearMonthDay, v), 0) << date << " " << time;
  return v;
}

// Records every 20 minutes from the last hour of a year into the next: the date
// changes at midnight, and a writer that goes through them in order gives the
// texts of every date order.
TEST(TableCellWriter, RecordsAcrossMidnightAndTheYear) {
  // Steps of 1200 seconds put record 2 at exactly 00:00:00 on the first of January, so day, month
  // and year all change between records 1 and 2.
  const Recording r =
      recordingOf(describe(96), Rows(4, std::vector<int32_t>{700}), clockOf("2023-12-31", "23:20:00"), 20 * 60);
  struct Case {
    DateOrder order;
    const char* dates[4];
  };
  const Case cases[] = {
      {DateOrder::YearMonthDay, {"2023-12-31", "2023-12-31", "2024-01-01", "2024-01-01"}},
      {DateOrder::DayMonthYear, {"31-12-2023", "31-12-2023", "01-01-2024", "01-01-2024"}},
      {DateOrder::MonthDayYear, {"12-31-2023", "12-31-2023", "01-01-2024", "01-01-2024"}},
  };
  const char* times[4] = {"23:20:00", "23:40:00", "00:00:00", "00:20:00"};
  for (const Case& c : cases) {
    TableCellWriter w(r, c.order);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(written(w, i, 2), c.dates[i]) << "order " << dateOrderText(c.order) << " record " << i;
      EXPECT_EQ(written(w, i, 3), times[i]) << "order " << dateOrderText(c.order) << " record " << i;
      EXPECT_EQ(tableCellText(r, c.order, i, 2), c.dates[i]) << "order " << dateOrderText(c.order) << " record " << i;
    }
    // Back to the first day after the second.
    EXPECT_EQ(written(w, 0, 2), c.dates[0]);
  }
}

// Each value text is what printf's "%.1f" (tenths) or "%d" (whole units) makes of
// the reading, with the two blanks; error readings are their E-codes.
TEST(TableCellWriter, ValueTextsAreThoseOfPrintf) {
  // The listed values cover the int32_t limits, the signs around zero and both sides of the error
  // threshold: 32666 is still a measurement, 32667 an error reading. The step of 7 in the loop
  // runs through all ten last digits.
  std::vector<int32_t> raws = {INT32_MIN, INT32_MIN + 1, -32768, -10, -9, -5, -1, 0, 1, 9, 10, 32666};
  for (int32_t raw = -40000; raw <= 40000; raw += 7) raws.push_back(raw);
  raws.insert(raws.end(), {32667, 32757, 32758, 32763, 32767, 32768, INT32_MAX});
  Rows rows;
  // One value fills several channels, so row i can be checked in columns of different kinds
  // against raws[i].
  for (int32_t raw : raws) rows.push_back({raw, raw, raw, raw, 0, raw, raw});
  const Recording fahrenheit = recordingOf(describe(99, 'F'), rows);
  const Recording celsius = recordingOf(describe(99, 'C'), rows);
  TableCellWriter wf(fahrenheit, DateOrder::YearMonthDay), wc(celsius, DateOrder::YearMonthDay);
  for (int i = 0; i < static_cast<int>(raws.size()); ++i) {
    const int32_t raw = raws[static_cast<std::size_t>(i)];
    char tenths[48], whole[48], tenthsC[48];
    // Small negative readings are the delicate ones: -5 must read "-0.5", though the whole-number
    // quotient -5 / 10 is 0 and has lost the sign.
    std::snprintf(tenths, sizeof tenths, "%.1f  ", raw / 10.0);
    std::snprintf(whole, sizeof whole, "%d  ", raw);
    std::snprintf(tenthsC, sizeof tenthsC, "%.1f  ", fahrenheitReadingToCelsius(raw) / 10.0);
    const bool error = isErrorReading(raw);
    const std::string code = error ? errorCodeText(raw) + "  " : "";
    // Starts as the opposite of the expected answer, so a writer that leaves the flag untouched
    // fails.
    bool isError = !error;
    EXPECT_EQ(written(wf, i, 4, &isError), error ? code : tenths) << raw;
    EXPECT_EQ(isError, error) << raw;
    EXPECT_EQ(written(wf, i, 5), error ? code : tenths) << raw;
    EXPECT_EQ(written(wc, i, 5), error ? code : tenths) << raw;  // humidity is no temperature
    EXPECT_EQ(written(wc, i, 4), error ? code : tenthsC) << raw;
    EXPECT_EQ(written(wc, i, 6), error ? code : tenthsC) << raw;
    EXPECT_EQ(written(wc, i, 9), error ? code : whole) << raw;
    EXPECT_EQ(tableCellText(celsius, DateOrder::YearMonthDay, i, 4), written(wc, i, 4)) << raw;
  }
}

TEST(TableCellWriter, CellsTheTableLeavesEmpty) {
  const Recording r = recordingOf(describe(96), {{700}, {701}});
  TableCellWriter w(r, DateOrder::YearMonthDay);
  EXPECT_EQ(written(w, 1, 1), "2  ");
  // Model 96 has no humidity, dew point, wet bulb or velocity, which are columns 5, 6, 7 and 10;
  // 0, 11 and -1 are no columns at all.
  for (int column : {0, 5, 6, 7, 10, 11, -1}) EXPECT_EQ(written(w, 0, column), "") << column;
  for (int record : {-1, 2}) EXPECT_EQ(written(w, record, 1), "") << record;
  const Recording none = recordingOf(describe(96), {});
  TableCellWriter empty(none, DateOrder::YearMonthDay);
  EXPECT_EQ(written(empty, 0, 2), "");
}

}  // namespace
}  // namespace dl
