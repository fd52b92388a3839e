#include "files/port_device_write_back.h"

#include "files/ini_file.h"

namespace dl {
namespace {

constexpr const char* kComPort = "COMPort";

}  // namespace

bool writeBackPortDevicesIni(IniFile& ini, const Settings& settings) {
  bool changed = false;
  for (int n = 1; n <= kPortCount; ++n) {
    const std::string& device = settings.portDevices[static_cast<std::size_t>(n)];
    if (device.empty()) continue;
    const std::string key = "COM" + std::to_string(n);
    const std::string* item = ini.value(kComPort, key);
    // Reading cuts long paths; an item that reads as this device is left as written.
    if (item && (*item == device || (item->size() > kPathMax && item->compare(0, device.size(), device) == 0)))
      continue;
    ini.setValue(kComPort, key, device);
    changed = true;
  }
  return changed;
}

SettingsFileResult writeBackSettingsAndDevicesFile(const std::string& path, const Settings& settings) {
  IniFile ini;
  // A file that cannot be read is reported as the plain write-back reports it.
  if (!ini.readFile(path)) return writeBackSettingsFile(path, settings);
  SettingsFileResult result;
  result.fileRead = true;
  bool changed = writeBackSettingsIni(ini, settings, &result.problems);
  // A file without sections is not ours to add to (the plain write-back left it too).
  if (ini.sectionCount() > 0) changed = writeBackPortDevicesIni(ini, settings) || changed;
  if (changed) ini.writeFile(path, nullptr);
  return result;
}

}  // namespace dl
