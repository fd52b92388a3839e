// The link through the real serial layer, against the simulated logger on ptys.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <memory>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

#include "link/link.h"
#include "link/port_devices.h"
#include "link/qt_serial_port.h"
#include "model/units.h"
#include "tests/link/link_test_support.h"
#include "tests/support/sim_process.h"
#include "tests/support/model_codes.h"
#include "tools/logger-sim/sim_data.h"

namespace dl {
namespace {

using test::SimProcess;

// Every port leads nowhere until a test maps it: the machine's own serial devices
// are never touched.
PortDevices allPortsNowhere() {
  // Ports are numbered from 1, so the loop includes kPortCount and slot 0 keeps its default value.
  PortDevices d;
  for (int n = 1; n <= kPortCount; ++n)
    d[static_cast<std::size_t>(n)] = "/nonexistent/dl-test-port-" + std::to_string(n);
  return d;
}

// Joins the observer, the real port and the link for one test. Members are destroyed in reverse
// order, so the link goes before the port and the observer it was built on; keep them declared in
// this order.
struct E2eLink {
  PortDevices devices = allPortsNowhere();
  test::RecordingObserver seen;
  std::unique_ptr<QtSerialPort> port;
  std::unique_ptr<Link> link;
  int ticks = 0;  // ticks given so far

  E2eLink() {
    port = std::make_unique<QtSerialPort>(devices);
    link = std::make_unique<Link>(*port, seen, 3);
  }
  // Hands the port the whole map each time, so mappings made earlier stay in force. The tests call
  // it before the link opens the port.
  void mapPort(int n, const std::string& device) {
    devices[static_cast<std::size_t>(n)] = device;
    port->setDevices(devices);
  }
  const Recording& records() const { return link->recordsSoFar(); }

  // Ticks every `tickMs` until `done` holds or `limitMs` have passed.
  bool runUntil(const std::function<bool()>& done, int tickMs = 100, int limitMs = 30000) {
    // A condition that already holds returns at once, with no tick given.
    if (done()) return true;
    QEventLoop loop;
    QTimer tick, deadline;
    // A coarse timer may stray by some percent of its interval; the precise type keeps short ticks
    // such as 10 ms close to their length.
    tick.setTimerType(Qt::PreciseTimer);
    // The condition is looked at after each tick, not after each arriving byte. Between ticks the
    // same event loop delivers the serial port's notifications, so bytes are taken in while the
    // test waits.
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
      link->tick();
      ++ticks;
      if (done()) loop.quit();
    });
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&] { loop.quit(); });
    tick.start(tickMs);
    deadline.setSingleShot(true);
    deadline.start(limitMs);
    loop.exec();
    // Asked again after the loop, so a run ended by the deadline returns false unless the
    // condition came true in the meantime.
    return done();
  }
  // Needs both an idle phase and a recorded outcome, so an idle link without a result yet does not
  // end a wait.
  bool idleWithOutcome() const {
    return link->state().phase == LinkPhase::Idle && link->lastOutcome() != LinkOutcome::None;
  }
  // The result of the wait is dropped: if the limit passes first, the caller gets whatever outcome
  // stands then and its own check fails. A smaller tickMs makes time-outs counted in ticks pass
  // sooner in real time.
  LinkOutcome download(int tickMs = 100) {
    link->download();
    runUntil([&] { return idleWithOutcome(); }, tickMs);
    return link->lastOutcome();
  }
};

// The channel each wire word of a model lands in (-1: not stored).
std::vector<int> wireChannels(int model) {
  // Recorded channels take the first words in channel order, and the rest of the record is filled
  // with -1. A model with channels 0 and 1 recorded and four words per record would give {0, 1,
  // -1, -1}.
  const LoggerModel& m = *loggerModel(model);
  std::vector<int> channels;
  for (int ch = 0; ch < kChannelCount; ++ch)
    if (m.recorded[static_cast<std::size_t>(ch)]) channels.push_back(ch);
  channels.resize(static_cast<std::size_t>(m.recordWords), -1);  // words passed over
  return channels;
}

