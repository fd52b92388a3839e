// The pseudo-terminal the simulated logger serves on.
#pragma once

#include <string>

namespace dl {

class SimPty {
 public:
  SimPty() = default;
  ~SimPty();
  SimPty(const SimPty&) = delete;
  SimPty& operator=(const SimPty&) = delete;

  // Creates the master (non-blocking, raw) and puts the slave into raw mode at
  // 19200 baud, so that a program opening it sees no echo or line editing even
  // before it sets its own terminal settings. False with `error` on failure.
  bool open(std::string& error);
  int masterFd() const { return master_; }
  const std::string& slavePath() const { return slavePath_; }

  // Discards what was sent to the slave and not read before it was closed, so that
  // the next program to open it starts clean (the slave keeps unread bytes).
  void discardUnread();

  // Makes `path` a symlink to the slave. An existing symlink there is replaced;
  // anything else is left alone and reported as an error.
  bool linkTo(const std::string& path, std::string& error);

 private:
  int master_ = -1;
  std::string slavePath_;
  std::string linkPath_;
};

}  // namespace dl
