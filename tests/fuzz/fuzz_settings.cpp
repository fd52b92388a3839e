// Fuzz target: the INI reader/writer and the settings taken from it.
//
// Any text must give sane settings, and the written text must be a fixed point:
// reading it and writing it again gives the same bytes, before and after the
// write-back puts its values.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "files/ini_file.h"
#include "files/settings.h"
#include "views/null_ui.h"

namespace {

using QuietUi = dl::NullUi;

void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "fuzz_settings: %s\n", what);
    std::abort();
  }
}

void checkStable(const dl::IniFile& ini) {
  const std::string once = ini.text();
  dl::IniFile again;
  again.parse(once);
  check(again.text() == once, "written text is not stable");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  dl::IniFile ini;
  ini.parse(text);
  checkStable(ini);

  QuietUi ui;
  dl::Settings settings;
  settings.iniPathName = "local.ini";
  dl::applySettingsIni(ini, settings, dl::IniMode::Read, ui, false);
  check(settings.sLocal.dateFormat <= 2, "date order out of range");
  check(settings.sLocal.savePath.size() <= dl::kPathMax && settings.sLocal.retrievePath.size() <= dl::kPathMax,
        "path too long");
  for (const std::string& device : settings.comPortDevice) check(device.size() <= dl::kPathMax, "device too long");

  settings.portNo += 1;
  settings.lpSampleRate = static_cast<int32_t>(size);
  const bool changed = dl::applySettingsIni(ini, settings, dl::IniMode::WriteBack, ui, false);
  checkStable(ini);
  if (changed && ini.itemCount("COMPort") > 0) {
    int32_t port = 0;
    check(ini.getInt("COMPort", "COMPortNo", port) && port == settings.portNo, "port not written back");
  }
  return 0;
}
