// The serial devices present on this computer that a port could be mapped to:
// USB serial adapters (ttyUSB*), USB modems and CDC-ACM loggers (ttyACM*), and the
// stable names udev gives them in serial/by-id/.
#pragma once

#include <string>
#include <vector>

namespace dl {

struct SerialDevice {
  std::string path;    // as it would be mapped: "/dev/ttyUSB0", "/dev/serial/by-id/usb-..."
  std::string target;  // for a by-id name, the device it leads to; else empty
};

// The devices in `devFolder` ("/dev" on a real system; a test's folder otherwise):
// ttyUSB<n> and ttyACM<n> in the order of their numbers, then every entry of
// serial/by-id/ by name. Nothing is opened; a missing or unreadable folder adds
// nothing (so on Windows the list is empty).
std::vector<SerialDevice> listSerialDevices(const std::string& devFolder = "/dev");

}  // namespace dl
