#include <gtest/gtest.h>

#include <memory>

#include "model/channels.h"
#include "model/record_store.h"
#include "views/clear_chart_table.h"
#include "views/null_ui.h"

namespace dl {
namespace {

TEST(Channels, ErrorCodesAndModelTables) {
  // The number is the distance below 32767: 32767 - 32763 = 4 gives "E04", and 32767 - 32667 = 100
  // gives "E100".
  EXPECT_EQ(errorCodeText(32763), "E04");
  EXPECT_EQ(errorCodeText(32731), "E36");
  EXPECT_EQ(errorCodeText(32667), "E100");
  EXPECT_EQ(errorCodeText(32767), "E00");
  EXPECT_FALSE(isErrorReading(32666));
  EXPECT_TRUE(isErrorReading(32667));
  const int lengths[] = {212, 202, 212, 202};
  const int channels[] = {3, 6, 5, 6};
  for (int m = 96; m <= 99; ++m) {
    EXPECT_EQ(downloadBlockLength(m), lengths[m - 96]) << m;
    EXPECT_EQ(modelChannelCount(m), channels[m - 96]) << m;
  }
  // Models outside 96 to 99 have no channels, and asking about them is allowed.
  EXPECT_EQ(modelChannelCount(95), 0);
  EXPECT_FALSE(modelHasChannel(100, Tair));
}

class StoreTest : public ::testing::Test {
 protected:
  std::unique_ptr<RecordStore> store = std::make_unique<RecordStore>();
};

TEST_F(StoreTest, ClearedState) {
  // Fields are given other values first, so the checks below show what clearing resets and what it
  // leaves.
  store->loggedRecNo = 7;
  store->at(Tair, 3) = 5;
  store->arrcRtc[3] = 99;
  store->at(kMappedRowCO2, 3) = 42;
  store->eStartTime = 77;
  store->clearFile_InfoData();
  store->allMinMax_Init();
  EXPECT_EQ(store->loggedRecNo, 0);
  EXPECT_EQ(store->currProductId, 99);
  EXPECT_EQ(store->eUnit, 'C');
  EXPECT_EQ(store->eId, "---------");
  EXPECT_EQ(store->eSampleRate, 1);
  EXPECT_EQ(store->at(Tair, 3), 0);
  EXPECT_EQ(store->arrcRtc[3], 0);
  EXPECT_EQ(store->at(kMappedRowCO2, 3), 42);  // mapped rows are left alone
  EXPECT_EQ(store->eStartTime, 77);
  for (int n = 0; n < kStoreCapacity; ++n) ASSERT_EQ(store->xArrIdx[n], n + 1);
  for (int ch = 0; ch < kChannelCount; ++ch) {
    // The starting values are inverted: the minimum begins at the lowest error code and the
    // maximum at the lowest 16-bit value, so a first measurement can replace both.
    EXPECT_EQ(store->logMinVal[ch], 32667);
    EXPECT_EQ(store->logMaxVal[ch], -32768);
  }
}

TEST_F(StoreTest, ExtremesLeaveOutErrorReadings) {
  store->allMinMax_Init();
  // 32666 is the highest value that still counts as a measurement; 32667 is the first error and
  // must not raise the maximum.
  const int32_t tair[] = {32666, -32768, 32667, 215};
  const int32_t co2[] = {32763, 32731, 32667, 32767};
  for (int n = 0; n < 4; ++n) {
    store->at(Tair, n) = tair[n];
    store->at(CO2, n) = co2[n];
    store->GetAllMaxMinVal(n);
  }
  EXPECT_EQ(store->logMaxVal[Tair], 32666);
  EXPECT_EQ(store->logMinVal[Tair], -32768);
  EXPECT_EQ(store->logMinVal[CO2], 32667);  // no measurement at all
  EXPECT_EQ(store->logMaxVal[CO2], -32768);
  EXPECT_EQ(store->logMinVal[RH], 0);  // channels without data hold 0
  EXPECT_EQ(store->logMaxVal[RH], 0);
  store->GetAllMaxMinVal(kStoreCapacity);  // out of range: ignored
}

class RecordingUi : public NullUi {
 public:
  std::string calls;
  void updatPannel() override { calls += "P"; }
  void updatUnit() override { calls += "U"; }
  void chartMinMax_Map_process() override { calls += "M"; }
  void update_chart(bool rescale) override { calls += rescale ? "C1" : "C0"; }
  void update_table(bool fill) override { calls += fill ? "T1" : "T0"; }
};

TEST_F(StoreTest, ClearChartTableResetsFlagsAndRefreshesInOrder) {
  RecordingUi ui;
  store->currProductId = 97;
  store->eUnit = 'F';
  store->loggerDownloaded = true;
  store->fileOpened = true;
  store->loggedRecNo = 3;
  store->logMaxVal[0] = 5;
  clear_chart_table(*store, ui);
  // Panel, unit, extremes, chart with rescale, then table without fill.
  EXPECT_EQ(ui.calls, "PUMC1T0");
  EXPECT_EQ(store->currProductId, 99);
  EXPECT_EQ(store->eUnit, 'C');
  EXPECT_FALSE(store->loggerDownloaded);
  EXPECT_FALSE(store->fileOpened);
  EXPECT_EQ(store->loggedRecNo, 0);
  EXPECT_EQ(store->logMaxVal[0], -32768);
}

}  // namespace
}  // namespace dl
