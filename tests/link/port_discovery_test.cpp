/*
 * Probing, choosing and searching run against sixteen fake ports, and the tests compare what the
 * link did to the ports, what it told the observer and what its own state says. Probing and
 * choosing finish inside the call, while a search sends its first request there and moves on as
 * the harness ticks. Search tests therefore tick until the phase is Idle before they read the
 * outcome. tickUntil gives up after 400 ticks, so a search that never ended would show as a failed
 * check instead of a hang.
 */
#include <gtest/gtest.h>

#include "link_test_support.h"

namespace dl {
namespace {

using test::LinkHarness;

// A harness whose usable ports are exactly `usable`, with the logger on `loggerPort`.
struct Ports : LinkHarness {
  // LinkHarness has already called usePort(3) when this body runs, so that open is undone by
  // writing the fake's flags and the link's port number directly. The call list is cleared last,
  // so that tests comparing it exactly see just their own calls. The link's portOpen flag is not
  // reset here.
  Ports(std::initializer_list<int> usable, int loggerPort, int current) {
    port.present.fill(false);
    for (int p : usable) port.present[p] = true;
    port.isOpen.fill(false);
    logger.port = loggerPort;
    st().port = current;
    port.calls.clear();
  }
  // Reads the fake's flags and not the link's state, so a port opened on trial and left open would
  // show up in the comparison.
  std::vector<int> openPorts() const {
    std::vector<int> v;
    for (int p = 1; p <= 16; ++p)
      if (port.isOpen[p]) v.push_back(p);
    return v;
  }
};

TEST(PortProbe, OnlyPortFiveUsable) {
  Ports h({5}, 5, 3);
  h.link->probePorts();
  for (int p = 1; p <= 16; ++p) {
    EXPECT_EQ(h.seen.available[p], p == 5 ? 1 : 0) << p;
    EXPECT_EQ(h.st().portAvailable[p], p == 5) << p;
  }
  EXPECT_EQ(h.seen.inUse[5], 1);
  // inUse starts at -1, so a 0 here means the observer was told that port 3 is not in use, not
  // that it was told nothing.
  EXPECT_EQ(h.seen.inUse[3], 0);
  EXPECT_EQ(h.link->currentPort(), 5);
  EXPECT_EQ(h.openPorts(), std::vector<int>{5});
  EXPECT_TRUE(h.st().portOpen);
  EXPECT_EQ(h.seen.events, std::vector<std::string>{"message COM Port Connected. [blue]"});
}

TEST(PortProbe, EveryPortIsTriedOnceInOrderAndTheCurrentOneReopened) {
  Ports h({2, 3, 9}, 3, 3);
  h.link->probePorts();
  // The call list also holds closes and flushes, hence the filter. The second open of port 3
  // shifts the later ports by one place: port 4 lands at index 4 and port 16 at index 16.
  std::vector<std::string> opens;
  for (const auto& c : h.port.calls)
    if (c.rfind("open ", 0) == 0) opens.push_back(c);
  ASSERT_EQ(opens.size(), 17u);  // 16 trial opens and the current port's real one
  EXPECT_EQ(opens[0], "open 1");
  EXPECT_EQ(opens[2], "open 3");  // the trial of port 3, then its real open
  EXPECT_EQ(opens[3], "open 3");
  EXPECT_EQ(opens[16], "open 16");
  EXPECT_EQ(h.openPorts(), std::vector<int>{3});
  EXPECT_EQ(h.seen.inUse[3], 1);
  EXPECT_EQ(h.seen.inUse[2], 0);
}

TEST(PortProbe, APortNumberOutsideTheRangeBecomesThree) {
  for (int bad : {0, 17, -4}) {
    Ports h({3, 4}, 3, bad);
    h.link->probePorts();
    EXPECT_EQ(h.link->currentPort(), kFallbackPort) << bad;
    EXPECT_EQ(h.seen.inUse[3], 1);
  }
}

TEST(PortProbe, NoUsablePortWarns) {
  Ports h({}, 3, 7);
  h.link->probePorts();
  EXPECT_EQ(h.link->currentPort(), 7);
  EXPECT_FALSE(h.st().portOpen);
  EXPECT_EQ(h.seen.events,
            (std::vector<std::string>{"message Warning! Invalid port number! [red]", "warning Invalid port number!"}));
  EXPECT_EQ(h.seen.warningDetail, "none of the 16 ports could be opened");
  // The port line goes to portLineText and not into events, so the ticks leave the exact event
  // list above undisturbed.
  for (int i = 0; i < 5; ++i) h.tick();
  EXPECT_EQ(h.seen.portLineText, "Invalid port number!");
}

TEST(PortProbe, APortHeldByAnotherProgramIsNamedInTheWarning) {
  Ports h({}, 3, 7);
  // The refusal is set on the current port, 7, because that is the port the warning explains; the
  // others keep None, which the fake reports as a missing device.
  h.port.refusal[7] = OpenFailure::Busy;
  h.link->probePorts();
  EXPECT_EQ(h.seen.warningDetail, "fake7 (COM7) is in use by another program");
}

TEST(PortSelect, ChoosingAnUnusablePortSaysSoAndStaysOnThePortInUse) {
  Ports h({6, 11}, 11, 11);
  h.link->probePorts();
  // The probe has reported its own message by now, which would break the exact comparison below.
  h.seen.events.clear();
  h.link->choosePort(2);
  // Not the first usable port (6): the one in use before the choice.
  EXPECT_EQ(h.link->currentPort(), 11);
  EXPECT_EQ(h.seen.inUse[11], 1);
  EXPECT_EQ(h.seen.inUse[2], 0);
  EXPECT_EQ(h.seen.events,
            (std::vector<std::string>{"message COM2 could not be opened (no such device); COM11 stays in use. [red]"}));
  h.link->choosePort(6);
  EXPECT_EQ(h.link->currentPort(), 6);
  EXPECT_EQ(h.seen.events.back(), "message COM Port Connected. [blue]");
  h.link->choosePort(11);
  EXPECT_EQ(h.link->currentPort(), 11);
  EXPECT_EQ(h.seen.inUse[11], 1);
  EXPECT_EQ(h.seen.inUse[6], 0);
  EXPECT_EQ(h.openPorts(), std::vector<int>{11});
  // The port in use gone as well: the first usable one takes over.
  h.port.present[11] = false;
  h.link->choosePort(3);
  EXPECT_EQ(h.link->currentPort(), 6);
  EXPECT_EQ(h.seen.events.back(), "message COM3 could not be opened (no such device); COM6 stays in use. [red]");
  EXPECT_TRUE(h.port.written.empty());  // no conversation starts
}

TEST(PortSelect, UsePortOpensThatPortWithoutProbingTheOthers) {
  Ports h({5, 9}, 9, 5);
  h.link->usePort(9);
  EXPECT_EQ(h.link->currentPort(), 9);
  // The exact list fixes the order, open first and then both queues flushed, and shows that port 5
  // is not tried although it is usable.
  EXPECT_EQ(h.port.calls, (std::vector<std::string>{"open 9", "flushin 9", "flushout 9"}));
  h.link->usePort(17);  // not a port: nothing changes
  EXPECT_EQ(h.link->currentPort(), 9);
  h.link->closePort();
  EXPECT_EQ(h.openPorts(), std::vector<int>{});
}

TEST(AutoSearch, NoLoggerGivesEveryUsablePortOneRequestThenFails) {
  Ports h({2, 3, 9, 14}, 0, 9);
  h.logger.silent = true;
  // This must come before searchPorts, whose first request goes out inside the call and is logged
  // as tick 0. The fake runs the hook just for open ports, so sent and written match index by
  // index only while the writes go to open ports.
  h.recordSends();
  h.link->searchPorts();
  EXPECT_EQ(h.st().phase, LinkPhase::ConnectId);
  EXPECT_TRUE(h.seen.saw("started Connecting ...."));
  ASSERT_EQ(h.port.written.size(), 1u);  // the search sends its "i" at once
  EXPECT_EQ(h.port.written[0].port, 9);
  int ticks = h.tickUntil([&] { return h.st().phase == LinkPhase::Idle; });
  std::vector<std::pair<int, int>> byPort;  // (tick, port) of every "i"
  for (std::size_t k = 0; k < h.port.written.size(); ++k) byPort.push_back({h.sent[k].first, h.port.written[k].port});
  // Each port gets five ticks, going upward from the current one and round again: 9, 14, 2, 3,
  // then 9 once more at tick 20. The failure follows one tick later, at 21.
  EXPECT_EQ(byPort, (std::vector<std::pair<int, int>>{{0, 9}, {5, 14}, {10, 2}, {15, 3}, {20, 9}}));
  EXPECT_EQ(ticks, 21);
  EXPECT_EQ(h.link->lastOutcome(), LinkOutcome::CannotConnect);
  EXPECT_EQ(h.link->currentPort(), 9);
}

TEST(AutoSearch, FindsTheLoggerOnTheThirdPortAndMovesTheInUseMark) {
  Ports h({1, 4, 8, 12}, 8, 12);
  h.recordSends();
  h.link->searchPorts();
  h.tickUntil([&] { return h.st().phase == LinkPhase::Idle; });
  EXPECT_EQ(h.link->lastOutcome(), LinkOutcome::Connected);
  EXPECT_EQ(h.link->currentPort(), 8);
  EXPECT_EQ(h.seen.inUse[8], 1);
  EXPECT_EQ(h.seen.inUse[12], 0);
  EXPECT_EQ(h.openPorts(), std::vector<int>{8});
  // From port 12 the search wraps to 1, then 4, then 8. Those that stay quiet see a single "i";
  // the one that answers is asked for status and version as well.
  EXPECT_EQ(h.port.letters(8), "isv");
  EXPECT_EQ(h.port.letters(12), "i");
  EXPECT_EQ(h.port.letters(1), "i");
  EXPECT_EQ(h.port.letters(4), "i");
  EXPECT_EQ(h.seen.connectedLogger.id, "KX-007");
  EXPECT_EQ(h.seen.events.back(), "connected KX-007");
}

TEST(AutoSearch, TimesOutAfterTenSecondsEvenWhileHunting) {
  // A logger that answers "i" but never "s": the hunt stops, then the 10 s run out.
  Ports h({3}, 3, 3);
  h.recordSends();
  auto inner = h.port.onWrite;
  // The old hook is captured by value because onWrite itself is being replaced. An "s" is still
  // recorded in written, but the fake logger never sees it and so never answers.
  h.port.onWrite = [inner](int p, const test::Bytes& f) {
    if (f[0] != 's') inner(p, f);
  };
  h.link->searchPorts();
  int ticks = h.tickUntil([&] { return h.st().phase == LinkPhase::Idle; });
  EXPECT_EQ(ticks, 100);
  EXPECT_EQ(h.link->lastOutcome(), LinkOutcome::CannotConnect);
}

TEST(AutoSearch, ASearchThenADownloadOnThePortFound) {
  Ports h({2, 6}, 6, 2);
  h.logger.count = 30;
  h.link->searchPorts();
  h.tickUntil([&] { return h.st().phase == LinkPhase::Idle; });
  ASSERT_EQ(h.link->currentPort(), 6);
  h.link->download();
  h.tickUntil([&] { return h.st().phase == LinkPhase::Idle; });
  EXPECT_EQ(h.link->lastOutcome(), LinkOutcome::DownloadOk);
  EXPECT_EQ(h.seen.received.size(), 30);
  // The download does not rely on what the search learned: it asks "i", "s" and "v" again before
  // sending "d".
  EXPECT_EQ(h.port.letters(6), "isvisvd");
}

}  // namespace
}  // namespace dl
