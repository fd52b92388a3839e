// The user's settings, read from local.ini at start-up and partly written back at exit.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "model/ports.h"
#include "views/ui_services.h"

namespace dl {

constexpr std::size_t kPathMax = 259;  // longest path text held

struct LocalSettings {
  std::string retrievePath;  // "File Retrieve Path" (kept, not used)
  std::string savePath;      // "File Save Path": starting directory of the Save dialog
  uint8_t dateFormat = 0;    // 0 month-day-year, 1 day-month-year, 2 year-month-day
};

struct Settings {
  LocalSettings sLocal;
  int32_t portNo = 0;        // "COMPortNo"; outside 1..16 start-up makes it 3
  int32_t lpSampleRate = 2;  // "SampleRate" of [DataLoggerSET]
  // Optional device of each port, from "COM<n> = <device path>" in [COMPort];
  // empty means the platform default (COM<n>, or /dev/ttyS<n-1> on Linux).
  std::array<std::string, kPortCount + 1> comPortDevice;
  std::string iniPathName;   // the settings file; also the title of its error popups
};

enum class IniMode : uint8_t { Read = 0, WriteBack = 1 };

class IniFile;

// Reads the settings (Read) or writes a changed port number and sample rate back
// (WriteBack, replacing the file atomically). Failures are shown as popups titled
// with the file's path unless `quiet` is set.
// Missing items leave their settings as they were; so does a "COMPortNo" or
// "SampleRate" that is not a decimal number, and at write-back such an item is
// rewritten with the value in memory. Paths are cut to kPathMax bytes.
void load_iniFile(Settings& settings, IniMode mode, UiServices& ui, bool quiet = false);
// The part of load_iniFile after the file was read: takes the settings from `ini`
// (and puts changed values into it at WriteBack). True when `ini` was changed.
bool applySettingsIni(IniFile& ini, Settings& settings, IniMode mode, UiServices& ui, bool quiet);

// Device path of port 1..16 under these settings.
std::string portDevicePath(const Settings& settings, int port);

}  // namespace dl
