/*
 * Starts the full tool that lies beside this program, passes it the same arguments and hands back
 * its exit status. The path is built first and the output streams are flushed. On Windows each
 * argument then becomes UTF-16, is quoted and goes to a child process that is waited for;
 * elsewhere execv replaces this process. The message at the end is reached when the start fails.
 */
#include "app/cli/full_tool.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#ifdef _WIN32
#include <process.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

#include "app/cli/program_file.h"

namespace dl::cli {

namespace {

#ifdef _WIN32
// One argument as the C runtime of the started program splits it again: quoted
// when it holds a blank or a quote, backslashes before a quote doubled.
std::wstring quotedArgument(const std::wstring& arg) {
  // An empty argument must go on to become "", or it would vanish from the command line.
  if (!arg.empty() && arg.find_first_of(L" \t\"") == std::wstring::npos) return arg;
  std::wstring out = L"\"";
  std::size_t backslashes = 0;
  for (wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // One backslash before a quote becomes three: two for itself, one to escape the quote.
    if (c == L'"')
      out.append(backslashes * 2 + 1, L'\\');
    else
      out.append(backslashes, L'\\');
    backslashes = 0;
    out.push_back(c);
  }
  // Trailing backslashes stand before the closing quote, so they are doubled lest they escape it.
  out.append(backslashes * 2, L'\\');
  out.push_back(L'"');
  return out;
}

std::wstring wide(const std::string& utf8) {
  const int n = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring w(static_cast<std::size_t>(n > 0 ? n : 0), L'\0');
  if (n > 0) ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), w.data(), n);
  return w;
}
#endif

}  // namespace

std::string fullToolPath(const char* argv0) {
#ifdef _WIN32
  return programFolder(argv0) + "datalogger-cli-full.exe";
#else
  return programFolder(argv0) + "datalogger-cli-full";
#endif
}

int runFullTool(const Context& ctx) {
  const std::string path = fullToolPath(ctx.argv.empty() ? nullptr : ctx.argv[0].c_str());
  // execv discards whatever stdio still holds, so it has to be written out before.
  std::fflush(stdout);
  std::fflush(stderr);
#ifdef _WIN32
  std::vector<std::wstring> quoted;
  for (const std::string& a : ctx.argv) quoted.push_back(quotedArgument(wide(a)));
  // Pointers are taken once quoted is complete: growing it could move the strings they point into.
  std::vector<const wchar_t*> args;
  for (const std::wstring& a : quoted) args.push_back(a.c_str());
  args.push_back(nullptr);
  const intptr_t status = ::_wspawnv(_P_WAIT, wide(path).c_str(), args.data());
  if (status != -1) return static_cast<int>(status);
#else
  std::vector<char*> args;
  for (const std::string& a : ctx.argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  ::execv(path.c_str(), args.data());
#endif
  std::fprintf(stderr, "datalogger-cli: cannot run %s: %s\n", path.c_str(), std::strerror(errno));
  return kExitFailure;
}

}  // namespace dl::cli
