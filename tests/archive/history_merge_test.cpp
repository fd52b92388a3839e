// The rules that make a logger's history out of its downloads, without a database.
#include "archive/history_merge.h"

#include <gtest/gtest.h>

#include <vector>

#include "archive/record_blob.h"
#include "tests/support/recordings.h"

namespace dl {
namespace {

using test::describe;
using test::recordingFromRecords;
using test::TestRecord;

// Value-initialisation zeroes the channels other than AirTemp, so two results of this helper can
// differ in the air temperature alone.
ChannelReadings air(int32_t reading) {
  ChannelReadings r{};
  r[AirTemp] = reading;
  return r;
}

Recording downloadOf(const std::vector<TestRecord>& records) { return recordingFromRecords(describe(99), records); }

// A history keeps one record per clock value. With clocks {20, 10, 20, 10} the last record at 10
// has index 3 and the last at 20 has index 2, so the answer is {3, 2}: ordered by clock, not by
// position. Clock values compare as unsigned; a signed comparison would put 0x80000000 before 5.
TEST(HistoryMerge, EachClockValueTakesTheLastRecordAtItInClockOrder) {
  struct Case {
    const char* what;
    std::vector<uint32_t> clocks;
    // Indices into clocks, not clock values.
    std::vector<int> expected;
  };
  const std::vector<Case> cases = {
      {"in order", {10, 20, 30}, {0, 1, 2}},
      {"out of order", {30, 10, 20}, {1, 2, 0}},
      {"a clock value twice", {10, 10, 20}, {1, 2}},
      {"repeated out of order", {20, 10, 20, 10}, {3, 2}},
      {"clock values with the top bit set sort after the others", {0x80000000u, 5, 0xFFFFFFFFu}, {1, 0, 2}},
      {"none", {}, {}},
  };
  for (const Case& c : cases) {
    std::vector<TestRecord> records;
    for (const uint32_t clock : c.clocks) records.push_back({clock, {}});
    EXPECT_EQ(distinctByClock(downloadOf(records)), c.expected) << c.what;
  }
}

// 70.1 °F is 21.17 °C, filed as 21.2, which converts back to 70.16 °F and so to 702. A Celsius
// file that brings 702 for a held 701 therefore says nothing new, while 706 is more than rounding
// and replaces it. Error codes are not temperatures and must stay out of this conversion.
TEST(HistoryMerge, AReadingIsNewReplacedOrUnchanged) {
  // A Celsius file holds tenths of °C, so this reading (tenths of °F) comes back
  // from a data file as its neighbour.
  constexpr int32_t kHeld = 701, kFiled = 702;
  // The unit is C here too, so the cases show that rounding is allowed for only when the first
  // field marks a file; a download's 702 replaces 701.
  const ReadingSource download{false, 99, 'C'};
  const ReadingSource celsiusFile{true, 99, 'C'};
  const ReadingSource fahrenheitFile{true, 99, 'F'};
  struct Case {
    const char* what;
    ChannelReadings held, brought;
    ReadingSource source;
    HistoryChange expected;
  };
  const std::vector<Case> cases = {
      {"the same readings", air(kHeld), air(kHeld), download, HistoryChange::Unchanged},
      {"other readings", air(kHeld), air(kHeld + 5), download, HistoryChange::Replaced},
      {"a download brings what it reads", air(kHeld), air(kFiled), download, HistoryChange::Replaced},
      {"a Celsius file brings what it can hold", air(kHeld), air(kFiled), celsiusFile, HistoryChange::Unchanged},
      {"a Celsius file with other readings", air(kHeld), air(kHeld + 5), celsiusFile, HistoryChange::Replaced},
      {"a Fahrenheit file holds the readings themselves", air(kHeld), air(kFiled), fahrenheitFile,
       HistoryChange::Replaced},
      {"an error reading is filed as its code", air(kErrorReadingFrom + 1), air(kErrorReadingFrom + 1), celsiusFile,
       HistoryChange::Unchanged},
  };
  for (const Case& c : cases) EXPECT_EQ(changeOf(c.held, c.brought, c.source), c.expected) << c.what;
}

// The count grows by newRecords, not by the size of the download, and the bounds only ever widen.
// A span with no records has zeros that are not bounds: the first download must give 100 to 200,
// not 0 to 200.
TEST(HistoryMerge, TheLoggersSpanGrowsByTheNewRecords) {
  struct Case {
    const char* what;
    HistorySpan before;
    // When false, first and last carry no meaning. Taking their zeros as clock values would pull
    // the start of the span from 100 down to 0.
    bool hasRecords;
    LoggerClock first, last;
    int newRecords;
    HistorySpan expected;
  };
  const std::vector<Case> cases = {
      {"a first download", {0, 0, 0}, true, 100, 200, 3, {3, 100, 200}},
      {"later records", {3, 100, 200}, true, 150, 300, 2, {5, 100, 300}},
      {"earlier records", {3, 100, 200}, true, 50, 120, 1, {4, 50, 200}},
      {"nothing new", {3, 100, 200}, true, 100, 200, 0, {3, 100, 200}},
      {"a download without records", {3, 100, 200}, false, 0, 0, 0, {3, 100, 200}},
      {"clock values past 2^31", {1, 100, 100}, true, 0x80000000ll, 0xFFFFFFFFll, 2, {3, 100, 0xFFFFFFFFll}},
  };
  for (const Case& c : cases) {
    const HistorySpan after = spanAfterStore(c.before, c.hasRecords, c.first, c.last, c.newRecords);
    EXPECT_EQ(after.records, c.expected.records) << c.what;
    EXPECT_EQ(after.firstClock, c.expected.firstClock) << c.what;
    EXPECT_EQ(after.lastClock, c.expected.lastClock) << c.what;
  }
}

// Downloads 2, 5 and 7 of one logger; a deleted one had supplied clock values 10,
// 20, 30 and 40.
class RestoredReadingsTest : public ::testing::Test {
 protected:
  // Each reading tells where it came from: 210 is download 2 at clock 10, and 521 is the second
  // record of download 5 at clock 20.
  const QByteArray two = packRecords(downloadOf({{10, air(210)}, {20, air(220)}, {30, air(230)}}));
  const QByteArray five = packRecords(downloadOf({{20, air(520)}, {20, air(521)}}));
  const QByteArray seven = packRecords(downloadOf({{30, air(730)}}));

