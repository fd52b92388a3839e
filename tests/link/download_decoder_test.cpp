/*
 * Checks how download blocks from a logger become records in a recording, and when the decoder
 * says that the download goes on, is complete or has no more room. Most tests announce a model and
 * a count through the fixture, build a block with the test helper, decode it, and then compare the
 * partial recording and the link state with values worked out by hand. The recording and link
 * state persist between decode calls, so a second block continues where the first stopped. The
 * last test decodes a single slot directly from a model description, with neither recording nor
 * link state.
 */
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
  // Replaces the recording but resets nothing in the link state except the pending command, so
  // tick values from an earlier block survive a second call within one test. Call it before
  // alreadyHeld, whose records it would otherwise discard.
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
    // The filler readings are all zero, so records decoded afterwards stand out from them.
    ChannelReadings none{};
    while (records.size() < n) records.append(0, none);
  }
  const Recording& held() const { return records.partial(); }
};

// Wire words of record r: distinct per record and word, so a misaligned decode shows.
std::vector<int16_t> words(int model, int r) {
  std::vector<int16_t> w;
  // Record 4, word 0 gives 600 + 40 + 0 = 640. The values stay distinct as long as a record has at
  // most ten words; an eleventh would equal the first word of the next record.
  for (int k = 0; k < loggerModel(model)->recordWords; ++k) w.push_back(static_cast<int16_t>(600 + 10 * r + k));
  return w;
}

TEST_F(DownloadDecoder, EachModelKeepsItsChannelsFromEveryRecordSlot) {
  for (const LoggerModel& m : loggerModels()) {
    // The channel of each wire word: the recorded ones in channel order; the words
    // past them (model 99's fifth) are passed over.
    std::vector<int> channels;
    for (int ch = 0; ch < kChannelCount; ++ch)
      if (m.recorded[static_cast<std::size_t>(ch)]) channels.push_back(ch);
    const int n = m.blockRecords;
    // The announced 1000 is more than one block brings, so the result must be More and every slot
    // of the block is kept.
    begin(m.code, 1000);
    std::vector<std::vector<int16_t>> recs;
    for (int r = 0; r < n; ++r) recs.push_back(words(m.code, r));
    Bytes block = test::downloadBlock(m.code, recs);
    ASSERT_EQ(static_cast<int>(block.size()), downloadBlockLength(m.code));
    EXPECT_EQ(decodeDownloadBlock(records, st, block.data()), BlockResult::More);
    ASSERT_EQ(held().size(), n) << m.code;
    for (int r = 0; r < n; ++r) {
      for (std::size_t k = 0; k < channels.size(); ++k) {
        EXPECT_EQ(held().reading(channels[k], r), 600 + 10 * r + static_cast<int>(k))
            << "model " << m.code << " record " << r << " word " << k;
      }
      // Channels the model lacks read 0.
      for (int ch = 0; ch < kChannelCount; ++ch) {
        if (modelHasChannel(m.code, ch)) continue;
        EXPECT_EQ(held().reading(ch, r), 0) << m.code << " ch " << ch;
      }
      // Dew point and wet bulb where the model computes them.
      if (m.computed[DewPoint]) {
        const ComputedReadings c = computeDewPointAndWetBulb(held().reading(AirTemp, r), held().reading(Humidity, r));
        EXPECT_EQ(held().reading(DewPoint, r), c.dp) << m.code;
        EXPECT_EQ(held().reading(WetBulb, r), c.wbt) << m.code;
      }
    }
    // After a block that leaves records outstanding, the download command stays pending and both
    // tick counters hold the values for awaiting the next block.
    EXPECT_EQ(st.pendingCommand, 'd');
    EXPECT_EQ(st.phaseTicks, 20u);
    EXPECT_EQ(st.resendTicks, 5);
  }
}

TEST_F(DownloadDecoder, DewPointAndWetBulbAreComputedForHumidityModelsOnly) {
  begin(97, 3);
  // Record 0 is a normal reading; record 1 has an error value as its air temperature and record 2
  // has one as its humidity. An error in either input is passed on as both computed readings,
  // instead of being used in the calculation.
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
  // The first word follows one leading byte, high byte first: -200 is 0xFF38 in two's complement.
  EXPECT_EQ(block[1], 0xFF);
  EXPECT_EQ(block[2], 0x38);
  decodeDownloadBlock(records, st, block.data());
  EXPECT_EQ(held().reading(AirTemp, 0), -200);
  EXPECT_EQ(held().reading(AirTemp, 1), -1);
  EXPECT_EQ(held().reading(AirTemp, 2), 32767);
  EXPECT_EQ(held().clock(0), 5000);
  EXPECT_EQ(held().clock(1), 5030);
  // Clocks follow from start and interval: 5000 + 4 * 30 = 5120.
  EXPECT_EQ(held().clock(4), 5120);
}