// Every record held against what the simulator sent.
void expectRecordsAsSent(const Recording& recording, const SimConfig& cfg, int count) {
  // Guards the reads below against records that never arrived. A failed ASSERT leaves only this
  // helper; the calling test carries on.
  ASSERT_GE(recording.size(), count);
  const auto channels = wireChannels(cfg.model);
  const uint32_t start = simStartClock(cfg);
  for (int n = 0; n < count; ++n) {
    // The expected words are made again from cfg rather than captured from the wire, so cfg has to
    // describe the same model, seed, interval and error setting that the simulator was started
    // with.
    const auto words = simRecordWords(cfg, n);
    for (std::size_t k = 0; k < channels.size(); ++k) {
      if (channels[k] < 0) continue;
      ASSERT_EQ(recording.reading(channels[k], n), words[k])
          << "model " << cfg.model << " record " << n << " word " << k;
    }
    // For these models dew point and wet bulb are compared with values worked out from the first
    // two words of the record.
    if (loggerModel(cfg.model)->computed[DewPoint]) {
      const ComputedReadings c = computeDewPointAndWetBulb(words[0], words[1]);
      ASSERT_EQ(recording.reading(DewPoint, n), c.dp) << n;
      ASSERT_EQ(recording.reading(WetBulb, n), c.wbt) << n;
    }
    // Clocks are not compared with a sent value but counted up from the start: with an interval of
    // 30, record 2 must stand 60 after record 0.
    ASSERT_EQ(recording.clock(n), start + static_cast<uint32_t>(cfg.interval) * static_cast<uint32_t>(n)) << n;
  }
}

class DownloadEachModel : public ::testing::TestWithParam<int> {};

TEST_P(DownloadEachModel, EveryValueArrivesAsSent) {
  // This configuration never reaches the simulator; it only feeds the expected values. Each field
  // set here must be matched by an option in the argument list below, or the comparison fails on
  // good data.
  SimConfig cfg;
  cfg.model = GetParam();
  cfg.records = 230;  // not a whole number of blocks: the last one is padded
  cfg.seed = 7;
  cfg.errors = true;
  cfg.interval = 30;
  cfg.unit = 'F';
  SimProcess sim({"--model", std::to_string(cfg.model), "--records", "230", "--seed", "7", "--errors", "--interval",
                  "30", "--unit", "F", "--id", "E2E-LOG"});
  // The device name is empty when the simulator did not start, and going on would only produce
  // misleading link failures.
  ASSERT_FALSE(sim.device().empty());
  E2eLink e;
  e.mapPort(3, sim.device());
  e.link->usePort(3);
  ASSERT_EQ(e.download(), LinkOutcome::DownloadOk) << e.seen.endText;
  EXPECT_EQ(e.seen.endText, "Download OK!");
  const Recording& r = e.seen.received;
  EXPECT_EQ(r.model(), cfg.model);
  EXPECT_EQ(r.description().id, "E2E-LOG");
  // The field may be padded with zero bytes, so the expected text ends at the first one. Without a
  // zero byte, find gives npos and the whole field is compared.
  EXPECT_EQ(r.description().version, simVersionField(cfg).substr(0, simVersionField(cfg).find('\0')));
  EXPECT_EQ(r.description().unit, 'F');
  EXPECT_EQ(r.description().sampleInterval, 30);
  ASSERT_EQ(r.size(), 230);
  expectRecordsAsSent(r, cfg, 230);
}

INSTANTIATE_TEST_SUITE_P(Models, DownloadEachModel, ::testing::ValuesIn(test::everyModelCode()));

TEST(LinkE2e, StrayBytesBeforeEveryReplyAreSkipped) {
  // Fields left alone keep the defaults of SimConfig, which have to agree with what the simulator
  // uses when an option is not given.
  SimConfig cfg;
  cfg.records = 120;
  SimProcess sim({"--records", "120", "--stray-bytes", "3"});
  E2eLink e;
  e.mapPort(3, sim.device());
  e.link->usePort(3);
  ASSERT_EQ(e.download(), LinkOutcome::DownloadOk);
  ASSERT_EQ(e.seen.received.size(), 120);
  expectRecordsAsSent(e.seen.received, cfg, 120);
}

TEST(LinkE2e, ACorruptedBlockEndsTheDownloadWithTheRecordsBeforeIt) {
  SimConfig cfg;
  cfg.records = 200;
  SimProcess sim({"--records", "200", "--bad-checksum-block", "3"});
  E2eLink e;
  e.mapPort(3, sim.device());
  e.link->usePort(3);
  ASSERT_EQ(e.download(), LinkOutcome::DownloadFailed);
  EXPECT_TRUE(e.seen.saw("ended DownloadFailed Download failed!"));
  EXPECT_EQ(e.link->failureCause(), "a download block arrived with a bad checksum");
  // The partial recording is handed over after the end has been reported, which makes it the last
  // event.
  EXPECT_EQ(e.seen.events.back(), "received 50");  // two good blocks of 25
  expectRecordsAsSent(e.seen.received, cfg, 50);
}

