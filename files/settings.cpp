#include "files/settings.h"

#include <string_view>

#include "files/ini_file.h"

namespace dl {

namespace {

constexpr const char* kGeneral = "General";
constexpr const char* kComPort = "COMPort";
constexpr const char* kLoggerSet = "DataLoggerSET";

constexpr const char* kNoFile = "ERROR 601: Error reading ini file !";
constexpr const char* kNoSections = "ERROR 603: Error reading ini sections !";
constexpr const char* kNoGeneralItems = "ERROR 602: Error reading [General] items !";
constexpr const char* kNoComPortItems = "ERROR 602: Error reading [COMPort] items !";
constexpr const char* kNoLoggerSetItems = "ERROR 602: Error reading [DataLoggerSET] items !";

bool equalNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// Paths longer than the field are cut to kPathMax bytes, and never inside a UTF-8
// character.
std::string cutPath(std::string_view value) {
  if (value.size() <= kPathMax) return std::string(value);
  std::size_t n = kPathMax;
  while (n > 0 && (static_cast<unsigned char>(value[n]) & 0xC0) == 0x80) --n;
  return std::string(value.substr(0, n));
}

void report(std::vector<std::string>* problems, const char* text) {
  if (problems) problems->emplace_back(text);
}

// The section problems, in the order both passes meet them; false when the file
// has no sections at all (nothing else is then looked at).
bool checkSections(const IniFile& ini, std::vector<std::string>* problems) {
  if (ini.sectionCount() == 0) {
    report(problems, kNoSections);
    return false;
  }
  return true;
}

}  // namespace

void readSettingsIni(const IniFile& ini, Settings& settings, std::vector<std::string>* problems) {
  if (!checkSections(ini, problems)) return;

  // A missing item leaves its setting as it was.
  if (ini.itemCount(kGeneral) == 0) {
    report(problems, kNoGeneralItems);
  } else {
    if (const std::string* v = ini.value(kGeneral, "File Retrieve Path")) settings.openFolder = cutPath(*v);
    if (const std::string* v = ini.value(kGeneral, "File Save Path")) settings.saveFolder = cutPath(*v);
    if (const std::string* v = ini.value(kGeneral, "Date Format")) {
      if (equalNoCase(*v, "Y-M-D"))
        settings.dateOrder = DateOrder::YearMonthDay;
      else if (equalNoCase(*v, "D-M-Y"))
        settings.dateOrder = DateOrder::DayMonthYear;
      else
        settings.dateOrder = DateOrder::MonthDayYear;
    }
    // "Default Unit" may be there too; it sets nothing.
  }

  // [COMPort]: the port number, and optionally the device of each port.
  if (ini.itemCount(kComPort) == 0) {
    report(problems, kNoComPortItems);
  } else {
    // A missing or non-numeric number leaves the port as it was; start-up's range
    // check then picks the fallback port.
    int32_t port = 0;
    if (ini.intValue(kComPort, "COMPortNo", port)) settings.portNumber = port;
    for (int n = 1; n <= kPortCount; ++n) {
      if (const std::string* v = ini.value(kComPort, "COM" + std::to_string(n)))
        settings.portDevices[static_cast<std::size_t>(n)] = cutPath(*v);
    }
  }

  // [DataLoggerSET]: the sample-rate setting, passed from the file and back.
  if (ini.itemCount(kLoggerSet) == 0) {
    report(problems, kNoLoggerSetItems);
  } else {
    int32_t rate = 0;
    if (ini.intValue(kLoggerSet, "SampleRate", rate)) settings.sampleRate = rate;
  }
}

bool writeBackSettingsIni(IniFile& ini, const Settings& settings, std::vector<std::string>* problems) {
  if (!checkSections(ini, problems)) return false;
  bool changed = false;

  // [General] is never written; its problem is reported all the same.
  if (ini.itemCount(kGeneral) == 0) report(problems, kNoGeneralItems);

  // Only sections with items are written to. A missing or unreadable number is
  // rewritten too, so the port and the rate are remembered.
  if (ini.itemCount(kComPort) == 0) {
    report(problems, kNoComPortItems);
  } else {
    int32_t port = 0;
    if (!ini.intValue(kComPort, "COMPortNo", port) || port != settings.portNumber) {
      ini.setInt(kComPort, "COMPortNo", settings.portNumber);
      changed = true;
    }
  }

  if (ini.itemCount(kLoggerSet) == 0) {
    report(problems, kNoLoggerSetItems);
  } else {
    int32_t rate = 0;
    if (!ini.intValue(kLoggerSet, "SampleRate", rate) || rate != settings.sampleRate) {
      ini.setInt(kLoggerSet, "SampleRate", settings.sampleRate);
      changed = true;
    }
  }
  return changed;
}

namespace {

// Reads the file into `ini`. When it cannot, `result` says so as the callers
// report it: the file's own problem text, and why a file that is there is unusable.
bool readIni(const std::string& path, IniFile& ini, SettingsFileResult& result) {
  FileReadError error;
  if (!ini.readFile(path, &error)) {
    result.problems.emplace_back(kNoFile);
    if (!error.missing) result.unusable = error.reason;
    return false;
  }
  result.fileRead = true;
  return true;
}

}  // namespace

SettingsFileResult readSettingsFile(const std::string& path, Settings& settings) {
  SettingsFileResult result;
  IniFile ini;
  if (!readIni(path, ini, result)) return result;
  readSettingsIni(ini, settings, &result.problems);
  return result;
}

SettingsFileResult writeBackSettingsFile(const std::string& path, const Settings& settings) {
  SettingsFileResult result;
  IniFile ini;
  // Only a file that was read is ever written, and only when a value changed.
  if (!readIni(path, ini, result)) return result;
  // A failed write-back leaves the file as it was; it happens at exit, where
  // there is nobody left to tell.
  if (writeBackSettingsIni(ini, settings, &result.problems)) ini.writeFile(path, nullptr);
  return result;
}

}  // namespace dl
