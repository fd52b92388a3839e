// Fuzz target: the INI reader/writer and the settings taken from it.
//
// Any text must give sane settings, and the written text must be a fixed point:
// reading it and writing it again gives the same bytes, before and after the
// write-back puts its values.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <iterator>
#include <vector>

#include "files/ini_file.h"
#include "files/settings.h"

namespace {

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

  dl::Settings settings;
  std::vector<std::string> readProblems;
  dl::readSettingsIni(ini, settings, &readProblems);
  check(std::find(std::begin(dl::kDateOrders), std::end(dl::kDateOrders), settings.dateOrder) !=
            std::end(dl::kDateOrders),
        "date order out of range");
  check(settings.saveFolder.size() <= dl::kPathMax && settings.openFolder.size() <= dl::kPathMax, "path too long");
  for (const std::string& device : settings.portDevices) check(device.size() <= dl::kPathMax, "device too long");

  settings.portNumber += 1;
  settings.sampleRate = static_cast<int32_t>(size);
  std::vector<std::string> writeProblems;
  const bool changed = dl::writeBackSettingsIni(ini, settings, &writeProblems);
  check(writeProblems == readProblems, "the two passes report different problems");
  checkStable(ini);
  if (changed && ini.itemCount("COMPort") > 0) {
    int32_t port = 0;
    check(ini.intValue("COMPort", "COMPortNo", port) && port == settings.portNumber, "port not written back");
  }
  return 0;
}
