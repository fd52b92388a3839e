// datalogger: the data logger's companion program with its main window.
#include <QApplication>
#include <QIcon>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/gui/datalogger_app.h"
#include "datalogger_version.h"
#include "files/settings_location.h"
#include "ui/window/dialogs.h"

namespace {

const char* kUsage =
    "Usage: datalogger [--settings FILE] [--archive PATH|URL | --no-archive] [DATAFILE]\n"
    "\n"
    "The data logger's companion program: finds the logger on a serial port,\n"
    "downloads its records, shows them as a chart and a table, saves, opens and\n"
    "prints data files, and writes the logger's ID and clock.\n"
    "\n"
    "With DATAFILE, that data file is opened at start-up in place of the automatic\n"
    "port search; the logger can still be found from the Port menu.\n"
    "\n"
    "Every download is stored in the archive the moment it ends (by default\n"
    "~/.local/share/datalogger/archive.sqlite); the Archive menu browses it.\n"
    "\n"
    "  --settings FILE   settings file to use instead of ~/.config/datalogger/local.ini\n"
    "                    (or, when the user has none, local.ini beside the program)\n"
    "  --archive PATH|URL\n"
    "                    the archive of this run, instead of Archive > Location: an\n"
    "                    SQLite file or postgresql://[user@]host[:port]/database (the\n"
    "                    password comes from PGPASSWORD or ~/.pgpass)\n"
    "  --no-archive      do not store the downloads of this run in the archive\n"
    "  -h, --help        show this help\n"
    "  --version         show the program's name and version\n";

// Without any display Qt would stop with a platform plugin error; say what to do.
bool displayAvailable() {
#if defined(__linux__)
  // A platform named here, such as offscreen, may need no display, so any non-empty value passes
  // without a look at the two display variables.
  if (const char* p = std::getenv("QT_QPA_PLATFORM"); p && *p) return true;
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  // A variable that is set but empty counts as not set.
  return (x && *x) || (w && *w);
#else
  return true;
#endif
}

}  // namespace

// Returns 0 after the help, the version or a normal run, 1 when there is no display and 2 for a
// bad command line. The options are read before the display test and before Qt starts, so --help
// and --version also work on a machine without a display.
int main(int argc, char** argv) {
  std::string settingsFile;
  dl::ArchiveChoice archive;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "-h") == 0 || std::strcmp(argv[i], "--help") == 0) {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      std::fputs("datalogger " DATALOGGER_VERSION "\n", stdout);
      return 0;
    }
    if (std::strcmp(argv[i], "--archive") == 0) {
      if (i + 1 >= argc) {
        std::fputs("datalogger: --archive needs a path or a postgresql:// URL\nTry 'datalogger --help'.\n", stderr);
        return 2;
      }
      // The increment consumes the value, so the next round does not take it for an option or a
      // file.
      archive.location = QString::fromLocal8Bit(argv[++i]);
      continue;
    }
    if (std::strcmp(argv[i], "--no-archive") == 0) {
      archive.storing = false;
      continue;
    }
    if (std::strcmp(argv[i], "--settings") == 0 && i + 1 < argc) {
      settingsFile = argv[++i];
      continue;
    }
    if (std::strcmp(argv[i], "--") == 0) break;  // what follows is the data file
    // Qt's own options (-platform, -style, ...) are left to QApplication.
    if (argv[i][0] == '-' && std::strncmp(argv[i], "--", 2) == 0) {
      // Only names with two dashes end here: --foo stops with status 2, while -style or a plain
      // file name passes on.
      std::fprintf(stderr, "datalogger: unknown option %s\nTry 'datalogger --help'.\n", argv[i]);
      return 2;
    }
  }
  if (!displayAvailable()) {
    std::fputs(
        "datalogger: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set).\n"
        "Run it in a desktop session, or under a virtual X server, for example:\n"
        "  xvfb-run -a datalogger\n",
        stderr);
    return 1;
  }

  // Qt removes the options it knows from argc and argv. The program's own options stay in them,
  // because the loop above only reads, so they are still in the arguments() list handed over
  // below.
  QApplication app(argc, argv);
  // Preferences of the window (Open Recent) live under these names.
  QApplication::setOrganizationName(QStringLiteral("datalogger"));
  // Both names must be set before the first default-constructed QSettings, which finds its storage
  // by them; otherwise the preferences would be looked for elsewhere.
  QApplication::setApplicationName(QStringLiteral("datalogger"));
  // The desktop entry's name: desktops find the program's icon and entry by it.
  QGuiApplication::setDesktopFileName(QStringLiteral("io.github.datalogger.Datalogger"));
  QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("io.github.datalogger.Datalogger")));
  // applicationDirPath() needs the application object, so the settings path cannot be chosen any
  // earlier.
  const std::string iniPath = dl::chooseSettingsPath(settingsFile, QCoreApplication::applicationDirPath().toStdString(),
                                                     dl::currentSettingsEnvironment());

  // Declared before the program that is given it, so it is destroyed after the program.
  dl::QtDialogs dialogs;
  dl::DataloggerApp program(iniPath, dialogs);
  // Queued, because quit() has no effect before exec() runs: an accepted quit waits for the event
  // loop, and the code that emitted the signal finishes first.
  QObject::connect(&program, &dl::DataloggerApp::quitAccepted, &app, &QCoreApplication::quit, Qt::QueuedConnection);
  // The archive choice goes in before startUp and openOrSearch, so that it already holds when they
  // run.
  program.useArchive(archive);
  program.startUp();
  program.show();
  program.openOrSearch(dl::dataFileArgument(QApplication::arguments()));
  app.exec();
  // The event loop has ended, but the program, the dialogs and the application object still exist;
  // they are destroyed in that order on return.
  program.shutDown();
  return 0;
}
