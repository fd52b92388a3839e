/*
 * Copies the settings' device names into the serial port's form, changes one of them together with
 * its status text, and lists the serial devices present for the Port menu.
 */
#include "app/gui/device_mapping.h"

#include "link/serial_device_list.h"

namespace dl {

PortDevices portDevicesOf(const Settings& settings) {
  PortDevices d;
  // Ports count from 1, so port p sits at index p and element 0 keeps its default.
  for (int p = 1; p <= kPortCount; ++p)
    d[static_cast<std::size_t>(p)] = settings.portDevices[static_cast<std::size_t>(p)];
  return d;
}

std::string mapPortDevice(Settings& settings, int port, const std::string& device, const std::string& settingsPath,
                          bool settingsFileRead) {
  if (!isPortNumber(port) || device.empty()) return {};
  settings.portDevices[static_cast<std::size_t>(port)] = device;
  const std::string what = "COM" + std::to_string(port) + " opens " + device;
  // Nothing is written here; the flag only picks the wording.
  if (settingsFileRead) return what + "; kept in " + settingsPath + " at exit.";
  return what + " until exit: there is no settings file " + settingsPath + " to keep it in.";
}

FoundDevices foundSerialDevices(const std::string& devFolder) {
  FoundDevices found;
  for (const SerialDevice& d : listSerialDevices(devFolder)) {
    found.paths << QString::fromStdString(d.path);
    found.notes << QString::fromStdString(d.target);
  }
  return found;
}

}  // namespace dl
