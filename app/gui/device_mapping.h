// A serial device found on this computer mapped to a port from the Port menu: the
// settings' [COMPort] COM<n> item, kept in the settings file at exit.
#pragma once

#include <QStringList>
#include <string>

#include "files/settings.h"
#include "link/port_devices.h"

namespace dl {

// The ports' devices of the settings, as the serial port takes them.
PortDevices portDevicesOf(const Settings& settings);

// Maps `device` to port 1..16 in `settings` and returns what the status line says
// about it: where it is kept, or that it lasts for this run only when there was no
// settings file to keep it in. Empty, changing nothing, for any other port.
std::string mapPortDevice(Settings& settings, int port, const std::string& device, const std::string& settingsPath,
                          bool settingsFileRead);

// The serial devices present under `devFolder`, as the Port menu lists them: the
// paths, and beside each the device a by-id name leads to.
struct FoundDevices {
  QStringList paths;
  QStringList notes;
};
FoundDevices foundSerialDevices(const std::string& devFolder = "/dev");

}  // namespace dl
