#include <gtest/gtest.h>

#include <climits>

#include "model/logger_clock.h"
#include "tests/support/recordings.h"
#include "views/file_description.h"

namespace dl {
namespace {

using test::describe;
using test::recordingOf;

int32_t clockOf(const char* date, const char* time) {
  LoggerClock c = 0;
  EXPECT_EQ(parseClockText(date, time, DateOrder::YearMonthDay, c), 0);
  return c;
}

TEST(FileDescription, ShowsIdCountAndTimesInOneColumn) {
  LoggerDescription d = describe(99, 'C', 30);
  d.id = "ROOM-12";
  d.announcedCount = 3;
  const Recording all = recordingOf(d, {{700}, {701}, {702}}, clockOf("2024-03-14", "09:00:00"));
  EXPECT_EQ(fileDescriptionText(all, DateOrder::YearMonthDay),
            "ID: ROOM-12           Records: 3\n"
            "StartTime: 2024-03-14 09:00:00\n"
            "EndTime:   2024-03-14 09:01:00\n"
            "SampleRate:           00:00:30");
}

TEST(FileDescription, RecordsHeldThatAreNotThoseAnnouncedAreShownAsHeldOfAnnounced) {
  LoggerDescription d = describe(99, 'C', 30);
  d.id = "ROOM-12";
  d.announcedCount = 3;
  d.startClock = clockOf("2024-03-14", "09:00:00");  // as a connected logger announces it
  struct Case {
    std::vector<std::vector<int32_t>> rows;
    const char* firstLine;
  };
  // A download that ended short, a file with a record too many, and a logger
  // connected but not yet downloaded (which shows what it announced).
  for (const Case& c : {Case{{{700}}, "ID: ROOM-12           Records: 1 of 3"},
                        Case{{{700}, {701}, {702}, {703}}, "ID: ROOM-12           Records: 4 of 3"},
                        Case{{}, "ID: ROOM-12           Records: 3"}}) {
    const Recording r = recordingOf(d, c.rows, clockOf("2024-03-14", "09:00:00"));
    const std::string text = fileDescriptionText(r, DateOrder::YearMonthDay);
    EXPECT_EQ(text.substr(0, text.find('\n')), c.firstLine);
    // The end is still the computed time of the last record announced.
    EXPECT_NE(text.find("EndTime:   2024-03-14 09:01:00"), std::string::npos) << text;
  }
}

TEST(FileDescription, StartIsTheFirstRecordsClockElseTheAnnouncedStart) {
  LoggerDescription d = describe(99, 'C', 60);
  d.announcedCount = 2;
  d.startClock = clockOf("2024-03-14", "08:00:00");
  // Nothing held yet (a download that has only begun): the announced start.
  EXPECT_NE(fileDescriptionText(recordingOf(d, {}), DateOrder::YearMonthDay).find("StartTime: 2024-03-14 08:00:00\n"),
            std::string::npos);
  // Records held: the first one's clock value.
  const std::string text =
      fileDescriptionText(recordingOf(d, {{700}}, clockOf("2024-03-14", "09:00:00")), DateOrder::YearMonthDay);
  EXPECT_NE(text.find("StartTime: 2024-03-14 09:00:00\nEndTime:   2024-03-14 09:01:00\n"), std::string::npos) << text;
}

TEST(FileDescription, EmptyRecordingAndLongInterval) {
  LoggerDescription d = describe(99, 'C', 90);
  d.startClock = 5000;  // ignored while nothing is announced
  EXPECT_EQ(fileDescriptionText(recordingOf(d, {}), DateOrder::DayMonthYear),
            "ID: ---------         Records: 0\n"
            "StartTime: 01-01-2000 00:00:00\n"
            "EndTime:   01-01-2000 00:00:00\n"
            "SampleRate:           00:01:30");
}

TEST(FileDescription, EndTimeWrapsForAnyAnnouncedCount) {
  // A data file's header can announce any count, the most negative one included;
  // the end time is then counted modulo 2^32 like every clock sum.
  LoggerDescription d = describe(99, 'C', 1);
  d.announcedCount = INT32_MIN;
  d.startClock = 0;
  const std::string text = fileDescriptionText(recordingOf(d, {}), DateOrder::YearMonthDay);
  // 0 + (2^31 - 1) seconds.
  EXPECT_NE(text.find("EndTime:   2068-01-19 03:14:07\n"), std::string::npos) << text;
  d.announcedCount = -1;
  d.sampleInterval = 30;
  d.startClock = 3600;
  // 3600 - 2 * 30 seconds.
  EXPECT_NE(fileDescriptionText(recordingOf(d, {}), DateOrder::YearMonthDay).find("EndTime:   2000-01-01 00:59:00\n"),
            std::string::npos);
}

}  // namespace
}  // namespace dl
