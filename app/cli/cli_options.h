// Command line of datalogger-cli.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/csv_export.h"
#include "files/settings.h"
#include "model/logger_clock.h"
#include "model/recording.h"

namespace dl::cli {

// Exit statuses.
constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

struct Options {
  std::string settingsFile;                    // --settings FILE; empty: local.ini beside the program
  std::optional<DateOrder> dateOrderOverride;  // --date-order; none: the settings' order
  int port = 0;                                // --port N (1..16); 0: the settings' COMPortNo
  std::string device;                          // --device PATH
  bool autoPort = false;                       // --auto
  std::string output;                          // -o OUT ("-" is stdout)
  CsvOptions csv;                              // --delimiter CHAR, --decimal-comma
  std::string archive;                         // --archive PATH|URL; empty: the user's preference, else the default
  bool noArchive = false;                      // --no-archive: a download is not stored
  std::string command;
  std::vector<std::string> args;  // the command's own arguments
};

// Everything a command works on.
struct Context {
  std::vector<std::string> argv;  // the program's arguments, argv[0] first
  Options options;
  Settings settings;
  std::string settingsPath;
};

int cmdShow(Context& ctx);
int cmdExport(Context& ctx);
// stats FILE [--from ISO] [--to ISO] [--limit CH>V]... [--decay FROM TO] [--outdoor PPM] [--json]
// stats FILE --daily [--from ISO] [--to ISO] [--limit CH>V]... [--json | --csv]
int cmdStats(Context& ctx);
// The same over records read elsewhere (archive stats): `args` are stats's options
// without the file.
int statsOfRecording(Context& ctx, const std::vector<std::string>& args, const Recording& recording);
// survey FILE... --from ISO --to ISO [--schedule TEXT] [--skip DATE...] [--outdoor PPM]
// [--heating FROM..TO]... [--place FILE=NAME]... [--json | --csv]
int cmdSurvey(Context& ctx);
// report FILE -o OUT.pdf [--from ISO] [--to ISO] [--limit CH>V]... [--title TEXT] [--table]:
// in datalogger-cli-full, built with the widgets.
int cmdReport(Context& ctx);
// The same over records read elsewhere (archive report), to ctx.options.output.
int reportOfRecording(Context& ctx, const std::vector<std::string>& args, const Recording& recording);
// heatmap FILE --channel CH -o OUT.png|.svg|.pdf [--from ISO] [--to ISO] [--limit CH>V]...:
// there too.
int cmdHeatmap(Context& ctx);
// The commands that talk to a logger: in datalogger-cli-full only (see full_tool.h).
int cmdPorts(Context& ctx);
int cmdInfo(Context& ctx);
int cmdDownload(Context& ctx);
int cmdSetId(Context& ctx);
int cmdSyncClock(Context& ctx);
// archive list|import|export|delete: in datalogger-cli-full (Qt SQL).
int cmdArchive(Context& ctx);
// Stores a download in the archive (unless --no-archive) and says so on stderr;
// false, with the reason on stderr, when it could not be stored.
bool storeDownload(const Context& ctx, const Recording& recording, bool complete, const std::string& port);
// kExitUsage, said, when --archive names nothing usable; else kExitOk.
int checkArchiveOption(const Context& ctx);

// Writes all of `text` to standard output; false, with the reason on stderr, when
// it cannot (a closed pipe, a full disk).
bool writeStdout(const std::string& text);
// Writes all of `text` to standard output, saying nothing; false, with the reason
// in *why, when it cannot: one piece of a longer output.
bool writeStdoutPiece(std::string_view text, std::string* why);

// Prints "datalogger-cli: <message>" and the usage hint to stderr; returns kExitUsage.
int usageError(const std::string& message);

}  // namespace dl::cli