TEST(LinkE2e, AnUnpluggedStreamEndsByTimeOutKeepingTheRecords) {
  SimConfig cfg;
  cfg.records = 200;
  // Two blocks of 25 records get through before the stream stops, hence the 50 in both the failure
  // cause and the recording.
  SimProcess sim({"--records", "200", "--unplug-after", "2"});
  E2eLink e;
  e.mapPort(3, sim.device());
  e.link->usePort(3);
  // Not a test of the 8 s: a faster tick keeps it short.
  ASSERT_EQ(e.download(10), LinkOutcome::DownloadFailed);
  EXPECT_EQ(e.link->failureCause(), "the logger stopped sending after 50 of 200 records");
  ASSERT_EQ(e.seen.received.size(), 50);
  expectRecordsAsSent(e.seen.received, cfg, 50);
}

// Passes everything on to the real port, but opens nothing once `vanished` is set:
// the number of a freed pty is soon given to another test's logger, and a status
// check reopening it would take that logger's bytes.
class OpensUntilVanished final : public SerialPort {
 public:
  // Takes over the real port's two callbacks and passes them on. The wrapper's own callbacks are
  // looked up at the time of each call, so they may be set after construction. Both lambdas hold
  // this, so the wrapper must live as long as the real port can raise them.
  explicit OpensUntilVanished(SerialPort& real) : real_(real) {
    real_.onBytesWaiting = [this] {
      if (onBytesWaiting) onBytesWaiting();
    };
    real_.onReceiveGap = [this] {
      if (onReceiveGap) onReceiveGap();
    };
  }
  bool vanished = false;

  // Once vanished is set, the real port is not even asked, so it cannot touch the freed name.
  bool open(int port) override { return !vanished && real_.open(port); }
  void close(int port) override { real_.close(port); }
  void flushInput(int port) override { real_.flushInput(port); }
  void flushOutput(int port) override { real_.flushOutput(port); }
  bool usable(int port) override { return real_.usable(port); }
  int write(int port, const uint8_t* data, int count) override { return real_.write(port, data, count); }
  int bytesWaiting(int port) override { return real_.bytesWaiting(port); }
  int read(int port, uint8_t* buffer, int count) override { return real_.read(port, buffer, count); }
  std::string deviceName(int port) const override { return real_.deviceName(port); }
  // The real port never saw the refused open, so its last failure would describe an earlier
  // attempt; the reason is supplied here to match the refusal.
  OpenFailure lastOpenFailure(int port) const override {
    return vanished ? OpenFailure::NoSuchDevice : real_.lastOpenFailure(port);
  }
  std::string lastOpenError(int port) const override { return vanished ? "no such device" : real_.lastOpenError(port); }

 private:
  SerialPort& real_;
};

TEST(LinkE2e, ALoggerVanishingMidStreamClosesThePortAndFailsTheDownload) {
  auto sim = std::make_unique<SimProcess>(std::vector<std::string>{"--records", "2000", "--pace"});
  std::unique_ptr<OpensUntilVanished> guard;  // outlives the link and the port it wraps
  E2eLink e;
  // The link made by the E2eLink constructor works on the real port directly. It is dropped before
  // the guard takes the port's callbacks, and a new link is then built on the guard.
  e.link.reset();
  guard = std::make_unique<OpensUntilVanished>(*e.port);
  e.link = std::make_unique<Link>(*guard, e.seen, 3);
  e.mapPort(3, sim->device());
  e.link->usePort(3);
  e.link->download();
  ASSERT_TRUE(e.runUntil([&] { return e.records().size() >= 50; }));
  sim->stop();
  // No tick or event loop runs between stopping the simulator and setting this flag, so the link
  // has no chance to reopen the freed pty in between.
  guard->vanished = true;
  // The read error closes the port instead of repeating; the download times out.
  ASSERT_TRUE(e.runUntil([&] { return e.idleWithOutcome(); }, 10));
  EXPECT_EQ(e.link->lastOutcome(), LinkOutcome::DownloadFailed);
  EXPECT_GE(e.seen.received.size(), 50);
  // Asks the real port rather than the guard, to see that the device itself was let go.
  EXPECT_FALSE(e.port->usable(3));
  const std::string lost = "the connection on COM3 (" + sim->device() + ") was lost after ";
  // Only the beginning is compared, because the number of records received before the loss differs
  // from run to run.
  EXPECT_EQ(e.link->failureCause().substr(0, lost.size()), lost) << e.link->failureCause();
}

