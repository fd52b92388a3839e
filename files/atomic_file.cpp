/*
 * Resolves the requested path to a real target, fills a randomly named temporary file in the same
 * folder, and swaps it in with a single rename, which stays within one file system. In the writer
 * an open handle marks a replacement in progress: open() sets it, commit() and abandon() clear it.
 * The first failure is kept in error_, so later writes are refused and commit() removes the
 * temporary file instead of renaming it. On POSIX the one-call function runs through the writer,
 * while on Windows it takes the same steps itself.
 */
#include "files/atomic_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

#include "files/write_target.h"

#ifdef _WIN32
#include <io.h>

#include <filesystem>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace dl {

#ifdef _WIN32

// Windows: the temporary file beside the target is written through the C library,
// committed to the disk, then moved over the target (a replacing move).
bool writeFileAtomically(const std::string& path, std::string_view content, std::string* error) {
  namespace fs = std::filesystem;
  if (path.empty()) {
    if (error) *error = "no file name given";
    return false;
  }
  WriteTarget where;
  std::string reason;
  if (!findWriteTarget(path, where, &reason)) {
    if (error) *error = "cannot write " + path + ": " + reason;
    return false;
  }
  std::error_code ec;
  const fs::path target = fs::u8path(where.path);
  std::random_device rd;
  fs::path tmp;
  std::FILE* f = nullptr;
  // The x in the mode makes the open fail if the name already exists, so another file is never
  // overwritten; each attempt draws a new suffix.
  for (int attempt = 0; attempt < 100 && !f; ++attempt) {
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".tmp-%08x", static_cast<unsigned>(rd()));
    tmp = target;
    tmp += suffix;
    f = _wfopen(tmp.c_str(), L"wbx");
  }
  if (!f) {
    if (error) *error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  bool ok = std::fwrite(content.data(), 1, content.size(), f) == content.size();
  // The call stands before "&& ok" so that it runs even after a failure; the handle must be closed
  // in any case. The order matters: flushing empties the C library's buffer, _commit pushes that
  // to the disk, and the file is closed before it is moved.
  ok = std::fflush(f) == 0 && ok;
  ok = _commit(_fileno(f)) == 0 && ok;
  ok = std::fclose(f) == 0 && ok;
  if (ok) {
    fs::rename(tmp, target, ec);
    ok = !ec;
  }
  if (!ok) {
    fs::remove(tmp, ec);
    if (error) *error = "cannot write " + path;
    return false;
  }
  return true;
}

bool AtomicFileWriter::open(const std::string& path, std::string* error) {
  namespace fs = std::filesystem;
  // A replacement still in progress is dropped first, so reopening a writer leaks neither its
  // handle nor its temporary file.
  abandon();
  path_ = path;
  if (path.empty()) {
    if (error) *error = "no file name given";
    return false;
  }
  WriteTarget where;
  std::string reason;
  if (!findWriteTarget(path, where, &reason)) {
    if (error) *error = "cannot write " + path + ": " + reason;
    return false;
  }
  target_ = where.path;
  std::random_device rd;
  for (int attempt = 0; attempt < 100 && !file_; ++attempt) {
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".tmp-%08x", static_cast<unsigned>(rd()));
    fs::path tmp = fs::u8path(target_);
    tmp += suffix;
    file_ = _wfopen(tmp.c_str(), L"wbx");
    if (file_) temporary_ = tmp.u8string();
  }
  if (!file_) {
    if (error) *error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  error_ = 0;
  return true;
}

bool AtomicFileWriter::write(std::string_view piece) {
  if (!file_ || error_ != 0) return false;
  // A short write may leave errno at 0, which would read as success here, so EIO stands in for it.
  if (std::fwrite(piece.data(), 1, piece.size(), file_) != piece.size()) error_ = errno ? errno : EIO;
  return error_ == 0;
}

bool AtomicFileWriter::commit(std::string* error) {
  namespace fs = std::filesystem;
  if (!file_) {
    if (error) *error = "cannot write " + path_;
    return false;
  }
  bool ok = error_ == 0;
  ok = std::fflush(file_) == 0 && ok;
  ok = _commit(_fileno(file_)) == 0 && ok;
  ok = std::fclose(file_) == 0 && ok;
  // Cleared so that abandon(), which the destructor calls, does not close the handle a second
  // time.
  file_ = nullptr;
  std::error_code ec;
  if (ok) {
    fs::rename(fs::u8path(temporary_), fs::u8path(target_), ec);
    ok = !ec;
  }
  if (!ok) {
    fs::remove(fs::u8path(temporary_), ec);
    if (error) *error = "cannot write " + path_;
  }
  temporary_.clear();
  return ok;
}

