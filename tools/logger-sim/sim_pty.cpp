/*
 * Holds the master end of a pseudo-terminal and the path of its slave. open() has to succeed
 * first, because linkTo() and discardUnread() work from the slave path it stores. The slave is
 * opened only briefly, to configure or flush it, and the destructor removes the link and closes
 * the master.
 */
#include "tools/logger-sim/sim_pty.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace dl {

namespace {

std::string errnoText(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

bool makeRaw(int fd) {
  termios t{};
  if (tcgetattr(fd, &t) != 0) return false;
  cfmakeraw(&t);
  cfsetispeed(&t, B19200);
  cfsetospeed(&t, B19200);
  t.c_cflag |= CLOCAL | CREAD;
  return tcsetattr(fd, TCSANOW, &t) == 0;
}

}  // namespace

SimPty::~SimPty() {
  if (!linkPath_.empty()) {
    // Only remove the link if it is still ours.
    char target[4096];
    // readlink() adds no terminating NUL, so the string is built from the returned length.
    const ssize_t n = readlink(linkPath_.c_str(), target, sizeof(target) - 1);
    if (n >= 0 && std::string(target, static_cast<std::size_t>(n)) == slavePath_) unlink(linkPath_.c_str());
  }
  if (master_ >= 0) close(master_);
}

bool SimPty::open(std::string& error) {
  master_ = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (master_ < 0) {
    error = errnoText("posix_openpt");
    return false;
  }
  if (grantpt(master_) != 0 || unlockpt(master_) != 0) {
    error = errnoText("grantpt/unlockpt");
    return false;
  }
  char name[256];
  if (ptsname_r(master_, name, sizeof(name)) != 0) {
    error = errnoText("ptsname_r");
    return false;
  }
  slavePath_ = name;
  makeRaw(master_);
  // The slave keeps its settings while the master lives, also between opens.
  const int slave = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (slave < 0) {
    error = errnoText("open slave");
    return false;
  }
  const bool raw = makeRaw(slave);
  // Once opened and closed, the slave leaves the master reporting a hang-up, which the server loop
  // takes to mean that no program is connected.
  close(slave);
  if (!raw) {
    error = errnoText("raw mode on the slave");
    return false;
  }
  return true;
}

void SimPty::discardUnread() {
  const int slave = ::open(slavePath_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (slave < 0) return;
  // What the master wrote is the slave's input, hence the input queue is flushed, from the slave
  // side.
  tcflush(slave, TCIFLUSH);
  close(slave);
}

bool SimPty::linkTo(const std::string& path, std::string& error) {
  struct stat st {};
  // lstat() looks at the link itself, so a dangling symlink left by an earlier run is found and
  // replaced too.
  if (lstat(path.c_str(), &st) == 0) {
    if (!S_ISLNK(st.st_mode)) {
      error = path + " exists and is not a symlink";
      return false;
    }
    if (unlink(path.c_str()) != 0) {
      error = errnoText(("unlink " + path).c_str());
      return false;
    }
  }
  if (symlink(slavePath_.c_str(), path.c_str()) != 0) {
    error = errnoText(("symlink " + path).c_str());
    return false;
  }
  // Recorded only after success, so the destructor never considers a path this object did not
  // link.
  linkPath_ = path;
  return true;
}

}  // namespace dl
