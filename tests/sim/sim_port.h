// Test helpers: the simulator's pseudo-terminal slave opened with plain POSIX, and
// command frames built by hand.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace simtest {

using Bytes = std::vector<uint8_t>;

// A command frame: the letter, the payload, and the byte that makes the sum 0.
Bytes frame(char letter, const Bytes& payload = {});
// 8-bit sum of a byte range.
uint8_t sum8(const uint8_t* p, std::size_t n);
Bytes hex(const std::string& text);  // "69 4B 58" -> bytes
std::string toHex(const Bytes& b);

// The slave end, raw, with its unread input discarded.
class Port {
 public:
  explicit Port(const std::string& path);
  ~Port();
  Port(const Port&) = delete;
  Port& operator=(const Port&) = delete;

  bool isOpen() const { return fd_ >= 0; }
  void close();
  void send(const Bytes& bytes);
  // Reads until `n` bytes have come or `timeout` has passed.
  Bytes readExactly(std::size_t n, std::chrono::milliseconds timeout = std::chrono::milliseconds(2000));
  // Reads until `done` holds for what has come, or `timeout` has passed.
  template <typename Pred>
  Bytes readUntil(Pred done, std::chrono::milliseconds timeout = std::chrono::milliseconds(5000)) {
    Bytes out;
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!done(out) && std::chrono::steady_clock::now() < end) {
      const Bytes more = readExactly(1, std::chrono::milliseconds(50));
      out.insert(out.end(), more.begin(), more.end());
      const Bytes rest = readAvailable();
      out.insert(out.end(), rest.begin(), rest.end());
    }
    return out;
  }
  // What has already come, without waiting.
  Bytes readAvailable();
  // Reads until no byte has come for `quiet` (or `limit` has passed).
  Bytes readUntilQuiet(std::chrono::milliseconds quiet = std::chrono::milliseconds(150),
                       std::chrono::milliseconds limit = std::chrono::milliseconds(5000));

 private:
  int fd_ = -1;
};

}  // namespace simtest
