#include <gtest/gtest.h>

#include "model/channels.h"

namespace dl {
namespace {

TEST(Channels, ErrorCodes) {
  EXPECT_EQ(errorCodeText(32763), "E04");
  EXPECT_EQ(errorCodeText(32731), "E36");
  EXPECT_EQ(errorCodeText(32667), "E100");
  EXPECT_EQ(errorCodeText(32767), "E00");
  EXPECT_FALSE(isErrorReading(32666));
  EXPECT_TRUE(isErrorReading(32667));
}

}  // namespace
}  // namespace dl
