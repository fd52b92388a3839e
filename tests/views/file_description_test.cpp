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
  ASSERT_EQ(rtc2CRtc("2024-03-14", "09:00:00", kYearMonthDay, start), 0);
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

}  // namespace
}  // namespace dl
