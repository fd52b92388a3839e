// The window's archive work, off the window's thread: one long-lived thread that
// owns the archive's database connection (a Qt SQL connection may only be used by
// the thread that opened it) and runs the jobs handed to it one at a time, in the
// order they came. A store that waits for another program's lock, or a slow
// server, keeps only this thread waiting; the window goes on.
#pragma once

#include <QObject>
#include <QString>
#include <QThread>
#include <functional>
#include <memory>
#include <string>

#include "archive/archive.h"

namespace dl {

// The archive at a location, opened when first needed. Each thread that uses an
// archive has its own.
class LocatedArchive {
 public:
  // The archive at `location` (a path or a URL), opened when needed and opened
  // afresh after a failure or when the location changed; null with the reason.
  Archive* at(const QString& location, std::string* why);
  // After a failure the archive is let go, so that the next job opens it afresh
  // (a server back again, a file put right).
  void letGo();

 private:
  QString location_;
  std::unique_ptr<Archive> archive_;
};

class ArchiveWorker {
 public:
  ArchiveWorker();
  // Runs the jobs handed over and not yet run, then ends the thread; the archive
  // is closed in the thread that opened it.
  ~ArchiveWorker();
  ArchiveWorker(const ArchiveWorker&) = delete;
  ArchiveWorker& operator=(const ArchiveWorker&) = delete;

  // Runs `job` in the worker's thread, after the jobs handed over before it. What
  // the job needs it takes by value: nothing it touches is shared with the window.
  void run(std::function<void(LocatedArchive&)> job);

 private:
  QThread thread_;
  QObject* inThread_;                        // lives in the thread: jobs are queued to it
  std::unique_ptr<LocatedArchive> archive_;  // used only in the thread
};

}  // namespace dl
