#include "files/settings.h"

namespace dl {

void load_iniFile(Settings&, IniMode, UiServices&, bool) {}

std::string portDevicePath(const Settings& settings, int port) {
  if (port < 1 || port > kPortCount) return {};
  if (!settings.comPortDevice[port].empty()) return settings.comPortDevice[port];
#ifdef _WIN32
  return "COM" + std::to_string(port);
#else
  return "/dev/ttyS" + std::to_string(port - 1);
#endif
}

}  // namespace dl
