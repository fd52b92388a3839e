#include "files/whole_file.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

namespace dl {

namespace {

void setError(std::string* error, int err) {
  if (error) *error = err != 0 ? std::generic_category().message(err) : "the file cannot be read";
}

}  // namespace

bool readWholeFile(const std::string& path, std::string& bytes, std::string* error, std::size_t maxBytes) {
  bytes.clear();
  errno = 0;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!f) {
    setError(error, errno);
    return false;
  }
  // The size is only a hint to grow the text once; the reads decide what is there.
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (!ec && size <= maxBytes) bytes.reserve(static_cast<std::size_t>(size));
  char buf[64 * 1024];
  for (;;) {
    errno = 0;
    const std::size_t n = std::fread(buf, 1, sizeof buf, f.get());
    if (n == 0) break;
    if (n > maxBytes - bytes.size()) {
      setError(error, EFBIG);
      bytes.clear();
      return false;
    }
    bytes.append(buf, n);
  }
  if (std::ferror(f.get())) {
    setError(error, errno);
    bytes.clear();
    return false;
  }
  return true;
}

}  // namespace dl
