// The serial port services over QSerialPort. Port n opens the device the port map
// gives it (portDevicePath); a path is only ever opened as a serial port. On Linux
// an open port also holds a lock on the device itself, so that no program opens it
// a second time under another name (a /dev/serial/by-id/ link and its ttyUSB);
// a device held so is refused as Busy, "in use by another program".
#pragma once

#include <QObject>
#include <QTimer>
#include <array>
#include <memory>
#include <string>

#include "link/port_devices.h"
#include "link/serial_port.h"

class QSerialPort;

namespace dl {

class QtSerialPort : public QObject, public SerialPort {
 public:
  // Keeps a copy of the port map; with none, every port opens its platform default.
  explicit QtSerialPort(const PortDevices& devices = {}, QObject* parent = nullptr);
  ~QtSerialPort() override;

  // Replaces the port map; ports already open stay open on their device.
  void setDevices(const PortDevices& devices);

  bool open(int port) override;
  void close(int port) override;
  void flushInput(int port) override;
  void flushOutput(int port) override;
  bool usable(int port) override;
  int write(int port, const uint8_t* data, int count) override;
  int bytesWaiting(int port) override;
  int read(int port, uint8_t* buffer, int count) override;

  std::string deviceName(int port) const override;
  OpenFailure lastOpenFailure(int port) const override;
  std::string lastOpenError(int port) const override;

  // Milliseconds of silence after which onReceiveGap runs (100).
  static constexpr int kGapMs = 100;

 private:
  QSerialPort* openedPort(int port) const;  // the port object when open, or null
  void setFailure(int port, OpenFailure why, std::string text);
  void onError(int port);

  PortDevices devices_;
  std::array<std::unique_ptr<QSerialPort>, kPortCount + 1> ports_;
  std::array<OpenFailure, kPortCount + 1> failure_{};
  std::array<std::string, kPortCount + 1> error_;
  QTimer gapTimer_;
};

}  // namespace dl