TEST_F(DownloadDecoder, ClockValuesWrapAsUnsignedCounts) {
  // The start lies 16 below the unsigned 32-bit limit, so record 2, 20 later, wraps round to 4.
  begin(97, 3, static_cast<int32_t>(0xFFFFFFF0u), 10);
  Bytes block = test::downloadBlock(97, {words(97, 0), words(97, 1), words(97, 2)});
  decodeDownloadBlock(records, st, block.data());
  EXPECT_EQ(held().clock(2), 0x00000004u);
}

TEST_F(DownloadDecoder, CountReachedInsideABlockIgnoresTheRestAndClearsThePendingCommand) {
  begin(97, 30);
  std::vector<std::vector<int16_t>> recs;
  for (int r = 0; r < 25; ++r) recs.push_back(words(97, r));
  Bytes block = test::downloadBlock(97, recs);
  EXPECT_EQ(decodeDownloadBlock(records, st, block.data()), BlockResult::More);
  st.resendTicks = 2;
  // The same block is decoded again: 25 records are held and 30 announced, so slots 0 to 4
  // complete the count. Record 29 therefore comes from slot 4 and reads 640.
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
  // The 900 belongs to the record whose air temperature is an error value: readings are left out
  // per channel, not per record.
  EXPECT_EQ(held().highest(CarbonDioxide), 900);
}

TEST_F(DownloadDecoder, NothingIsKeptForACountOfZeroOrBelow) {
  for (int32_t count : {0, -1, -32768}) {
    begin(97, count);
    Bytes block = test::downloadBlock(97, {words(97, 0)});
    // A count that is already met ends the download at once, before the block's first slot is
    // stored.
    EXPECT_EQ(decodeDownloadBlock(records, st, block.data()), BlockResult::CountReached) << count;
    EXPECT_EQ(held().size(), 0);
  }
}

TEST_F(DownloadDecoder, TheRecordingNeverGrowsBeyondItsCapacity) {
  begin(96, 32767);
  // Leaves room for 10 of the block's 35 records, while the announced count is still out of reach.
  alreadyHeld(kMaxRecords - 10);
  std::vector<std::vector<int16_t>> recs;
  for (int r = 0; r < 35; ++r) recs.push_back({700, 1, 800});
  Bytes block = test::downloadBlock(96, recs);
  EXPECT_EQ(decodeDownloadBlock(records, st, block.data()), BlockResult::RecordingFull);
  EXPECT_EQ(held().size(), kMaxRecords);
  EXPECT_EQ(held().clock(kMaxRecords - 1), 1000 + 60 * (kMaxRecords - 1));
  // A further block on a full recording gives the same result and adds nothing.
  EXPECT_EQ(decodeDownloadBlock(records, st, block.data()), BlockResult::RecordingFull);
  EXPECT_EQ(held().size(), kMaxRecords);
  EXPECT_EQ(st.pendingCommand, 'd');  // not complete: the caller ends the download
}

TEST_F(DownloadDecoder, ExactlyFullRecordingWithExactlyThatCountIsComplete) {
  begin(97, kMaxRecords);
  alreadyHeld(kMaxRecords - 25);
  std::vector<std::vector<int16_t>> recs(25, words(97, 1));
  Bytes block = test::downloadBlock(97, recs);
  // The last record meets the count and fills the recording at once; the count takes precedence,
  // so this is a completed download and not an overflow.
  EXPECT_EQ(decodeDownloadBlock(records, st, block.data()), BlockResult::CountReached);
}

// A model that is not in the table, as a new row would describe it: humidity and
// velocity in records of four words, the fourth passed over.
TEST(RecordSlot, ARowTheTableDoesNotHoldYetIsDecodedByItsOwnFields) {
  const LoggerModel future{.code = 100,
                           .name = "40365",
                           .recorded = channelSet({AirTemp, Humidity, AirVelocity}),
                           .computed = channelSet({DewPoint, WetBulb}),
                           .recordWords = 4,
                           .blockRecords = 30,
                           .offered = channelSet({AirTemp, Humidity, DewPoint, WetBulb, AirVelocity}),
                           .humidityAxis = std::nullopt,
                           .velocityAxis = std::nullopt};
  EXPECT_EQ(downloadBlockLength(future), 30 * 4 * 2 + 2);
  const uint8_t slot[] = {0x02, 0xD0, 0x01, 0xC2, 0x00, 0x19, 0x7F, 0xFF};  // 720, 450, 25, (passed over)
  // Words go to the recorded channels in channel order, so the third word lands in air velocity,
  // and the carbon channels this row does not record stay 0. The bytes 0x02, 0xD0 make 2 * 256 +
  // 208 = 720.
  const ChannelReadings r = decodeRecordSlot(future, slot);
  EXPECT_EQ(r[AirTemp], 720);
  EXPECT_EQ(r[Humidity], 450);
  EXPECT_EQ(r[AirVelocity], 25);
  const ComputedReadings c = computeDewPointAndWetBulb(720, 450);
  EXPECT_EQ(r[DewPoint], c.dp);
  EXPECT_EQ(r[WetBulb], c.wbt);
  EXPECT_EQ(r[CarbonMonoxide], 0);
  EXPECT_EQ(r[CarbonDioxide], 0);
}

}  // namespace
}  // namespace dl
