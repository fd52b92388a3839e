// The program: the settings, the main window, the session, the serial port and the
// link, the 100 ms timer that drives the link, start-up and exit.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/gui/archive_controller.h"
#include "files/settings.h"

namespace dl {

class AnalysisController;
class DailyViewsController;
class Dialogs;
class Link;
class MainWindow;
class OverlayCommands;
class QtSerialPort;
class Session;
class SurveyController;
class WindowSessionView;
struct FileCommandContext;

// The data file named on the command line, from the arguments Qt left after taking
// its own options (-platform, -style, ...); empty when there is none.
QString dataFileArgument(const QStringList& args);

class DataloggerApp : public QObject {
  Q_OBJECT

 public:
  // `settingsPath`: the settings file (see files/settings_location.h).
  DataloggerApp(const std::string& settingsPath, Dialogs& dialogs);
  ~DataloggerApp() override;

  // Reads the settings, colours the axes, selects the first zoom style, puts the
  // port number into 1..16, makes the port and the link, and clears the session.
  void startUp();
  // Shows the main window and starts the timer.
  void show();
  // The automatic port search, as at start-up or from the port menu.
  void searchPorts();
  // Opens a data file as File > Open does once it is chosen (the data-loss question
  // first); at start-up, a file named on the command line in place of the search.
  void openFile(const QString& path);
  // Start-up's last step: the file named on the command line is opened in place of
  // the automatic port search (whose popups would greet a user who only wants to
  // look at a file); without one, the search.
  void openOrSearch(const QString& dataFile);
  // Exit command or closing the window: asks the data-loss question while a
  // download is unsaved; when granted, quitGranted() holds and quitAccepted fires.
  // During a download it asks whether to stop it and quit; yes quits the download
  // through the link, and the quit is granted once the link has ended it. While the
  // archive stores, the quit waits until the store has ended.
  void requestQuit();
  bool quitGranted() const { return quitGranted_; }
  // After the event loop: closes the port and writes the port in use back.
  void shutDown();

  // One timer tick: the link, then the cursor readout.
  void tick();

  // Port > Map Serial Device: port 1..16 opens `device` from now on, and the
  // settings file keeps it at exit. The menu's list of devices is looked for in
  // devFolder() each time the Port menu opens.
  void mapDevice(int port, const std::string& device);
  void setDevFolder(const std::string& folder) { devFolder_ = folder; }

  // This run's archive (--archive, --no-archive); until told, downloads are not stored.
  void useArchive(const ArchiveChoice& choice) { archive_->choose(choice); }
  ArchiveController& archive() { return *archive_; }
  // Archive > Survey.
  SurveyController& survey() { return *survey_; }
  // The statistics panel, the limits and the decay mode.
  AnalysisController& analysis() { return *analysis_; }
  DailyViewsController& dailyViews() { return *dailyViews_; }

  const Settings& settings() const { return settings_; }
  const std::string& settingsPath() const { return settingsPath_; }
  MainWindow& window() { return *window_; }
  Session& session() { return *session_; }
  // The recordings drawn over the current one (File > Add to chart).
  OverlayCommands& overlays() { return *overlays_; }
  Link& link() { return *link_; }
  QtSerialPort& port() { return *port_; }
  QTimer& timer() { return timer_; }

 signals:
  void quitAccepted();

 private:
  void wireWindow();
  void afterPortProbe();
  void showSettingsProblems(const std::vector<std::string>& problems);
  FileCommandContext fileContext();
  bool downloadUnderWay() const;
  void grantQuit();
  // Runs `then` once the archive has ended what it was given, saying so meanwhile.
  void quitAfterArchive(std::function<void()> then);

  std::string settingsPath_;
  Settings settings_;
  Dialogs& dialogs_;
  std::unique_ptr<MainWindow> window_;
  std::unique_ptr<AnalysisController> analysis_;      // goes before the window it adds to
  std::unique_ptr<DailyViewsController> dailyViews_;  // goes before the analysis it adds to
  std::unique_ptr<WindowSessionView> view_;
  OverlayCommands* overlays_ = nullptr;  // owned by the window
  std::unique_ptr<Session> session_;
  std::unique_ptr<ArchiveController> archive_;
  std::unique_ptr<SurveyController> survey_;  // goes before the archive it runs in
  std::unique_ptr<QtSerialPort> port_;
  std::unique_ptr<Link> link_;
  QTimer timer_;
  bool inTick_ = false;
  bool quitGranted_ = false;
  bool quitWhenDownloadEnds_ = false;
  bool waitingForArchive_ = false;
  bool permissionHintShown_ = false;
  bool settingsFileRead_ = false;
  std::string devFolder_ = "/dev";
  std::string settingsNote_;  // why the settings file was not used, until shown after the first probe
};

}  // namespace dl
