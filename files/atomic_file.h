// Replacing a file as a whole: the new content goes to a temporary file beside the
// target, which is then renamed over it. A failed or interrupted write leaves the
// file that was there untouched.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace dl {

// Writes `content` as the file `path`. Returns true on success; on failure returns
// false with a one-line reason in *error (if given), and removes the temporary file.
// An existing file keeps its permission bits. A symbolic link (or a chain of them)
// stays a link: the file it leads to is the one replaced, with the temporary file
// beside it. Only a regular file or a new name is written; a folder, a named pipe
// or a device in the way is refused.
bool writeFileAtomically(const std::string& path, std::string_view content, std::string* error);

// The same replacement written piece by piece, for content too long to be held
// whole (an export of a long history): open(), write() the pieces, commit(). The
// same refusals and the same atomicity: until commit() has renamed the temporary
// file over the target, the file that was there is untouched, and a writer
// abandoned (or destroyed) before it removes its temporary file.
class AtomicFileWriter {
 public:
  AtomicFileWriter() = default;
  ~AtomicFileWriter() { abandon(); }
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  // Makes the temporary file; false with the reason (the file given refused, or the
  // temporary file not made).
  bool open(const std::string& path, std::string* error);
  // False once a piece could not be written; commit() then says why.
  bool write(std::string_view piece);
  // Puts the content on the disk and renames it over the target; false with the
  // reason (the temporary file then removed).
  bool commit(std::string* error);
  void abandon();

 private:
  std::string path_;  // as given, for messages
  std::string target_, temporary_;
  bool targetExists_ = false;
  unsigned permissions_ = 0;
#ifdef _WIN32
  std::FILE* file_ = nullptr;
#else
  int fd_ = -1;
#endif
  int error_ = 0;  // errno of the first failed write
};

}  // namespace dl
