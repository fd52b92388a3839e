#include "files/settings.h"

#include <string_view>

#include "files/ini_file.h"

namespace dl {

namespace {

constexpr const char* kGeneral = "General";
constexpr const char* kComPort = "COMPort";
constexpr const char* kLoggerSet = "DataLoggerSET";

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

void popup(UiServices& ui, bool quiet, const Settings& s, const std::string& text) {
  if (!quiet) ui.messagePopup(s.iniPathName, text);
}

}  // namespace

bool applySettingsIni(IniFile& ini, Settings& settings, IniMode mode, UiServices& ui, bool quiet) {
  if (ini.sectionCount() == 0) {
    popup(ui, quiet, settings, "ERROR 603: Error reading ini sections !");
    return false;
  }
  bool changed = false;

  // [General] is read in both modes and never written. A missing item leaves its
  // setting as it was.
  if (ini.itemCount(kGeneral) == 0) {
    popup(ui, quiet, settings, "ERROR 602: Error reading [General] items !");
  } else {
    if (const std::string* v = ini.getRawString(kGeneral, "File Retrieve Path"))
      settings.sLocal.retrievePath = cutPath(*v);
    if (const std::string* v = ini.getRawString(kGeneral, "File Save Path"))
      settings.sLocal.savePath = cutPath(*v);
    if (const std::string* v = ini.getRawString(kGeneral, "Date Format")) {
      if (equalNoCase(*v, "Y-M-D")) settings.sLocal.dateFormat = 2;
      else if (equalNoCase(*v, "D-M-Y")) settings.sLocal.dateFormat = 1;
      else settings.sLocal.dateFormat = 0;
    }
    (void)ini.getRawString(kGeneral, "Default Unit");  // read, but it sets nothing
  }

  // [COMPort]: the port number, and optionally the device of each port.
  if (ini.itemCount(kComPort) == 0) {
    popup(ui, quiet, settings, "ERROR 602: Error reading [COMPort] items !");
  } else {
    int32_t filePort = 0;
    const bool readable = ini.getInt(kComPort, "COMPortNo", filePort);
    if (mode == IniMode::Read) {
      // A missing or non-numeric number leaves the port as it was; start-up's
      // range check then picks port 3.
      if (readable) settings.portNo = filePort;
    } else if (!readable || filePort != settings.portNo) {
      // Also repairs a missing or unreadable number, so the port is remembered.
      ini.putInt(kComPort, "COMPortNo", settings.portNo);
      changed = true;
    }
    for (int n = 1; n <= kPortCount; ++n) {
      if (const std::string* v = ini.getRawString(kComPort, "COM" + std::to_string(n)))
        settings.comPortDevice[static_cast<std::size_t>(n)] = cutPath(*v);
    }
  }

  // [DataLoggerSET]: the sample-rate setting, passed from the file and back.
  if (ini.itemCount(kLoggerSet) == 0) {
    popup(ui, quiet, settings, "ERROR 602: Error reading [DataLoggerSET] items !");
  } else {
    int32_t fileRate = 0;
    const bool readable = ini.getInt(kLoggerSet, "SampleRate", fileRate);
    if (mode == IniMode::Read) {
      if (readable) settings.lpSampleRate = fileRate;
    } else if (!readable || fileRate != settings.lpSampleRate) {
      ini.putInt(kLoggerSet, "SampleRate", settings.lpSampleRate);
      changed = true;
    }
  }
  return changed;
}

void load_iniFile(Settings& settings, IniMode mode, UiServices& ui, bool quiet) {
  IniFile ini;
  if (!ini.readFile(settings.iniPathName)) {
    popup(ui, quiet, settings, "ERROR 601: Error reading ini file !");
    return;
  }
  // Only a file that was read is ever written, and only when a value changed.
  // A failed write-back leaves the file as it was; nobody is left to tell at exit.
  if (applySettingsIni(ini, settings, mode, ui, quiet) && mode == IniMode::WriteBack)
    ini.writeFile(settings.iniPathName, nullptr);
}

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
