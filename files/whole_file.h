// Reading a file as a whole, for the readers that work on bytes.
#pragma once

#include <cstddef>
#include <string>

namespace dl {

// Reads the file at `path` into `bytes`. False when it cannot be opened or read (a
// folder included), or holds more than `maxBytes`; *error (if given) then says why
// in the system's words ("No such file or directory", "Is a directory", ...).
bool readWholeFile(const std::string& path, std::string& bytes, std::string* error,
                   std::size_t maxBytes = static_cast<std::size_t>(-1));

}  // namespace dl
