// The one-time explanation shown when a serial port could not be opened for lack
// of permission (on Linux: the user is not in the dialout group).
#pragma once

#include <string>

#include "link/serial_port.h"

namespace dl {

// The status-line text for the first port whose last open failed for lack of
// permission, or empty when none did.
std::string portPermissionHint(const SerialPort& port);

}  // namespace dl
