// Serial port services for ports 1..16, as the link uses them. The program's own
// implementation wraps QSerialPort; the tests supply fakes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace dl {

// Why the last open of a port failed. Busy: another program (or another port of
// this one) holds the device, under whatever name.
enum class OpenFailure { None, NoSuchDevice, Permission, Busy, Other };

class SerialPort {
 public:
  virtual ~SerialPort() = default;

  // Opens the port with the fixed settings (19200 baud, 8 data bits, no parity,
  // 1 stop bit, 1024-byte queues). True when the port exists and is open; opening
  // a port that is already open leaves it open.
  virtual bool open(int port) = 0;
  virtual void close(int port) = 0;
  virtual void flushInput(int port) = 0;
  virtual void flushOutput(int port) = 0;
  // Whether the port is open and usable.
  virtual bool usable(int port) = 0;
  // Queues the bytes for sending; returns the count queued or a negative error.
  virtual int write(int port, const uint8_t* data, int count) = 0;
  // Bytes waiting in the input queue.
  virtual int bytesWaiting(int port) = 0;
  // Reads up to `count` waiting bytes without blocking; returns the count read.
  virtual int read(int port, uint8_t* buffer, int count) = 0;

  // The device a port number maps to, and why its last open failed.
  virtual std::string deviceName(int port) const = 0;
  virtual OpenFailure lastOpenFailure(int port) const = 0;
  virtual std::string lastOpenError(int port) const = 0;

  // Called on the owner's thread when bytes wait on the open port, and when 0.1 s
  // has passed since the last byte arrived (the receiver's gap rule).
  std::function<void()> onBytesWaiting;
  std::function<void()> onReceiveGap;
};

}  // namespace dl
