#include "files/whole_file.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <system_error>

#ifdef _WIN32
#include <filesystem>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace dl {

namespace {

void fail(FileReadError* error, int err) {
  if (!error) return;
  error->missing = err == ENOENT;
  error->reason = err != 0 ? std::generic_category().message(err) : "the file cannot be read";
}

void failWith(FileReadError* error, std::string reason) {
  if (!error) return;
  error->missing = false;
  error->reason = std::move(reason);
}

std::string tooLarge(std::size_t maxBytes) {
  return std::generic_category().message(EFBIG) + " (over " + std::to_string(maxBytes) + " bytes)";
}

#ifndef _WIN32

// What a path is when it is not a regular file, in the user's words; a folder
// keeps the system's own words.
std::string notARegularFile(mode_t mode) {
  if (S_ISDIR(mode)) return std::generic_category().message(EISDIR);
  if (S_ISFIFO(mode)) return "not a regular file (a named pipe)";
  if (S_ISCHR(mode)) return "not a regular file (a character device)";
  if (S_ISBLK(mode)) return "not a regular file (a block device)";
  if (S_ISSOCK(mode)) return "not a regular file (a socket)";
  return "not a regular file";
}

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

#endif

}  // namespace

#ifndef _WIN32

bool readWholeFile(const std::string& path, std::string& bytes, FileReadError* error, std::size_t maxBytes) {
  bytes.clear();
  // Checked before opening: opening a named pipe for reading waits for a writer,
  // and a device may never end.
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    fail(error, errno);
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    failWith(error, notARegularFile(st.st_mode));
    return false;
  }
  // The path may have been replaced since; a non-blocking open cannot wait, and
  // the descriptor's own type is what decides.
  const Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (fd.get() < 0) {
    fail(error, errno);
    return false;
  }
  if (::fstat(fd.get(), &st) != 0) {
    fail(error, errno);
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    failWith(error, notARegularFile(st.st_mode));
    return false;
  }
  // The size is only a hint: the text is sized from it once and read into in
  // place, but the reads decide what is there (a file that grew meanwhile is read
  // on to its end).
  const auto size = static_cast<std::size_t>(st.st_size);
  if (size > maxBytes) {
    failWith(error, tooLarge(maxBytes));
    return false;
  }
  bytes.resize(size);
  std::size_t filled = 0;
  while (filled < size) {
    const ssize_t n = ::read(fd.get(), bytes.data() + filled, size - filled);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      fail(error, errno);
      bytes.clear();
      return false;
    }
    filled += static_cast<std::size_t>(n);
  }
  if (filled < size) {
    bytes.resize(filled);
    return true;
  }
  // Whatever the file grew by since.
  char buf[64 * 1024];
  for (;;) {
    const ssize_t n = ::read(fd.get(), buf, sizeof buf);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      fail(error, errno);
      bytes.clear();
      return false;
    }
    if (static_cast<std::size_t>(n) > maxBytes - bytes.size()) {
      failWith(error, tooLarge(maxBytes));
      bytes.clear();
      return false;
    }
    bytes.append(buf, static_cast<std::size_t>(n));
  }
  return true;
}

#else

bool readWholeFile(const std::string& path, std::string& bytes, FileReadError* error, std::size_t maxBytes) {
  namespace fs = std::filesystem;
  bytes.clear();
  std::error_code ec;
  const fs::file_status status = fs::status(fs::u8path(path), ec);
  if (ec) {
    fail(error, ec.value() == static_cast<int>(std::errc::no_such_file_or_directory) ? ENOENT : 0);
    if (error && !error->missing) error->reason = ec.message();
    return false;
  }
  if (fs::is_directory(status)) {
    fail(error, EISDIR);
    return false;
  }
  if (!fs::is_regular_file(status)) {
    failWith(error, "not a regular file");
    return false;
  }
  errno = 0;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(_wfopen(fs::u8path(path).c_str(), L"rb"), &std::fclose);
  if (!f) {
    fail(error, errno);
    return false;
  }
  char buf[64 * 1024];
  for (;;) {
    const std::size_t n = std::fread(buf, 1, sizeof buf, f.get());
    if (n == 0) break;
    if (n > maxBytes - bytes.size()) {
      failWith(error, tooLarge(maxBytes));
      bytes.clear();
      return false;
    }
    bytes.append(buf, n);
  }
  if (std::ferror(f.get())) {
    fail(error, errno);
    bytes.clear();
    return false;
  }
  return true;
}

#endif

bool readWholeFile(const std::string& path, std::string& bytes, std::string* error, std::size_t maxBytes) {
  FileReadError why;
  const bool ok = readWholeFile(path, bytes, &why, maxBytes);
  if (!ok && error) *error = why.reason;
  return ok;
}

}  // namespace dl
