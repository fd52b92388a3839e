// Serial ports as the user knows them: COM1 to COM16, whatever device each maps to.
#pragma once

namespace dl {

constexpr int kPortCount = 16;
// The port used when the settings name none in 1..16.
constexpr int kFallbackPort = 3;

constexpr bool isPortNumber(int port) { return port >= 1 && port <= kPortCount; }

}  // namespace dl