TEST(LinkE2e, QuitDuringAPacedDownloadEndsItPromptly) {
  SimConfig cfg;
  cfg.records = 2000;
  SimProcess sim({"--records", "2000", "--pace"});
  E2eLink e;
  e.mapPort(3, sim.device());
  e.link->usePort(3);
  e.link->download();
  ASSERT_TRUE(e.runUntil([&] { return e.records().size() >= 100; }));
  e.link->quitDownload();
  // Ticks are counted from the quit, since the time already spent on the first 100 records varies.
  // At 100 ms a tick, the bound of 30 below is about 3 s.
  const int quitAt = e.ticks;
  ASSERT_TRUE(e.runUntil([&] { return e.idleWithOutcome(); }));
  EXPECT_EQ(e.link->lastOutcome(), LinkOutcome::DownloadFailed);
  // Ended by the logger's "Q" reply, not by the time-out 90 ticks after the quit.
  EXPECT_LT(e.ticks - quitAt, 30);
  const int held = e.seen.received.size();
  EXPECT_EQ(e.link->failureCause(), "the download was stopped after " + std::to_string(held) + " of 2000 records");
  EXPECT_LT(held, 2000);
  // Records are taken in whole blocks of 25, so a quit must not leave part of a block behind.
  EXPECT_EQ(held % 25, 0);
  expectRecordsAsSent(e.seen.received, cfg, held);
}

TEST(LinkE2e, AutomaticSearchFindsTheLoggerOnTheThirdPort) {
  SimProcess quiet1({"--silent"}), quiet2({"--silent"}), logger({"--id", "THIRD", "--records", "10"});
  E2eLink e;
  e.mapPort(3, quiet1.device());
  e.mapPort(6, quiet2.device());
  e.mapPort(11, logger.device());
  e.link->searchPorts();
  // Checked before any tick is given: availability is reported during searchPorts itself. A silent
  // logger still counts as available, because its port can be opened.
  for (int p = 1; p <= 16; ++p) EXPECT_EQ(e.seen.available[p], (p == 3 || p == 6 || p == 11) ? 1 : 0) << p;
  // The two silent ports have to time out before port 11 is asked, which is why this wait takes
  // many ticks.
  ASSERT_TRUE(e.runUntil([&] { return e.idleWithOutcome(); }));
  EXPECT_EQ(e.link->lastOutcome(), LinkOutcome::Connected);
  EXPECT_EQ(e.link->currentPort(), 11);
  EXPECT_EQ(e.seen.connectedLogger.id, "THIRD");
  EXPECT_EQ(e.seen.inUse[11], 1);
  EXPECT_EQ(e.seen.inUse[3], 0);
  // The connection works on: a download on the port found.
  EXPECT_EQ(e.download(), LinkOutcome::DownloadOk);
  EXPECT_EQ(e.seen.received.size(), 10);
}

TEST(LinkE2e, AFailedSearchNamesThePortsItAsked) {
  SimProcess quiet1({"--silent"}), quiet2({"--silent"});
  E2eLink e;
  e.mapPort(4, quiet1.device());
  e.mapPort(9, quiet2.device());
  e.link->searchPorts();
  ASSERT_TRUE(e.runUntil([&] { return e.idleWithOutcome(); }, 10));
  EXPECT_EQ(e.link->lastOutcome(), LinkOutcome::CannotConnect);
  // Only the ports that could be opened are named; the others, which lead nowhere, stay out of the
  // text.
  EXPECT_EQ(e.link->failureCause(),
            "no answer from the logger on COM4 (" + quiet1.device() + ") or COM9 (" + quiet2.device() + ")");
}

