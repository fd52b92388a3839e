/*
 * Drives the link tick by tick against a simulated logger and checks what is sent, when, and what
 * the observer is told. A call such as connect() only sets the state; commands go out at ticks, or
 * for "Q" when a block arrives, and replies come in between. A connect asks "i", "s" and "v" in
 * turn, a download then adds "d", and setting commands start from and return to the Setting phase.
 * A tick is a tenth of a second, so the exact tick numbers below are the time-outs and resend
 * intervals. Send times are available only after recordSends().
 */
#include <gtest/gtest.h>

#include "link_test_support.h"
#include "model/logger_clock.h"

namespace dl {
namespace {

using test::Bytes;
using test::LinkHarness;

// Pairs of tick number and command letter, in the order sent. Without an earlier recordSends() the
// result is empty.
std::vector<std::pair<int, char>> sendsOf(const LinkHarness& h, char letter) {
  std::vector<std::pair<int, char>> out;
  for (auto s : h.sent)
    if (s.second == letter) out.push_back(s);
  return out;
}
std::vector<int> ticksOf(const LinkHarness& h, char letter) {
  std::vector<int> t;
  for (auto s : sendsOf(h, letter)) t.push_back(s.first);
  return t;
}

// phaseTicks starts at 80 and stands at 99 after tick 19; the twentieth tick ends the connect.
// Within that time "i" goes out every fifth tick, four times in all.
TEST(LinkSequencer, NoLoggerInfoIsSentEveryHalfSecondAndFailsAfterTwoSeconds) {
  LinkHarness h;
  h.logger.silent = true;
  h.recordSends();
  h.link->connect();
  EXPECT_TRUE(h.sent.empty());  // nothing until the first tick
  for (int i = 0; i < 19; ++i) h.tick();
  EXPECT_EQ(ticksOf(h, 'i'), (std::vector<int>{1, 6, 11, 16}));
  EXPECT_EQ(h.st().phase, LinkPhase::ConnectId);
  EXPECT_TRUE(h.seen.only("ended").empty());
  // Remembers where the port's call log stood, so that the calls made during tick 20 can be looked
  // at alone.
  const auto callsBefore = h.port.calls.size();
  h.tick();
  EXPECT_EQ(h.st().phase, LinkPhase::Idle);
  EXPECT_EQ(h.link->lastOutcome(), LinkOutcome::CannotConnect);
  EXPECT_EQ(h.seen.only("ended"), std::vector<std::string>{"ended CannotConnect Cannot connect Datalogger!"});
  // The port is opened again after the outcome is told.
  std::vector<std::string> after(h.port.calls.begin() + static_cast<long>(callsBefore), h.port.calls.end());
  // Reading front() of an empty vector would be undefined, so the test has to stop here if there
  // were no calls.
  ASSERT_FALSE(after.empty());
  EXPECT_EQ(after.front(), "open 3");
  EXPECT_TRUE(h.seen.only("connected").empty());
}

// Each reply arrives before the next tick, so each of the first three ticks can send the next
// command and no resend is needed. The fourth tick finds the version reply and ends the connect.
TEST(LinkSequencer, APromptLoggerConnectsInFourTicks) {
  LinkHarness h;
  // The first five characters name the model: 40361 gives 96, 40362 gives 97 and 40363 gives 98.
  // Any other text used in these tests leaves it at 99.
  h.logger.version = "40363V1.05";
  h.logger.start = 12345;
  h.logger.count = 77;
  h.logger.interval = 30;
  h.logger.unit = 'F';
  h.recordSends();
  h.link->connect();
  EXPECT_EQ(h.seen.events, std::vector<std::string>{"started Connecting ...."});
  for (int i = 0; i < 3; ++i) h.tick();
  EXPECT_EQ(h.sent, (std::vector<std::pair<int, char>>{{1, 'i'}, {2, 's'}, {3, 'v'}}));
  EXPECT_EQ(h.st().phase, LinkPhase::ConnectVersion);
  // Emptied so that the exact list below covers tick 4 alone, including the order: the outcome
  // first, then the logger's description.
  h.seen.events.clear();
  h.tick();
  EXPECT_EQ(h.st().phase, LinkPhase::Idle);
  EXPECT_EQ(h.link->lastOutcome(), LinkOutcome::Connected);
  EXPECT_EQ(h.sent.size(), 3u);
  EXPECT_EQ(h.seen.events, (std::vector<std::string>{"ended Connected Datalogger Connected.", "connected KX-007"}));

  // Each reply told what it added, in the order they came.
  EXPECT_EQ(h.seen.replyLetters, "isv");
  ASSERT_EQ(h.seen.replies.size(), 3u);
  EXPECT_EQ(h.seen.replies[0].id, "KX-007");
  // The ID reply carries no record count, so the count is still at its reset value here.
  EXPECT_EQ(h.seen.replies[0].announcedCount, 0);
  EXPECT_EQ(h.seen.replies[1].announcedCount, 77);
  EXPECT_EQ(h.seen.replies[1].model, 99);  // not known before the version reply
  EXPECT_EQ(h.seen.replies[2].model, 98);

  const LoggerDescription& d = h.seen.connectedLogger;
  EXPECT_EQ(d.id, "KX-007");
  EXPECT_EQ(d.version, "40363V1.05");
  EXPECT_EQ(d.model, 98);
  EXPECT_EQ(d.startClock, 12345);
  EXPECT_EQ(d.sampleInterval, 30);
  EXPECT_EQ(d.announcedCount, 77);
  EXPECT_EQ(d.unit, 'F');
  EXPECT_EQ(h.link->logger(), d);
  EXPECT_TRUE(h.seen.only("received").empty());  // no download was asked for
}

// The reply's text field is ten bytes, so a five-character version ends at a NUL. The model must
// be found without the "V1.05" that usually follows.
TEST(LinkSequencer, AShortVersionTextIsKeptWholeAndStillNamesTheModel) {
  LinkHarness h;
  h.logger.version = "40362";
  h.link->connect();
  h.tickUntil([&] { return h.st().phase == LinkPhase::Idle; });
  EXPECT_EQ(h.seen.connectedLogger.version, "40362");
  EXPECT_EQ(h.seen.connectedLogger.model, 97);
}

TEST(LinkSequencer, ANewConnectForgetsTheLoggerOfTheLastOne) {
  LinkHarness h;
  h.logger.version = "40361V1";
  h.link->connect();
  h.tickUntil([&] { return h.st().phase == LinkPhase::Idle; });
  ASSERT_EQ(h.link->logger().model, 96);
  // If the connect did not reset the model, 96 from the first logger would still be reported
  // below.
  h.logger.version = "12345V1";  // names no model
  h.logger.id = "OTHER";
  h.link->connect();
  h.tickUntil([&] { return h.st().phase == LinkPhase::Idle; });
  EXPECT_EQ(h.seen.connectedLogger.id, "OTHER");
  EXPECT_EQ(h.seen.connectedLogger.model, 99);
}

TEST(LinkSequencer, ProgressTextCyclesEveryFourTicks) {
  LinkHarness h;
  h.logger.silent = true;
  h.link->connect();
  std::vector<std::string> texts;
  for (int i = 0; i < 19; ++i) {
    h.tick();
    texts.push_back(h.seen.progressText);
  }
  // phaseTicks runs 81..99 and picks entry (phaseTicks / 4) % 4 where it is a multiple of 4.
  EXPECT_EQ(texts[2], "Connecting ....");  // still the text the conversation began with
  // texts[3] is taken after tick 4, when phaseTicks is 84: 84 / 4 = 21 and 21 % 4 = 1, the entry
  // with two dots. 88, 92 and 96 give entries 2, 3 and 0, and in between the text stays as it was.
  EXPECT_EQ(texts[3], "Connecting ..");    // 84
  EXPECT_EQ(texts[6], "Connecting ..");
  EXPECT_EQ(texts[7], "Connecting ...");    // 88
  EXPECT_EQ(texts[11], "Connecting ....");  // 92
  EXPECT_EQ(texts[15], "Connecting .");     // 96
}

TEST(LinkSequencer, ConnectAndDownloadStartTheSameConversationAndAskNothing) {
  for (bool download : {true, false}) {
    LinkHarness h;
    // Both flags are set to the opposite of what is expected, so the checks below pass only if the
    // call itself writes them.
    h.st().downloadAfterConnect = !download;
    h.st().searchingPorts = true;
    const auto calls = h.port.calls.size();
    if (download)
      h.link->download();
    else
      h.link->connect();
    EXPECT_EQ(h.seen.events, std::vector<std::string>{"started Connecting ...."}) << download;
    EXPECT_EQ(h.st().phase, LinkPhase::ConnectId);
    EXPECT_EQ(h.st().outcome, LinkOutcome::None);
    EXPECT_EQ(h.st().pendingCommand, 'i');
    EXPECT_EQ(h.st().resendTicks, 0);
    EXPECT_EQ(h.st().phaseTicks, 80u);
    EXPECT_FALSE(h.st().searchingPorts);
    EXPECT_EQ(h.st().downloadAfterConnect, download);
    EXPECT_EQ(h.port.calls.size(), calls);  // the port is untouched until the tick
  }
}

// The blocks bring 25, 25 and 10 records. The connect finishes at tick 4 and "d" goes out in that
// same tick, so the first block is already in when the tick returns. Ticks 5 and 6 bring the
// others and tick 7 ends the download.
TEST(LinkSequencer, SixtyRecordsOfModel97ComeInThreeBlocks) {
  LinkHarness h;
  h.logger.count = 60;
  h.chunksPerTick = 1;
  h.recordSends();
  h.link->download();
  for (int i = 0; i < 4; ++i) h.tick();
  EXPECT_EQ(h.st().phase, LinkPhase::Download);
  EXPECT_EQ(sendsOf(h, 'd').size(), 1u);
  EXPECT_EQ(h.sent.back(), (std::pair<int, char>{4, 'd'}));
  // The connect is told before the download goes on.
  EXPECT_EQ(h.seen.only("connected"), std::vector<std::string>{"connected KX-007"});
  EXPECT_TRUE(h.seen.only("ended").empty());
  EXPECT_EQ(h.link->recordsSoFar().size(), 25);  // one block arrives between two ticks
  h.tick();
  EXPECT_EQ(h.link->recordsSoFar().size(), 50);
  EXPECT_EQ(h.seen.progressText, "Points: 50\n");
  EXPECT_TRUE(h.seen.saw("downloaded 50/60"));
  h.tick();  // the third block
  EXPECT_EQ(h.link->recordsSoFar().size(), 60);
  // Receiving the last record does not end the download; the next tick compares the count and
  // does.
  EXPECT_EQ(h.st().phase, LinkPhase::Download);
  h.seen.events.clear();
  h.tick();
  EXPECT_EQ(h.st().phase, LinkPhase::Idle);
  EXPECT_EQ(h.link->lastOutcome(), LinkOutcome::DownloadOk);
  EXPECT_EQ(h.seen.events, (std::vector<std::string>{"ended DownloadOk Download OK!", "received 60"}));
  EXPECT_FALSE(h.st().downloadAfterConnect);
  EXPECT_EQ(sendsOf(h, 'd').size(), 1u);  // the request goes out once
  const Recording& r = h.seen.received;
  // The loop below reads up to record 59, so a shorter recording has to stop the test here.
  ASSERT_EQ(r.size(), 60);
  EXPECT_EQ(r.model(), 97);
  EXPECT_EQ(r.description().id, "KX-007");
  // The simulated logger numbers its records: number 59 has temperature 759, carbon dioxide 1059
  // and clock 60 + 590 = 650. A block put in the wrong place would break the pattern.
  for (int n = 0; n < 60; ++n) {
    EXPECT_EQ(r.reading(AirTemp, n), 700 + n);
    EXPECT_EQ(r.reading(CarbonDioxide, n), 1000 + n);
    EXPECT_EQ(r.clock(n), 60 + 10 * n);
  }
  EXPECT_EQ(r.highest(AirTemp), 759);
  EXPECT_EQ(r.lowest(AirTemp), 700);
  EXPECT_EQ(h.link->recordsSoFar().size(), 60);  // still there once the download ended
}

// The whole course takes eight ticks: block 1 at tick 4, block 2 discarded and "Q" sent at 5, the
// reply to "Q" at 6, the short count found at 7 and the end at 8.
TEST(LinkSequencer, QuitDuringADownloadWaitsForTheNextBlockThenEndsFailed) {
  LinkHarness h;
  h.logger.count = 100;
  h.chunksPerTick = 1;
  h.recordSends();
  h.link->download();
  for (int i = 0; i < 4; ++i) h.tick();  // connected at tick 4, first block right after it
  ASSERT_EQ(h.link->recordsSoFar().size(), 25);
  h.link->quitDownload();
  EXPECT_EQ(h.st().pendingCommand, 'Q');
  EXPECT_TRUE(sendsOf(h, 'Q').empty());  // nothing is sent yet
  h.tick();                              // the second block arrives: "Q" goes out instead of decoding it
  EXPECT_EQ(sendsOf(h, 'Q').size(), 1u);
  EXPECT_EQ(h.link->recordsSoFar().size(), 25);
  EXPECT_EQ(h.st().phaseTicks, 10u);
  h.tick();  // the logger's "Q" reply
  EXPECT_EQ(h.st().pendingCommand, 0);
  EXPECT_EQ(h.st().phase, LinkPhase::Download);
  h.tick();  // finds the count short
  EXPECT_EQ(h.st().phase, LinkPhase::Download);
  h.tick();
  EXPECT_EQ(h.st().phase, LinkPhase::Idle);
  EXPECT_EQ(h.link->lastOutcome(), LinkOutcome::DownloadFailed);
  EXPECT_EQ(h.seen.only("ended"), std::vector<std::string>{"ended DownloadFailed Download failed!"});
  EXPECT_EQ(h.seen.events.back(), "received 25");  // the records received are kept
  EXPECT_EQ(h.seen.received.size(), 25);
  EXPECT_EQ(h.seen.warningCount, 0);
}

// A complete count wins over the pending quit: with all 60 records in, the next tick reports
// success and does not wait for a "Q" exchange.
TEST(LinkSequencer, QuitAfterTheLastBlockLeavesTheDownloadComplete) {
  LinkHarness h;
  h.logger.count = 60;
  h.chunksPerTick = 1;
  h.link->download();
  for (int i = 0; i < 6; ++i) h.tick();
  ASSERT_EQ(h.link->recordsSoFar().size(), 60);
  ASSERT_EQ(h.st().phase, LinkPhase::Download);
  h.link->quitDownload();  // pressed between the last block and the next tick
  h.tick();
  EXPECT_EQ(h.st().phase, LinkPhase::Idle);
  EXPECT_EQ(h.link->lastOutcome(), LinkOutcome::DownloadOk);
  EXPECT_EQ(h.seen.endText, "Download OK!");
}

TEST(LinkSequencer, EachBlockArrivingBeforeTheQuitReplyResendsQuit) {
  LinkHarness h;
  h.logger.count = 100;
  // A block can only be recognised by its length once the model is known, so a real connect comes
  // first. The download state is then set by hand, with no "d" sent.
  h.link->connect();  // learns model 97 and the count
  h.tickUntil([&] { return h.st().phase == LinkPhase::Idle; });
  // A silent logger does not answer "Q", so the quit is still pending when the second block
  // arrives.
  h.logger.silent = true;
  h.port.written.clear();
  h.st().phase = LinkPhase::Download;
  h.st().pendingCommand = 'Q';
  // A whole, valid block, so that only the pending quit can be the reason that its record is not
  // stored.
  const auto block = test::downloadBlock(97, {{1, 2, 3, 4}});
  h.port.arrive(3, block);
  h.port.arrive(3, block);
  EXPECT_EQ(h.port.letters(), "QQ");
  EXPECT_EQ(h.link->recordsSoFar().size(), 0);
  EXPECT_EQ(h.st().pendingCommand, 'Q');
  EXPECT_EQ(h.st().phaseTicks, 10u);
}

TEST(LinkSequencer, QuitWhileIdleHasNoVisibleEffect) {
  LinkHarness h;
  h.link->quitDownload();
  for (int i = 0; i < 3; ++i) h.tick();
  EXPECT_EQ(h.st().phase, LinkPhase::Idle);
  EXPECT_TRUE(h.seen.events.empty());
  EXPECT_TRUE(h.port.written.empty());
}

TEST(LinkSequencer, QuitDuringAConnectFailsItAtTheNextTick) {
  LinkHarness h;
  h.logger.silent = true;
  h.link->connect();
  h.tick();
  h.link->quitDownload();
  h.tick();
  EXPECT_EQ(h.link->lastOutcome(), LinkOutcome::CannotConnect);
}

// The third block, with the last 10 records, does not come. Nothing in the data shows the loss, so
// only the time-out can end the download, and the 50 records received are still handed over.
TEST(LinkSequencer, ALostBlockEndsTheDownloadByTimeOut) {
  LinkHarness h;
  h.logger.count = 60;
  h.logger.editBlocks = [](std::vector<Bytes>& b) { b.pop_back(); };
  h.link->download();
  const int ticks = h.tickUntil([&] { return h.st().phase == LinkPhase::Idle; });
  EXPECT_EQ(h.link->lastOutcome(), LinkOutcome::DownloadFailed);
  EXPECT_EQ(h.seen.received.size(), 50);
  EXPECT_EQ(h.link->recordsSoFar().size(), 50);
  // Connected at tick 4, the blocks arrive right after it; the time-out counts 80 ticks.
  EXPECT_EQ(ticks, 4 + 80);
}

// Block 2 fails its checksum, which makes the link send "Q" at once. Going on would put block 3 at
// record 25 although its data belongs at record 50, so decoding stops at the gap.
TEST(LinkSequencer, ABlockWithABadChecksumEndsTheDownloadThroughTheQuitHandshake) {
  LinkHarness h;
  h.logger.count = 100;
  h.chunksPerTick = 1;
  h.logger.editBlocks = [](std::vector<Bytes>& b) { b[1][7] ^= 0x10; };
  h.recordSends();
  h.link->download();
  const int ticks = h.tickUntil([&] { return h.st().phase == LinkPhase::Idle; });
  EXPECT_EQ(h.link->lastOutcome(), LinkOutcome::DownloadFailed);
  EXPECT_EQ(sendsOf(h, 'Q').size(), 1u);
  // Blocks 3 and 4 are not placed a block too early: only the records before the gap.
  EXPECT_EQ(h.seen.received.size(), 25);
  EXPECT_LT(ticks, 12);  // no 8 s wait
  EXPECT_EQ(h.seen.endText, "Download failed!");
}

TEST(LinkSequencer, ABlockCutShortEndsTheDownloadLikeABadOne) {
  LinkHarness h;
  h.logger.count = 100;
  h.chunksPerTick = 1;
  h.logger.editBlocks = [](std::vector<Bytes>& b) { b[1].resize(120); };
  h.link->download();
  for (int i = 0; i < 5; ++i) h.tick();  // the second block has arrived in part
  ASSERT_EQ(h.link->recordsSoFar().size(), 25);
  // 120 of 202 bytes look like a block still on its way, so the link goes on waiting. Only the
  // reported gap shows that the rest is not coming and turns the pending command into "Q".
  EXPECT_EQ(h.st().pendingCommand, 'd');
  h.link->receiveGap();
  EXPECT_EQ(h.st().pendingCommand, 'Q');
  h.tickUntil([&] { return h.st().phase == LinkPhase::Idle; });
  EXPECT_EQ(h.link->lastOutcome(), LinkOutcome::DownloadFailed);
  EXPECT_EQ(h.seen.received.size(), 25);
}

// The count is a signed 16-bit number, and zero or less is taken as nothing to fetch. The connect
// finishes at tick 4 and the download at tick 5 without a "d". The description keeps the count as
// the logger announced it, negative or not.
TEST(LinkSequencer, ALoggerWithNoRecordsEndsTheDownloadAtOnceAsComplete) {
  for (int16_t count : {int16_t{0}, int16_t{-1}, int16_t{-32768}}) {
    LinkHarness h;
    h.logger.count = count;
    h.recordSends();
    h.link->download();
    const int ticks = h.tickUntil([&] { return h.st().phase == LinkPhase::Idle; });
    EXPECT_EQ(h.link->lastOutcome(), LinkOutcome::DownloadOk) << count;
    EXPECT_EQ(ticks, 5);
    EXPECT_TRUE(sendsOf(h, 'd').empty());
    EXPECT_EQ(h.seen.endText, "Download OK!");
    EXPECT_EQ(h.seen.events.back(), "received 0");
    EXPECT_EQ(h.seen.received.description().announcedCount, count);
  }
}

// 32000 records are exactly 1280 blocks of 25, so the recording fills up at the end of a block and
// the rest is refused with a single "Q".
TEST(LinkSequencer, MoreRecordsThanARecordingHoldsKeepsTheFirst32000AndSaysSo) {
  LinkHarness h;
  h.logger.count = 32767;
  h.logger.model = 97;
  h.logger.version = "40362V1.05";
  h.recordSends();
  h.link->download();
  h.tickUntil([&] { return h.st().phase == LinkPhase::Idle; }, 200);
  EXPECT_EQ(h.link->lastOutcome(), LinkOutcome::DownloadFailed);
  EXPECT_EQ(sendsOf(h, 'Q').size(), 1u);
  const Recording& r = h.seen.received;
  ASSERT_EQ(r.size(), kMaxRecords);
  // The last record kept is number 31999, with temperature 700 + 31999 = 32699, which still fits
  // in 16 bits.
  EXPECT_EQ(r.reading(AirTemp, kMaxRecords - 1), static_cast<int16_t>(700 + kMaxRecords - 1));
  EXPECT_EQ(r.clock(kMaxRecords - 1), 60 + 10 * (kMaxRecords - 1));
  // The failure, then the warning, then the records kept.
  ASSERT_GE(h.seen.events.size(), 3u);
  // Only the last three events are compared, since the progress reports before them are numerous.
  EXPECT_EQ(std::vector<std::string>(h.seen.events.end() - 3, h.seen.events.end()),
            (std::vector<std::string>{"ended DownloadFailed Download failed!",
                                      "warning The logger holds 32767 records, more than the 32000 this program can "
                                      "hold: only the first 32000 were kept.",
                                      "received 32000"}));
}

TEST(LinkSequencer, AnUnusablePortIsReopenedAndShownOnThePortLine) {
  LinkHarness h;
  h.logger.silent = true;
  // Five ticks, because the port line is refreshed on every fifth tick. The refreshes that matter
  // below therefore fall on ticks 10 and 15.
  for (int i = 0; i < 5; ++i) h.tick();
  EXPECT_EQ(h.seen.portLineText, "Invalid port number!");  // nothing has checked the port yet
  h.port.unusable[3] = true;
  h.link->connect();
  // Drops the calls made so far, so that the list below is exactly the check, the reopening and
  // the write of tick 6.
  h.port.calls.clear();
  h.tick();  // tick 6: "i" finds the port unusable
  EXPECT_EQ(h.port.calls, (std::vector<std::string>{"close 3", "open 3", "flushin 3", "flushout 3", "flushout 3",
                                                    "flushin 3", "write 3"}));
  EXPECT_EQ(h.seen.available[3], 0);
  for (int i = 0; i < 4; ++i) h.tick();
  EXPECT_EQ(h.seen.portLineText, "Invalid port number!");
  h.port.unusable[3] = false;
  for (int i = 0; i < 5; ++i) h.tick();  // tick 11 resends "i" and finds the port fine
  EXPECT_EQ(h.seen.portLineText, "COM3 opened.");
  EXPECT_EQ(h.seen.available[3], 1);
}

// Port 0 stands for no choice. The connect still starts and counts as waiting for an answer to
// "i", although nothing was written.
TEST(LinkSequencer, WithNoPortChosenNothingIsSentButTheCommandIsPending) {
  LinkHarness h;
  h.st().port = 0;
  h.link->connect();
  h.tick();
  EXPECT_TRUE(h.port.written.empty());
  EXPECT_EQ(h.st().pendingCommand, 'i');
}

TEST(LinkSequencer, RepliesForTheWrongStepDoNotAdvanceIt) {
  LinkHarness h;
  h.logger.silent = true;
  h.link->connect();
  h.tick();
  // A well-formed status reply while "i" is pending. The link must go by the command it is waiting
  // for: the phase stays and the observer is told of no reply.
  h.port.arrive(3, test::statusReply(1, 1, 1, 'C'));  // an answer to a question not asked
  h.tick();
  EXPECT_EQ(h.st().phase, LinkPhase::ConnectId);
  EXPECT_TRUE(h.seen.replies.empty());
}

// Opens the settings before each test, since writeId() and syncClock() start from the Setting
// phase. The PC clock is replaced by a fixed text, which makes the clock frames predictable, and
// recordSends() comes before anything can be sent.
class SettingCommands : public ::testing::Test {
 protected:
  LinkHarness h;
  void SetUp() override {
    h.recordSends();
    h.link->setPcClock([] { return PcClockText{"03-14-2024", "09:30:15"}; });
    h.link->settingsOpened();
  }
};

TEST_F(SettingCommands, OpeningAndClosingTheDialogSendsNothing) {
  EXPECT_EQ(h.st().phase, LinkPhase::Setting);
  for (int i = 0; i < 10; ++i) h.tick();
  h.link->settingsClosed();
  EXPECT_EQ(h.st().phase, LinkPhase::Idle);
  EXPECT_TRUE(h.sent.empty());
}

TEST_F(SettingCommands, SetIdSendsTheIdAndReportsOk) {
  h.link->writeId("LAB-42");
  EXPECT_EQ(h.st().phase, LinkPhase::SettingBusy);
  EXPECT_EQ(h.seen.events, std::vector<std::string>{"started Setting..."});
  h.tick();
  ASSERT_EQ(h.port.written.size(), 1u);
  EXPECT_EQ(h.port.written[0].bytes, test::withChecksum({'I', 'L', 'A', 'B', '-', '4', '2', 0, 0, 0, 0}));
  // The reply is already in, but the outcome is told only at this tick. The phase goes back to
  // Setting and not to Idle, so another command can follow while the dialog is open.
  h.tick();
  EXPECT_EQ(h.st().phase, LinkPhase::Setting);
  EXPECT_EQ(h.link->lastOutcome(), LinkOutcome::SettingOk);
  EXPECT_EQ(h.seen.only("ended"), std::vector<std::string>{"ended SettingOk Setting OK!"});
}

// The state and the frame both have to forget the longer ID. Of its eleven characters the first
// frame carries ten, and in the second, zeros stand where C to J were.
TEST_F(SettingCommands, AShorterIdAfterALongerOneIsZeroFilled) {
  h.link->writeId("ABCDEFGHIJK");
  h.tickUntil([&] { return h.st().phase == LinkPhase::Setting; });
  h.link->writeId("XY");
  h.tickUntil([&] { return h.st().phase == LinkPhase::Setting; });
  ASSERT_EQ(h.port.written.size(), 2u);
  EXPECT_EQ(h.port.written[0].bytes, test::withChecksum({'I', 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J'}));
  EXPECT_EQ(h.port.written[1].bytes, test::withChecksum({'I', 'X', 'Y', 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_STREQ(h.st().idToWrite, "XY");
}

// The state holds one character more than a frame can carry; the cut to ten happens when the frame
// is built.
TEST_F(SettingCommands, AnIdLongerThanElevenCharactersKeepsEleven) {
  h.link->writeId("ABCDEFGHIJKLMNOP");
  EXPECT_STREQ(h.st().idToWrite, "ABCDEFGHIJK");
}

TEST_F(SettingCommands, ClockSendsThePcTimeReadInMonthDayYearOrder) {
  h.link->syncClock();
  h.tick();
  LoggerClock expected = 0;
  // Read in another order, the same text would mean month 14 or fail to parse, so the order is
  // part of what is checked.
  ASSERT_EQ(parseClockText("03-14-2024", "09:30:15", DateOrder::MonthDayYear, expected), 0);
  uint8_t frame[kCommandBufferSize];
  buildClockFrame(static_cast<uint32_t>(expected), frame);
  ASSERT_EQ(h.port.written.size(), 1u);
  EXPECT_EQ(h.port.written[0].bytes, Bytes(frame, frame + 6));
  h.tick();
  EXPECT_EQ(h.link->lastOutcome(), LinkOutcome::SettingOk);
}

// The clock is read at tick 1 and again for the resend at tick 6. Ten seconds into 2000 is the
// value 10. The second reading is from 1999, before the logger's clock begins, so it is rejected
// and the resend carries 10 again.
TEST_F(SettingCommands, EachClockResendTakesTheTimeAfreshAndABadDateKeepsTheLastValue) {
  h.logger.silent = true;
  int calls = 0;
  h.link->setPcClock([&calls] {
    ++calls;
    if (calls == 1) return PcClockText{"01-01-2000", "00:00:10"};
    return PcClockText{"01-01-1999", "00:00:20"};  // not expressible
  });
  h.link->syncClock();
  for (int i = 0; i < 6; ++i) h.tick();
  ASSERT_EQ(h.port.written.size(), 2u);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(h.port.written[0].bytes, test::withChecksum({'C', 0, 0, 0, 10}));
  EXPECT_EQ(h.port.written[1].bytes, test::withChecksum({'C', 0, 0, 0, 10}));
}

TEST_F(SettingCommands, NoLoggerFailsAfterEightSecondsAndTheDialogStaysOpen) {
  h.logger.silent = true;
  h.link->writeId("LAB-42");
  for (int i = 0; i < 79; ++i) h.tick();
  EXPECT_EQ(h.st().phase, LinkPhase::SettingBusy);
  // The sends fall on ticks 1, 6, 11 and so on up to 76, which makes 16. Tick 80 ends the command
  // before a further one is due.
  EXPECT_EQ(ticksOf(h, 'I').size(), 16u);  // every 5 ticks from tick 1
  h.tick();
  EXPECT_EQ(h.st().phase, LinkPhase::Setting);
  EXPECT_EQ(h.link->lastOutcome(), LinkOutcome::SettingFailed);
  EXPECT_EQ(h.seen.only("ended"), std::vector<std::string>{"ended SettingFailed Setting failed!"});
}

// The quit does not wait for the 80 ticks of the time-out, and it ends only the command: the
// dialog's phase stays.
TEST_F(SettingCommands, QuitEndsASettingCommandAsFailedAtTheNextTick) {
  h.logger.silent = true;
  h.link->syncClock();
  h.tick();
  h.link->quitDownload();
  h.tick();
  EXPECT_EQ(h.link->lastOutcome(), LinkOutcome::SettingFailed);
  EXPECT_EQ(h.st().phase, LinkPhase::Setting);
}

TEST(LinkSequencer, PortLineIsRefreshedEveryFifthTick) {
  LinkHarness h;
  h.link->connect();
  for (int i = 0; i < 4; ++i) h.tick();
  EXPECT_EQ(h.seen.portLineText, "");
  h.tick();
  EXPECT_EQ(h.seen.portLineText, "COM3 opened.");
}

}  // namespace
}  // namespace dl
