// Runs logger-sim for a test: starts it, reads the device it serves from its first
// line, and ends it when the test is done.
#pragma once

#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>
#include <string>

namespace dl::test {

class SimProcess {
 public:
  explicit SimProcess(const QStringList& args) {
    proc_.setProgram(QStringLiteral(LOGGER_SIM_PATH));
    proc_.setArguments(args);
    proc_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    proc_.start();
    if (!proc_.waitForStarted(5000)) return;
    QElapsedTimer t;
    t.start();
    while (!proc_.canReadLine() && t.elapsed() < 5000) proc_.waitForReadyRead(100);
    device_ = proc_.readLine().trimmed().toStdString();
  }
  ~SimProcess() { stop(); }
  // Ends the simulator: its pty goes away, as a logger's cable pulled with its adapter.
  void stop() {
    if (proc_.state() == QProcess::NotRunning) return;
    proc_.terminate();
    if (!proc_.waitForFinished(3000)) {
      proc_.kill();
      proc_.waitForFinished(3000);
    }
  }
  SimProcess(const SimProcess&) = delete;
  SimProcess& operator=(const SimProcess&) = delete;

  // The pty slave the simulator serves; empty when it did not start.
  const std::string& device() const { return device_; }

 private:
  QProcess proc_;
  std::string device_;
};

}  // namespace dl::test
