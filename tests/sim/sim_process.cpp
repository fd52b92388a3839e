/*
 * Runs a child program with its standard output on a pipe, learns a terminal's path from the first
 * line it prints, and exchanges checksummed frames over such a terminal. The process must be
 * started first, since the path exists only once that line has been read; a Port can then be
 * opened on it. SimProcess owns the child through pid_ and Port owns its descriptor through fd_,
 * and both destructors release what is still held.
 */
#include "tests/sim/sim_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

extern char** environ;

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
  // The closing byte brings the 8-bit sum to 0: for 'Q' it is 256 - 0x51 = 175 = 0xAF.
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
    out.push_back(static_cast<uint8_t>(std::stoi(text.substr(i, 2), nullptr, 16)));
    i += 2;
  }
  return out;
}

std::string toHex(const Bytes& b) {
  std::string s;
  // Room for exactly two digits, a blank and the terminating NUL.
  char buf[4];
  for (uint8_t x : b) {
    std::snprintf(buf, sizeof(buf), "%02X ", x);
    s += buf;
  }
  return s;
}

// A failure leaves the object without a path, or without a process as well, instead of throwing.
SimProcess::SimProcess(const std::vector<std::string>& args) {
  int out[2];
  if (pipe(out) != 0) return;
  std::vector<std::string> all{LOGGER_SIM_PATH};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // The pointers refer into the strings of `all`, so that vector must be complete before this loop
  // and stay unchanged until the spawn.
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  // In the child the pipe's write end becomes standard output, after which both original pipe
  // descriptors are surplus and are closed.
  posix_spawn_file_actions_adddup2(&fa, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&fa, out[0]);
  posix_spawn_file_actions_addclose(&fa, out[1]);
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  ::close(out[1]);
  if (rc != 0) {
    ::close(out[0]);
    return;
  }
  // Kept before the path is read, so that a child which prints no path can still be stopped and
  // its exit status collected.
  pid_ = pid;
  // The first line is the slave's path.
  std::string line;
  char c;
  // The 5 s limit applies to each byte. The parent has closed its write end, so a child that exits
  // early ends the loop with end of file instead of a timeout.
  pollfd p{out[0], POLLIN, 0};
  while (poll(&p, 1, 5000) == 1 && read(out[0], &c, 1) == 1 && c != '\n') line += c;
  ::close(out[0]);
  // A prefix test: anything that is not a device path, such as an empty line, leaves slavePath_
  // empty.
  if (line.rfind("/dev/", 0) == 0) slavePath_ = line;
}

SimProcess::~SimProcess() {
  if (pid_ > 0) stop(SIGKILL);
}

// Signals the child and waits for it, returning its exit code, or -1 if there is no child or a
// signal ended it. A child that has already exited still yields its code, because it stays
// waitable until this call.
int SimProcess::stop(int signal) {
  if (pid_ <= 0) return -1;
  kill(pid_, signal);
  int status = 0;
  while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  // Forgetting the pid makes a second stop, or the destructor, do nothing rather than signal an
  // unrelated process that got the same number.
  pid_ = -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

Port::Port(const std::string& path) {
  fd_ = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (fd_ < 0) return;
  termios t{};
  tcgetattr(fd_, &t);
  // Raw mode keeps the terminal from echoing, translating or line-buffering the binary bytes.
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
    if (poll(&p, 1, static_cast<int>(left.count())) != 1) break;
    const ssize_t r = read(fd_, buf, std::min(sizeof(buf), n - out.size()));
    if (r > 0) out.insert(out.end(), buf, buf + r);
    else if (r < 0 && errno != EAGAIN && errno != EINTR) break;
  }
  return out;
}

Bytes Port::readAvailable() {
  Bytes out;
  uint8_t buf[4096];
  for (;;) {
    const ssize_t r = read(fd_, buf, sizeof(buf));
    // The descriptor is non-blocking, so an empty input gives -1 here instead of waiting.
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
    // The quiet period starts afresh after each read; `end` is what bounds a stream that never
    // pauses.
    if (poll(&p, 1, static_cast<int>(quiet.count())) != 1) break;
    const ssize_t r = read(fd_, buf, sizeof(buf));
    if (r > 0) out.insert(out.end(), buf, buf + r);
    else if (r < 0 && errno != EAGAIN && errno != EINTR) break;
  }
  return out;
}

}  // namespace simtest
