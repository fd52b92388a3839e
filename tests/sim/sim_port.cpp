/*
 * Opens a terminal device raw and non-blocking, writes bytes to it, collects what comes back
 * within time limits, and builds the checksummed frames to send. The frame builder leans on sum8
 * for its last byte, while hex and toHex convert between bytes and readable text for comparisons.
 * The Port methods share one descriptor, fd_, which is negative while closed. Reads report no
 * error: they return what they have gathered so far, so a caller judges success by the length.
 */
#include "tests/sim/sim_port.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace simtest {

using Clock = std::chrono::steady_clock;

uint8_t sum8(const uint8_t* p, std::size_t n) {
  unsigned s = 0;
  for (std::size_t i = 0; i < n; ++i) s += p[i];
  return static_cast<uint8_t>(s);
}

Bytes frame(char letter, const Bytes& payload) {
  Bytes f;
  f.reserve(payload.size() + 2);
  f.push_back(static_cast<uint8_t>(letter));
  for (uint8_t b : payload) f.push_back(b);
  // The sum of letter and payload is taken before this byte is added. For 'i' alone it is 0x69 =
  // 105, and 256 - 105 = 151 = 0x97; a sum of 0 gives 256, which the cast turns into 0.
  f.push_back(static_cast<uint8_t>(256 - sum8(f.data(), f.size())));
  return f;
}

Bytes hex(const std::string& text) {
  Bytes out;
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == ' ') {
      ++i;
      continue;
    }
    // Digits are taken in pairs, so blanks may stand between bytes but not inside one. Text that
    // does not start with a hex number makes stoi throw.
    out.push_back(static_cast<uint8_t>(std::stoi(text.substr(i, 2), nullptr, 16)));
    i += 2;
  }
  return out;
}

std::string toHex(const Bytes& b) {
  std::string s;
  char buf[4];
  for (uint8_t x : b) {
    std::snprintf(buf, sizeof(buf), "%02X ", x);
    s += buf;
  }
  return s;
}

Port::Port(const std::string& path) {
  fd_ = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (fd_ < 0) return;
  termios t{};
  tcgetattr(fd_, &t);
  cfmakeraw(&t);
  tcsetattr(fd_, TCSANOW, &t);
  tcflush(fd_, TCIFLUSH);
}

Port::~Port() { close(); }

void Port::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void Port::send(const Bytes& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t w = write(fd_, bytes.data() + done, bytes.size() - done);
    if (w > 0) {
      done += static_cast<std::size_t>(w);
    } else if (w < 0 && errno != EAGAIN && errno != EINTR) {
      return;
    } else {
      // The output buffer is full or a signal came in: wait up to 100 ms for room, then try the
      // remaining bytes again.
      pollfd p{fd_, POLLOUT, 0};
      poll(&p, 1, 100);
    }
  }
}

Bytes Port::readExactly(std::size_t n, std::chrono::milliseconds timeout) {
  Bytes out;
  const auto end = Clock::now() + timeout;
  uint8_t buf[4096];
  while (out.size() < n) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
    if (left.count() <= 0) break;
    pollfd p{fd_, POLLIN, 0};
    // The wait is recomputed on each pass, so bytes trickling in cannot stretch the total beyond
    // the timeout.
    if (poll(&p, 1, static_cast<int>(left.count())) != 1) break;
    // Asking for no more than is missing leaves later bytes in the terminal for the next read.
    const ssize_t r = read(fd_, buf, std::min(sizeof(buf), n - out.size()));
    if (r > 0)
      out.insert(out.end(), buf, buf + r);
    else if (r < 0 && errno != EAGAIN && errno != EINTR)
      break;
  }
  return out;
}

Bytes Port::readAvailable() {
  Bytes out;
  uint8_t buf[4096];
  for (;;) {
    const ssize_t r = read(fd_, buf, sizeof(buf));
    if (r <= 0) return out;
    out.insert(out.end(), buf, buf + r);
  }
}

Bytes Port::readUntilQuiet(std::chrono::milliseconds quiet, std::chrono::milliseconds limit) {
  Bytes out;
  const auto end = Clock::now() + limit;
  uint8_t buf[4096];
  while (Clock::now() < end) {
    pollfd p{fd_, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(quiet.count())) != 1) break;
    const ssize_t r = read(fd_, buf, sizeof(buf));
    if (r > 0)
      out.insert(out.end(), buf, buf + r);
    else if (r < 0 && errno != EAGAIN && errno != EINTR)
      break;
  }
  return out;
}

}  // namespace simtest
