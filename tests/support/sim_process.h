// Runs logger-sim for a test: starts it with the given options, reads the device it
// serves from its first line, and ends it when the test is done.
#pragma once

#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <string>
#include <vector>

#ifndef _WIN32
#include <signal.h>
#endif

namespace dl::test {

class SimProcess {
 public:
  explicit SimProcess(const std::vector<std::string>& args) {
    QStringList list;
    for (const std::string& a : args) list << QString::fromStdString(a);
    proc_.setProgram(QStringLiteral(LOGGER_SIM_PATH));
    proc_.setArguments(list);
    proc_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    proc_.start();
    if (!proc_.waitForStarted(5000)) return;
    QElapsedTimer t;
    t.start();
    while (!proc_.canReadLine() && proc_.state() == QProcess::Running && t.elapsed() < 5000)
      proc_.waitForReadyRead(100);
    const std::string line = proc_.readLine().trimmed().toStdString();
    if (line.rfind("/dev/", 0) == 0) device_ = line;
  }
  ~SimProcess() { stop(); }
  SimProcess(const SimProcess&) = delete;
  SimProcess& operator=(const SimProcess&) = delete;

  // The pty slave the simulator serves; empty when it did not start.
  const std::string& device() const { return device_; }
  QString qDevice() const { return QString::fromStdString(device_); }
  bool started() const { return !device_.empty(); }

  // Ends the simulator: its pty goes away, as a logger's cable pulled with its adapter.
  void stop() {
    if (proc_.state() == QProcess::NotRunning) return;
    proc_.terminate();
    if (!proc_.waitForFinished(3000)) {
      proc_.kill();
      proc_.waitForFinished(3000);
    }
  }
#ifndef _WIN32
  // Sends a signal and waits for the exit; the exit status, or -1 when it did not
  // exit normally.
  int stop(int signal) {
    if (proc_.state() == QProcess::NotRunning) return exitStatusOf();
    ::kill(static_cast<pid_t>(proc_.processId()), signal);
    if (!proc_.waitForFinished(5000)) {
      proc_.kill();
      proc_.waitForFinished(3000);
      return -1;
    }
    return exitStatusOf();
  }
#endif

 private:
  int exitStatusOf() const {
    if (proc_.error() == QProcess::FailedToStart) return -1;
    return proc_.exitStatus() == QProcess::NormalExit ? proc_.exitCode() : -1;
  }

  QProcess proc_;
  std::string device_;
};

}  // namespace dl::test
