// The serial port services over QSerialPort. Port n opens the device that the
// settings map it to (portDevicePath); a path is only ever opened as a serial port.
#pragma once

#include <QObject>
#include <QTimer>
#include <array>
#include <memory>
#include <string>

#include "files/settings.h"
#include "link/serial_port.h"

class QSerialPort;

namespace dl {

class QtSerialPort : public QObject, public SerialPort {
 public:
  explicit QtSerialPort(const Settings& settings, QObject* parent = nullptr);
  ~QtSerialPort() override;

  int OpenComConfig(int port) override;
  void CloseCom(int port) override;
  void FlushInQ(int port) override;
  void FlushOutQ(int port) override;
  int GetComStat(int port) override;
  int ComWrt(int port, const uint8_t* data, int count) override;
  int GetInQLen(int port) override;
  int ComRd(int port, uint8_t* buffer, int count) override;

  std::string deviceName(int port) const override;
  OpenFailure lastOpenFailure(int port) const override;
  std::string lastOpenError(int port) const override;

  // Milliseconds of silence after which onReceiveGap runs (100).
  static constexpr int kGapMs = 100;

 private:
  QSerialPort* open(int port) const;  // the open port object, or null
  void setFailure(int port, OpenFailure why, std::string text);
  void onError(int port);

  const Settings& settings_;
  std::array<std::unique_ptr<QSerialPort>, kPortCount + 1> ports_;
  std::array<OpenFailure, kPortCount + 1> failure_{};
  std::array<std::string, kPortCount + 1> error_;
  QTimer gapTimer_;
};

}  // namespace dl
