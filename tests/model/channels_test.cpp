/*
 * Checks the boundary and text of error readings, and the display name of a model code.
 */
#include <gtest/gtest.h>

#include "model/channels.h"
#include "model/model_name.h"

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

TEST(ModelName, IsTheLoggersOwnNameWithTheCodeTheFilesCarry) {
  // Codes 95 and 100 lie just outside the known range; they and 0 must give a text that still
  // shows the code, not an empty name.
  const struct {
    int32_t code;
    const char* name;
  } cases[] = {{96, "40361 (96)"},        {97, "40362 (97)"},          {98, "40363 (98)"},     {99, "40364 (99)"},
               {95, "unknown (code 95)"}, {100, "unknown (code 100)"}, {0, "unknown (code 0)"}};
  for (const auto& c : cases) EXPECT_EQ(modelDisplayName(c.code), c.name) << c.code;
}

}  // namespace
}  // namespace dl
