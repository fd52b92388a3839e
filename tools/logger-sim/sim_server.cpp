#include "tools/logger-sim/sim_server.h"

#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "tools/logger-sim/sim_pty.h"
#include "tools/logger-sim/sim_session.h"

namespace dl {

namespace {

using Clock = SimSession::Clock;
using namespace std::chrono_literals;

// While nobody has the slave open the master reports a hang-up at once on every
// poll, so the reopening is watched for at this interval instead.
constexpr auto kReopenCheck = 10ms;

timespec toTimespec(Clock::duration d) {
  if (d < Clock::duration::zero()) d = Clock::duration::zero();
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(d).count();
  return timespec{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
}

bool slaveClosed(int master) {
  pollfd p{master, POLLIN, 0};
  return poll(&p, 1, 0) == 1 && (p.revents & POLLHUP) && !(p.revents & POLLIN);
}

class Server {
 public:
  Server(const SimConfig& cfg, SimPty& pty, int sigFd) : session_(cfg), pty_(pty), sigFd_(sigFd) {}

  void run() {
    bool closed = slaveClosed(pty_.masterFd());
    while (!stop_) {
      if (closed) {
        waitForSignal(toTimespec(kReopenCheck));
        closed = slaveClosed(pty_.masterFd());
        continue;
      }
      const bool blocked = writeOutput();
      if (closedNow_) {
        closed = onClosed();
        continue;
      }
      const auto now = Clock::now();
      if (!blocked && session_.sendable(now) > 0) continue;

      pollfd fds[2] = {{sigFd_, POLLIN, 0}, {pty_.masterFd(), static_cast<short>(POLLIN | (blocked ? POLLOUT : 0)), 0}};
      timespec ts{};
      timespec* timeout = nullptr;
      if (auto at = session_.wakeAt(now); at && !blocked) {
        ts = toTimespec(*at - now);
        timeout = &ts;
      }
      if (ppoll(fds, 2, timeout, nullptr) < 0) {
        if (errno == EINTR) continue;
        std::fprintf(stderr, "logger-sim: poll: %s\n", std::strerror(errno));
        return;
      }
      if (fds[0].revents & POLLIN) {
        stop_ = true;
        return;
      }
      if (fds[1].revents & POLLIN) readInput();
      if (closedNow_ || ((fds[1].revents & POLLHUP) && !(fds[1].revents & POLLIN))) closed = onClosed();
    }
  }

 private:
  // Writes what may go out now. True when the terminal would not take more.
  bool writeOutput() {
    const auto now = Clock::now();
    session_.advance(now);
    const std::size_t n = session_.sendable(now);
    if (n == 0) return false;
    const ssize_t w = write(pty_.masterFd(), session_.outputData(), n);
    if (w > 0) {
      session_.consumed(static_cast<std::size_t>(w), now);
      return false;
    }
    if (w < 0 && (errno == EAGAIN || errno == EINTR)) return errno == EAGAIN;
    // EIO: the slave was closed under us; what was not sent is lost.
    closedNow_ = true;
    return false;
  }

  void readInput() {
    uint8_t buf[4096];
    for (;;) {
      const ssize_t r = read(pty_.masterFd(), buf, sizeof(buf));
      if (r > 0) {
        session_.receive(buf, static_cast<std::size_t>(r), Clock::now());
        continue;
      }
      if (r < 0 && errno == EINTR) continue;
      if (r < 0 && errno == EAGAIN) return;
      closedNow_ = true;  // EIO (or end of file): nobody holds the slave any more
      return;
    }
  }

  // The program closed the slave: drop the conversation and what it left unread.
  bool onClosed() {
    closedNow_ = false;
    session_.hangup();
    pty_.discardUnread();
    return true;
  }

  void waitForSignal(timespec ts) {
    pollfd p{sigFd_, POLLIN, 0};
    if (ppoll(&p, 1, &ts, nullptr) == 1 && (p.revents & POLLIN)) stop_ = true;
  }

  SimSession session_;
  SimPty& pty_;
  int sigFd_;
  bool stop_ = false;
  bool closedNow_ = false;
};

}  // namespace

int runSimulator(const SimConfig& cfg) {
  // Signals arrive through a descriptor, so the loop needs no handler state.
  sigset_t mask;
  sigemptyset(&mask);
  sigaddset(&mask, SIGTERM);
  sigaddset(&mask, SIGINT);
  sigaddset(&mask, SIGHUP);
  if (sigprocmask(SIG_BLOCK, &mask, nullptr) != 0) {
    std::fprintf(stderr, "logger-sim: sigprocmask: %s\n", std::strerror(errno));
    return 1;
  }
  const int sigFd = signalfd(-1, &mask, SFD_CLOEXEC | SFD_NONBLOCK);
  if (sigFd < 0) {
    std::fprintf(stderr, "logger-sim: signalfd: %s\n", std::strerror(errno));
    return 1;
  }
  signal(SIGPIPE, SIG_IGN);

  int status = 0;
  {
    SimPty pty;
    std::string error;
    if (!pty.open(error) || (!cfg.link.empty() && !pty.linkTo(cfg.link, error))) {
      std::fprintf(stderr, "logger-sim: %s\n", error.c_str());
      status = 1;
    } else {
      std::printf("%s\n", pty.slavePath().c_str());
      std::fflush(stdout);
      Server(cfg, pty, sigFd).run();
    }
  }
  close(sigFd);
  return status;
}

}  // namespace dl
