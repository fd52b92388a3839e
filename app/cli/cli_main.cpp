// datalogger-cli: the data logger's companion program without a window.
#ifdef DATALOGGER_CLI_FULL
#include <QCoreApplication>
#endif
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "app/cli/cli_options.h"
#ifdef DATALOGGER_CLI_FULL
#include "app/cli/cli_qt_messages.h"
#endif
#include "app/cli/full_tool.h"
#include "app/cli/program_file.h"
#include "datalogger_version.h"
#include "files/settings.h"
#include "files/settings_location.h"
#include "model/logger_clock.h"

namespace dl::cli {
namespace {

// Printed whole by --help. Nothing ties it to the code, so an option or command changed in run, in
// its command table or in a command's own parser must be changed here too. The exit statuses at
// its end are what scripts rely on, and kExitOk, kExitFailure and kExitUsage are returned in these
// meanings.
const char* kUsage =
    "Usage: datalogger-cli [--settings FILE] [--port N | --device PATH | --auto]\n"
    "                      [--date-order Y-M-D|D-M-Y|M-D-Y] COMMAND [ARGS]\n"
    "\n"
    "Commands:\n"
    "  show FILE              print the records of a data file, one line per record:\n"
    "                         number, date, time and every channel of the model,\n"
    "                         separated by tabs (error readings as E-codes)\n"
    "  export FILE -o OUT     write the records of a data file as CSV (\"-o -\": stdout),\n"
    "                         as an Excel workbook when OUT ends in .xlsx, or as a\n"
    "                         data file when it ends in .txt\n"
    "  stats FILE [--from ISO] [--to ISO] [--limit CH>V | --limit CH<V]...\n"
    "        [--decay FROM TO] [--outdoor PPM] [--json]\n"
    "                         statistics of each channel (ISO: YYYY-MM-DDTHH:MM:SS,\n"
    "                         inclusive), time beyond each limit (CH: Tair RH DP WBT\n"
    "                         CO CO2 Vel), the air change rate of a CO2 decay from\n"
    "                         FROM to TO (outdoor level default 420 ppm); a table,\n"
    "                         or with --json one JSON object\n"
    "  stats FILE --daily [--from ISO] [--to ISO] [--limit CH>V | --limit CH<V]...\n"
    "        [--json | --csv]\n"
    "                         the same day by day (midnight to midnight of the\n"
    "                         logger's clock, days without records included): per\n"
    "                         channel measurements, errors, min, mean, max and the\n"
    "                         time beyond each limit; --csv gives one row per day\n"
    "                         and channel: Date,Channel,Unit,Measurements,Errors,\n"
    "                         Min,Mean,Max, then \"Beyond CH>V (s)\" per limit (empty\n"
    "                         in the rows of other channels; --delimiter and\n"
    "                         --decimal-comma apply); empty fields or null where a\n"
    "                         day has no measurement\n"
    "  survey FILE... --from ISO --to ISO [--schedule \"Mon-Fri 08:00-18:00\"]\n"
    "        [--skip DATE...] [--outdoor PPM] [--heating FROM..TO]... [--place FILE=NAME]...\n"
    "        [--json | --csv | -o OUT.pdf]\n"
    "                         a survey of a building: each file a place, named by its\n"
    "                         logger's ID unless --place names it (files of one name\n"
    "                         are one place, one after the other); per place over the\n"
    "                         occupied time only, the share in each category of\n"
    "                         EN 16798-1 (CO2 above outdoor, default 420 ppm; air\n"
    "                         temperature for the heating season, the dates of\n"
    "                         --heating, or the cooling season; humidity), the hours\n"
    "                         above 1000 and 1400 ppm, the highest hourly mean, the\n"
    "                         days above 1400 ppm, the CO2 decays after occupied\n"
    "                         periods, and what the figures rest on; worst first by\n"
    "                         the share in category IV, then III. ISO: YYYY-MM-DD\n"
    "                         (--to: to the end of that day) or YYYY-MM-DDTHH:MM[:SS];\n"
    "                         the period ends at --to. The schedule (the loggers'\n"
    "                         clock): days Mon..Sun, alone, as FROM-TO or listed with\n"
    "                         commas, then HH:MM-HH:MM, the start included, the end\n"
    "                         not; periods separated by ';'. A period across midnight\n"
    "                         is refused: write it as two (22:00-24:00; 00:00-06:00).\n"
    "                         -o OUT.pdf: the summary and a bar of the CO2 categories\n"
    "                         per place, a page per place with its CO2 heat map and\n"
    "                         daily profile, and the method\n"
    "                         --skip leaves dates out (DATE, FROM..TO, with commas or\n"
    "                         one after another). Each record weighs its logger's\n"
    "                         record interval. --json gives:\n"
    "                           {\"from\": ISO, \"to\": ISO, \"schedule\": TEXT,\n"
    "                            \"outdoor_ppm\": N, \"places\": [{\"place\": TEXT,\n"
    "                            \"occupied_hours\": H, \"measured_hours\": H,\n"
    "                            \"co2_categories\": {\"I\": F, \"II\": F, \"III\": F,\n"
    "                            \"IV\": F}, \"hours_above_1000\": H,\n"
    "                            \"hours_above_1400\": H, \"decays\": N,\n"
    "                            \"median_ach\": X|null, ...}, ...], ...}\n"
    "                         H hours of occupied time, measured_hours those with a\n"
    "                         CO2 measurement, F fractions of them adding up to 1\n"
    "                         (null without any); more keys follow (see the manual\n"
    "                         page); --csv gives a row per place\n"
    "  survey --place NAME... --from ISO --to ISO [survey options] [--save NAME]\n"
    "                         the same over places of the archive: each place's\n"
    "                         history over the period, across the loggers that stood\n"
    "                         there (\"files\" is [] in the JSON); --save keeps the\n"
    "                         survey in the archive by NAME (up to 64 characters, no\n"
    "                         control characters) once it could be made\n"
    "  survey NAME [survey options] [--save NAME]\n"
    "                         run a kept survey again, over the downloads stored\n"
    "                         since; the options given take the place of its own\n"
    "                         (--place, --skip and --heating of its lists). An\n"
    "                         unknown survey or place, or a period without records,\n"
    "                         exits with 1; bad options with 2; nothing is kept then\n"
    "  report FILE -o OUT.pdf [--from ISO] [--to ISO] [--limit CH>V | --limit CH<V]...\n"
    "        [--title TEXT] [--site TEXT] [--note TEXT] [--decay ISO ISO [--outdoor PPM]]\n"
    "        [--table]\n"
    "                         a PDF report: the title block, the chart with the\n"
    "                         limits, the statistics, limits, CO guideline and decay\n"
    "                         tables, for more than two days the daily chart, table\n"
    "                         and heat maps, how each figure was obtained, and with\n"
    "                         --table every record; needs no display\n"
    "  heatmap FILE --channel CH -o OUT [--from ISO] [--to ISO] [--limit CH>V]...\n"
    "                         the channel's mean of each hour, a row per day, as a\n"
    "                         picture (OUT ends in .png, .svg or .pdf); the limits\n"
    "                         of CO2 and the temperatures shape its colours; cells\n"
    "                         with error readings only grey, with no record hatched\n"
    "  ports                  probe COM1..COM16: port, device, available or unavailable;\n"
    "                         then the serial devices present (ttyUSB, ttyACM,\n"
    "                         serial/by-id) with the ports mapped to them\n"
    "  info                   connect to the logger and print its description, model,\n"
    "                         version and temperature unit\n"
    "  download -o FILE       connect, download every record and write a data file\n"
    "                         (\"-o -\": stdout); a short download is still written,\n"
    "                         beside FILE as FILE.partial.<ext> when FILE exists;\n"
    "                         then stored in the archive (unless --no-archive)\n"
    "  set-id ID              write a new ID (up to 10 characters) into the logger\n"
    "  sync-clock             set the logger's clock to this computer's clock\n"
    "  archive list [--downloads [--logger ID]]\n"
    "                         the archive's loggers, one line each: ID, model, records,\n"
    "                         first and last time, downloads; with --downloads its\n"
    "                         downloads: number, PC time, ID, model, records, new,\n"
    "                         replaced, complete or cut short (tab-separated)\n"
    "  archive list --places  where each logger stood: ID, model, from, until (\"-\":\n"
    "                         still there), place\n"
    "  archive list --surveys the surveys kept: name, from, to, schedule, outdoor ppm,\n"
    "                         dates left out, heating seasons (\"-\": none), places\n"
    "  archive place --logger ID [--model M] [--from ISO] NAME\n"
    "                         the logger stands in place NAME from that time on (from\n"
    "                         the start without --from), until its next place\n"
    "  archive import FILE... store data files in the archive, merged like downloads\n"
    "  archive export --logger ID [--model M] [--from ISO] [--to ISO] -o OUT\n"
    "                         write the logger's history (ISO: YYYY-MM-DD[THH:MM[:SS]];\n"
    "                         a date alone for --to takes in that whole day) as a data\n"
    "                         file, as CSV when OUT ends in .csv, or as a workbook\n"
    "                         when it ends in .xlsx\n"
    "  archive export --place NAME [--from ISO] [--to ISO] -o OUT\n"
    "                         the same of the loggers that stood in the place\n"
    "  archive stats --logger ID|--place NAME [--from ISO] [--to ISO] [stats options]\n"
    "                         stats over the whole history or its range\n"
    "  archive report --logger ID|--place NAME [--from ISO] [--to ISO] [report options]\n"
    "                         -o OUT.pdf: the report of the history\n"
    "  archive export --download N -o OUT\n"
    "                         write one download as it came, in the same formats\n"
    "  archive delete --download N\n"
    "                         delete a download, without asking; the history keeps\n"
    "                         what the other downloads hold\n"
    "  archive check          look the archive over for damage (SQLite's integrity\n"
    "                         check) and check its record counts; exit 1 if damaged\n"
    "\n"
    "Options:\n"
    "  --settings FILE        settings file (default: ~/.config/datalogger/local.ini,\n"
    "                         else local.ini beside the program; a missing file is\n"
    "                         not an error, and it is never written)\n"
    "  --date-order ORDER     date order of dates read and written, overriding the settings\n"
    "  --delimiter CHAR       CSV field delimiter: , (default) ; | or tab\n"
    "  --decimal-comma        CSV numbers with a decimal comma (and ; as the delimiter\n"
    "                         unless --delimiter names another)\n"
    "  --port N               serial port 1..16 (default: COMPortNo of the settings);\n"
    "                         on Linux COM<n> = <device> in [COMPort] maps a port\n"
    "  --device PATH          open this serial device directly\n"
    "  --auto                 search every port for the logger\n"
    "  --archive PATH|URL     the archive: an SQLite file, or postgresql://[user@]host[:port]/db\n"
    "                         (the password from PGPASSWORD or ~/.pgpass); default: the\n"
    "                         window's choice, else ~/.local/share/datalogger/archive.sqlite\n"
    "  --no-archive           do not store the download in the archive\n"
    "  -h, --help             show this help\n"
    "  --version              show the program's name and version\n"
    "\n"
    "Exit status: 0 success, 1 a failed file, logger or archive operation (a download\n"
    "that was written but could not be stored included), 2 a usage error.\n";

// Takes only these three spellings, capitals and hyphens included. The result is an optional so
// that run can tell an order given on the command line from none, and it stays as it was when the
// text is refused.
bool parseDateOrder(const std::string& text, std::optional<DateOrder>& out) {
  if (text == "Y-M-D")
    out = DateOrder::YearMonthDay;
  else if (text == "D-M-Y")
    out = DateOrder::DayMonthYear;
  else if (text == "M-D-Y")
    out = DateOrder::MonthDayYear;
  else
    return false;
  return true;
}

// One delimiter character; "tab" and "\t" name the tab.
bool parseDelimiter(const std::string& text, char& out) {
  // The second form is a backslash and a t, two characters as the shell passes them on, so nobody
  // has to type a real tab.
  if (text == "tab" || text == "\\t") {
    out = '\t';
    return true;
  }
  // Counted in bytes: an empty value is refused, and so is a character that UTF-8 writes in
  // several bytes. Whether the byte suits a CSV file is left to csvOptionsProblem.
  if (text.size() != 1) return false;
  out = text[0];
  return true;
}

// Takes plain digits only, without sign or blanks, and leaves out alone unless the whole text is a
// port.
bool parsePort(const std::string& text, int& out) {
  // Two digits at most keep v at 99 or below, so the sum cannot overflow. 016 is refused for its
  // length, while 07 is read as 7.
  if (text.empty() || text.size() > 2) return false;
  int v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  // Port 0 must not get through, because choosePort takes a value below 1 as no --port and uses
  // the settings instead.
  if (v < 1 || v > kPortCount) return false;
  out = v;
  return true;
}

#ifdef DATALOGGER_CLI_FULL
// The commands that open a data file need no event loop; the Qt application is
// made only for those that talk to a logger, which saves its start-up on the others.
bool talksToLogger(const std::string& command) {
  // A report makes the GUI application its chart needs itself.
  return command != "show" && command != "export" && command != "stats" && command != "survey" && command != "report" &&
         command != "heatmap";
}
#endif

// Commands that parse options of their own: after the command's name, an option
// the tool does not know is handed to the command with its other arguments.
bool commandTakesOptions(const std::string& command) {
  // A command with options of its own must be named here, or run refuses them before the command
  // sees them: stats FILE --json passes, show FILE --json is an unknown option. Options that run
  // itself knows, such as -o, are taken by run even after these commands.
  static const char* const kOwnOptions[] = {"stats", "survey", "report", "heatmap", "archive"};
  for (const char* c : kOwnOptions)
    if (command == c) return true;
  // Also the answer for an empty name, so an unknown option before the command is refused: --json
  // stats FILE fails.
  return false;
}

// The user's local.ini, else the one in the folder of the program's own file.
std::string defaultSettingsPath(const char* argv0) {
  return chooseSettingsPath({}, programFolder(argv0), currentSettingsEnvironment());
}

}  // namespace

// Returns the exit status so that a caller can report and leave in one statement. The message goes
// to stderr, keeping stdout for data, and is passed as an argument to %s, so a percent sign in the
// user's text prints as it is.
int usageError(const std::string& message) {
  std::fprintf(stderr, "datalogger-cli: %s\nTry 'datalogger-cli --help'.\n", message.c_str());
  return kExitUsage;
}

// Runs the tool once and returns its exit status. The loop sorts the arguments into ctx.options,
// where the first plain one is the command. Then come the checks that need all the options, the
// lookup of the command, the Qt application if one is needed, and the settings file. The command
// runs last, on a finished Context. Usage errors found by the loop or by these checks return
// before the settings file is read.
int run(int argc, char** argv) {
  Context ctx;
  // The raw arguments, program name first, are copied before a QCoreApplication can remove those
  // meant for Qt from argv.
  ctx.argv.assign(argv, argv + argc);
  Options& o = ctx.options;
  // Counts uses, not kinds, so --port 3 --port 4 is refused just like --port 3 --auto.
  int linkChoices = 0;
  // Needed because a comma given with --delimiter looks the same in o.csv.delimiter as the
  // default.
  bool delimiterGiven = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Takes the next argument whatever it looks like: --device --auto makes --auto the device
    // path. Stepping i keeps the value from being read again as an option or a file. At the end of
    // the arguments it returns false and leaves out unchanged.
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    if (a == "-h" || a == "--help") {
      // Answered as soon as it is met, so it needs no command and skips the checks after the loop,
      // though a bad option further left is reported first. A failed write to stdout gives the
      // failure status.
      return writeStdout(kUsage) ? kExitOk : kExitFailure;
    } else if (a == "--version") {
      // The three pieces are joined at compile time, so DATALOGGER_VERSION must be a string
      // literal.
      return writeStdout("datalogger-cli " DATALOGGER_VERSION "\n") ? kExitOk : kExitFailure;
    } else if (a == "--settings") {
      // An empty value passes, unlike for --device, --archive and -o, and later counts as no
      // --settings at all.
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
      // An empty path is refused because choosePort reads an empty device as none given.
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
    } else if (a == "--archive") {
      if (!value(o.archive) || o.archive.empty()) return usageError("--archive needs a file or a postgresql:// URL");
    } else if (a == "--no-archive") {
      o.noArchive = true;
    } else if (a == "-o") {
      // A lone - passes through to the commands, which decide on it: download writes to stdout,
      // heatmap refuses it.
      if (!value(o.output) || o.output.empty()) return usageError("-o needs a file (or -)");
    } else if (a.size() > 1 && a[0] == '-' && a != "-" && !commandTakesOptions(o.command)) {
      // Reached by an unknown option before the command, or after a command that parses none
      // itself. A file name that starts with - lands here too and needs a path in front, as in
      // ./-day.txt, while a lone - is a plain argument.
      return usageError("unknown option " + a);
    } else if (o.command.empty()) {
      o.command = a;
    } else {
      // Kept in the order given, unknown options included for the commands that
      // commandTakesOptions names. parseHeatMapArguments, for one, relies on that order to find an
      // option's value.
      o.args.push_back(a);
    }
  }
  if (linkChoices > 1) return usageError("choose one of --port, --device and --auto");
  // A decimal comma alone takes the semicolon its spreadsheets expect.
  if (o.csv.decimalComma && !delimiterGiven) o.csv.delimiter = ';';
  // Must follow the line that sets the semicolon, as it judges the final pair: --decimal-comma
  // alone is seen with a semicolon, but with --delimiter , both are commas.
  if (const std::string problem = csvOptionsProblem(o.csv); !problem.empty()) return usageError(problem);
  if (o.command.empty()) return usageError("no command given");

#ifdef DATALOGGER_CLI_FULL
  // Without DATALOGGER_CLI_REPORT, report and heatmap are not in the table and end as unknown
  // commands. A new command also needs a look at talksToLogger, which says yes to names it does
  // not list.
  static const std::map<std::string, int (*)(Context&)> commands = {
      {"show", cmdShow},       {"export", cmdExport},     {"stats", cmdStats},  {"ports", cmdPorts},
      {"info", cmdInfo},       {"download", cmdDownload}, {"set-id", cmdSetId}, {"sync-clock", cmdSyncClock},
      {"archive", cmdArchive}, {"survey", cmdSurvey},
#ifdef DATALOGGER_CLI_REPORT
      {"report", cmdReport},   {"heatmap", cmdHeatmap},
#endif
  };
#else
  // Hands the whole Context on to runFullTool. Having no capture, the lambda converts to the plain
  // function pointer the table stores.
  constexpr auto full = [](Context& c) { return runFullTool(c); };
  // Here show, export, stats and survey run in this program, and the rest go through runFullTool.
  // Those are listed all the same, so that a misspelt command is still a usage error at this
  // point.
  static const std::map<std::string, int (*)(Context&)> commands = {
      {"show", cmdShow}, {"export", cmdExport}, {"stats", cmdStats}, {"ports", full},
      {"info", full},    {"download", full},    {"set-id", full},    {"sync-clock", full},
      {"report", full},  {"heatmap", full},     {"archive", full},   {"survey", cmdSurvey},
  };
#endif
  auto it = commands.find(o.command);
  // Refused before the settings file is read or a Qt application is made.
  if (it == commands.end()) return usageError("unknown command " + o.command);

#ifdef DATALOGGER_CLI_FULL
  // Stays null for the commands talksToLogger says no to. It is declared at this level so that it
  // outlives the command, whose timer and event loop in LinkRun need it.
  std::unique_ptr<QCoreApplication> app;
  // Qt allows one application object per process, so heatmap must be left out here: writeHeatMap
  // makes its own QGuiApplication. The archive command gets one too, as talksToLogger lists only
  // the exceptions. Qt keeps a reference to argc, which as a parameter of run lives long enough.
  if (talksToLogger(o.command)) app = std::make_unique<QCoreApplication>(argc, argv);
#endif

