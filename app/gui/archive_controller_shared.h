// What the archive controller's files share.
#pragma once

#include <QString>
#include <string>

#include "archive/archive.h"

namespace dl {

// The title of the archive's popups.
inline const QString kArchiveTitle = QStringLiteral("Archive");

// A download's facts as the PC sees them now: its time and offset from UTC, and
// the port (or file) it came through.
DownloadFacts downloadFactsNow(bool complete, const std::string& port);

}  // namespace dl
