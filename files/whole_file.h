// Reading a file as a whole, for the readers that work on bytes.
#pragma once

#include <cstddef>
#include <string>

namespace dl {

// Why a file could not be read.
struct FileReadError {
  bool missing = false;  // there is no such file (the one case that is not a fault of the file)
  std::string reason;    // one line: the system's words, or what the path is instead of a file
};

// Reads the regular file at `path` into `bytes`. Anything else (a folder, a named
// pipe, a device, a socket) is refused before a byte is read and without waiting:
// the check comes before the open, and the open itself never blocks. False, with
// the reason in *error (if given), when the file is missing, is no regular file,
// cannot be opened or read, or holds more than `maxBytes`.
bool readWholeFile(const std::string& path, std::string& bytes, FileReadError* error,
                   std::size_t maxBytes = static_cast<std::size_t>(-1));
// The same with the reason alone ("No such file or directory", "Is a directory", ...).
bool readWholeFile(const std::string& path, std::string& bytes, std::string* error,
                   std::size_t maxBytes = static_cast<std::size_t>(-1));

}  // namespace dl