  // One entry per clock value asked for, in the order given to the constructor; 0 stands where no
  // offered download had that clock value.
  static std::vector<int64_t> downloadsOf(const RestoredReadings& r) {
    std::vector<int64_t> out;
    for (const auto& s : r.sources()) out.push_back(s.download);
    return out;
  }
  static std::vector<int32_t> airOf(const RestoredReadings& r) {
    std::vector<int32_t> out;
    for (const auto& s : r.sources()) out.push_back(s.readings[AirTemp]);
    return out;
  }
};

// The highest download number wins whatever the order of the offers. Clock 10 is only in download
// 2; 20 is in 2 and 5, and 5 wins with its last record, 521; 30 is in 2 and 7, and 7 wins with
// 730; 40 is in none.
TEST_F(RestoredReadingsTest, TheLatestOtherDownloadsLastRecordIsPutBack) {
  const std::vector<std::vector<std::pair<int64_t, const QByteArray*>>> orders = {
      {{7, &seven}, {5, &five}, {2, &two}},
      {{2, &two}, {5, &five}, {7, &seven}},
      {{5, &five}, {2, &two}, {7, &seven}},
  };
  for (const auto& order : orders) {
    RestoredReadings restored({10, 20, 30, 40});
    for (const auto& [download, records] : order) restored.offer(download, PackedRecords(*records));
    EXPECT_EQ(downloadsOf(restored), (std::vector<int64_t>{2, 5, 7, 0})) << "first offered " << order[0].first;
    EXPECT_EQ(airOf(restored), (std::vector<int32_t>{210, 521, 730, 0})) << "first offered " << order[0].first;
    EXPECT_FALSE(restored.allFound());  // 40 leaves the history
  }
}

// Download 7 supplies only clock 30, so 20 stays open until download 5 is offered. An empty list
// has nothing left to find and counts as complete from the start.
TEST_F(RestoredReadingsTest, AllAreFoundOnceEachHasADownload) {
  RestoredReadings restored({20, 30});
  EXPECT_FALSE(restored.allFound());
  restored.offer(7, PackedRecords(seven));
  EXPECT_FALSE(restored.allFound());
  restored.offer(5, PackedRecords(five));
  EXPECT_TRUE(restored.allFound());
  EXPECT_TRUE(RestoredReadings({}).allFound());
}

// Only the last byte is missing, and clock 10 belongs to the first of the three records, yet
// nothing is taken: a damaged blob is refused whole rather than read up to the break.
TEST_F(RestoredReadingsTest, RecordsCutShortOfferNothing) {
  RestoredReadings restored({10});
  restored.offer(2, PackedRecords(two.left(two.size() - 1)));
  EXPECT_EQ(downloadsOf(restored), std::vector<int64_t>{0});
}

// The wanted values are 64-bit and the recorded ones 32-bit. Widening 0x80000000 as a signed
// number would give a negative value that never matches the one asked for.
TEST_F(RestoredReadingsTest, ClockValuesPast2To31AreFoundByTheirUnsignedValue) {
  const QByteArray late = packRecords(downloadOf({{0x80000000u, air(1)}, {5, air(2)}}));
  RestoredReadings restored({5, 0x80000000ll});
  restored.offer(3, PackedRecords(late));
  EXPECT_EQ(airOf(restored), (std::vector<int32_t>{2, 1}));
  EXPECT_TRUE(restored.allFound());
}

}  // namespace
}  // namespace dl
