// The device each port number opens.
#pragma once

#include <array>
#include <string>

#include "model/ports.h"

namespace dl {

// Device path of each port 1..16 (index 0 unused); empty means the platform's
// default: COM<n> on Windows, /dev/ttyS<n-1> elsewhere.
using PortDevices = std::array<std::string, kPortCount + 1>;

// The device port 1..16 opens under this map; empty for any other number.
std::string portDevicePath(const PortDevices& devices, int port);

}  // namespace dl
