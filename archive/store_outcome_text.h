// What a store brought, in the words the status line and the command line use:
// "Stored in the archive: 1440 records, 60 new." and ", 12 replaced" when any were.
#pragma once

#include <string>

#include "archive/archive.h"

namespace dl {

std::string storeOutcomeText(const StoreOutcome& outcome);

}  // namespace dl
