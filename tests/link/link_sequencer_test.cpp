#include <gtest/gtest.h>

#include "link_test_support.h"
#include "model/logger_clock.h"

namespace dl {
namespace {

using test::Bytes;
using test::LinkHarness;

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

TEST(LinkSequencer, NoLoggerInfoIsSentEveryHalfSecondAndFailsAfterTwoSeconds) {
  LinkHarness h;
  h.logger.silent = true;
  h.recordSends();
  h.link->dataloggerInfoCallBack();
  EXPECT_TRUE(h.sent.empty());  // nothing until the first tick
  for (int i = 0; i < 19; ++i) h.tick();
  EXPECT_EQ(ticksOf(h, 'i'), (std::vector<int>{1, 6, 11, 16}));
  EXPECT_EQ(h.st().wState, LINK_CONNECT_ID);
  EXPECT_EQ(h.ui.popupCount, 0);
  const auto callsBefore = h.port.calls.size();
  h.tick();
  EXPECT_EQ(h.st().wState, LINK_IDLE);
  EXPECT_EQ(h.link->lastOutcome(), LinkOutcome::CannotConnect);
  EXPECT_EQ(h.ui.statusText, "Cannot connect Datalogger!");
  EXPECT_EQ(h.ui.statusColour, kColourRed);
  EXPECT_TRUE(h.ui.saw("popup Warning! Cannot connect Datalogger!"));
  // The port is opened again after the popup.
  std::vector<std::string> after(h.port.calls.begin() + static_cast<long>(callsBefore), h.port.calls.end());
  ASSERT_FALSE(after.empty());
  EXPECT_EQ(after.front(), "open 3");
}

TEST(LinkSequencer, APromptLoggerConnectsInFourTicks) {
  LinkHarness h;
  h.logger.version = "40363V1.05";
  h.logger.start = 12345;
  h.recordSends();
  h.link->dataloggerInfoCallBack();
  EXPECT_TRUE(h.ui.saw("progress Connecting ...."));
  for (int i = 0; i < 3; ++i) h.tick();
  EXPECT_EQ(h.sent, (std::vector<std::pair<int, char>>{{1, 'i'}, {2, 's'}, {3, 'v'}}));
  EXPECT_EQ(h.st().wState, LINK_CONNECT_VERSION);
  h.ui.events.clear();
  h.tick();
  EXPECT_EQ(h.st().wState, LINK_IDLE);
  EXPECT_EQ(h.link->lastOutcome(), LinkOutcome::Connected);
  EXPECT_EQ(h.sent.size(), 3u);
  EXPECT_EQ(h.ui.events, (std::vector<std::string>{"progress removed", "status Datalogger Connected. [blue]",
                                                   "setFile_description", "chartMinMax_Map_process",
                                                   "update_chart 1", "update_table 0"}));
  EXPECT_TRUE(h.store->fileOpened);
  EXPECT_FALSE(h.store->loggerDownloaded);
  EXPECT_EQ(h.store->fileName, "V1.05");
  EXPECT_EQ(h.store->arrcRtc[0], 12345);
  EXPECT_EQ(h.store->currProductId, 98);
  EXPECT_EQ(h.store->eId, "KX-007");
}

TEST(LinkSequencer, FileNameIsEmptyForAShortVersionText) {
  LinkHarness h;
  h.logger.version = "40362";
  h.link->dataloggerInfoCallBack();
  h.tickUntil([&] { return h.st().wState == LINK_IDLE; });
  EXPECT_EQ(h.store->fileName, "");
}

TEST(LinkSequencer, ProgressTextCyclesEveryFourTicks) {
  LinkHarness h;
  h.logger.silent = true;
  h.link->dataloggerInfoCallBack();
  std::vector<std::string> texts;
  for (int i = 0; i < 19; ++i) {
    h.tick();
    texts.push_back(h.ui.progressText);
  }
  // genTimer runs 81..99 and picks entry (genTimer / 4) % 4 where it is a multiple of 4.
  EXPECT_EQ(texts[2], "Connecting ....");  // still the text the popup opened with
  EXPECT_EQ(texts[3], "Connecting ..");    // 84
  EXPECT_EQ(texts[6], "Connecting ..");
  EXPECT_EQ(texts[7], "Connecting ...");   // 88
  EXPECT_EQ(texts[11], "Connecting ....");  // 92
  EXPECT_EQ(texts[15], "Connecting .");     // 96
}

TEST(LinkSequencer, ConnectClearsTheStoreAndAsksBeforeDiscardingAnUnsavedDownload) {
  LinkHarness h;
  h.store->loggerDownloaded = true;
  h.store->loggedRecNo = 7;
  h.ui.confirmAnswer = false;
  h.link->cDownloadCallBack();
  EXPECT_EQ(h.ui.events, (std::vector<std::string>{"status WARNING: Data is not store ! [red]",
                                                   "confirm Warning! The Data will be cleared! Are you Sure?"}));
  EXPECT_EQ(h.st().wState, LINK_IDLE);
  EXPECT_EQ(h.store->loggedRecNo, 7);
  EXPECT_TRUE(h.store->loggerDownloaded);
  const auto calls = h.port.calls.size();
  h.tick();
  EXPECT_EQ(h.port.calls.size(), calls);  // the port is untouched

  h.ui.confirmAnswer = true;
  h.link->cDownloadCallBack();
  EXPECT_EQ(h.st().wState, LINK_CONNECT_ID);
  EXPECT_EQ(h.store->loggedRecNo, 0);
  EXPECT_FALSE(h.store->loggerDownloaded);
  EXPECT_TRUE(h.st().downloadCmd);
}

TEST(LinkSequencer, SixtyRecordsOfModel97ComeInThreeBlocks) {
  LinkHarness h;
  h.logger.count = 60;
  h.chunksPerTick = 1;
  h.recordSends();
  h.link->cDownloadCallBack();
  for (int i = 0; i < 4; ++i) h.tick();
  EXPECT_EQ(h.st().wState, LINK_DOWNLOAD);
  EXPECT_EQ(sendsOf(h, 'd').size(), 1u);
  EXPECT_EQ(h.sent.back(), (std::pair<int, char>{4, 'd'}));
  EXPECT_EQ(h.store->loggedRecNo, 25);  // one block arrives between two ticks
  h.tick();
  EXPECT_EQ(h.store->loggedRecNo, 50);
  EXPECT_EQ(h.ui.progressText, "Points: 50\n");
  EXPECT_TRUE(h.ui.saw("downloaded 50/60"));
  h.tick();  // the third block
  EXPECT_EQ(h.store->loggedRecNo, 60);
  EXPECT_EQ(h.st().wState, LINK_DOWNLOAD);
  h.ui.events.clear();
  h.tick();
  EXPECT_EQ(h.st().wState, LINK_IDLE);
  EXPECT_EQ(h.link->lastOutcome(), LinkOutcome::DownloadOk);
  EXPECT_EQ(h.ui.events, (std::vector<std::string>{"progress removed", "status Download OK! [blue]",
                                                   "setFile_description", "chartMinMax_Map_process",
                                                   "update_chart 1", "update_table 1"}));
  EXPECT_TRUE(h.store->loggerDownloaded);
  EXPECT_FALSE(h.st().downloadCmd);
  EXPECT_EQ(sendsOf(h, 'd').size(), 1u);  // the request goes out once
  for (int n = 0; n < 60; ++n) {
    EXPECT_EQ(h.store->at(Tair, n), 700 + n);
    EXPECT_EQ(h.store->at(CO2, n), 1000 + n);
    EXPECT_EQ(h.store->arrcRtc[static_cast<std::size_t>(n)], 60 + 10 * n);
  }
}

TEST(LinkSequencer, QuitDuringADownloadWaitsForTheNextBlockThenEndsFailed) {
  LinkHarness h;
  h.logger.count = 100;
  h.chunksPerTick = 1;
  h.recordSends();
  h.link->cDownloadCallBack();
  for (int i = 0; i < 4; ++i) h.tick();  // connected at tick 4, first block right after it
  ASSERT_EQ(h.store->loggedRecNo, 25);
  h.link->QuitDownloadCallBack();
  EXPECT_EQ(h.st().sendCmdChar, 'Q');
  EXPECT_TRUE(sendsOf(h, 'Q').empty());  // nothing is sent yet
  h.tick();                              // the second block arrives: "Q" goes out instead of decoding it
  EXPECT_EQ(sendsOf(h, 'Q').size(), 1u);
  EXPECT_EQ(h.store->loggedRecNo, 25);
  EXPECT_EQ(h.st().genTimer, 10u);
  h.tick();  // the logger's "Q" reply
  EXPECT_EQ(h.st().sendCmdChar, 0);
  EXPECT_EQ(h.st().wState, LINK_DOWNLOAD);
  h.tick();  // finds the count short
  EXPECT_EQ(h.st().wState, LINK_DOWNLOAD);
  h.tick();
  EXPECT_EQ(h.st().wState, LINK_IDLE);
  EXPECT_EQ(h.link->lastOutcome(), LinkOutcome::DownloadFailed);
  EXPECT_EQ(h.ui.statusText, "Download failed!");
  EXPECT_TRUE(h.ui.saw("popup Warning! Download failed!"));
  EXPECT_TRUE(h.ui.saw("update_table 1"));
  EXPECT_EQ(h.store->loggedRecNo, 25);  // the records received are kept
  EXPECT_TRUE(h.store->loggerDownloaded);
}

TEST(LinkSequencer, QuitAfterTheLastBlockLeavesTheDownloadComplete) {
  LinkHarness h;
  h.logger.count = 60;
  h.chunksPerTick = 1;
  h.link->cDownloadCallBack();
  for (int i = 0; i < 6; ++i) h.tick();
  ASSERT_EQ(h.store->loggedRecNo, 60);
  ASSERT_EQ(h.st().wState, LINK_DOWNLOAD);
  h.link->QuitDownloadCallBack();  // pressed between the last block and the next tick
  h.tick();
  EXPECT_EQ(h.st().wState, LINK_IDLE);
  EXPECT_EQ(h.link->lastOutcome(), LinkOutcome::DownloadOk);
  EXPECT_EQ(h.ui.statusText, "Download OK!");
}

TEST(LinkSequencer, EachBlockArrivingBeforeTheQuitReplyResendsQuit) {
  LinkHarness h;
  h.logger.silent = true;
  h.store->currProductId = 97;
  h.store->eLengthNum = 100;
  h.st().wState = LINK_DOWNLOAD;
  h.st().sendCmdChar = 'Q';
  const auto block = test::downloadBlock(97, {{1, 2, 3, 4}});
  h.port.arrive(3, block);
  h.port.arrive(3, block);
  EXPECT_EQ(h.port.letters(), "QQ");
  EXPECT_EQ(h.store->loggedRecNo, 0);
  EXPECT_EQ(h.st().sendCmdChar, 'Q');
  EXPECT_EQ(h.st().genTimer, 10u);
}

TEST(LinkSequencer, QuitWhileIdleHasNoVisibleEffect) {
  LinkHarness h;
  h.link->QuitDownloadCallBack();
  for (int i = 0; i < 3; ++i) h.tick();
  EXPECT_EQ(h.st().wState, LINK_IDLE);
  EXPECT_TRUE(h.ui.events.empty());
  EXPECT_TRUE(h.port.written.empty());
}

TEST(LinkSequencer, QuitDuringAConnectFailsItAtTheNextTick) {
  LinkHarness h;
  h.logger.silent = true;
  h.link->dataloggerInfoCallBack();
  h.tick();
  h.link->QuitDownloadCallBack();
  h.tick();
  EXPECT_EQ(h.link->lastOutcome(), LinkOutcome::CannotConnect);
}

TEST(LinkSequencer, ALostBlockEndsTheDownloadByTimeOut) {
  LinkHarness h;
  h.logger.count = 60;
  h.logger.editBlocks = [](std::vector<Bytes>& b) { b.pop_back(); };
  h.link->cDownloadCallBack();
  const int ticks = h.tickUntil([&] { return h.st().wState == LINK_IDLE; });
  EXPECT_EQ(h.link->lastOutcome(), LinkOutcome::DownloadFailed);
  EXPECT_EQ(h.store->loggedRecNo, 50);
  // Connected at tick 4, the blocks arrive right after it; the time-out counts 80 ticks.
  EXPECT_EQ(ticks, 4 + 80);
}

TEST(LinkSequencer, ABlockWithABadChecksumEndsTheDownloadThroughTheQuitHandshake) {
  LinkHarness h;
  h.logger.count = 100;
  h.chunksPerTick = 1;
  h.logger.editBlocks = [](std::vector<Bytes>& b) { b[1][7] ^= 0x10; };
  h.recordSends();
  h.link->cDownloadCallBack();
  const int ticks = h.tickUntil([&] { return h.st().wState == LINK_IDLE; });
  EXPECT_EQ(h.link->lastOutcome(), LinkOutcome::DownloadFailed);
  EXPECT_EQ(sendsOf(h, 'Q').size(), 1u);
  // Blocks 3 and 4 are not stored a block too early: only the records before the gap.
  EXPECT_EQ(h.store->loggedRecNo, 25);
  EXPECT_LT(ticks, 12);  // no 8 s wait
  EXPECT_EQ(h.ui.statusText, "Download failed!");
}

TEST(LinkSequencer, ABlockCutShortEndsTheDownloadLikeABadOne) {
  LinkHarness h;
  h.logger.count = 100;
  h.chunksPerTick = 1;
  h.logger.editBlocks = [](std::vector<Bytes>& b) { b[1].resize(120); };
  h.link->cDownloadCallBack();
  for (int i = 0; i < 5; ++i) h.tick();  // the second block has arrived in part
  ASSERT_EQ(h.store->loggedRecNo, 25);
  EXPECT_EQ(h.st().sendCmdChar, 'd');
  h.link->receiveGap();
  EXPECT_EQ(h.st().sendCmdChar, 'Q');
  h.tickUntil([&] { return h.st().wState == LINK_IDLE; });
  EXPECT_EQ(h.link->lastOutcome(), LinkOutcome::DownloadFailed);
  EXPECT_EQ(h.store->loggedRecNo, 25);
}

TEST(LinkSequencer, ALoggerWithNoRecordsEndsTheDownloadAtOnceAsComplete) {
  for (int16_t count : {int16_t{0}, int16_t{-1}, int16_t{-32768}}) {
    LinkHarness h;
    h.logger.count = count;
    h.recordSends();
    h.link->cDownloadCallBack();
    const int ticks = h.tickUntil([&] { return h.st().wState == LINK_IDLE; });
    EXPECT_EQ(h.link->lastOutcome(), LinkOutcome::DownloadOk) << count;
    EXPECT_EQ(ticks, 5);
    EXPECT_TRUE(sendsOf(h, 'd').empty());
    EXPECT_EQ(h.store->loggedRecNo, 0);
    EXPECT_EQ(h.ui.statusText, "Download OK!");
  }
}

TEST(LinkSequencer, MoreRecordsThanTheStoreHoldsKeepsTheFirst32000AndSaysSo) {
  LinkHarness h;
  h.logger.count = 32767;
  h.logger.model = 97;
  h.logger.version = "40362V1.05";
  h.recordSends();
  h.link->cDownloadCallBack();
  h.tickUntil([&] { return h.st().wState == LINK_IDLE; }, 200);
  EXPECT_EQ(h.link->lastOutcome(), LinkOutcome::DownloadFailed);
  EXPECT_EQ(h.store->loggedRecNo, kStoreCapacity);
  EXPECT_EQ(h.store->at(Tair, kStoreCapacity - 1), static_cast<int16_t>(700 + kStoreCapacity - 1));
  EXPECT_EQ(sendsOf(h, 'Q').size(), 1u);
  EXPECT_TRUE(h.ui.saw("popup Warning! Download failed!"));
  EXPECT_TRUE(h.ui.saw(
      "popup Warning! The logger holds 32767 records, more than the 32000 this program can hold: only the "
      "first 32000 were kept."));
  EXPECT_TRUE(h.store->loggerDownloaded);
}

TEST(LinkSequencer, AnUnusablePortIsReopenedAndShownOnThePortLine) {
  LinkHarness h;
  h.logger.silent = true;
  h.tick();
  h.tick();
  h.tick();
  h.tick();
  h.tick();
  EXPECT_EQ(h.ui.portLine, "Invalid port number!");  // nothing has checked the port yet
  h.port.statFails[3] = true;
  h.link->dataloggerInfoCallBack();
  h.port.calls.clear();
  h.tick();  // tick 6: "i" finds the port unusable
  EXPECT_EQ(h.port.calls, (std::vector<std::string>{"close 3", "open 3", "flushin 3", "flushout 3", "flushout 3",
                                                    "flushin 3", "write 3"}));
  EXPECT_EQ(h.ui.avail[3], 0);
  for (int i = 0; i < 4; ++i) h.tick();
  EXPECT_EQ(h.ui.portLine, "Invalid port number!");
  h.port.statFails[3] = false;
  for (int i = 0; i < 5; ++i) h.tick();  // tick 11 resends "i" and finds the port fine
  EXPECT_EQ(h.ui.portLine, "COM3 opened.");
  EXPECT_EQ(h.ui.avail[3], 1);
}

TEST(LinkSequencer, WithNoPortChosenNothingIsSentButTheCommandIsPending) {
  LinkHarness h;
  h.settings.portNo = 0;
  h.link->dataloggerInfoCallBack();
  h.tick();
  EXPECT_TRUE(h.port.written.empty());
  EXPECT_EQ(h.st().sendCmdChar, 'i');
}

TEST(LinkSequencer, RepliesForTheWrongStepDoNotAdvanceIt) {
  LinkHarness h;
  h.logger.silent = true;
  h.link->dataloggerInfoCallBack();
  h.tick();
  h.port.arrive(3, test::statusReply(1, 1, 1, 'C'));  // an answer to a question not asked
  h.tick();
  EXPECT_EQ(h.st().wState, LINK_CONNECT_ID);
}

class SettingCommands : public ::testing::Test {
 protected:
  LinkHarness h;
  void SetUp() override {
    h.recordSends();
    h.link->setPcClock([] { return std::make_pair(std::string("03-14-2024"), std::string("09:30:15")); });
    h.link->LoggerSetting();
  }
};

TEST_F(SettingCommands, OpeningAndClosingTheDialogSendsNothing) {
  EXPECT_EQ(h.st().wState, LINK_SETTING);
  for (int i = 0; i < 10; ++i) h.tick();
  h.link->cLogExitCallBack();
  EXPECT_EQ(h.st().wState, LINK_IDLE);
  EXPECT_TRUE(h.sent.empty());
}

TEST_F(SettingCommands, SetIdSendsTheIdAndReportsOk) {
  h.link->setIDCallBack("LAB-42");
  EXPECT_EQ(h.st().wState, LINK_SETTING_BUSY);
  EXPECT_TRUE(h.ui.saw("progress Setting..."));
  h.tick();
  ASSERT_EQ(h.port.written.size(), 1u);
  EXPECT_EQ(h.port.written[0].bytes, test::withLRC({'I', 'L', 'A', 'B', '-', '4', '2', 0, 0, 0, 0}));
  h.tick();
  EXPECT_EQ(h.st().wState, LINK_SETTING);
  EXPECT_EQ(h.link->lastOutcome(), LinkOutcome::SettingOk);
  EXPECT_EQ(h.ui.statusText, "Setting OK!");
  EXPECT_EQ(h.ui.statusColour, kColourBlue);
}

TEST_F(SettingCommands, AShorterIdAfterALongerOneIsZeroFilled) {
  h.link->setIDCallBack("ABCDEFGHIJK");
  h.tickUntil([&] { return h.st().wState == LINK_SETTING; });
  h.link->setIDCallBack("XY");
  h.tickUntil([&] { return h.st().wState == LINK_SETTING; });
  ASSERT_EQ(h.port.written.size(), 2u);
  EXPECT_EQ(h.port.written[0].bytes, test::withLRC({'I', 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J'}));
  EXPECT_EQ(h.port.written[1].bytes, test::withLRC({'I', 'X', 'Y', 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_STREQ(h.st().lpSetId, "XY");
}

TEST_F(SettingCommands, ClockSendsThePcTimeAndLeavesTheDateOrderAlone) {
  h.settings.sLocal.dateFormat = kYearMonthDay;
  h.link->synPCTimeCallBack();
  h.tick();
  int32_t expected = 0;
  ASSERT_EQ(parseClockText("03-14-2024", "09:30:15", kMonthDayYear, expected), 0);
  uint8_t frame[kTxBufSize];
  buildClockFrame(static_cast<uint32_t>(expected), frame);
  ASSERT_EQ(h.port.written.size(), 1u);
  EXPECT_EQ(h.port.written[0].bytes, Bytes(frame, frame + 6));
  h.tick();
  EXPECT_EQ(h.link->lastOutcome(), LinkOutcome::SettingOk);
  EXPECT_EQ(h.settings.sLocal.dateFormat, kYearMonthDay);
}

TEST_F(SettingCommands, EachClockResendTakesTheTimeAfreshAndABadDateKeepsTheLastValue) {
  h.logger.silent = true;
  int calls = 0;
  h.link->setPcClock([&calls] {
    ++calls;
    if (calls == 1) return std::make_pair(std::string("01-01-2000"), std::string("00:00:10"));
    return std::make_pair(std::string("01-01-1999"), std::string("00:00:20"));  // not expressible
  });
  h.link->synPCTimeCallBack();
  for (int i = 0; i < 6; ++i) h.tick();
  ASSERT_EQ(h.port.written.size(), 2u);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(h.port.written[0].bytes, test::withLRC({'C', 0, 0, 0, 10}));
  EXPECT_EQ(h.port.written[1].bytes, test::withLRC({'C', 0, 0, 0, 10}));
}

TEST_F(SettingCommands, NoLoggerFailsAfterEightSecondsAndTheDialogStaysOpen) {
  h.logger.silent = true;
  h.link->setIDCallBack("LAB-42");
  for (int i = 0; i < 79; ++i) h.tick();
  EXPECT_EQ(h.st().wState, LINK_SETTING_BUSY);
  EXPECT_EQ(ticksOf(h, 'I').size(), 16u);  // every 5 ticks from tick 1
  h.tick();
  EXPECT_EQ(h.st().wState, LINK_SETTING);
  EXPECT_EQ(h.link->lastOutcome(), LinkOutcome::SettingFailed);
  EXPECT_EQ(h.ui.statusText, "Setting failed!");
  EXPECT_TRUE(h.ui.saw("popup Warning! Setting failed!"));
}

TEST_F(SettingCommands, QuitEndsASettingCommandAsFailedAtTheNextTick) {
  h.logger.silent = true;
  h.link->synPCTimeCallBack();
  h.tick();
  h.link->QuitDownloadCallBack();
  h.tick();
  EXPECT_EQ(h.link->lastOutcome(), LinkOutcome::SettingFailed);
  EXPECT_EQ(h.st().wState, LINK_SETTING);
}

TEST(LinkSequencer, PortLineIsRefreshedEveryFifthTick) {
  LinkHarness h;
  h.link->dataloggerInfoCallBack();
  for (int i = 0; i < 4; ++i) h.tick();
  EXPECT_EQ(h.ui.portLine, "");
  h.tick();
  EXPECT_EQ(h.ui.portLine, "COM3 opened.");
}

}  // namespace
}  // namespace dl
