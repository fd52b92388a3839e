#include <gtest/gtest.h>

#include "link/download_decoder.h"
#include "link_test_support.h"
#include "model/units.h"

namespace dl {
namespace {

using test::Bytes;

class DownloadDecoder : public ::testing::Test {
 protected:
  RecordingBuilder records;
  LinkState st;
  void begin(int model, int32_t count, int32_t start = 1000, int32_t rate = 60) {
    LoggerDescription d;
    d.model = model;
    d.announcedCount = count;
    d.sampleInterval = rate;
    d.startClock = start;
    records = RecordingBuilder(d);
    st.pendingCommand = 'd';
  }
  // Fills the recording up to `n` records, as if earlier blocks had brought them.
  void alreadyHeld(int n) {
    ChannelReadings none{};
    while (records.size() < n) records.append(0, none);
  }
  const Recording& held() const { return records.partial(); }
};

// Wire words of record r: distinct per record and word, so a misaligned decode shows.
std::vector<int16_t> words(int model, int r) {
  std::vector<int16_t> w;
  for (int k = 0; k < kRecordWords[model - 96]; ++k) w.push_back(static_cast<int16_t>(600 + 10 * r + k));
  return w;
}

TEST_F(DownloadDecoder, EachModelKeepsItsChannelsFromEveryRecordSlot) {
  const struct {
    int model;
    std::vector<int> channels;  // channel of each wire word, -1 for a word not kept
  } cases[] = {
      {96, {AirTemp, CarbonMonoxide, CarbonDioxide}},
      {97, {AirTemp, Humidity, CarbonMonoxide, CarbonDioxide}},
      {98, {AirTemp, Humidity, CarbonDioxide}},
      {99, {AirTemp, Humidity, CarbonMonoxide, CarbonDioxide, -1}},  // the fifth word is passed over
  };
  for (const auto& c : cases) {
    const int n = kBlockRecords[c.model - 96];
    begin(c.model, 1000);
    std::vector<std::vector<int16_t>> recs;
    for (int r = 0; r < n; ++r) recs.push_back(words(c.model, r));
    Bytes block = test::downloadBlock(c.model, recs);
    ASSERT_EQ(static_cast<int>(block.size()), downloadBlockLength(c.model));
    EXPECT_EQ(decodeDownloadBlock(records, st, block.data()), BlockResult::More);
    ASSERT_EQ(held().size(), n) << c.model;
    for (int r = 0; r < n; ++r) {
      for (std::size_t k = 0; k < c.channels.size(); ++k) {
        if (c.channels[k] < 0) continue;
        EXPECT_EQ(held().reading(c.channels[k], r), 600 + 10 * r + static_cast<int>(k))
            << "model " << c.model << " record " << r << " word " << k;
      }
      // Channels the model lacks read 0.
      for (int ch = 0; ch < kChannelCount; ++ch) {
        if (modelHasChannel(c.model, ch)) continue;
        EXPECT_EQ(held().reading(ch, r), 0) << c.model << " ch " << ch;
      }
    }
    EXPECT_EQ(st.pendingCommand, 'd');
    EXPECT_EQ(st.phaseTicks, 20u);
    EXPECT_EQ(st.resendTicks, 5);
  }
}

TEST_F(DownloadDecoder, DewPointAndWetBulbAreComputedForHumidityModelsOnly) {
  begin(97, 3);
  Bytes block = test::downloadBlock(97, {{720, 450, 2, 800}, {32731, 450, 2, 800}, {720, 32763, 2, 800}});
  EXPECT_EQ(decodeDownloadBlock(records, st, block.data()), BlockResult::CountReached);
  const ComputedReadings ok = computeDewPointAndWetBulb(720, 450);
  EXPECT_EQ(held().reading(DewPoint, 0), ok.dp);
  EXPECT_EQ(held().reading(WetBulb, 0), ok.wbt);
  EXPECT_LT(held().reading(DewPoint, 0), 720);  // a plausible dew point below the air temperature
  EXPECT_EQ(held().reading(DewPoint, 1), 32731);
  EXPECT_EQ(held().reading(WetBulb, 1), 32731);
  EXPECT_EQ(held().reading(DewPoint, 2), 32763);
  EXPECT_EQ(held().reading(WetBulb, 2), 32763);

  begin(96, 1);
  block = test::downloadBlock(96, {{720, 5, 900}});
  decodeDownloadBlock(records, st, block.data());
  EXPECT_EQ(held().reading(DewPoint, 0), 0);  // no humidity channel: nothing computed
  EXPECT_EQ(held().reading(WetBulb, 0), 0);
}

TEST_F(DownloadDecoder, NegativeValuesAndClockValues) {
  begin(98, 5, 5000, 30);
  Bytes block = test::downloadBlock(98, {{-200, 400, 500}, {-1, 400, 500}, {32767, 400, 500}});
  EXPECT_EQ(block[1], 0xFF);
  EXPECT_EQ(block[2], 0x38);
  decodeDownloadBlock(records, st, block.data());
  EXPECT_EQ(held().reading(AirTemp, 0), -200);
  EXPECT_EQ(held().reading(AirTemp, 1), -1);
  EXPECT_EQ(held().reading(AirTemp, 2), 32767);
  EXPECT_EQ(held().clock(0), 5000);
  EXPECT_EQ(held().clock(1), 5030);
  EXPECT_EQ(held().clock(4), 5120);
}

TEST_F(DownloadDecoder, ClockValuesWrapAsUnsignedCounts) {
  begin(97, 3, static_cast<int32_t>(0xFFFFFFF0u), 10);
  Bytes block = test::downloadBlock(97, {words(97, 0), words(97, 1), words(97, 2)});
  decodeDownloadBlock(records, st, block.data());
  EXPECT_EQ(static_cast<uint32_t>(held().clock(2)), 0x00000004u);
}

TEST_F(DownloadDecoder, CountReachedInsideABlockIgnoresTheRestAndClearsThePendingCommand) {
  begin(97, 30);
  std::vector<std::vector<int16_t>> recs;
  for (int r = 0; r < 25; ++r) recs.push_back(words(97, r));
  Bytes block = test::downloadBlock(97, recs);
  EXPECT_EQ(decodeDownloadBlock(records, st, block.data()), BlockResult::More);
  st.resendTicks = 2;
  EXPECT_EQ(decodeDownloadBlock(records, st, block.data()), BlockResult::CountReached);
  ASSERT_EQ(held().size(), 30);  // slot 5 of the second block on was not kept
  EXPECT_EQ(held().reading(AirTemp, 29), 600 + 10 * 4);
  EXPECT_EQ(held().clock(29), 1000 + 60 * 29);
  EXPECT_EQ(st.pendingCommand, 0);
  EXPECT_EQ(st.resendTicks, 0);
}

TEST_F(DownloadDecoder, ExtremesLeaveErrorReadingsOut) {
  begin(97, 3);
  Bytes block = test::downloadBlock(97, {{650, 400, 1, 700}, {32763, 410, 2, 900}, {780, 420, 3, 800}});
  decodeDownloadBlock(records, st, block.data());
  EXPECT_EQ(held().highest(AirTemp), 780);
  EXPECT_EQ(held().lowest(AirTemp), 650);
  EXPECT_EQ(held().highest(CarbonDioxide), 900);
}

TEST_F(DownloadDecoder, NothingIsKeptForACountOfZeroOrBelow) {
  for (int32_t count : {0, -1, -32768}) {
    begin(97, count);
    Bytes block = test::downloadBlock(97, {words(97, 0)});
    EXPECT_EQ(decodeDownloadBlock(records, st, block.data()), BlockResult::CountReached) << count;
    EXPECT_EQ(held().size(), 0);
  }
}

TEST_F(DownloadDecoder, TheRecordingNeverGrowsBeyondItsCapacity) {
  begin(96, 32767);
  alreadyHeld(kMaxRecords - 10);
  std::vector<std::vector<int16_t>> recs;
  for (int r = 0; r < 35; ++r) recs.push_back({700, 1, 800});
  Bytes block = test::downloadBlock(96, recs);
  EXPECT_EQ(decodeDownloadBlock(records, st, block.data()), BlockResult::RecordingFull);
  EXPECT_EQ(held().size(), kMaxRecords);
  EXPECT_EQ(held().clock(kMaxRecords - 1), 1000 + 60 * (kMaxRecords - 1));
  EXPECT_EQ(decodeDownloadBlock(records, st, block.data()), BlockResult::RecordingFull);
  EXPECT_EQ(held().size(), kMaxRecords);
  EXPECT_EQ(st.pendingCommand, 'd');  // not complete: the caller ends the download
}

TEST_F(DownloadDecoder, ExactlyFullRecordingWithExactlyThatCountIsComplete) {
  begin(97, kMaxRecords);
  alreadyHeld(kMaxRecords - 25);
  std::vector<std::vector<int16_t>> recs(25, words(97, 1));
  Bytes block = test::downloadBlock(97, recs);
  EXPECT_EQ(decodeDownloadBlock(records, st, block.data()), BlockResult::CountReached);
}

}  // namespace
}  // namespace dl