TEST(LinkE2e, SettingCommandsReachTheLogger) {
  SimProcess sim({"--records", "5"});
  E2eLink e;
  e.mapPort(3, sim.device());
  e.link->usePort(3);
  e.link->settingsOpened();
  e.link->writeId("RENAMED");
  ASSERT_TRUE(e.runUntil([&] { return e.link->lastOutcome() != LinkOutcome::None; }));
  EXPECT_EQ(e.link->lastOutcome(), LinkOutcome::SettingOk);
  e.link->syncClock();
  // Waits for the second command only if syncClock has cleared the first outcome; an outcome still
  // standing would end the wait before its first tick.
  ASSERT_TRUE(e.runUntil([&] { return e.link->lastOutcome() != LinkOutcome::None; }));
  EXPECT_EQ(e.link->lastOutcome(), LinkOutcome::SettingOk);
  e.link->settingsClosed();
  // The new name is checked after a fresh connect, not straight after the write.
  e.link->connect();
  ASSERT_TRUE(e.runUntil([&] { return e.idleWithOutcome(); }));
  EXPECT_EQ(e.link->logger().id, "RENAMED");
}

TEST(LinkE2e, APortOpenedAndClosedAgainAndAgainStaysUsable) {
  SimProcess sim({"--records", "30"});
  E2eLink e;
  e.mapPort(3, sim.device());
  for (int round = 0; round < 3; ++round) {
    e.link->choosePort(3);  // closes, probes every port, reopens
    ASSERT_EQ(e.download(), LinkOutcome::DownloadOk) << round;
    ASSERT_EQ(e.seen.received.size(), 30);
    e.link->closePort();
  }
}

TEST(QtSerialPortTest, OpenFailuresKeepTheirReason) {
  QTemporaryDir dir;
  const std::string plain = dir.filePath("not-a-tty").toStdString();
  {
    QFile f(QString::fromStdString(plain));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("hello");
  }
  SimProcess sim({});
  // COM1 is a regular file, COM2 the simulator's pty, COM4 a folder and COM5 leads nowhere. Both
  // port objects get the same map but open devices independently, so b plays the part of another
  // program.
  PortDevices s = allPortsNowhere();
  s[1] = plain;
  s[2] = sim.device();
  s[3] = sim.device();
  s[4] = dir.path().toStdString();
  QtSerialPort a(s), b(s);

  EXPECT_FALSE(a.open(5));
  EXPECT_EQ(a.lastOpenFailure(5), OpenFailure::NoSuchDevice);
  EXPECT_EQ(a.lastOpenError(5), "no such device");
  EXPECT_FALSE(a.open(1));  // a regular file is never opened
  EXPECT_EQ(a.lastOpenFailure(1), OpenFailure::Other);
  EXPECT_EQ(a.lastOpenError(1), "not a serial device");
  {
    QFile f(QString::fromStdString(plain));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("hello"));  // and left as it was
  }
  EXPECT_FALSE(a.open(4));
  EXPECT_EQ(a.lastOpenFailure(4), OpenFailure::Other);

  ASSERT_TRUE(a.open(2));
  EXPECT_TRUE(a.open(2));  // already open: stays open
  EXPECT_TRUE(a.usable(2));
  EXPECT_FALSE(b.open(2));  // held by the other: its lock file refuses the same name
  EXPECT_EQ(b.lastOpenFailure(2), OpenFailure::Busy);
  EXPECT_EQ(b.lastOpenError(2), "in use by another program");
  a.close(2);
  EXPECT_FALSE(a.usable(2));
  EXPECT_TRUE(b.open(2));
  // A successful open also clears the Busy left by the refused attempt.
  EXPECT_EQ(b.lastOpenFailure(2), OpenFailure::None);
  EXPECT_EQ(b.deviceName(2), sim.device());
}

#ifndef _WIN32
// One device under two names: the simulator's pty and a link to it, as a port named
// by /dev/serial/by-id/ and its /dev/ttyUSB0.
class OneDeviceTwoNames : public ::testing::Test {
 protected:
  // Each member is initialised from the one before it: the folder gives the link path, and the
  // path goes to the simulator. Destruction runs the other way, so the simulator ends before its
  // folder is removed. Reordering these lines breaks both.
  QTemporaryDir dir;
  std::string linkPath = dir.filePath("usb-logger-if00").toStdString();
  SimProcess sim{{"--records", "60", "--link", linkPath}};

  // A fatal failure here keeps the test body from running against a simulator that is not there.
  void SetUp() override { ASSERT_TRUE(sim.started()); }

  static void expectRefusedAsBusy(QtSerialPort& port, int n, const std::string& device) {
    EXPECT_FALSE(port.open(n)) << device;
    EXPECT_FALSE(port.usable(n));
    EXPECT_EQ(port.lastOpenFailure(n), OpenFailure::Busy) << device;
    EXPECT_EQ(port.lastOpenError(n), "in use by another program") << device;
  }
};

