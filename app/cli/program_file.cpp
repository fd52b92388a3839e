#include "app/cli/program_file.h"

#include <cstdlib>
#include <memory>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace dl::cli {
namespace {

#ifndef _WIN32
// The canonical path of an existing file, empty when there is none.
std::string canonicalPath(const std::string& path) {
  std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr), &std::free);
  return resolved ? std::string(resolved.get()) : std::string();
}

// The program's own file found from argv[0] as the shell would have: a path with a
// slash as it stands (from the current folder when relative), else through PATH.
std::string programFileFromArgv0(const char* argv0) {
  const std::string name = argv0 ? argv0 : "";
  if (name.empty()) return {};
  if (name.find('/') != std::string::npos) return canonicalPath(name);
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "";
  for (std::size_t from = 0; from <= dirs.size();) {
    std::size_t to = dirs.find(':', from);
    if (to == std::string::npos) to = dirs.size();
    if (to > from) {
      const std::string candidate = dirs.substr(from, to - from) + "/" + name;
      struct stat st {};
      if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(candidate.c_str(), X_OK) == 0)
        return canonicalPath(candidate);
    }
    from = to + 1;
  }
  return {};
}
#endif

}  // namespace

std::string programFile(const char* argv0) {
#ifdef _WIN32
  (void)argv0;
  std::wstring wide(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = ::GetModuleFileNameW(nullptr, wide.data(), static_cast<DWORD>(wide.size()));
    if (n == 0) return {};
    if (n < wide.size()) {
      wide.resize(n);
      break;
    }
    wide.resize(wide.size() * 2);
  }
  const int bytes =
      ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
  std::string path(static_cast<std::size_t>(bytes > 0 ? bytes : 0), '\0');
  if (bytes > 0)
    ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), path.data(), bytes, nullptr, nullptr);
  for (char& c : path)
    if (c == '\\') c = '/';
  return path;
#else
#ifdef __linux__
  // The kernel's link names the program's file whatever argv[0] says.
  if (std::string exe = canonicalPath("/proc/self/exe"); !exe.empty()) return exe;
#endif
  return programFileFromArgv0(argv0);
#endif
}

std::string programFolder(const char* argv0) {
  const std::string file = programFile(argv0);
  const std::size_t slash = file.rfind('/');
  std::string folder;
  if (slash == std::string::npos)
    folder = ".";
  else if (slash == 0)
    folder = "/";
  else
    folder = file.substr(0, slash);
  if (folder.size() == 2 && folder[1] == ':') folder += '/';
  if (folder.back() != '/') folder += '/';
  return folder;
}

}  // namespace dl::cli
