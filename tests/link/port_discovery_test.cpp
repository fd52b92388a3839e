#include <gtest/gtest.h>

#include "link_test_support.h"

namespace dl {
namespace {

using test::LinkHarness;

// A harness whose usable ports are exactly `usable`, with the logger on `loggerPort`.
struct Ports : LinkHarness {
  Ports(std::initializer_list<int> usable, int loggerPort, int current) {
    port.exists.fill(false);
    for (int p : usable) port.exists[p] = true;
    port.open.fill(false);
    logger.port = loggerPort;
    settings.portNo = current;
    port.calls.clear();
  }
  std::vector<int> openPorts() const {
    std::vector<int> v;
    for (int p = 1; p <= 16; ++p)
      if (port.open[p]) v.push_back(p);
    return v;
  }
};

TEST(PortProbe, OnlyPortFiveUsable) {
  Ports h({5}, 5, 3);
  h.link->check_COMPort_available();
  for (int p = 1; p <= 16; ++p) {
    EXPECT_EQ(h.ui.avail[p], p == 5 ? 1 : 0) << p;
    EXPECT_EQ(h.st().arrCOMPortAvail[p], p == 5 ? 1 : 0) << p;
  }
  EXPECT_EQ(h.ui.checked[5], 1);
  EXPECT_EQ(h.ui.checked[3], 0);
  EXPECT_EQ(h.settings.portNo, 5);
  EXPECT_EQ(h.openPorts(), std::vector<int>{5});
  EXPECT_TRUE(h.st().COMPortOpened);
  EXPECT_EQ(h.ui.events, std::vector<std::string>{"status COM Port Connected. [blue]"});
}

TEST(PortProbe, EveryPortIsTriedOnceInOrderAndTheCurrentOneReopened) {
  Ports h({2, 3, 9}, 3, 3);
  h.link->check_COMPort_available();
  std::vector<std::string> opens;
  for (const auto& c : h.port.calls)
    if (c.rfind("open ", 0) == 0) opens.push_back(c);
  ASSERT_EQ(opens.size(), 17u);  // 16 trial opens and the current port's real one
  EXPECT_EQ(opens[0], "open 1");
  EXPECT_EQ(opens[2], "open 3");  // the trial of port 3, then its real open
  EXPECT_EQ(opens[3], "open 3");
  EXPECT_EQ(opens[16], "open 16");
  EXPECT_EQ(h.openPorts(), std::vector<int>{3});
  EXPECT_EQ(h.ui.checked[3], 1);
  EXPECT_EQ(h.ui.checked[2], 0);
}

TEST(PortProbe, APortNumberOutsideTheRangeBecomesThree) {
  for (int bad : {0, 17, -4}) {
    Ports h({3, 4}, 3, bad);
    h.link->check_COMPort_available();
    EXPECT_EQ(h.settings.portNo, 3) << bad;
    EXPECT_EQ(h.ui.checked[3], 1);
  }
}

TEST(PortProbe, NoUsablePortWarns) {
  Ports h({}, 3, 7);
  h.link->check_COMPort_available();
  EXPECT_EQ(h.settings.portNo, 7);
  EXPECT_FALSE(h.st().COMPortOpened);
  EXPECT_EQ(h.ui.events, (std::vector<std::string>{"status Warning! Invalid port number! [red]",
                                                   "popup Warning! Invalid port number!"}));
  for (int i = 0; i < 5; ++i) h.tick();
  EXPECT_EQ(h.ui.portLine, "Invalid port number!");
}

TEST(PortSelect, ChoosingAnUnusablePortTakesTheFirstUsableOne) {
  Ports h({6, 11}, 6, 6);
  h.link->check_COMPort_available();
  h.link->COMPortSelectCallBack(2);
  EXPECT_EQ(h.settings.portNo, 6);
  EXPECT_EQ(h.ui.checked[6], 1);
  EXPECT_EQ(h.ui.checked[2], 0);
  h.link->COMPortSelectCallBack(11);
  EXPECT_EQ(h.settings.portNo, 11);
  EXPECT_EQ(h.ui.checked[11], 1);
  EXPECT_EQ(h.ui.checked[6], 0);
  EXPECT_EQ(h.openPorts(), std::vector<int>{11});
  EXPECT_TRUE(h.port.written.empty());  // no conversation starts
}

TEST(AutoSearch, NoLoggerGivesEveryUsablePortOneRequestThenFails) {
  Ports h({2, 3, 9, 14}, 0, 9);
  h.logger.silent = true;
  h.recordSends();
  h.link->AutoConnectCallBack();
  EXPECT_EQ(h.st().wState, LINK_CONNECT_ID);
  EXPECT_TRUE(h.ui.saw("progress Connecting ...."));
  ASSERT_EQ(h.port.written.size(), 1u);  // the search sends its "i" at once
  EXPECT_EQ(h.port.written[0].port, 9);
  int ticks = h.tickUntil([&] { return h.st().wState == LINK_IDLE; });
  std::vector<std::pair<int, int>> byPort;  // (tick, port) of every "i"
  for (std::size_t k = 0; k < h.port.written.size(); ++k) byPort.push_back({h.sent[k].first, h.port.written[k].port});
  EXPECT_EQ(byPort, (std::vector<std::pair<int, int>>{{0, 9}, {5, 14}, {10, 2}, {15, 3}, {20, 9}}));
  EXPECT_EQ(ticks, 21);
  EXPECT_EQ(h.link->lastOutcome(), LinkOutcome::CannotConnect);
  EXPECT_EQ(h.settings.portNo, 9);
}

TEST(AutoSearch, FindsTheLoggerOnTheThirdPortAndMovesTheCheckMark) {
  Ports h({1, 4, 8, 12}, 8, 12);
  h.recordSends();
  h.link->AutoConnectCallBack();
  h.tickUntil([&] { return h.st().wState == LINK_IDLE; });
  EXPECT_EQ(h.link->lastOutcome(), LinkOutcome::Connected);
  EXPECT_EQ(h.settings.portNo, 8);
  EXPECT_EQ(h.ui.checked[8], 1);
  EXPECT_EQ(h.ui.checked[12], 0);
  EXPECT_EQ(h.openPorts(), std::vector<int>{8});
  EXPECT_EQ(h.port.letters(8), "isv");
  EXPECT_EQ(h.port.letters(12), "i");
  EXPECT_EQ(h.port.letters(1), "i");
  EXPECT_EQ(h.port.letters(4), "i");
  EXPECT_EQ(h.store->eId, "KX-007");
}

TEST(AutoSearch, TimesOutAfterTenSecondsEvenWhileHunting) {
  // A logger that answers "i" but never "s": the hunt stops, then the 10 s run out.
  Ports h({3}, 3, 3);
  h.recordSends();
  auto inner = h.port.onWrite;
  h.port.onWrite = [inner](int p, const test::Bytes& f) {
    if (f[0] != 's') inner(p, f);
  };
  h.link->AutoConnectCallBack();
  int ticks = h.tickUntil([&] { return h.st().wState == LINK_IDLE; });
  EXPECT_EQ(ticks, 100);
  EXPECT_EQ(h.link->lastOutcome(), LinkOutcome::CannotConnect);
}

TEST(AutoSearch, AsksBeforeDiscardingAnUnsavedDownloadAndDecliningChangesNothing) {
  Ports h({3}, 3, 3);
  h.store->loggerDownloaded = true;
  h.ui.confirmAnswer = false;
  h.link->AutoConnectCallBack();
  EXPECT_EQ(h.ui.events, (std::vector<std::string>{"status WARNING: Data is not store ! [red]",
                                                   "confirm Warning! The Data will be cleared! Are you Sure?"}));
  EXPECT_TRUE(h.port.calls.empty());
  EXPECT_EQ(h.st().wState, LINK_IDLE);

  h.ui.confirmAnswer = true;
  h.store->loggedRecNo = 5;
  h.link->AutoConnectCallBack();
  EXPECT_FALSE(h.store->loggerDownloaded);
  EXPECT_EQ(h.store->loggedRecNo, 5);  // the search does not clear the store
}

}  // namespace
}  // namespace dl
