#include <gtest/gtest.h>

#include <memory>

#include "model/logger_clock.h"
#include "views/file_description.h"

namespace dl {
namespace {

TEST(FileDescription, ShowsIdCountAndTimesInOneColumn) {
  auto store = std::make_unique<RecordStore>();
  store->eId = "ROOM-12";
  store->eLengthNum = 3;
  store->eSampleRate = 30;
  int32_t start = 0;
  ASSERT_EQ(parseClockText("2024-03-14", "09:00:00", kYearMonthDay, start), 0);
  store->arrcRtc[0] = start;
  EXPECT_EQ(fileDescriptionText(*store, kYearMonthDay),
            "ID: ROOM-12           Records: 3\n"
            "StartTime: 2024-03-14 09:00:00\n"
            "EndTime:   2024-03-14 09:01:00\n"
            "SampleRate:           00:00:30");
}

TEST(FileDescription, EmptyStoreAndLongInterval) {
  auto store = std::make_unique<RecordStore>();
  store->eSampleRate = 90;
  store->arrcRtc[0] = 5000;  // ignored while nothing is announced
  EXPECT_EQ(fileDescriptionText(*store, kDayMonthYear),
            "ID: ---------         Records: 0\n"
            "StartTime: 01-01-2000 00:00:00\n"
            "EndTime:   01-01-2000 00:00:00\n"
            "SampleRate:           00:01:30");
}

TEST(FileDescription, EndTimeWrapsForAnyAnnouncedCount) {
  // A data file's header can announce any count, the most negative one included;
  // the end time is then counted modulo 2^32 like every clock sum.
  auto store = std::make_unique<RecordStore>();
  store->eLengthNum = INT32_MIN;
  store->eSampleRate = 1;
  store->arrcRtc[0] = 0;
  const std::string text = fileDescriptionText(*store, kYearMonthDay);
  // 0 + (2^31 - 1) seconds.
  EXPECT_NE(text.find("EndTime:   2068-01-19 03:14:07\n"), std::string::npos) << text;
  store->eLengthNum = -1;
  store->eSampleRate = 30;
  store->arrcRtc[0] = 3600;
  // 3600 - 2 * 30 seconds.
  EXPECT_NE(fileDescriptionText(*store, kYearMonthDay).find("EndTime:   2000-01-01 00:59:00\n"), std::string::npos);
}

}  // namespace
}  // namespace dl