TEST_F(OneDeviceTwoNames, TheSecondNameIsRefusedAndTheFirstKeepsWorking) {
  // Runs both ways round, because a lock tied to the name alone would miss the clash in either
  // order.
  for (bool linkFirst : {true, false}) {
    const std::string first = linkFirst ? linkPath : sim.device();
    const std::string second = linkFirst ? sim.device() : linkPath;
    E2eLink e;
    e.mapPort(3, first);
    e.link->usePort(3);
    ASSERT_TRUE(e.port->usable(3)) << first;

    PortDevices other = allPortsNowhere();
    other[1] = second;
    QtSerialPort intruder(other);
    expectRefusedAsBusy(intruder, 1, second);

    // The refused open took nothing from the holder: a whole download still comes.
    ASSERT_EQ(e.download(), LinkOutcome::DownloadOk) << first << " " << e.link->failureCause();
    EXPECT_EQ(e.seen.received.size(), 60);

    e.link->closePort();
    EXPECT_TRUE(intruder.open(1)) << "released with the port: " << second;
    intruder.close(1);
  }
}

TEST_F(OneDeviceTwoNames, ADeviceLockedByAnotherProgramIsBusyWhicheverNameOpensIt) {
  // O_NOCTTY keeps the pty from becoming the test's controlling terminal, O_NONBLOCK keeps the
  // open from waiting, and O_CLOEXEC keeps child processes from inheriting the descriptor and with
  // it the lock.
  const int fd = ::open(sim.device().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  // The lock belongs to the opened device, not to the path used, so it must stop both names below.
  // LOCK_NB makes a lock already held fail the test instead of hanging it.
  ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
  PortDevices d = allPortsNowhere();
  d[1] = linkPath;
  d[2] = sim.device();
  QtSerialPort port(d);
  expectRefusedAsBusy(port, 1, linkPath);
  expectRefusedAsBusy(port, 2, sim.device());

  // And the link says so when a connect fails on it.
  test::RecordingObserver seen;
  Link link(port, seen, 1);
  // Gives the observer access to the link, so that the cause can be noted at the moment the end is
  // reported.
  seen.link = &link;
  link.usePort(1);
  link.connect();
  // The port cannot be opened, so no bytes are expected and the ticks can be given directly,
  // without an event loop.
  for (int i = 0; i < 20; ++i) link.tick();
  EXPECT_EQ(link.lastOutcome(), LinkOutcome::CannotConnect);
  EXPECT_EQ(seen.causeWhenEnded, linkPath + " (COM1) is in use by another program");

  ::close(fd);
  // Closing the descriptor released the lock, so the same port object can now open the device.
  EXPECT_TRUE(port.open(1));
}
#endif

TEST(QtSerialPortTest, TheGapNotificationFollowsTheLastByte) {
  SimProcess sim({});
  PortDevices s = allPortsNowhere();
  s[1] = sim.device();
  QtSerialPort port(s);
  ASSERT_TRUE(port.open(1));
  int waiting = 0, gaps = 0;
  QElapsedTimer sinceBytes;
  // Stays -1 if no gap is ever reported, which fails the last check as well.
  qint64 gapAfter = -1;
  // Drains everything waiting and then restarts the timer, so the gap is measured from the latest
  // bytes and not from the first. A reply may arrive in several pieces.
  port.onBytesWaiting = [&] {
    ++waiting;
    uint8_t buf[64];
    while (port.bytesWaiting(1) > 0) port.read(1, buf, sizeof buf);
    sinceBytes.start();
  };
  port.onReceiveGap = [&] {
    ++gaps;
    gapAfter = sinceBytes.elapsed();
  };
  // These two bytes make the simulator answer; without a reply there would be nothing for a gap to
  // follow.
  const uint8_t info[2] = {0x69, 0x97};
  ASSERT_EQ(port.write(1, info, 2), 2);
  QEventLoop loop;
  // Always runs the full 600 ms instead of stopping at the first gap, so a notification repeated
  // in that time would show up in the count.
  QTimer::singleShot(600, &loop, &QEventLoop::quit);
  loop.exec();
  EXPECT_GE(waiting, 1);
  EXPECT_EQ(gaps, 1);
  EXPECT_GE(gapAfter, 90);
}

}  // namespace
}  // namespace dl

int main(int argc, char** argv) {
  // The timers, event loops and processes used by the tests need an application object, so it is
  // created before any test runs and outlives them all.
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
