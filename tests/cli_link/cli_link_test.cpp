// datalogger-cli's link commands, run as a user runs them, against logger-sim.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "tests/support/cli_run.h"
#include "tests/support/sim_process.h"

namespace {

using dl::test::CliRun;
using dl::test::linesOf;
using dl::test::runProcess;
using dl::test::SimProcess;

class CliLink : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  std::string ini;

  // A settings file whose 16 ports lead nowhere except those given.
  void writeSettings(int portNumber, const std::vector<std::pair<int, std::string>>& devices) {
    std::string text =
        "[General]\r\nDate Format = Y-M-D\r\n[COMPort]\r\nCOMPortNo = " + std::to_string(portNumber) + "\r\n";
    for (int n = 1; n <= 16; ++n) {
      std::string dev = "/nonexistent/dl-cli-port-" + std::to_string(n);
      for (const auto& [p, d] : devices)
        if (p == n) dev = d;
      text += "COM" + std::to_string(n) + " = " + dev + "\r\n";
    }
    text += "[DataLoggerSET]\r\nSampleRate = 2\r\n";
    ini = dir.filePath("local.ini").toStdString();
    QFile f(QString::fromStdString(ini));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.data(), static_cast<qint64>(text.size()));
  }
  std::string readFile(const std::string& path) {
    QFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll().toStdString();
  }
  CliRun cli(QStringList args) {
    args.prepend(QString::fromStdString(ini));
    args.prepend("--settings");
    // Downloads are stored in the archive by the archive's own tests, not in the user's.
    args.prepend("--no-archive");
    return runProcess(QStringLiteral(DATALOGGER_CLI_PATH), args);
  }
};

bool contains(const std::string& hay, const std::string& needle) { return hay.find(needle) != std::string::npos; }

// The lines of `ports` about COM1..COM16, without those about the devices present.
std::vector<std::string> portLines(const std::string& text) {
  std::vector<std::string> v;
  for (const std::string& l : linesOf(text))
    if (l.rfind("COM", 0) == 0) v.push_back(l);
  return v;
}

TEST_F(CliLink, PortsListsEveryPortWithItsDeviceAndWhy) {
  SimProcess sim({});
  writeSettings(4, {{4, sim.device()}});
  CliRun r = cli({"ports"});
  ASSERT_EQ(r.status, 0) << r.err;
  auto l = portLines(r.out);
  ASSERT_EQ(l.size(), 16u);
  EXPECT_EQ(l[3], "COM4\t" + sim.device() + "\tavailable");
  EXPECT_EQ(l[0], "COM1\t/nonexistent/dl-cli-port-1\tunavailable\tno such device");
  EXPECT_EQ(l[15], "COM16\t/nonexistent/dl-cli-port-16\tunavailable\tno such device");
  EXPECT_TRUE(contains(r.err, "COM Port Connected."));
}

