// The CSV rows, record by record, against what printf makes of the same fields.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "files/csv_export.h"
#include "files/unit_channels.h"
#include "model/logger_clock.h"
#include "model/units.h"
#include "tests/support/recordings.h"

namespace dl {
namespace {

// The rows after the header, without their CR LF.
std::vector<std::string> rowsOf(const std::string& csv) {
  std::vector<std::string> rows;
  std::size_t pos = csv.find("\r\n") + 2;
  while (pos < csv.size()) {
    const std::size_t end = csv.find("\r\n", pos);
    rows.push_back(csv.substr(pos, end - pos));
    pos = end + 2;
  }
  return rows;
}

// A row as printf would make it: "%d", the timestamp, "%.1f" or "%d" per channel
// (the decimal point swapped for a comma when asked), the flags.
std::string printedRow(const Recording& r, int i, const CsvOptions& o) {
  int y, mo, d, h, mi, s;
  splitClockValue(r.clock(i), y, mo, d, h, mi, s);
  char buf[96];
  std::snprintf(buf, sizeof buf, "%d%c%04d-%02d-%02dT%02d:%02d:%02d", i + 1, o.delimiter, y, mo, d, h, mi, s);
  std::string row = buf, flags;
  for (int ch = 0; ch < kChannelCount; ++ch) {
    if (!modelHasChannel(r.model(), ch)) continue;
    row += o.delimiter;
    int32_t raw = r.reading(ch, i);
    if (isErrorReading(raw)) {
      if (!flags.empty()) flags += o.delimiter == ',' ? "; " : ", ";
      flags += std::string(kChannelName[ch]) + " " + errorCodeText(raw);
      continue;
    }
    if (r.isCelsius() && followsTemperatureUnit(ch)) raw = fahrenheitReadingToCelsius(raw);
    if (kReadingDivisor[ch] == 1)
      std::snprintf(buf, sizeof buf, "%d", raw);
    else
      std::snprintf(buf, sizeof buf, "%.1f", raw / 10.0);
    for (char* p = buf; *p; ++p)
      if (*p == '.' && o.decimalComma) *p = ',';
    row += buf;
  }
  return row + o.delimiter + flags;
}

// Readings over the whole raw range and beyond, error codes of one, two and
// three digits, and clocks an hour and a bit apart from the last day of a year on,
// past the end of the calendar at the last record.
Recording sweep(char unit) {
  std::vector<int32_t> raws = {INT32_MIN, -32768, -10, -9, -1, 0, 1, 9, 10, 32666, 32667, 32758, 32767, INT32_MAX};
  for (int32_t raw = -33000; raw <= 33000; raw += 13) raws.push_back(raw);
  LoggerDescription d;
  d.model = 99;
  d.unit = unit;
  LoggerClock start = 0;
  EXPECT_EQ(parseClockText("2023-12-31", "21:59:30", DateOrder::YearMonthDay, start), 0);
  std::vector<test::TestRecord> records;
  for (std::size_t i = 0; i < raws.size(); ++i) {
    test::TestRecord rec;
    rec.clock = start + static_cast<int32_t>(i) * 3601;
    for (int ch = 0; ch < kChannelCount; ++ch)
      rec.readings[static_cast<std::size_t>(ch)] = raws[(i + static_cast<std::size_t>(ch) * 5) % raws.size()];
    records.push_back(rec);
  }
  records.back().clock = static_cast<int32_t>(kClockDecodeLimit + 1000u);
  return test::recordingFromRecords(d, records);
}

TEST(CsvRows, EveryRowIsWhatPrintfMakesOfItsFields) {
  const CsvOptions options[] = {{',', false}, {';', true}, {'\t', false}, {'|', true}};
  for (char unit : {'F', 'C'}) {
    const Recording r = sweep(unit);
    for (const CsvOptions& o : options) {
      std::string out = "kept";
      ASSERT_TRUE(writeCsv(out, r, DateOrder::DayMonthYear, o));
      ASSERT_EQ(out.substr(0, 4), "kept");  // appended to what was there
      const std::vector<std::string> rows = rowsOf(out);
      ASSERT_EQ(rows.size(), static_cast<std::size_t>(r.size()));
      int mismatches = 0;
      for (int i = 0; i < r.size(); ++i) {
        const std::string expected = printedRow(r, i, o);
        if (rows[static_cast<std::size_t>(i)] != expected && mismatches++ < 3)
          ADD_FAILURE() << "unit " << unit << " row " << i << ":\n  " << rows[static_cast<std::size_t>(i)] << "\n  "
                        << expected;
      }
      EXPECT_EQ(mismatches, 0) << "unit " << unit << " delimiter '" << o.delimiter << "'";
    }
  }
}

TEST(CsvRows, TimestampsAcrossMidnightAndTheYear) {
  const Recording r = sweep('F');
  std::string out;
  ASSERT_TRUE(writeCsv(out, r, DateOrder::MonthDayYear));
  const std::vector<std::string> rows = rowsOf(out);
  EXPECT_EQ(rows[0].substr(0, 22), "1,2023-12-31T21:59:30,");
  EXPECT_EQ(rows[2].substr(0, 22), "3,2023-12-31T23:59:32,");
  EXPECT_EQ(rows[3].substr(0, 22), "4,2024-01-01T00:59:33,");
  EXPECT_EQ(rows.back().substr(rows.back().find(',') + 1, 20), "2100-12-31T23:59:59,");
}

}  // namespace
}  // namespace dl
