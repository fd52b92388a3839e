/*
 * Turns a port number and what the serial port reports about it into short wording for messages.
 * Both name orders go through distinctDevice, which drops a device that is unknown or merely
 * repeats the COM name. openFailureCause picks its sentence by the kind of the last failure and
 * puts the device first.
 */
#include "link/port_failure_text.h"

#include "model/ports.h"

namespace dl {

namespace {
std::string comName(int port) { return "COM" + std::to_string(port); }

// The device when it says more than the port number does.
std::string distinctDevice(const SerialPort& serial, int port) {
  // deviceName is asked only about a valid port; any other number counts as an unknown device.
  std::string device = isPortNumber(port) ? serial.deviceName(port) : std::string();
  return device == comName(port) ? std::string() : device;
}
}  // namespace

std::string portThenDevice(const SerialPort& serial, int port) {
  const std::string device = distinctDevice(serial, port);
  return device.empty() ? comName(port) : comName(port) + " (" + device + ")";
}

std::string deviceThenPort(const SerialPort& serial, int port) {
  const std::string device = distinctDevice(serial, port);
  return device.empty() ? comName(port) : device + " (" + comName(port) + ")";
}

std::string openFailureCause(const SerialPort& serial, int port) {
  switch (serial.lastOpenFailure(port)) {
    case OpenFailure::None: return {};
    case OpenFailure::NoSuchDevice: return "no such device " + deviceThenPort(serial, port);
    case OpenFailure::Permission:
#ifdef _WIN32
      return "no permission to open " + deviceThenPort(serial, port);
#else
      return "no permission to open " + deviceThenPort(serial, port) +
             ": add your user to the dialout group (sudo usermod -aG dialout $USER) and log in again";
#endif
    case OpenFailure::Busy: return deviceThenPort(serial, port) + " is in use by another program";
    case OpenFailure::Other: break;
  }
  // Other has no fixed wording, so the port's error text supplies the reason: "cannot open
  // /dev/ttyS2 (COM3): not a serial device".
  const std::string why = serial.lastOpenError(port);
  return "cannot open " + deviceThenPort(serial, port) + (why.empty() ? std::string() : ": " + why);
}

}  // namespace dl
