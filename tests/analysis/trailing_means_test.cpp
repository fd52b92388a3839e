// Highest trailing means over fixed windows of time.
#include "analysis/trailing_means.h"

#include <gtest/gtest.h>

#include "tests/support/recordings.h"

namespace dl {
namespace {

using test::recordingWith;

constexpr int32_t kE02 = 32765;

// Three records' worth at the recordings' 60 s interval.
const AveragingGuideline kThreeMinutes{CarbonMonoxide, 180, 5};

TEST(TrailingMeans, TheWhoCarbonMonoxideGuidelines) {
  const std::vector<AveragingGuideline> g = carbonMonoxideGuidelines();
  ASSERT_EQ(g.size(), 4u);
  const int32_t windows[] = {900, 3600, 8 * 3600, 24 * 3600};
  const double values[] = {87, 31, 9, 6};
  for (std::size_t i = 0; i < g.size(); ++i) {
    EXPECT_EQ(g[i].channel, CarbonMonoxide);
    EXPECT_EQ(g[i].windowSeconds, windows[i]);
    EXPECT_EQ(g[i].value, values[i]);
  }
}

TEST(TrailingMeans, FullWindowsByHand) {
  // Windows of three records end at records 2..5: means 3, 6, 5, 3.
  const Recording r = recordingWith(CarbonMonoxide, {0, 3, 6, 9, 0, 0});
  const TrailingMeanResult res = highestTrailingMean(r, wholeRecording(r), kThreeMinutes);
  ASSERT_TRUE(res.highest);
  EXPECT_EQ(*res.highest, 6.0);
  EXPECT_EQ(res.atRecord, 3);
  EXPECT_TRUE(res.exceeded);
  // The first full window counts: 9 in the first three records is no spike of one.
  const Recording early = recordingWith(CarbonMonoxide, {9, 9, 9, 0, 0});
  const TrailingMeanResult first = highestTrailingMean(early, wholeRecording(early), kThreeMinutes);
  EXPECT_EQ(first.highest, 9.0);
  EXPECT_EQ(first.atRecord, 2);
  // A partial window at the start does not: 9 alone at the first record.
  const Recording spike = recordingWith(CarbonMonoxide, {9, 0, 0, 0});
  EXPECT_EQ(highestTrailingMean(spike, wholeRecording(spike), kThreeMinutes).highest, 3.0);
}

TEST(TrailingMeans, ExceededOnlyAboveTheValue) {
  const Recording r = recordingWith(CarbonMonoxide, {5, 5, 5, 5});
  const TrailingMeanResult at = highestTrailingMean(r, wholeRecording(r), kThreeMinutes);
  EXPECT_EQ(at.highest, 5.0);
  EXPECT_EQ(at.atRecord, 2);  // the first of equal means
  EXPECT_FALSE(at.exceeded);
}

TEST(TrailingMeans, ErrorReadingsAndShortRanges) {
  // The error reading is left out of its windows: (3+6)/2, (6+9)/2, then (6+9+0)/3.
  const Recording r = recordingWith(CarbonMonoxide, {3, kE02, 6, 9, 0});
  const TrailingMeanResult res = highestTrailingMean(r, wholeRecording(r), kThreeMinutes);
  EXPECT_EQ(res.highest, 7.5);
  EXPECT_EQ(res.atRecord, 3);
  // A window without a measurement has no mean.
  const Recording gap = recordingWith(CarbonMonoxide, {kE02, kE02, kE02, 1});
  EXPECT_EQ(highestTrailingMean(gap, wholeRecording(gap), kThreeMinutes).highest, 1.0);
  const Recording errors = recordingWith(CarbonMonoxide, {kE02, kE02, kE02});
  EXPECT_FALSE(highestTrailingMean(errors, wholeRecording(errors), kThreeMinutes).highest);
  // A range shorter than the window: no full window.
  const TrailingMeanResult shortRange = highestTrailingMean(r, {1, 2}, kThreeMinutes);
  EXPECT_FALSE(shortRange.highest);
  EXPECT_EQ(shortRange.atRecord, -1);
  EXPECT_FALSE(shortRange.exceeded);
  // Within a window, only the range's records count.
  EXPECT_EQ(highestTrailingMean(r, {2, 4}, kThreeMinutes).highest, 5.0);
}

TEST(TrailingMeans, WindowsFollowTheClockAcrossGaps) {
  // Records at 0, 60, 120, then 600 s: the window ending at 600 holds it alone.
  LoggerDescription d = test::describe(99);
  std::vector<test::TestRecord> records(4);
  const LoggerClock clocks[] = {0, 60, 120, 600};
  const int32_t co[] = {1, 1, 1, 20};
  for (int i = 0; i < 4; ++i) {
    records[static_cast<std::size_t>(i)].clock = 1000000 + clocks[i];
    records[static_cast<std::size_t>(i)].readings[CarbonMonoxide] = co[i];
  }
  const Recording r = test::recordingFromRecords(d, records);
  const TrailingMeanResult res = highestTrailingMean(r, wholeRecording(r), kThreeMinutes);
  EXPECT_EQ(res.highest, 20.0);
  EXPECT_EQ(res.atRecord, 3);
}

TEST(TrailingMeans, FifteenMinutesOfMinuteReadings) {
  // 16 readings a minute apart, 1 then fifteen of 100: the window ending at the
  // last holds the fifteen (100); the one before it 1 and fourteen 100s.
  std::vector<int32_t> co(16, 100);
  co[0] = 1;
  const Recording r = recordingWith(CarbonMonoxide, co);
  const TrailingMeanResult res = highestTrailingMean(r, wholeRecording(r), carbonMonoxideGuidelines()[0]);
  EXPECT_EQ(res.highest, 100.0);
  EXPECT_EQ(res.atRecord, 15);
  EXPECT_TRUE(res.exceeded);
  EXPECT_DOUBLE_EQ(*highestTrailingMean(r, {0, 14}, carbonMonoxideGuidelines()[0]).highest, (1 + 14 * 100) / 15.0);
  // An hour's window needs an hour of readings.
  EXPECT_FALSE(highestTrailingMean(r, wholeRecording(r), carbonMonoxideGuidelines()[1]).highest);
}

}  // namespace
}  // namespace dl
