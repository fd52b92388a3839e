// datalogger-cli: the data logger's companion program without a window.
#include <QCoreApplication>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "app/cli/cli_options.h"
#include "files/settings.h"
#include "model/logger_clock.h"

namespace dl::cli {
namespace {

const char* kUsage =
    "Usage: datalogger-cli [--settings FILE] [--port N | --device PATH | --auto]\n"
    "                      [--date-order Y-M-D|D-M-Y|M-D-Y] COMMAND [ARGS]\n"
    "\n"
    "Commands:\n"
    "  show FILE              print the records of a data file, one line per record:\n"
    "                         number, date, time and every channel of the model,\n"
    "                         separated by tabs (error readings as E-codes)\n"
    "  export FILE -o OUT     write the records of a data file as CSV (\"-o -\": stdout),\n"
    "                         or as an Excel workbook when OUT ends in .xlsx\n"
    "  ports                  probe COM1..COM16: port, device, available or unavailable\n"
    "  info                   connect to the logger and print its description, model,\n"
    "                         version and temperature unit\n"
    "  download -o FILE       connect, download every record and write a data file\n"
    "                         (\"-o -\": stdout); a short download is still written,\n"
    "                         beside FILE as FILE.partial.<ext> when FILE exists\n"
    "  set-id ID              write a new ID (up to 10 characters) into the logger\n"
    "  sync-clock             set the logger's clock to this computer's clock\n"
    "\n"
    "Options:\n"
    "  --settings FILE        settings file (default: local.ini beside the program;\n"
    "                         a missing file is not an error, and it is never written)\n"
    "  --date-order ORDER     date order of dates read and written, overriding the settings\n"
    "  --delimiter CHAR       CSV field delimiter: , (default) ; | or tab\n"
    "  --decimal-comma        CSV numbers with a decimal comma (and ; as the delimiter\n"
    "                         unless --delimiter names another)\n"
    "  --port N               serial port 1..16 (default: COMPortNo of the settings);\n"
    "                         on Linux COM<n> = <device> in [COMPort] maps a port\n"
    "  --device PATH          open this serial device directly\n"
    "  --auto                 search every port for the logger\n"
    "  -h, --help             show this help\n"
    "\n"
    "Exit status: 0 success, 1 a failed file or logger operation, 2 a usage error.\n";

bool parseDateOrder(const std::string& text, int& out) {
  if (text == "Y-M-D") out = kYearMonthDay;
  else if (text == "D-M-Y") out = kDayMonthYear;
  else if (text == "M-D-Y") out = kMonthDayYear;
  else return false;
  return true;
}

// One delimiter character; "tab" and "\t" name the tab.
bool parseDelimiter(const std::string& text, char& out) {
  if (text == "tab" || text == "\\t") {
    out = '\t';
    return true;
  }
  if (text.size() != 1) return false;
  out = text[0];
  return true;
}

bool parsePort(const std::string& text, int& out) {
  if (text.empty() || text.size() > 2) return false;
  int v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  if (v < 1 || v > kPortCount) return false;
  out = v;
  return true;
}

// The commands that open a data file need no event loop; the Qt application is
// made only for those that talk to a logger, which saves its start-up on the others.
bool talksToLogger(const std::string& command) { return command != "show" && command != "export"; }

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

// The path of the program's own file, with '/' between folders; empty when it
// cannot be found.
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
  const int bytes = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                                          nullptr, nullptr);
  std::string path(static_cast<std::size_t>(bytes > 0 ? bytes : 0), '\0');
  if (bytes > 0)
    ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), path.data(), bytes, nullptr,
                          nullptr);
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

// "local.ini" in the folder of the program's own file: "/local.ini" for a program
// at the root, "C:/local.ini" for one at the root of a drive, "./local.ini" when
// the program's file cannot be found.
std::string defaultSettingsPath(const char* argv0) {
  const std::string file = programFile(argv0);
  const std::size_t slash = file.rfind('/');
  std::string folder;
  if (slash == std::string::npos) folder = ".";
  else if (slash == 0) folder = "/";
  else folder = file.substr(0, slash);
  if (folder.size() == 2 && folder[1] == ':') folder += '/';
  if (folder.back() != '/') folder += '/';
  return folder + "local.ini";
}

}  // namespace

