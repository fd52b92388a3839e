// How a port and the reason it could not be opened read in a one-line cause.
#pragma once

#include <string>

#include "link/serial_port.h"

namespace dl {

// "COM3 (/dev/pts/7)" and "/dev/pts/7 (COM3)"; "COM3" alone when the device is
// named so (Windows) or unknown.
std::string portThenDevice(const SerialPort& serial, int port);
std::string deviceThenPort(const SerialPort& serial, int port);

// Why the last open of `port` failed: "no such device /dev/ttyUSB0 (COM3)", "no
// permission to open ...", "/dev/ttyUSB0 (COM3) is in use by another program";
// empty when it did not fail.
std::string openFailureCause(const SerialPort& serial, int port);

}  // namespace dl
