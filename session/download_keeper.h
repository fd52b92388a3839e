// Whoever keeps each download beyond the window (the program's archive). The
// session hands over every download the moment it ends, complete or cut short.
#pragma once

#include "model/recording.h"

namespace dl {

class DownloadKeeper {
 public:
  virtual ~DownloadKeeper() = default;
  // A download ended with these records; `port` is the port 1..16 it came through.
  // True when the records are now kept, so that letting them go from the window
  // loses nothing. A keeper that keeps them later (a store that runs in the
  // background) returns false and tells the session once they are kept.
  virtual bool downloadEnded(const Recording& recording, bool complete, int port) = 0;
};

}  // namespace dl
