/*
 * A path named in the map wins over the platform's default; a number outside 1..16 returns before
 * the array is indexed.
 */
#include "link/port_devices.h"

namespace dl {

std::string portDevicePath(const PortDevices& devices, int port) {
  if (!isPortNumber(port)) return {};
  const std::string& named = devices[static_cast<std::size_t>(port)];
  if (!named.empty()) return named;
#ifdef _WIN32
  return "COM" + std::to_string(port);
#else
  return "/dev/ttyS" + std::to_string(port - 1);
#endif
}

}  // namespace dl
