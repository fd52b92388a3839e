// The window's archive: every download stored the moment it ends, the Archive
// menu's commands (Browse, Store in archive, Import data files, Check, Location;
// the items are the window's) and what the archive window asks for. The archive is
// opened when first needed and opened afresh after a failure, so that a server
// back again or a file put right is used. Each job has a file of its own:
// archive_storing.cpp, archive_importing.cpp, archive_browsing.cpp (the archive
// window's lists, Open and Delete) and archive_exporting.cpp.
//
// Stores and imports run in the archive's own thread (see archive_worker.h): the
// window stays usable while one waits, the status line says so, and a download
// counts as unsaved until its store has landed.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "archive/archive.h"
#include "session/download_keeper.h"
#include "ui/window/window_menus.h"

class QAction;
class QMenu;
class QWidget;

namespace dl {

class ArchiveWindow;
class ArchiveWorker;
class Dialogs;
class LocatedArchive;
struct ImportJob;
class MainWindow;
class Session;
struct Settings;

// The user preference that names the archive (a path or a postgresql:// URL);
// empty or absent: the default file.
inline constexpr const char* kArchiveLocationKey = "archive/location";

// This run's archive, as the command line decides.
struct ArchiveChoice {
  bool storing = true;  // downloads are stored as they end (--no-archive: not in this run)
  QString location;     // --archive: used in place of the preference; empty: the preference
};

class ArchiveController : public QObject, public DownloadKeeper {
  Q_OBJECT

 public:
  // Carries out the Archive menu's items (the window's). `portName` names port
  // 1..16 with its device ("COM3 /dev/ttyUSB0"). Until choose() is called
  // downloads are not stored.
  ArchiveController(MainWindow& window, const ArchiveMenuItems& menu, Session& session, Dialogs& dialogs,
                    const Settings& settings, std::function<std::string(int)> portName);
  ~ArchiveController() override;

  void choose(const ArchiveChoice& choice);
  bool storing() const { return storing_; }
  // The archive in use: this run's --archive, else the preference, else the
  // default file.
  QString locationText() const;
  static QString defaultLocation();
  // Archive > Location's outcome: kept as the preference and used from now on.
  void setPreferredLocation(const QString& text);

  // DownloadKeeper: stores the download (when storing) and says so. The store runs
  // in the archive's thread: false now, and the session hears once it has landed.
  bool downloadEnded(const Recording& recording, bool complete, int port) override;

  // Whether stores or imports handed to the archive's thread have not ended yet.
  bool busy() const { return underWay_ > 0; }
  // Runs `then` once nothing is under way any more (at once when nothing is).
  void whenIdle(std::function<void()> then);

  // The menu's commands.
  void storeCommand();  // the current recording, when it is not in the archive yet
  void importCommand();
  void importFiles(const QStringList& paths);
  void locationCommand();
  // Looks the archive over in the archive's thread and says what it found in a popup.
  void checkCommand();
  void browse();  // shows the archive window, filled afresh

  // The archive window's requests (also for the tests).
  void refreshWindow();
  void openDownload(int64_t number);
  void openRange();
  void exportDownload(int64_t number);
  void exportRange();
  void deleteDownload(int64_t number);
  // Asks a place's name and sets it for the selected logger from the range's start on.
  void setPlaceOfSelected();

  // Runs `work` in the archive's thread, then `done` in the window's (not when the
  // controller is gone by then).
  void inArchiveThread(std::function<void(LocatedArchive&)> work, std::function<void()> done);
  // Reads a recording in the archive's thread, then hands it to `then`; a failure
  // is said with `failure` instead.
  void readRecording(std::function<std::optional<Recording>(Archive&, std::string*)> read, const QString& failure,
                     std::function<void(Recording)> then);

  ArchiveWindow* archiveWindow() const { return archiveWindow_; }
  QMenu* menu() const { return menu_.menu; }
  QAction* storeAction() const { return menu_.store; }

 private:
  // The last download, remembered so that Store in archive can store it with its
  // own facts after a failure (or in a run that does not store).
  struct LastDownload {
    DownloadFacts facts;
    LoggerDescription description;
    int size = 0;
    LoggerClock lastClock = 0;
    int64_t storedAs = 0;    // its number in the archive; 0 while it is not there
    uint64_t recording = 0;  // the session's number of the recording it was
  };
  struct StoreJob;

  void connectMenu();
  // The archive for the Archive window's lists, opened when needed; null with the reason.
  Archive* archive(std::string* why);
  // After a failure the archive is let go, and the next use opens it afresh.
  void failed(const QString& what, const std::string& why);
  // One download as it came.
  void readDownload(int64_t number, std::function<void(Recording)> then);
  // Hands the store to the archive's thread; `landed` runs once it is in the
  // archive, and a failure is said with `what`.
  void store(const Recording& recording, const DownloadFacts& facts, const QString& what,
             std::function<void(const StoreOutcome&)> landed);
  bool isLastDownload(const Recording& recording) const;
  void importEnded(const ImportJob& job);
  // After a download is stored: where the logger was, offering what was answered
  // for it last time.
  void askWhereLoggerWas(const LoggerDescription& logger, LoggerClock firstClock);
  // Sets a place in the archive's thread and says so; the name is remembered for
  // the logger.
  void setPlace(const std::string& id, int32_t model, LoggerClock fromClock, const QString& name);
  void showStatus(const QString& text, bool problem);
  QWidget* dialogParent() const;
  void fillDownloads();
  // The save dialog and the replace question; empty when the user let it be.
  QString askExportPath(const QString& title, const QString& proposedName);
  void exportFailed(const QString& path, const std::string& why);
  void exportRecording(const Recording& recording, const QString& title, const QString& proposedName);

  MainWindow& window_;
  const ArchiveMenuItems menu_;
  Session& session_;
  Dialogs& dialogs_;
  const Settings& settings_;
  std::function<std::string(int)> portName_;
  bool storing_ = false;
  QString override_;
  std::unique_ptr<LocatedArchive> lists_;  // the Archive window's lists, read in the window's thread
  std::unique_ptr<ArchiveWorker> worker_;
  int underWay_ = 0;  // jobs handed to the worker that have not ended
  std::vector<std::function<void()>> whenIdle_;
  std::map<uint64_t, int> recordingsBeingStored_;  // the session's recordings with a store under way
  std::optional<LastDownload> last_;
  ArchiveWindow* archiveWindow_ = nullptr;  // owned by the main window
};

}  // namespace dl
