#include "files/write_target.h"

#include <cerrno>
#include <cstring>

#ifdef _WIN32
#include <filesystem>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace dl {

namespace {

bool refuse(std::string* reason, const std::string& why) {
  if (reason) *reason = why;
  return false;
}

}  // namespace

#ifdef _WIN32

bool findWriteTarget(const std::string& path, WriteTarget& target, std::string* reason) {
  namespace fs = std::filesystem;
  if (path.empty()) return refuse(reason, "no file name given");
  std::error_code ec;
  // The file a chain of links leads to is the one written.
  fs::path end = fs::u8path(path);
  for (int hops = 0; fs::is_symlink(fs::symlink_status(end, ec)); ++hops) {
    const fs::path next = fs::read_symlink(end, ec);
    if (ec || hops >= 40) return refuse(reason, "too many levels of symbolic links");
    end = next.is_absolute() ? next : end.parent_path() / next;
  }
  const fs::file_status status = fs::status(end, ec);
  if (fs::is_directory(status)) return refuse(reason, "it is a folder");
  if (fs::exists(status) && !fs::is_regular_file(status)) return refuse(reason, "not a regular file");
  const std::u8string utf8 = end.u8string();
  target.path.assign(utf8.begin(), utf8.end());
  target.exists = fs::exists(status);
  target.permissions = target.exists ? static_cast<unsigned>(status.permissions()) : 0;
  return true;
}

#else

namespace {

std::string directoryOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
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

}  // namespace

bool findWriteTarget(const std::string& path, WriteTarget& target, std::string* reason) {
  if (path.empty()) return refuse(reason, "no file name given");
  // Through a link, the file it leads to is the one written: replacing the link
  // itself would turn it into a plain file and leave its target as it was.
  std::string end;
  if (!resolveLinks(path, end)) return refuse(reason, std::strerror(errno));
  struct stat st {};
  const bool exists = ::stat(end.c_str(), &st) == 0;
  if (exists && S_ISDIR(st.st_mode)) return refuse(reason, std::strerror(EISDIR));
  if (exists && !S_ISREG(st.st_mode)) return refuse(reason, "not a regular file");
  target.path = std::move(end);
  target.exists = exists;
  target.permissions = exists ? static_cast<unsigned>(st.st_mode & 07777) : 0;
  return true;
}

#endif  // _WIN32

bool mayWriteFileAt(const std::string& path, std::string* reason) {
  WriteTarget target;
  return findWriteTarget(path, target, reason);
}

}  // namespace dl