TEST_F(CliLink, PortsWithNoUsablePortFails) {
  writeSettings(4, {});
  CliRun r = cli({"ports"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(portLines(r.out).size(), 16u);
  EXPECT_TRUE(contains(r.err, "Invalid port number!"));
}

TEST_F(CliLink, InfoPrintsTheDescriptionModelVersionAndUnit) {
  SimProcess sim({"--model", "98", "--records", "60", "--unit", "F", "--interval", "10"});
  writeSettings(4, {{4, sim.device()}});
  const std::string before = readFile(ini);
  CliRun r = cli({"info"});
  ASSERT_EQ(r.status, 0) << r.err;
  auto l = linesOf(r.out);
  ASSERT_EQ(l.size(), 7u) << r.out;
  EXPECT_TRUE(contains(l[0], "SIM-001")) << l[0];
  EXPECT_TRUE(contains(l[0], "60")) << l[0];
  EXPECT_TRUE(contains(l[1], "2024-03-14 09:00:00")) << l[1];  // the settings' date order
  EXPECT_EQ(l[4], "Model: 40363 (98)");
  EXPECT_EQ(l[5], "Version: 40363V1.05");
  EXPECT_EQ(l[6], "Unit: F");
  EXPECT_EQ(r.err, "Datalogger Connected.\n");
  EXPECT_EQ(readFile(ini), before);  // the settings file is never written
}

TEST_F(CliLink, PortAndDeviceOptionsChooseThePort) {
  SimProcess sim({"--id", "CHOSEN"});
  writeSettings(2, {{9, sim.device()}});
  CliRun r = cli({"--port", "9", "info"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(contains(r.out, "CHOSEN"));

  writeSettings(2, {});
  r = cli({"--device", QString::fromStdString(sim.device()), "info"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(contains(r.out, "CHOSEN"));
}

TEST_F(CliLink, AutoSearchFindsTheLogger) {
  SimProcess quiet({"--silent"}), sim({"--id", "FOUND"});
  writeSettings(3, {{3, quiet.device()}, {7, sim.device()}});
  CliRun r = cli({"--auto", "info"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(contains(r.out, "FOUND"));
}

TEST_F(CliLink, InfoWithoutALoggerFailsAndSaysWhyOnTheNextLine) {
  SimProcess sim({"--silent"}), busy({});
  // Another program holds the second simulator's device.
  const int holder = ::open(busy.device().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  ASSERT_GE(holder, 0);
  ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
  struct Case {
    std::string device;
    std::string cause;
  };
  const Case cases[] = {
      {sim.device(), "no answer from the logger on COM4 (" + sim.device() + ") within 2 s"},
      {"/nonexistent/dl-cli-logger", "no such device /nonexistent/dl-cli-logger (COM4)"},
      {busy.device(), busy.device() + " (COM4) is in use by another program"},
  };
  for (const Case& c : cases) {
    writeSettings(4, {{4, c.device}});
    CliRun r = cli({"info"});
    EXPECT_EQ(r.status, 1) << c.device;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "Cannot connect Datalogger!\n" + c.cause + "\n");
  }
  ::close(holder);
}

TEST_F(CliLink, DownloadWritesTheDataFile) {
  SimProcess sim({"--records", "60"});
  writeSettings(4, {{4, sim.device()}});
  const std::string out = dir.filePath("data.txt").toStdString();
  CliRun r = cli({"download", "-o", QString::fromStdString(out)});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "Download OK!\n");  // no progress bar: stderr is not a terminal
  auto l = linesOf(readFile(out));
  ASSERT_GE(l.size(), 66u);
  EXPECT_TRUE(contains(readFile(out), "Total_Records= 60"));
  EXPECT_TRUE(contains(l[6], "2024-03-14 09:00:00")) << l[6];
  std::size_t records = 0;
  for (std::size_t i = 6; i < l.size(); ++i) records += !l[i].empty();
  EXPECT_EQ(records, 60u);

  // "-o -": the same file on stdout.
  r = cli({"download", "-o", "-"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(contains(r.out, "Total_Records= 60"));
}

TEST_F(CliLink, AFailedDownloadStillWritesTheRecordsHeld) {
  SimProcess sim({"--records", "200", "--bad-checksum-block", "2"});
  writeSettings(4, {{4, sim.device()}});
  const std::string out = dir.filePath("short.txt").toStdString();
  CliRun r = cli({"download", "-o", QString::fromStdString(out)});
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(contains(r.err, "Download failed!\na download block arrived with a bad checksum\n")) << r.err;
  const std::string text = readFile(out);
  EXPECT_TRUE(contains(text, "Total_Records= 200"));
  auto l = linesOf(text);
  std::size_t records = 0;
  for (std::size_t i = 6; i < l.size(); ++i) records += !l[i].empty();
  EXPECT_EQ(records, 25u);
}

TEST_F(CliLink, AFailedDownloadNeverReplacesAFileThatIsThere) {
  SimProcess sim({"--records", "200", "--bad-checksum-block", "2"});
  writeSettings(4, {{4, sim.device()}});
  struct Case {
    const char* name;     // the file asked for
    const char* partial;  // where the short download goes
  };
  for (const Case& c : {Case{"day.txt", "day.partial.txt"}, Case{"day", "day.partial"},
                        Case{"logs.d/day.txt", "logs.d/day.partial.txt"}}) {
    QDir(dir.path()).mkpath("logs.d");
    const std::string out = dir.filePath(c.name).toStdString();
    const std::string partial = dir.filePath(c.partial).toStdString();
    const std::string good = "a good file from an earlier download\r\n";
    {
      QFile f(QString::fromStdString(out));
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(good.data(), static_cast<qint64>(good.size()));
    }
    CliRun r = cli({"download", "-o", QString::fromStdString(out)});
    EXPECT_EQ(r.status, 1) << c.name;
    EXPECT_EQ(readFile(out), good) << c.name;
    const std::string text = readFile(partial);
    EXPECT_TRUE(contains(text, "Total_Records= 200")) << c.name;
    EXPECT_TRUE(contains(r.err, "25 of 200 records written to " + partial)) << r.err;
  }
}

TEST_F(CliLink, DownloadToStandardOutputThatCannotBeWrittenFails) {
  SimProcess sim({"--records", "60"});
  writeSettings(4, {{4, sim.device()}});
  QProcess p;
  p.setStandardOutputFile(QStringLiteral("/dev/full"));
  p.start(QStringLiteral(DATALOGGER_CLI_PATH), {"--settings", QString::fromStdString(ini), "download", "-o", "-"});
  ASSERT_TRUE(p.waitForFinished(30000));
  EXPECT_EQ(p.exitCode(), 1);
  EXPECT_TRUE(contains(p.readAllStandardError().toStdString(), "cannot write to standard output"));
}

TEST_F(CliLink, SetIdAndSyncClockReachTheLogger) {
  SimProcess sim({});
  writeSettings(4, {{4, sim.device()}});
  CliRun r = cli({"set-id", "BENCH-7"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "Setting OK!\n");
  r = cli({"sync-clock"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "Setting OK!\n");
  r = cli({"info"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(contains(linesOf(r.out)[0], "BENCH-7"));
}

TEST_F(CliLink, UsageErrors) {
  writeSettings(4, {});
  const std::vector<QStringList> cases = {
      {"set-id"},     {"set-id", "A", "B"}, {"set-id", "ELEVENCHARS"}, {"download"},        {"info", "extra"},
      {"ports", "x"}, {"set-id", "x\ry"},   {"set-id", "A\tB"},        {"set-id", "LAB\n"}, {"set-id", QString("\x7f")},
  };
  for (const auto& args : cases) {
    CliRun r = cli(args);
    EXPECT_EQ(r.status, 2) << args.join(' ').toStdString();
    EXPECT_TRUE(contains(r.err, "datalogger-cli: ")) << r.err;
  }
  EXPECT_TRUE(contains(cli({"set-id", "x\ry"}).err, "set-id: the ID may not hold control characters"));
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
