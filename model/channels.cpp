/*
 * Counts error codes down from 32767, so reading 32667 gives "E100".
 */
#include "model/channels.h"

#include <cstdio>

namespace dl {

std::string errorCodeText(int32_t raw) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "E%02d", static_cast<int>(32767 - static_cast<int64_t>(raw)));
  return buf;
}

}  // namespace dl
