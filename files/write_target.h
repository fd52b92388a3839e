// Where a file written at a path lands, and whether anything may be written there.
// Every writer of the program (data files, CSV, workbooks, reports, printed files,
// chart images, archive exports, the archive itself) asks here first: only a
// regular file is replaced, or a new one made; a folder, a named pipe, a device or
// a socket in the way is refused, so that no writer ever empties a device or
// hangs on a pipe nobody reads.
#pragma once

#include <string>

namespace dl {

struct WriteTarget {
  std::string path;          // where the chain of symbolic links ends (the path itself when it is no link)
  bool exists = false;       // a regular file is there
  unsigned permissions = 0;  // its permission bits, when it exists
};

// The target of `path`. False with the reason in *reason (a folder: the system's
// "Is a directory"; anything else that is no regular file: "not a regular file";
// a link that cannot be followed: why) when nothing may be written there.
bool findWriteTarget(const std::string& path, WriteTarget& target, std::string* reason);

// The same check for a writer that opens the file itself.
bool mayWriteFileAt(const std::string& path, std::string* reason);

}  // namespace dl
