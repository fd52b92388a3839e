/*
 * Checks the link's byte-level helpers on plain buffers, with no port or logger involved. Commands
 * are built as a letter, an optional value and a checksum byte that brings the sum of the whole
 * frame to zero modulo 256. For the way back, the tests fix how long a reply is from its first
 * byte and the model, and how its text field is read. The expected bytes are mostly written out by
 * hand, so a change in the wire format shows up here first.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "link/frames.h"
#include "link_test_support.h"

namespace dl {
namespace {

using test::Bytes;

// Copies only the n bytes the builder reported, so leftovers in the rest of the buffer do not
// affect a comparison.
Bytes frameOf(const uint8_t* buf, int n) { return Bytes(buf, buf + n); }

// Letter and checksum add up to 0x100, for example 0x69 + 0x97.
TEST(CommandFrames, BareFramesAreConstant) {
  const struct {
    uint8_t letter;
    Bytes frame;
  } cases[] = {{'i', {0x69, 0x97}}, {'s', {0x73, 0x8D}}, {'v', {0x76, 0x8A}}, {'d', {0x64, 0x9C}}, {'Q', {0x51, 0xAF}}};
  for (const auto& c : cases) {
    uint8_t buf[kCommandBufferSize];
    const int n = buildBareFrame(c.letter, buf);
    EXPECT_EQ(frameOf(buf, n), c.frame) << c.letter;
  }
}

// 0x43 + 0x12 + 0x34 + 0x56 + 0x78 is 0x157, which leaves 0x57 in eight bits; 0xA9 brings it to
// zero.
TEST(CommandFrames, ClockFrameCarriesTheValueMostSignificantByteFirst) {
  uint8_t buf[kCommandBufferSize];
  const int n = buildClockFrame(0x12345678u, buf);
  EXPECT_EQ(frameOf(buf, n), (Bytes{0x43, 0x12, 0x34, 0x56, 0x78, 0xA9}));
}

TEST(CommandFrames, IdFrameIsTwelveBytesWithTheFieldZeroFilled) {
  uint8_t buf[kCommandBufferSize];
  // Leftovers of an earlier, longer ID must not show behind a short one.
  std::memset(buf, 'X', sizeof buf);
  int n = buildIdFrame("KX-007", buf);
  // One letter, ten bytes of ID and one checksum byte, however short the ID is.
  ASSERT_EQ(n, 12);
  EXPECT_EQ(frameOf(buf, n), test::withChecksum({'I', 'K', 'X', '-', '0', '0', '7', 0, 0, 0, 0}));

  n = buildIdFrame("ABCDEFGHIJ", buf);  // exactly 10: no NUL
  EXPECT_EQ(frameOf(buf, n), test::withChecksum({'I', 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J'}));
  n = buildIdFrame("ABCDEFGHIJK", buf);  // 11: the first 10 are sent
  EXPECT_EQ(frameOf(buf, n), test::withChecksum({'I', 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J'}));
  n = buildIdFrame("", buf);
  EXPECT_EQ(frameOf(buf, n), test::withChecksum({'I', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(CommandFrames, EveryFrameSumsToZero) {
  uint8_t buf[kCommandBufferSize];
  for (uint8_t l : {'i', 's', 'v', 'd', 'Q'}) EXPECT_EQ(frameSum(buf, buildBareFrame(l, buf)), 0);
  for (uint32_t v : {0u, 1u, 0xFFFFFFFFu, 0x80000000u, 759000000u})
    EXPECT_EQ(frameSum(buf, buildClockFrame(v, buf)), 0) << v;
  for (const char* id : {"", "A", "\xff\xfe", "0123456789"}) EXPECT_EQ(frameSum(buf, buildIdFrame(id, buf)), 0);
}

// A length of 0 means that no reply is known for that letter, or no block layout for that model.
// Case matters: 'd' has a length and 'D' has none. Only 'd' is tried with different models.
TEST(ReplyLength, ByFirstByte) {
  const struct {
    uint8_t letter;
    int32_t model;
    int length;
  } cases[] = {
      {'i', 97, 12}, {'I', 97, 12}, {'v', 97, 12},  {'s', 97, 11},  {'C', 97, 6},   {'c', 97, 6},   {'S', 97, 4},
      {'L', 97, 3},  {'Q', 97, 2},  {'d', 96, 212}, {'d', 97, 202}, {'d', 98, 212}, {'d', 99, 202}, {'d', 95, 0},
      {'d', 100, 0}, {'q', 97, 0},  {0x00, 97, 0},  {0xFF, 97, 0},  {'D', 97, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(replyLength(c.letter, c.model), c.length) << c.letter << " " << c.model;
}

TEST(ReplyText, EndsAtTheFirstNulOrAfterTenBytes) {
  // One byte more than the text field, for the NUL behind a text that fills all ten.
  char out[kTextReplyLength + 1];
  const uint8_t shortText[10] = {'K', 'X', 0, 'Z', 'Z', 'Z', 'Z', 'Z', 'Z', 'Z'};
  replyText(shortText, out);
  EXPECT_STREQ(out, "KX");
  const uint8_t full[12] = {'4', '0', '3', '6', '2', 'V', '1', '.', '0', '5', 'X', 'Y'};
  replyText(full, out);
  EXPECT_STREQ(out, "40362V1.05");
}

TEST(Checksum, BytesEqualIsTrueWhenTheFirstCountBytesAgree) {
  EXPECT_TRUE(bytesEqual("40363V", "40363", 5));
  EXPECT_FALSE(bytesEqual("40364V", "40363", 5));
  EXPECT_FALSE(bytesEqual("50363", "40363", 5));  // a difference in the first byte
  EXPECT_TRUE(bytesEqual("a", "b", 0));
}

// The checksum is put at each position n in turn. For n = 4 the bytes sum to 0x20B, so 0x0B
// remains and the checksum is 0xF5. For n = 0 there is nothing to sum and the checksum is 0.
TEST(Checksum, ChecksumCancelsTheSum) {
  const uint8_t data[] = {0x69, 0x4B, 0x58, 0xFF, 0x80};
  for (int n = 0; n <= 5; ++n) {
    uint8_t frame[6];
    std::memcpy(frame, data, sizeof data);
    frame[n] = frameChecksum(frame, n);
    EXPECT_EQ(frameSum(frame, n + 1), 0) << n;
  }
  EXPECT_EQ(frameSum(data, 2), 0xB4);  // the sum wraps at 8 bits
}

}  // namespace
}  // namespace dl
