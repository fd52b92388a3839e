#include "files/atomic_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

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
  std::error_code ec;
  // The file a chain of links leads to is the one replaced.
  fs::path target = fs::u8path(path);
  for (int hops = 0; fs::is_symlink(fs::symlink_status(target, ec)); ++hops) {
    const fs::path next = fs::read_symlink(target, ec);
    if (ec || hops >= 40) {
      if (error) *error = "cannot write " + path + ": too many levels of symbolic links";
      return false;
    }
    target = next.is_absolute() ? next : target.parent_path() / next;
  }
  const fs::file_status status = fs::status(target, ec);
  if (fs::is_directory(status)) {
    if (error) *error = "cannot write " + path + ": it is a folder";
    return false;
  }
  if (fs::exists(status) && !fs::is_regular_file(status)) {
    if (error) *error = "cannot write " + path + ": not a regular file";
    return false;
  }
  std::random_device rd;
  fs::path tmp;
  std::FILE* f = nullptr;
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

#else

namespace {

void setError(std::string* error, const std::string& what, const std::string& path, int err) {
  if (error) *error = what + " " + path + ": " + std::strerror(err);
}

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

// The path a chain of symbolic links ends at (the path itself when it is no link);
// that end may not exist yet. False with errno set when a link cannot be read or
// the chain is too long.
bool resolveLinks(const std::string& path, std::string& resolved) {
  resolved = path;
  for (int hops = 0;; ++hops) {
    struct stat st {};
    if (::lstat(resolved.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
    if (hops >= 40) {
      errno = ELOOP;
      return false;
    }
    std::string next(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
    const ssize_t n = ::readlink(resolved.c_str(), next.data(), next.size());
    if (n < 0) return false;
    if (static_cast<std::size_t>(n) >= next.size()) {  // grew since the lstat
      errno = ENAMETOOLONG;
      return false;
    }
    next.resize(static_cast<std::size_t>(n));
    if (next.empty()) {
      errno = ENOENT;
      return false;
    }
    // A relative link is relative to the folder that holds it.
    const std::string dir = directoryOf(resolved);
    if (next.front() == '/' || dir == ".")
      resolved = next;
    else
      resolved = (dir == "/" ? dir : dir + "/") + next;
  }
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
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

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

bool writeFileAtomically(const std::string& path, std::string_view content, std::string* error) {
  if (path.empty()) {
    if (error) *error = "no file name given";
    return false;
  }
  // Through a link, the file it leads to is replaced: renaming over the link
  // itself would turn it into a plain file and leave its target as it was.
  std::string target;
  if (!resolveLinks(path, target)) {
    setError(error, "cannot write", path, errno);
    return false;
  }
  struct stat st {};
  const bool exists = ::stat(target.c_str(), &st) == 0;
  if (exists && S_ISDIR(st.st_mode)) {
    setError(error, "cannot write", path, EISDIR);
    return false;
  }
  if (exists && !S_ISREG(st.st_mode)) {
    if (error) *error = "cannot write " + path + ": not a regular file";
    return false;
  }

  std::string tmpPath;
  const int fd = createTemporary(directoryOf(target), baseNameOf(target), tmpPath);
  if (fd < 0) {
    setError(error, "cannot write", path, errno);
    return false;
  }
  int err = 0;
  if (exists && ::fchmod(fd, st.st_mode & 07777) != 0) err = errno;
  if (err == 0 && !writeAll(fd, content)) err = errno;
  // The data must be on the disk before the rename makes it the file.
  if (err == 0 && ::fsync(fd) != 0) err = errno;
  if (::close(fd) != 0 && err == 0) err = errno;
  if (err == 0 && ::rename(tmpPath.c_str(), target.c_str()) != 0) err = errno;
  if (err != 0) {
    ::unlink(tmpPath.c_str());
    setError(error, "cannot write", path, err);
    return false;
  }
  return true;
}

#endif  // _WIN32

}  // namespace dl
