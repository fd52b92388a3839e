/*
 * Bytes are put on the fake wire by hand, and the link takes them in at once through the
 * onBytesWaiting callback, so no ticks are needed. A reply is framed from its first letter,
 * checked by its 8-bit sum and then matched with the pending command. Acceptance clears
 * pendingCommand and resendTicks, while a dropped reply leaves both alone, and the tests tell the
 * two apart that way. The last test drives ReplyFramer without a link.
 */
#include <gtest/gtest.h>

#include "link/reply_receiver.h"
#include "link_test_support.h"

namespace dl {
namespace {

using test::Bytes;
using test::LinkHarness;

class ReplyReceiver : public ::testing::Test {
 protected:
  LinkHarness h;
  // Makes the link expect a reply without writing a frame, so the fake logger stays quiet and
  // nothing but the test's own bytes arrives. The 3 is there to be non-zero: it must become 0 on
  // acceptance and stay 3 when a reply is dropped.
  void pending(uint8_t letter) {
    h.st().pendingCommand = letter;
    h.st().resendTicks = 3;
  }
  void arrive(const Bytes& b) { h.port.arrive(3, b); }
  const LoggerDescription& logger() const { return h.link->logger(); }
};

TEST_F(ReplyReceiver, InfoReplyGivesTheId) {
  pending('i');
  // Ten text bytes follow the letter, and the zeros that pad them do not reach the id. The twelve
  // bytes add up to 0x200, whose low byte is 0 as the checksum demands.
  arrive({0x69, 0x4B, 0x58, 0x2D, 0x30, 0x30, 0x37, 0x00, 0x00, 0x00, 0x00, 0x30});
  EXPECT_EQ(logger().id, "KX-007");
  EXPECT_EQ(h.seen.replyLetters, "i");
  EXPECT_EQ(h.seen.replies.back().id, "KX-007");
  EXPECT_EQ(h.st().pendingCommand, 0);
  EXPECT_EQ(h.st().resendTicks, 0);
}

TEST_F(ReplyReceiver, StatusReplyFillsTheFourFields) {
  pending('s');
  // The fields are big-endian: four bytes of start time (0x3C is 60), two of interval (0x0A is
  // 10), two of count (0x64 is 100), then the unit letter.
  arrive({0x73, 0x00, 0x00, 0x00, 0x3C, 0x00, 0x0A, 0x00, 0x64, 0x43, 0xA0});
  EXPECT_EQ(logger().startClock, 60);
  EXPECT_EQ(logger().sampleInterval, 10);
  EXPECT_EQ(logger().announcedCount, 100);
  EXPECT_EQ(logger().unit, 'C');
  EXPECT_EQ(h.seen.replyLetters, "s");
  EXPECT_EQ(h.seen.replies.back(), logger());
  EXPECT_EQ(h.st().pendingCommand, 0);
}

TEST_F(ReplyReceiver, StatusFieldsAreSignedAndTheStartTimeUnsigned) {
  pending('s');
  // The -5 travels as FF FB and 0x8000 must come back as -32768. The start time has its top bit
  // set, so it is compared as uint32_t.
  arrive(test::statusReply(0xF0000001u, -5, static_cast<int16_t>(0x8000), 'F'));
  EXPECT_EQ(static_cast<uint32_t>(logger().startClock), 0xF0000001u);
  EXPECT_EQ(logger().sampleInterval, -5);
  EXPECT_EQ(logger().announcedCount, -32768);
  EXPECT_EQ(logger().unit, 'F');
}

TEST_F(ReplyReceiver, VersionReplySetsTheModelFromItsFirstFiveCharacters) {
  // `before` is the model an earlier version reply set.
  const struct {
    // Where the text names a known model, before differs from after, so a leftover value cannot
    // pass. "40365" is unknown and "4036" too short, and both must keep the earlier model.
    const char* text;
    int32_t before, after;
  } cases[] = {{"40361V1.05", 99, 96}, {"40362", 99, 97},      {"40363V2", 97, 98},
               {"40364V1.05", 96, 99}, {"40365V1.05", 97, 97}, {"4036", 98, 98}};
  for (const auto& c : cases) {
    pending('v');
    arrive(test::textReply('v', loggerModel(c.before)->name));
    ASSERT_EQ(logger().model, c.before);
    // The reply that set up the earlier model was told to the observer too, so its "v" is removed
    // before counting.
    h.seen.replyLetters.clear();
    pending('v');
    arrive(test::textReply('v', c.text));
    EXPECT_EQ(logger().model, c.after) << c.text;
    EXPECT_EQ(logger().version, c.text);
    // Told once, matched or not.
    EXPECT_EQ(h.seen.replyLetters, "v") << c.text;
    EXPECT_EQ(h.seen.replies.back().model, c.after);
    EXPECT_EQ(h.st().pendingCommand, 0);
  }
}

TEST_F(ReplyReceiver, ConfirmationRepliesClearThePendingCommand) {
  // The three frames carry four, ten and no bytes between letter and checksum, so each needs its
  // own length to be framed.
  for (const Bytes& reply :
       {test::withChecksum({'C', 1, 2, 3, 4}), test::textReply('I', "NEW"), test::withChecksum({'Q'})}) {
    pending(reply[0]);
    arrive(reply);
    EXPECT_EQ(h.st().pendingCommand, 0) << reply[0];
    EXPECT_EQ(h.st().resendTicks, 0) << reply[0];
  }
  EXPECT_TRUE(h.seen.replies.empty());  // they say nothing about the logger
}

TEST_F(ReplyReceiver, StrayBytesBeforeAReplyAreSkipped) {
  pending('i');
  Bytes b{0x00, 0xFF, 0x7E, 0x13, 'x'};
  auto reply = test::textReply('i', "LOG-1");
  b.insert(b.end(), reply.begin(), reply.end());
  arrive(b);
  EXPECT_EQ(logger().id, "LOG-1");
  EXPECT_EQ(h.st().pendingCommand, 0);
}

TEST_F(ReplyReceiver, AStrayLetterSwallowsTheBytesAfterIt) {
  pending('i');
  // "L" takes the next two bytes as its own reply: the info reply loses its head.
  Bytes b{'L'};
  auto reply = test::textReply('i', "LOG-1");
  b.insert(b.end(), reply.begin(), reply.end());
  // L, i and L add up to 0x101, so that frame fails its checksum. None of the bytes left over
  // begins a reply, which leaves the framer idle for the next one.
  arrive(b);
  EXPECT_EQ(logger().id, "---------");
  EXPECT_EQ(h.st().pendingCommand, 'i');
  // The line resynchronises: the next whole reply is taken.
  arrive(reply);
  EXPECT_EQ(logger().id, "LOG-1");
}

TEST_F(ReplyReceiver, AStrayInfoLetterTakesElevenBytesAndIsDropped) {
  pending('Q');
  // The stray "i" swallows the next 11 bytes, the "Q" reply among them.
  Bytes b{'i', 1, 2, 3, 4, 5, 6, 7, 8, 9, 'Q', 0xAF};
  arrive(b);
  EXPECT_EQ(h.st().pendingCommand, 'Q');
  arrive({'Q', 0xAF});
  EXPECT_EQ(h.st().pendingCommand, 0);
}

TEST_F(ReplyReceiver, AWrongChecksumDropsTheReplyAndKeepsItPending) {
  pending('i');
  auto reply = test::textReply('i', "BAD");
  reply.back() ^= 0x01;
  arrive(reply);
  EXPECT_EQ(logger().id, "---------");
  EXPECT_EQ(h.st().pendingCommand, 'i');
  EXPECT_EQ(h.st().resendTicks, 3);
  EXPECT_TRUE(h.seen.replies.empty());
}

TEST_F(ReplyReceiver, RepliesThatDoNotAnswerThePendingCommandAreDropped) {
  pending('v');
  // These frames all have valid checksums, so it is the pending "v" that rules them out. Had the
  // status been taken, the unit would be 'F'.
  Bytes b = test::statusReply(1, 2, 3, 'F');  // late answer
  for (const Bytes& x : {test::withChecksum({'c', 1, 2, 3, 4}), test::withChecksum({'S', 1, 2}),
                         test::withChecksum({'L', 9}), test::textReply('i', "OTHER")})
    b.insert(b.end(), x.begin(), x.end());
  auto v = test::textReply('v', "40363V1");
  b.insert(b.end(), v.begin(), v.end());
  arrive(b);
  EXPECT_EQ(logger().unit, 'C');
  EXPECT_EQ(logger().id, "---------");
  EXPECT_EQ(logger().model, 98);  // the version reply after them is still framed
  EXPECT_EQ(h.seen.replyLetters, "v");
}

TEST_F(ReplyReceiver, AReplyArrivingInPiecesIsFramedWhole) {
  pending('s');
  auto reply = test::statusReply(60, 10, 100, 'C');
  // Every byte triggers its own receive call, so the half-built frame has to survive from one call
  // to the next.
  for (uint8_t byte : reply) arrive({byte});
  EXPECT_EQ(logger().announcedCount, 100);
}

TEST_F(ReplyReceiver, AReplyCutShortIsDroppedAtTheGap) {
  pending('i');
  auto reply = test::textReply('i', "LOG-1");
  arrive(Bytes(reply.begin(), reply.begin() + 7));
  h.link->receiveGap();  // 0.1 s without a new byte
  // Without the gap rule these bytes would complete the first reply's frame.
  arrive(reply);
  EXPECT_EQ(logger().id, "LOG-1");
  EXPECT_EQ(h.st().pendingCommand, 0);
}

TEST_F(ReplyReceiver, WithoutAGapACutShortReplyTakesTheNextBytesAndFailsItsChecksum) {
  pending('i');
  auto reply = test::textReply('i', "LOG-1");
  arrive(Bytes(reply.begin(), reply.begin() + 7));
  // The seven bytes held take five more to fill the twelve of an info reply. Together they add up
  // to 0x321, whose low byte is not 0, so both replies are lost.
  arrive(reply);
  EXPECT_EQ(h.st().pendingCommand, 'i');
}

TEST_F(ReplyReceiver, NothingIsReadFromAPortOtherThanTheCurrentOne) {
  h.port.present[4] = true;
  // Opened on the fake directly, so the link still has port 3 as its current one; the arrival does
  // call the receiver, which finds nothing there.
  h.port.open(4);
  pending('i');
  h.port.arrive(4, test::textReply('i', "ELSEWHERE"));
  EXPECT_EQ(h.st().pendingCommand, 'i');
}

TEST(ReplyFramerTest, DownloadLetterBeginsNoReplyWithoutAValidModel) {
  // The length of a download block depends on the model, so "d" can begin a frame with 97 but not
  // with 42. gap() returns the letter of the reply it abandons, and 0 when none was under way.
  ReplyFramer f;
  EXPECT_EQ(f.push('d', 42), ReplyFramer::Event::None);
  EXPECT_FALSE(f.inReply());
  EXPECT_EQ(f.push('d', 97), ReplyFramer::Event::None);
  EXPECT_TRUE(f.inReply());
  EXPECT_EQ(f.gap(), 'd');
  EXPECT_EQ(f.gap(), 0);
}

}  // namespace
}  // namespace dl
