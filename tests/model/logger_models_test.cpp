#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "model/logger_models.h"

namespace dl {
namespace {

std::vector<int> channelsIn(const ChannelSet& set) {
  std::vector<int> out;
  for (int ch = 0; ch < kChannelCount; ++ch)
    if (set[static_cast<std::size_t>(ch)]) out.push_back(ch);
  return out;
}

// What the loggers send and the data files hold: fixed by the loggers, so written
// out here rather than taken from the table.
TEST(LoggerModels, EachModelKeepsTheLoggersWireAndFileFormat) {
  const struct {
    int32_t code;
    const char* name;
    std::vector<int> wire;  // channels of a record's words, in order
    int blockLength;
    int fileColumns;  // value columns of a data-file record line
  } known[] = {
      {96, "40361", {AirTemp, CarbonMonoxide, CarbonDioxide}, 212, 3},
      {97, "40362", {AirTemp, Humidity, CarbonMonoxide, CarbonDioxide}, 202, 6},
      {98, "40363", {AirTemp, Humidity, CarbonDioxide}, 212, 5},
      {99, "40364", {AirTemp, Humidity, CarbonMonoxide, CarbonDioxide}, 202, 6},
  };
  ASSERT_EQ(loggerModels().size(), std::size(known)) << "a model without its formats written out here";
  for (std::size_t i = 0; i < std::size(known); ++i) {
    const auto& k = known[i];
    const LoggerModel& m = loggerModels()[i];  // the order the version text is matched in
    EXPECT_EQ(m.code, k.code);
    EXPECT_STREQ(m.name, k.name) << k.code;
    EXPECT_EQ(channelsIn(m.recorded), k.wire) << k.code;
    EXPECT_EQ(downloadBlockLength(k.code), k.blockLength) << k.code;
    EXPECT_EQ(modelChannelCount(k.code), k.fileColumns) << k.code;
  }
}

TEST(LoggerModels, EveryRowHoldsTogether) {
  std::set<int32_t> codes;
  std::set<std::string> names;
  for (const LoggerModel& m : loggerModels()) {
    EXPECT_TRUE(codes.insert(m.code).second) << "code " << m.code << " twice";
    EXPECT_TRUE(names.insert(m.name).second) << "name " << m.name << " twice";
    // The version text is matched on five characters.
    EXPECT_EQ(std::string(m.name).size(), 5u) << m.code;
    // A record's words hold at least its recorded channels.
    EXPECT_GE(m.recordWords, static_cast<int>(channelsIn(m.recorded).size())) << m.code;
    EXPECT_GT(m.blockRecords, 0) << m.code;
    for (int ch = 0; ch < kChannelCount; ++ch) {
      const auto c = static_cast<std::size_t>(ch);
      // Only dew point and wet bulb are computed, only from a recorded air
      // temperature and humidity, and never also taken from the record.
      if (m.computed[c]) {
        EXPECT_TRUE(ch == DewPoint || ch == WetBulb) << m.code << " computes " << ch;
        EXPECT_TRUE(m.recorded[AirTemp] && m.recorded[Humidity]) << m.code;
        EXPECT_FALSE(m.recorded[c]) << m.code;
      }
      // Whatever the model has, the panel offers.
      if (modelHasChannel(m, ch)) {
        EXPECT_TRUE(m.offered[c]) << m.code << " hides " << ch;
      }
    }
    // Dew point and wet bulb come together wherever humidity is recorded.
    EXPECT_EQ(m.computed[DewPoint], m.recorded[Humidity]) << m.code;
    EXPECT_EQ(m.computed[WetBulb], m.recorded[Humidity]) << m.code;
    // An axis is held only where the model gives it no readings.
    EXPECT_FALSE(m.humidityAxis && m.recorded[Humidity]) << m.code;
    EXPECT_FALSE(m.velocityAxis && m.recorded[AirVelocity]) << m.code;
  }
  // An emptied recording holds a model that exists.
  EXPECT_TRUE(isValidModel(kClearedStateModel));
}

TEST(LoggerModels, CodesNoModelHasGiveNothing) {
  for (const int64_t code : {int64_t{0}, int64_t{95}, int64_t{100}, int64_t{-99}, int64_t{96} + (int64_t{1} << 32)}) {
    EXPECT_EQ(loggerModel(code), nullptr) << code;
    EXPECT_FALSE(isValidModel(code)) << code;
  }
  for (const int32_t code : {0, 95, 100, -1}) {
    EXPECT_EQ(modelChannelCount(code), 0) << code;
    EXPECT_EQ(downloadBlockLength(code), 0) << code;
    for (int ch = 0; ch < kChannelCount; ++ch) EXPECT_FALSE(modelHasChannel(code, ch)) << code;
  }
  // Channel numbers outside the eight belong to no model.
  EXPECT_FALSE(modelHasChannel(97, -1));
  EXPECT_FALSE(modelHasChannel(97, kChannelCount));
}

}  // namespace
}  // namespace dl
