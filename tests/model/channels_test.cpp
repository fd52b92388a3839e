#include <gtest/gtest.h>

#include "model/channels.h"

namespace dl {
namespace {

TEST(Channels, ErrorCodesAndModelTables) {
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
  EXPECT_EQ(modelChannelCount(95), 0);
  EXPECT_FALSE(modelHasChannel(100, AirTemp));
}

}  // namespace
}  // namespace dl
