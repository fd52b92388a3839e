// The user's settings, read from local.ini at start-up and partly written back at exit.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/logger_clock.h"
#include "model/ports.h"

namespace dl {

constexpr std::size_t kPathMax = 259;  // longest path text held

struct Settings {
  std::string openFolder;                         // "File Retrieve Path" (kept, not used)
  std::string saveFolder;                         // "File Save Path": starting directory of the Save dialog
  DateOrder dateOrder = DateOrder::MonthDayYear;  // "Date Format"
  int32_t portNumber = 0;                         // "COMPortNo"; outside 1..16 start-up makes it 3
  int32_t sampleRate = 2;                         // "SampleRate" of [DataLoggerSET]
  // Optional device of each port, from "COM<n> = <device path>" in [COMPort];
  // empty means the platform default (COM<n>, or /dev/ttyS<n-1> on Linux).
  std::array<std::string, kPortCount + 1> portDevices;

  bool operator==(const Settings&) const = default;
};

// What reading or writing back the settings file met: each problem is one of the
// file's own texts ("ERROR 601: Error reading ini file !", "ERROR 602: Error reading
// [COMPort] items !", ...), shown to the user under the file's path.
struct SettingsFileResult {
  bool fileRead = false;              // the file was there and could be read
  std::vector<std::string> problems;  // in the order met
  // Why a settings file that is there could not be used, in one line without the
  // path ("Permission denied", "not a regular file (a named pipe)", "File too large
  // (over 1048576 bytes)"); empty when the file was used or is simply missing. The
  // defaults then apply, and problems holds "ERROR 601: ..." as for a missing file.
  std::string unusable;
};

class IniFile;

// Reads the settings file into `settings`. Missing items leave their settings as
// they were; so does a "COMPortNo" or "SampleRate" that is not a decimal number.
// Paths are cut to kPathMax bytes.
SettingsFileResult readSettingsFile(const std::string& path, Settings& settings);
// Writes a changed port number and sample rate back into the file (replacing it
// atomically), and only when the file could be read and a value differs; a
// "COMPortNo" or "SampleRate" that is not a decimal number is rewritten with the
// value of `settings`. Every other line is kept as it is.
SettingsFileResult writeBackSettingsFile(const std::string& path, const Settings& settings);

// The parts of the two above that work on a parsed file: take the settings from
// `ini` / put the changed values into it. Problems are appended to *problems; the
// write-back returns true when `ini` was changed.
void readSettingsIni(const IniFile& ini, Settings& settings, std::vector<std::string>* problems);
bool writeBackSettingsIni(IniFile& ini, const Settings& settings, std::vector<std::string>* problems);

}  // namespace dl
