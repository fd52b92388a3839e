/*
 * Checks how a recording is built and read back. Records enter a RecordingBuilder as a clock and
 * one reading per channel, and finish() hands them over as a Recording that knows each channel's
 * lowest and highest. The cases cover the empty recording, error readings that are stored but kept
 * out of the extremes, the start clock, and builders with and without a capacity.
 */
#include "model/recording.h"

#include <gtest/gtest.h>

namespace dl {
namespace {

// Channels not named here stay 0, which counts as a measurement and not as a missing one.
ChannelReadings readings(int32_t tair, int32_t rh = 0) {
  ChannelReadings r{};
  r[AirTemp] = tair;
  r[Humidity] = rh;
  return r;
}

TEST(Recording, EmptyHasTheDefaultDescriptionAndNoExtremes) {
  const Recording r;
  EXPECT_EQ(r.model(), 99);
  EXPECT_EQ(r.description().id, "---------");
  EXPECT_EQ(r.description().sampleInterval, 1);
  EXPECT_TRUE(r.isCelsius());
  EXPECT_EQ(r.size(), 0);
  for (int ch = 0; ch < kChannelCount; ++ch) {
    EXPECT_EQ(r.highest(ch), kNoHighest);
    EXPECT_EQ(r.lowest(ch), kNoLowest);
  }
}

TEST(Recording, ExtremesLeaveErrorReadingsOutFrom32667On) {
  RecordingBuilder b;
  // Errors are left out channel by channel: the second record's temperature is an error, yet its
  // humidity of 400 becomes the lowest.
  ASSERT_TRUE(b.append(10, readings(700, 32666)));
  ASSERT_TRUE(b.append(20, readings(32667, 400)));
  ASSERT_TRUE(b.append(30, readings(-15, 32767)));
  const Recording r = b.finish();
  EXPECT_EQ(r.size(), 3);
  EXPECT_EQ(r.highest(AirTemp), 700);
  EXPECT_EQ(r.lowest(AirTemp), -15);
  EXPECT_EQ(r.highest(Humidity), 32666);  // the last value that still counts as a measurement
  EXPECT_EQ(r.lowest(Humidity), 400);
  EXPECT_EQ(r.reading(AirTemp, 1), 32667);
  EXPECT_EQ(r.clock(2), 30);
  EXPECT_EQ(r.channel(Humidity)[2], 32767);
}

TEST(Recording, ExtremesOfTheLowestReadingAndOfAChannelWithoutMeasurement) {
  RecordingBuilder b;
  // -32768 still counts as a measurement, while the four CO2 values all lie at or above 32667 and
  // leave that channel without extremes.
  const int32_t tair[] = {32666, -32768, 32667, 215};
  const int32_t co2[] = {32763, 32731, 32667, 32767};
  for (int n = 0; n < 4; ++n) {
    ChannelReadings r{};
    r[AirTemp] = tair[n];
    r[CarbonDioxide] = co2[n];
    ASSERT_TRUE(b.append(n, r));
  }
  const Recording r = b.finish();
  EXPECT_EQ(r.highest(AirTemp), 32666);
  EXPECT_EQ(r.lowest(AirTemp), -32768);
  EXPECT_EQ(r.lowest(CarbonDioxide), kNoLowest);  // no measurement at all
  EXPECT_EQ(r.highest(CarbonDioxide), kNoHighest);
  EXPECT_EQ(r.lowest(Humidity), 0);  // a channel the records carry as 0
  EXPECT_EQ(r.highest(Humidity), 0);
}

TEST(Recording, StartClockIsTheFirstRecordsOrTheAnnouncedOne) {
  LoggerDescription d;
  d.startClock = 5000;
  RecordingBuilder b(d);
  // The announced start serves only until a record arrives; then the first record's clock, 7000,
  // takes its place.
  EXPECT_EQ(b.partial().startClock(), 5000);
  b.append(7000, readings(1));
  EXPECT_EQ(b.partial().startClock(), 7000);
}

TEST(Recording, ABuilderHoldsAtMostItsCapacityAndFinishLeavesItEmpty) {
  LoggerDescription d;
  d.model = 97;
  d.announcedCount = 40000;
  RecordingBuilder b(d, kMaxRecords);
  for (int n = 0; n < kMaxRecords; ++n) ASSERT_TRUE(b.append(n, readings(n % 1000)));
  EXPECT_TRUE(b.full());
  // A refused record changes nothing: the size below is still kMaxRecords.
  EXPECT_FALSE(b.append(1, readings(1)));
  const Recording r = b.finish();
  EXPECT_EQ(r.size(), kMaxRecords);
  EXPECT_EQ(r.description().announcedCount, 40000);
  // finish() takes the records away but leaves the description and the capacity in the builder.
  EXPECT_EQ(b.size(), 0);
  EXPECT_EQ(b.description().model, 97);
  EXPECT_EQ(b.capacity(), kMaxRecords);
  // A copy is a value of its own.
  Recording copy = r;
  EXPECT_EQ(copy.size(), kMaxRecords);
  EXPECT_EQ(copy.highest(AirTemp), 999);
}

TEST(Recording, WithoutACapacityABuilderTakesAnyNumberOfRecords) {
  // A month at one-minute intervals, more than a logger holds. The count
  // announced is no promise: even two thousand million reserve no more than a
  // logger's memory at first.
  constexpr int kMonth = 43200;
  for (const int32_t announced : {0, kMonth, 2'000'000'000}) {
    LoggerDescription d;
    d.announcedCount = announced;
    RecordingBuilder b(d);
    EXPECT_FALSE(b.full());
    // Readings repeat every 3000 records, so the highest is 2999 and the last, 43199 % 3000, is
    // 1199.
    for (int n = 0; n < kMonth; ++n) ASSERT_TRUE(b.append(60 * n, readings(n % 3000))) << n;
    const Recording r = b.finish();
    ASSERT_EQ(r.size(), kMonth) << announced;
    EXPECT_EQ(r.clock(kMonth - 1), 60 * (kMonth - 1));
    EXPECT_EQ(r.reading(AirTemp, kMonth - 1), (kMonth - 1) % 3000);
    EXPECT_EQ(r.highest(AirTemp), 2999);
  }
}

}  // namespace
}  // namespace dl
