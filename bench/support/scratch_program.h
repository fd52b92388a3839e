// What a window benchmark's program starts from in its scratch folder: a settings
// file whose port leads nowhere (no settings popup, no serial device touched) and
// an archive to fill.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "archive/archive.h"
#include "archive/archive_location.h"
#include "bench/support/process_timing.h"

namespace dl::bench {

// Writes the settings file at `settingsPath`; false when it cannot.
inline bool writeScratchSettings(const ScratchFolder& scratch, const std::string& settingsPath) {
  const std::string settings = "[COMPort]\r\nCOMPortNo = 3\r\nCOM3 = " + scratch.path("no-such-device") +
                               "\r\n[DataLoggerSET]\r\nSampleRate = 2\r\n[General]\r\nDate Format = Y-M-D\r\n"
                               "File Retrieve Path = " +
                               scratch.path("") + "\r\nFile Save Path = " + scratch.path("") + "\r\n";
  return scratch.ok() && writeText(settingsPath, settings);
}

// The archive at `path`, or nothing with the reason.
inline std::unique_ptr<Archive> openScratchArchive(const std::string& path, std::string* why) {
  const std::optional<ArchiveLocation> location = ArchiveLocation::parse(path, why);
  return location ? Archive::open(*location, why) : nullptr;
}

}  // namespace dl::bench