void AtomicFileWriter::abandon() {
  if (!file_) return;
  std::fclose(file_);
  file_ = nullptr;
  std::error_code ec;
  std::filesystem::remove(std::filesystem::u8path(temporary_), ec);
  temporary_.clear();
}

#else

namespace {

// The code is passed in rather than read from errno, so commit() can report a failure stored
// earlier or a fixed one such as EBADF.
void setError(std::string* error, const std::string& what, const std::string& path, int err) {
  if (error) *error = what + " " + path + ": " + std::strerror(err);
}

// "out/log.csv" gives "out", "log.csv" gives "." and "/log.csv" gives "/", where a plain cut at
// the slash would leave an empty name.
std::string directoryOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string baseNameOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Creates a new temporary file in `dir`, open for writing; -1 on failure (errno set).
int createTemporary(const std::string& dir, const std::string& base, std::string& tmpPath) {
  std::random_device rd;
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".tmp-%08x", static_cast<unsigned>(rd()));
    tmpPath = dir + "/." + base + suffix;
    // 0666 so that the umask decides the permissions of a new file, as for any other.
    const int fd = ::open(tmpPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    // Only a name already taken is worth another try; other failures, such as a missing folder, go
    // back at once with their errno.
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// write() may take fewer bytes than asked: if 4096 of 10000 go out, the loop continues with the
// remaining 5904. A call interrupted by a signal is repeated.
bool writeAll(int fd, std::string_view content) {
  const char* p = content.data();
  std::size_t left = content.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

bool AtomicFileWriter::open(const std::string& path, std::string* error) {
  abandon();
  path_ = path;
  if (path.empty()) {
    if (error) *error = "no file name given";
    return false;
  }
  WriteTarget where;
  std::string reason;
  if (!findWriteTarget(path, where, &reason)) {
    if (error) *error = "cannot write " + path + ": " + reason;
    return false;
  }
  target_ = where.path;
  targetExists_ = where.exists;
  permissions_ = where.permissions;
  fd_ = createTemporary(directoryOf(target_), baseNameOf(target_), temporary_);
  if (fd_ < 0) {
    setError(error, "cannot write", path, errno);
    temporary_.clear();
    return false;
  }
  error_ = 0;
  // The mode given at creation is narrowed by the umask, so an existing file's bits are set
  // explicitly. A failure here does not fail open(); it is kept for commit() to report.
  if (targetExists_ && ::fchmod(fd_, permissions_) != 0) error_ = errno;
  return true;
}

bool AtomicFileWriter::write(std::string_view piece) {
  if (fd_ < 0 || error_ != 0) return false;
  if (!writeAll(fd_, piece)) error_ = errno;
  return error_ == 0;
}

bool AtomicFileWriter::commit(std::string* error) {
  if (fd_ < 0) {
    setError(error, "cannot write", path_, EBADF);
    return false;
  }
  int err = error_;
  // The data must be on the disk before the rename makes it the file.
  if (err == 0 && ::fsync(fd_) != 0) err = errno;
  // Closed even after an earlier error, whose code is kept over that of close().
  if (::close(fd_) != 0 && err == 0) err = errno;
  fd_ = -1;
  if (err == 0 && ::rename(temporary_.c_str(), target_.c_str()) != 0) err = errno;
  if (err != 0) {
    ::unlink(temporary_.c_str());
    setError(error, "cannot write", path_, err);
  }
  temporary_.clear();
  return err == 0;
}

void AtomicFileWriter::abandon() {
  if (fd_ < 0) return;
  ::close(fd_);
  fd_ = -1;
  ::unlink(temporary_.c_str());
  temporary_.clear();
}

bool writeFileAtomically(const std::string& path, std::string_view content, std::string* error) {
  AtomicFileWriter writer;
  if (!writer.open(path, error)) return false;
  // The result can be ignored because a failed write stays in error_, and commit() then reports it
  // and removes the temporary file.
  writer.write(content);
  return writer.commit(error);
}

#endif  // _WIN32

}  // namespace dl
