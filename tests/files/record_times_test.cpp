// The time words of record lines: the writer's "HH:MM:SS" and every other shape
// the clock parser takes.
#include <gtest/gtest.h>

#include <string>

#include "files/data_file.h"
#include "model/logger_clock.h"

namespace dl {
namespace {

// Reads each time word twice, inside a data file and directly through parseClockText, and wants
// the same clock from both.
TEST(RecordTimes, TimeWordsReadAsTheClockParserReadsThem) {
  struct Case {
    const char* time;
    bool readable;
  };
  // Parts may have one digit or a leading zero too many, empty parts between colons are passed
  // over and a fourth number is accepted, but fewer than three numbers are not a time.
  const Case cases[] = {
      {"00:00:00", true},    {"23:59:59", true},  {"09:05:07", true},  {"24:00:00", false}, {"23:60:00", false},
      {"23:59:60", false},   {"99:99:99", false}, {"2a:00:00", false}, {"12:3a:00", false}, {"12:30:4a", false},
      {"12-30-45", false},   {"7:05:09", true},   {"07:5:9", true},    {"07::05:09", true}, {"12:30", false},
      {"12:30:45:99", true}, {":12:30:45", true}, {"012:30:45", true}, {"12:30:", false},   {"1:2:3", true},
  };
  const std::string header =
      "   #96\r\nDate: 2024-03-15\r\nID= A\r\nSample_Rate= 00:00:30\r\nTotal_Records= 2\r\nUnit: F\r\n"
      "1 2024-03-14 10:00:00 70.1 612 1\r\n";
  for (const Case& c : cases) {
    const DataFileRead r = readDataFile(header + "2 2024-03-14 " + c.time + " 70.1 612 1\r\n", DateOrder::YearMonthDay);
    // A record with an unreadable time is still kept, so the count is 2 in both kinds of case.
    ASSERT_EQ(r.recording.size(), 2) << c.time;
    LoggerClock expected = 0;
    // parseClockText returns 0 on success.
    const bool parsed = parseClockText("2024-03-14", c.time, DateOrder::YearMonthDay, expected) == 0;
    EXPECT_EQ(parsed, c.readable) << c.time;
    EXPECT_EQ(r.outcome, c.readable ? DataFileOutcome::Ok : DataFileOutcome::PartlyUnreadable) << c.time;
    // An unreadable time leaves the clock at 0; the record's place is not lost.
    EXPECT_EQ(r.recording.clock(1), c.readable ? expected : 0) << c.time;
  }
}

}  // namespace
}  // namespace dl
