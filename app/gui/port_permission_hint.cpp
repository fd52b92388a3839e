/*
 * Walks the ports from COM1 upwards and stops at the first permission failure: with COM3 and COM5
 * both refused, the text names COM3 alone.
 */
#include "app/gui/port_permission_hint.h"

#include "model/ports.h"

namespace dl {

std::string portPermissionHint(const SerialPort& port) {
  for (int p = 1; p <= kPortCount; ++p) {
    if (port.lastOpenFailure(p) != OpenFailure::Permission) continue;
    return "COM" + std::to_string(p) + " (" + port.deviceName(p) +
           "): no permission to open the serial port. On Linux, add your user to the dialout group "
           "(sudo usermod -aG dialout $USER) and log in again.";
  }
  return {};
}

}  // namespace dl
