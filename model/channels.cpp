#include "model/channels.h"

#include <cstdio>

namespace dl {

std::string errorCodeText(int32_t raw) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "E%02d", static_cast<int>(32767 - static_cast<int64_t>(raw)));
  return buf;
}

int modelChannelCount(int32_t code) {
  if (!isValidModel(code)) return 0;
  int n = 0;
  for (int ch = 0; ch < kChannelCount; ++ch) n += modelHasChannel(code, ch) ? 1 : 0;
  return n;
}

}  // namespace dl
