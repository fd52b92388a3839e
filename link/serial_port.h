// Serial port services for ports 1..16, as the link uses them. The program's own
// implementation wraps QSerialPort; the tests supply fakes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace dl {

// Why the last open of a port failed.
enum class OpenFailure { None, NoSuchDevice, Permission, Busy, Other };

class SerialPort {
 public:
  virtual ~SerialPort() = default;

  // Opens the port with the fixed settings (19200 baud, 8 data bits, no parity,
  // 1 stop bit, 1024-byte queues). 0 or more: the port exists and is open.
  // Opening a port that is already open leaves it open.
  virtual int OpenComConfig(int port) = 0;
  virtual void CloseCom(int port) = 0;
  virtual void FlushInQ(int port) = 0;
  virtual void FlushOutQ(int port) = 0;
  // Negative: the port is not usable.
  virtual int GetComStat(int port) = 0;
  // Queues the bytes for sending; returns the count queued or a negative error.
  virtual int ComWrt(int port, const uint8_t* data, int count) = 0;
  // Bytes waiting in the input queue.
  virtual int GetInQLen(int port) = 0;
  // Reads up to `count` waiting bytes without blocking; returns the count read.
  virtual int ComRd(int port, uint8_t* buffer, int count) = 0;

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