int usageError(const std::string& message) {
  std::fprintf(stderr, "datalogger-cli: %s\nTry 'datalogger-cli --help'.\n", message.c_str());
  return kExitUsage;
}

int run(int argc, char** argv) {
  Context ctx;
  Options& o = ctx.options;
  int linkChoices = 0;
  bool delimiterGiven = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    if (a == "-h" || a == "--help") {
      std::fputs(kUsage, stdout);
      return kExitOk;
    } else if (a == "--settings") {
      if (!value(o.settingsFile)) return usageError("--settings needs a file");
    } else if (a == "--date-order") {
      std::string v;
      if (!value(v) || !parseDateOrder(v, o.dateOrderOverride))
        return usageError("--date-order needs Y-M-D, D-M-Y or M-D-Y");
    } else if (a == "--port") {
      std::string v;
      if (!value(v) || !parsePort(v, o.port)) return usageError("--port needs a number from 1 to 16");
      ++linkChoices;
    } else if (a == "--device") {
      if (!value(o.device) || o.device.empty()) return usageError("--device needs a path");
      ++linkChoices;
    } else if (a == "--auto") {
      o.autoPort = true;
      ++linkChoices;
    } else if (a == "--delimiter") {
      std::string v;
      if (!value(v) || !parseDelimiter(v, o.csv.delimiter))
        return usageError("--delimiter needs one character: , ; | or tab (\\t)");
      delimiterGiven = true;
    } else if (a == "--decimal-comma") {
      o.csv.decimalComma = true;
    } else if (a == "-o") {
      if (!value(o.output) || o.output.empty()) return usageError("-o needs a file (or -)");
    } else if (a.size() > 1 && a[0] == '-' && a != "-") {
      return usageError("unknown option " + a);
    } else if (o.command.empty()) {
      o.command = a;
    } else {
      o.args.push_back(a);
    }
  }
  if (linkChoices > 1) return usageError("choose one of --port, --device and --auto");
  // A decimal comma alone takes the semicolon its spreadsheets expect.
  if (o.csv.decimalComma && !delimiterGiven) o.csv.delimiter = ';';
  if (const std::string problem = csvOptionsProblem(o.csv); !problem.empty()) return usageError(problem);
  if (o.command.empty()) return usageError("no command given");

  static const std::map<std::string, int (*)(Context&)> commands = {
      {"show", cmdShow},       {"export", cmdExport},     {"ports", cmdPorts},
      {"info", cmdInfo},       {"download", cmdDownload}, {"set-id", cmdSetId},
      {"sync-clock", cmdSyncClock},
  };
  auto it = commands.find(o.command);
  if (it == commands.end()) return usageError("unknown command " + o.command);

  std::unique_ptr<QCoreApplication> app;
  if (talksToLogger(o.command)) app = std::make_unique<QCoreApplication>(argc, argv);

  // Settings: a missing file is fine here, and this tool never writes one.
  ctx.settingsPath = o.settingsFile.empty() ? defaultSettingsPath(argc > 0 ? argv[0] : nullptr) : o.settingsFile;
  // A file that is there but cannot be used is said; the defaults apply.
  const SettingsFileResult read = readSettingsFile(ctx.settingsPath, ctx.settings);
  if (!read.unusable.empty())
    std::fprintf(stderr, "datalogger-cli: settings file %s not used: %s\n", ctx.settingsPath.c_str(),
                 read.unusable.c_str());
  if (o.dateOrderOverride >= 0) ctx.settings.dateOrder = static_cast<uint8_t>(o.dateOrderOverride);
  return it->second(ctx);
}

}  // namespace dl::cli

int main(int argc, char** argv) {
#ifndef _WIN32
  // The system's messages (a file that cannot be read) in the user's language, as
  // a Qt application on Unix has them.
  std::setlocale(LC_ALL, "");
#endif
  return dl::cli::run(argc, argv);
}