  // Settings: a missing file is fine here, and this tool never writes one.
  ctx.settingsPath = o.settingsFile.empty() ? defaultSettingsPath(argc > 0 ? argv[0] : nullptr) : o.settingsFile;
  // A file that is there but cannot be used is said; the defaults apply.
  const SettingsFileResult read = readSettingsFile(ctx.settingsPath, ctx.settings);
  // A warning only: the command still runs, and the exit status does not show it.
  if (!read.unusable.empty())
    std::fprintf(stderr, "datalogger-cli: settings file %s not used: %s\n", ctx.settingsPath.c_str(),
                 read.unusable.c_str());
  // Must follow readSettingsFile, or the file's order would replace the one from the command line.
  if (o.dateOrderOverride) ctx.settings.dateOrder = *o.dateOrderOverride;
  return it->second(ctx);
}

}  // namespace dl::cli

// The setlocale call below covers the number format as well, so outside Windows printf and strtod
// follow the user's decimal sign from then on.
int main(int argc, char** argv) {
#ifndef _WIN32
  // The system's messages (a file that cannot be read) in the user's language, as
  // a Qt application on Unix has them.
  std::setlocale(LC_ALL, "");
#endif
#ifdef DATALOGGER_CLI_FULL
  // Called before run, since that is where the first Qt application object is made.
  dl::cli::quietQtMessages();
#endif
  return dl::cli::run(argc, argv);
}
