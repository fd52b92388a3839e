// The ports' devices written back into the settings file: a device the user mapped
// to a port from the window goes into [COMPort] as "COM<n> = <device>", the item a
// user would write by hand.
#pragma once

#include <string>

#include "files/settings.h"

namespace dl {

class IniFile;

// Puts each port's device into [COMPort] where it differs from the file's item.
// A port without a device leaves its item (or its absence) alone, and so does an
// item whose value was only cut to kPathMax when read. True when `ini` changed.
bool writeBackPortDevicesIni(IniFile& ini, const Settings& settings);

// writeBackSettingsFile with the ports' devices too: only a file that could be
// read is written, once, atomically, and only when something differs; the
// problems are those of writeBackSettingsFile.
SettingsFileResult writeBackSettingsAndDevicesFile(const std::string& path, const Settings& settings);

}  // namespace dl
