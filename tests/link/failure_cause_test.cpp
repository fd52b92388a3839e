// Why a conversation failed: each cause the link can name, ready when the failure is
// told, and gone once a conversation succeeds.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "link/port_failure_text.h"
#include "link_test_support.h"

namespace dl {
namespace {

using test::Bytes;
using test::LinkHarness;

// Appended to the expected cause wherever a port is refused for lack of permission, in the
// single-port table and in the search table. Causes are compared as whole strings, so a new
// wording in the link's text has to be matched here.
constexpr const char* kDialoutAdvice =
    ": add your user to the dialout group (sudo usermod -aG dialout $USER) and log in again";

// Port 3 cannot be opened any more, for `why`.
void refusePort(LinkHarness& h, OpenFailure why, const std::string& text = {}) {
  // Clearing isOpen as well as present turns port 3 into one that has to be opened again, and it
  // is at that attempt that the reason below comes into play.
  h.port.present[3] = false;
  h.port.isOpen[3] = false;
  h.port.refusal[3] = why;
  h.port.refusalText[3] = text;
}

enum class Conversation { Connect, Download, SetClock };

// SetClock opens the settings first, since a setting command starts from the link's Setting phase
// and returns there when it ends. The first command goes out at a tick, not here, so the caller
// can still check the state in between.
void start(LinkHarness& h, Conversation c) {
  switch (c) {
    case Conversation::Connect: h.link->connect(); break;
    case Conversation::Download: h.link->download(); break;
    case Conversation::SetClock:
      h.link->settingsOpened();
      h.link->syncClock();
      break;
  }
}

// Starting a connect or a download puts the outcome back to None, so this also works on a harness
// that has already been through an earlier conversation.
bool ended(LinkHarness& h) { return h.link->lastOutcome() != LinkOutcome::None; }

// `arrange` runs on a fresh harness before the conversation starts and plants the fault; `run`
// takes over afterwards where the timing of a quit, a gap or a lost port matters.
struct CauseCase {
  const char* name;
  Conversation conversation;
  std::function<void(LinkHarness&)> arrange;
  LinkOutcome outcome;
  std::string cause;
  // Runs the conversation to its end; null: ticks until an outcome.
  std::function<void(LinkHarness&)> run = nullptr;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in failure messages;
// without it the parameter would be dumped as raw bytes.
void PrintTo(const CauseCase& c, std::ostream* os) { *os << c.name; }

// Drops every reply to `letter`, or damages it with `edit`.
std::function<void(Bytes&)> onReplyTo(char letter, std::function<void(Bytes&)> edit) {
  // Case counts: 's' leaves a reply to 'S' alone. The empty check has to come first, because an
  // empty buffer has no b[0].
  return [letter, edit](Bytes& b) {
    if (!b.empty() && b[0] == static_cast<uint8_t>(letter)) edit(b);
  };
}
// Byte 0 stays intact, so the reply still passes for an answer to its command and keeps its
// length. One flipped bit moves the byte sum by 16, so it no longer comes to zero modulo 256. The
// buffer must hold at least three bytes.
void flipAByte(Bytes& b) { b[2] ^= 0x10; }
// A 12-byte version reply shrinks to 6 bytes, which leaves the receiver waiting for the rest until
// a gap is reported.
void cutInHalf(Bytes& b) { b.resize(b.size() / 2); }
void dropAll(Bytes& b) { b.clear(); }

// Ticks with the line falling silent after every tick, as the port's gap timer does.
void tickWithGaps(LinkHarness& h) {
  // The bound keeps a conversation that does not end from hanging the test; the caller's check of
  // the outcome then fails instead. The gap comes after the tick, so it falls behind the bytes
  // delivered by then.
  for (int i = 0; i < 400 && !ended(h); ++i) {
    h.tick();
    h.link->receiveGap();
  }
}

// The texts name the port in two orders: device first, "fake3 (COM3)", where opening or using the
// port is the trouble, and port first, "COM3 (fake3)", where the logger or the connection on it
// is. The case names become part of the test names, so they must be unique and free of spaces and
// punctuation.
const CauseCase kCauses[] = {
    {"NoDevice", Conversation::Connect, [](LinkHarness& h) { refusePort(h, OpenFailure::NoSuchDevice); },
     LinkOutcome::CannotConnect, "no such device fake3 (COM3)"},
    {"NoPermission", Conversation::Connect, [](LinkHarness& h) { refusePort(h, OpenFailure::Permission); },
     LinkOutcome::CannotConnect, std::string("no permission to open fake3 (COM3)") + kDialoutAdvice},
    {"Busy", Conversation::Connect, [](LinkHarness& h) { refusePort(h, OpenFailure::Busy); },
     LinkOutcome::CannotConnect, "fake3 (COM3) is in use by another program"},
    {"NotASerialDevice", Conversation::Connect,
     [](LinkHarness& h) { refusePort(h, OpenFailure::Other, "not a serial device"); }, LinkOutcome::CannotConnect,
     "cannot open fake3 (COM3): not a serial device"},
    {"OpenButUnusable", Conversation::Connect,
     [](LinkHarness& h) {
       // A command is still written to an unusable port, so the logger has to be silent as well
       // for the connect to fail.
       h.port.unusable[3] = true;
       h.logger.silent = true;
     },
     LinkOutcome::CannotConnect, "fake3 (COM3) opened but cannot be used"},
    {"SilentLogger", Conversation::Connect, [](LinkHarness& h) { h.logger.silent = true; }, LinkOutcome::CannotConnect,
     "no answer from the logger on COM3 (fake3) within 2 s"},
    {"SilentLoggerOnADownload", Conversation::Download, [](LinkHarness& h) { h.logger.silent = true; },
     LinkOutcome::CannotConnect, "no answer from the logger on COM3 (fake3) within 2 s"},
    {"StatusNeverAnswered", Conversation::Connect, [](LinkHarness& h) { h.logger.editReply = onReplyTo('s', dropAll); },
     LinkOutcome::CannotConnect, "no answer to the status command from the logger on COM3 (fake3) within 2 s"},
    {"StatusWithABadChecksum", Conversation::Connect,
     [](LinkHarness& h) { h.logger.editReply = onReplyTo('s', flipAByte); }, LinkOutcome::CannotConnect,
     "the logger's answer to the status command had a bad checksum"},
    {"VersionCutShort", Conversation::Connect, [](LinkHarness& h) { h.logger.editReply = onReplyTo('v', cutInHalf); },
     LinkOutcome::CannotConnect, "the logger's answer to the version command was cut short", tickWithGaps},
    {"QuitDuringAConnect", Conversation::Connect, [](LinkHarness& h) { h.logger.silent = true; },
     LinkOutcome::CannotConnect, "the connect was stopped",
     [](LinkHarness& h) {
       // The first tick sends a command that stays unanswered and the second acts on the quit.
       // That is well before the 2 s time-out, so the cause must be the stop and not the silence.
       h.tick();
       h.link->quitDownload();
       h.tick();
     }},

    {"BadChecksumBlock", Conversation::Download,
     [](LinkHarness& h) {
       // 100 records make four blocks of 25, and b[1] is the second. The flipped bit leaves its
       // length right and its sum wrong.
       h.logger.count = 100;
       h.logger.editBlocks = [](std::vector<Bytes>& b) { b[1][7] ^= 0x10; };
     },
     LinkOutcome::DownloadFailed, "a download block arrived with a bad checksum"},
    {"CutShortBlock", Conversation::Download,
     [](LinkHarness& h) {
       // 120 of the block's 202 bytes arrive. With one block per tick the gap falls right behind
       // them, before bytes of the third block can fill up the frame.
       h.logger.count = 100;
       h.chunksPerTick = 1;
       h.logger.editBlocks = [](std::vector<Bytes>& b) { b[1].resize(120); };
     },
     LinkOutcome::DownloadFailed, "a download block was cut short", tickWithGaps},
    {"QuitDuringADownload", Conversation::Download,
     [](LinkHarness& h) {
       h.logger.count = 100;
       h.chunksPerTick = 1;
     },
     LinkOutcome::DownloadFailed, "the download was stopped after 25 of 100 records",
     [](LinkHarness& h) {
       // Waits for exactly one block. The block that follows the quit is not decoded, which is why
       // the cause still says 25 of 100.
       h.tickUntil([&] { return h.link->recordsSoFar().size() == 25; });
       h.link->quitDownload();
       h.tickUntil([&] { return ended(h); });
     }},
    {"LoggerStopsSending", Conversation::Download,
     [](LinkHarness& h) { h.logger.editBlocks = [](std::vector<Bytes>& b) { b.pop_back(); }; },
     LinkOutcome::DownloadFailed, "the logger stopped sending after 50 of 60 records"},
    {"PortLostMidDownload", Conversation::Download,
     [](LinkHarness& h) {
       h.logger.count = 100;
       h.chunksPerTick = 1;
     },
     LinkOutcome::DownloadFailed, "the connection on COM3 (fake3) was lost after 25 of 100 records",
     [](LinkHarness& h) {
       // Stopping between the first and the second block fixes the count in the cause at 25.
       h.tickUntil([&] { return h.link->recordsSoFar().size() == 25; });
       h.port.isOpen[3] = false;  // as a read error closes a vanished device
       h.tickUntil([&] { return ended(h); });
     }},
    {"MoreRecordsThanARecordingHolds", Conversation::Download, [](LinkHarness& h) { h.logger.count = 32767; },
     LinkOutcome::DownloadFailed, "the logger holds 32767 records, more than the 32000 a recording can hold"},

    {"SettingWithASilentLogger", Conversation::SetClock, [](LinkHarness& h) { h.logger.silent = true; },
     LinkOutcome::SettingFailed, "no answer from the logger on COM3 (fake3) within 8 s"},
    {"SettingOnABusyPort", Conversation::SetClock, [](LinkHarness& h) { refusePort(h, OpenFailure::Busy); },
     LinkOutcome::SettingFailed, "fake3 (COM3) is in use by another program"},
    {"SettingEchoWithABadChecksum", Conversation::SetClock,
     [](LinkHarness& h) { h.logger.editReply = onReplyTo('C', flipAByte); }, LinkOutcome::SettingFailed,
     "the logger's answer to the clock command had a bad checksum"},
    {"QuitDuringASetting", Conversation::SetClock, [](LinkHarness& h) { h.logger.silent = true; },
     LinkOutcome::SettingFailed, "the setting was stopped",
     [](LinkHarness& h) {
       // As on a connect, the quit ends the setting at the second tick, far ahead of its 8 s
       // time-out.
       h.tick();
       h.link->quitDownload();
       h.tick();
     }},
};

class FailureCause : public ::testing::TestWithParam<CauseCase> {};

// Looks at the cause three times: empty right after the start, as the observer read it when the
// outcome was told, and from the link afterwards. A cause filled in only after the observer was
// told would pass the last check but not the second.
TEST_P(FailureCause, NamesTheCauseWhenTheFailureIsTold) {
  const CauseCase& c = GetParam();
  LinkHarness h;
  c.arrange(h);
  start(h, c.conversation);
  EXPECT_EQ(h.link->failureCause(), "");
  // Cases without a `run` end by themselves. The longest time-out named in the table is 8 s, or 80
  // ticks, so 2000 is only a ceiling.
  if (c.run)
    c.run(h);
  else
    h.tickUntil([&] { return ended(h); }, 2000);
  // ASSERT stops here on a wrong outcome, since the cause of some other failure would not be worth
  // comparing.
  ASSERT_EQ(h.link->lastOutcome(), c.outcome) << test::outcomeName(h.link->lastOutcome());
  EXPECT_EQ(h.seen.causeWhenEnded, c.cause);  // the observer can ask as soon as it is told
  EXPECT_EQ(h.link->failureCause(), c.cause);
}

INSTANTIATE_TEST_SUITE_P(Causes, FailureCause, ::testing::ValuesIn(kCauses),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(FailureCauseLife, ASuccessClearsTheCauseAndAFailureKeepsItUntilTheNextConversation) {
  LinkHarness h;
  h.logger.silent = true;
  h.link->connect();
  h.tickUntil([&] { return ended(h); });
  ASSERT_EQ(h.link->failureCause(), "no answer from the logger on COM3 (fake3) within 2 s");
  // Neither idle ticks nor a probe of the ports may wipe the cause, so that it can still be shown
  // long after the failure.
  for (int i = 0; i < 10; ++i) h.tick();
  h.link->probePorts();  // not a conversation
  EXPECT_EQ(h.link->failureCause(), "no answer from the logger on COM3 (fake3) within 2 s");

  h.logger.silent = false;
  h.link->download();
  EXPECT_EQ(h.link->failureCause(), "");  // a conversation under way has no cause yet
  h.tickUntil([&] { return ended(h) && h.st().phase == LinkPhase::Idle; });
  EXPECT_EQ(h.link->lastOutcome(), LinkOutcome::DownloadOk);
  EXPECT_EQ(h.link->failureCause(), "");
  EXPECT_EQ(h.seen.causeWhenEnded, "");
}

TEST(FailureCauseLife, ADamagedReplyFollowedByAWholeOneIsNoLongerTheCause) {
  LinkHarness h;
  int statusReplies = 0;
  // The counter is only touched for 's' replies, because && skips it for others. The first status
  // reply is damaged and the next is whole, so the connect moves on to the version command, which
  // stays unanswered. The earlier checksum trouble must not show up in the cause.
  h.logger.editReply = [&](Bytes& b) {
    if (b[0] == 's' && statusReplies++ == 0) flipAByte(b);  // only the first
    if (b[0] == 'v') b.clear();
  };
  h.link->connect();
  h.tickUntil([&] { return ended(h); });
  EXPECT_EQ(h.link->failureCause(), "no answer to the version command from the logger on COM3 (fake3) within 2 s");
}

// The search asks every port that can be opened; its cause names them.
struct SearchCase {
  const char* name;
  // The order does not matter: {9, 2, 5} is reported as COM2, COM5 or COM9.
  std::vector<int> usable;
  // Ports in neither list are absent as well, but get no reason set here.
  std::vector<std::pair<int, OpenFailure>> refused;
  std::string cause;
};

void PrintTo(const SearchCase& c, std::ostream* os) { *os << c.name; }

class SearchFailureCause : public ::testing::TestWithParam<SearchCase> {};

TEST_P(SearchFailureCause, NamesThePortsTried) {
  const SearchCase& c = GetParam();
  LinkHarness h;
  h.logger.silent = true;
  // Clears the harness's own ports first, so that only the ports listed in the case can be opened.
  h.port.present.fill(false);
  h.port.isOpen.fill(false);
  for (int p : c.usable) h.port.present[p] = true;
  for (auto [p, why] : c.refused) h.port.refusal[p] = why;
  // The search begins at this port, and the refusal cases below depend on it being 5.
  h.st().port = 5;
  h.link->searchPorts();
  h.tickUntil([&] { return ended(h); });
  ASSERT_EQ(h.link->lastOutcome(), LinkOutcome::CannotConnect);
  EXPECT_EQ(h.link->failureCause(), c.cause);
  EXPECT_EQ(h.seen.causeWhenEnded, c.cause);
}

// The refusal cases fix an order of preference. The port the search began at comes first: 5 is
// busy and is named although 4 lacks permission. If that port has no reason set, a lack of
// permission beats a busy port, and the lowest such port is named: 4, not 2 or 6.
INSTANTIATE_TEST_SUITE_P(
    Search, SearchFailureCause,
    ::testing::Values(
        SearchCase{
            "ThreePorts", {9, 2, 5}, {}, "no answer from the logger on COM2 (fake2), COM5 (fake5) or COM9 (fake9)"},
        SearchCase{"TwoPorts", {16, 1}, {}, "no answer from the logger on COM1 (fake1) or COM16 (fake16)"},
        SearchCase{"OnePort", {7}, {}, "no answer from the logger on COM7 (fake7)"},
        SearchCase{"NoPortOpens", {}, {}, "none of the 16 ports could be opened"},
        SearchCase{"APortIsHeldElsewhere", {}, {{4, OpenFailure::Busy}}, "fake4 (COM4) is in use by another program"},
        // A second copy of the program holds the logger on the port the search began at.
        SearchCase{"ThePortInUseIsHeldElsewhere",
                   {},
                   {{5, OpenFailure::Busy}, {4, OpenFailure::Permission}},
                   "fake5 (COM5) is in use by another program"},
        SearchCase{"NoPermissionAnywhere",
                   {},
                   {{2, OpenFailure::Busy}, {4, OpenFailure::Permission}, {6, OpenFailure::Permission}},
                   std::string("no permission to open fake4 (COM4)") + kDialoutAdvice}),
    [](const auto& test) { return std::string(test.param.name); });

// Port 2 opens but stays silent, while port 8 answers the first command and then drops its status
// replies. The cause must name COM8 and the step reached there, not list both ports as silent.
TEST(FailureCauseSearch, AnAnswerOnAPortNamesTheStepThatFailedThere) {
  LinkHarness h;
  h.port.present.fill(false);
  h.port.present[2] = h.port.present[8] = true;
  h.logger.port = 8;
  h.logger.editReply = onReplyTo('s', dropAll);
  h.st().port = 2;
  h.link->searchPorts();
  h.tickUntil([&] { return ended(h); });
  ASSERT_EQ(h.link->lastOutcome(), LinkOutcome::CannotConnect);
  EXPECT_EQ(h.link->failureCause(), "no answer to the status command from the logger on COM8 (fake8)");
}

TEST(PortFailureText, ThePortAndItsDeviceReadWithoutRepeatingAName) {
  test::FakeSerialPort port;
  port.devices[3] = "COM3";  // Windows names the device after the port
  port.devices[4] = "/dev/serial/by-id/usb-logger-if00";
  EXPECT_EQ(portThenDevice(port, 3), "COM3");
  EXPECT_EQ(deviceThenPort(port, 3), "COM3");
  EXPECT_EQ(openFailureCause(port, 3), "no such device COM3");
  EXPECT_EQ(portThenDevice(port, 4), "COM4 (/dev/serial/by-id/usb-logger-if00)");
  EXPECT_EQ(deviceThenPort(port, 4), "/dev/serial/by-id/usb-logger-if00 (COM4)");
  // The same call gave a cause for an absent port 3; marking port 4 present is enough to make its
  // cause empty.
  port.present[4] = true;
  EXPECT_EQ(openFailureCause(port, 4), "");  // it did not fail
}

}  // namespace
}  // namespace dl
