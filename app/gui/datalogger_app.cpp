/*
 * Builds the program's objects, joins the window's signals to them, and drives the serial link
 * from a timer. The constructor makes the window, the session and the controllers; startUp() then
 * reads the settings and makes the port and the link from them; show() starts the ticks. Until
 * startUp() has run there is no link, which is why many handlers test for it. Quitting goes in
 * stages, past a running download, a busy archive and unsaved records, with flags carrying the
 * request from one event to the next. shutDown() needs the window and the link still alive.
 */
#include "app/gui/datalogger_app.h"

#include <QSettings>

#include <QAction>

#include "app/gui/analysis_controller.h"
#include "app/gui/daily_views_controller.h"
#include "app/gui/device_mapping.h"
#include "app/gui/file_commands.h"
#include "app/gui/overlay_commands.h"
#include "app/gui/port_permission_hint.h"
#include "app/gui/report_command.h"
#include "app/gui/survey_controller.h"
#include "app/gui/window_session_view.h"
#include "link/link.h"
#include "link/port_devices.h"
#include "link/qt_serial_port.h"
#include "files/port_device_write_back.h"
#include "session/session.h"
#include "ui/window/logger_settings_dialog.h"
#include "ui/window/main_window.h"
#include "ui/window/window_placement.h"

namespace dl {
namespace {

const char* kStopDownloadQuestion = "A download is under way. Stop it and quit?";
const char* kQuitAfterStore = "Quitting once the archive has stored what it was given\u2026";

}  // namespace

QString dataFileArgument(const QStringList& args) {
  // Starts at 1 because the first argument is the program's own name.
  for (qsizetype i = 1; i < args.size(); ++i) {
    if (args[i] == QLatin1String("--settings") || args[i] == QLatin1String("--archive")) {
      // These two options take a value, which must not pass for the data file: with "--archive
      // a.db run.dat" the loop steps over a.db and returns run.dat.
      ++i;
      continue;
    }
    // What follows "--" is taken as it stands, even if it begins with a dash; a "--" at the very
    // end names no file.
    if (args[i] == QLatin1String("--")) return i + 1 < args.size() ? args[i + 1] : QString();
    if (!args[i].startsWith(QLatin1Char('-'))) return args[i];
  }
  return {};
}

DataloggerApp::DataloggerApp(const std::string& settingsPath, Dialogs& dialogs)
    : settingsPath_(settingsPath), dialogs_(dialogs) {
  // The window comes first, since the objects made after it are given references to it or to its
  // menu items.
  window_ = std::make_unique<MainWindow>(dialogs_);
  analysis_ = std::make_unique<AnalysisController>(*window_, window_->analysisMenuItems());
  dailyViews_ =
      std::make_unique<DailyViewsController>(*window_, window_->analysisMenuItems().daily, dialogs_, *analysis_);
  view_ = std::make_unique<WindowSessionView>(*window_);
  session_ = std::make_unique<Session>(*view_, settings_.dateOrder);
  archive_ = std::make_unique<ArchiveController>(
      *window_, window_->archiveMenuItems(), *session_, dialogs_, settings_, [this](int port) {
        // Runs when a label is wanted, not now: the port is null until startUp(). Before that port
        // 3 is plain "COM3"; afterwards a space and its device name follow.
        return "COM" + std::to_string(port) + (port_ ? " " + port_->deviceName(port) : std::string());
      });
  session_->setDownloadKeeper(archive_.get());
  survey_ =
      std::make_unique<SurveyController>(*archive_, *window_, window_->archiveMenuItems().survey, *session_, settings_);
  timer_.setInterval(100);
  // Qt's default coarse timer may drift by some percent of the interval; the precise type keeps
  // the ticks close to 100 ms.
  timer_.setTimerType(Qt::PreciseTimer);
  connect(&timer_, &QTimer::timeout, this, &DataloggerApp::tick);
  wireWindow();
  // The date order is fetched through a function because the settings are read only later, in
  // startUp().
  overlays_ = new OverlayCommands(*window_, *window_->fileMenuItems().addToChart, dialogs_,
                                  [this] { return settings_.dateOrder; });
}

DataloggerApp::~DataloggerApp() {
  timer_.stop();
  // The link and the port go before the session and the window they report to.
  link_.reset();
  // The link was made with a reference to the port, so the port goes second.
  port_.reset();
}

FileCommandContext DataloggerApp::fileContext() { return FileCommandContext{*session_, settings_, *window_, dialogs_}; }

void DataloggerApp::wireWindow() {
  MainWindow& w = *window_;
  // Wraps an action so that it does nothing without a link. The test is made when the signal
  // arrives, since these connections are made in the constructor, before the link exists.
  const auto withLink = [this](auto&& f) {
    return [this, f] {
      if (link_) f(*link_);
    };
  };
  connect(&w, &MainWindow::openRequested, this, [this] {
    FileCommandContext c = fileContext();
    openFileCommand(c);
  });
  connect(&w, &MainWindow::recentFileChosen, this, &DataloggerApp::openFile);
  connect(&w, &MainWindow::fileDropped, this, &DataloggerApp::openFile);
  connect(&w, &MainWindow::saveRequested, this, [this] {
    FileCommandContext c = fileContext();
    saveFileCommand(c);
  });
  connect(&w, &MainWindow::printRequested, this, [this] {
    FileCommandContext c = fileContext();
    printCommand(c);
  });
  // File > Report: the limits switched on that apply to the recording shown.
  connect(w.fileMenuItems().report, &QAction::triggered, this, [this] {
    FileCommandContext c = fileContext();
    reportCommand(c, applicableTo(analysis_->limits(), session_->recording()).limits);
  });
  connect(&w, &MainWindow::exportCsvRequested, this, [this] {
    FileCommandContext c = fileContext();
    exportCsvCommand(c);
  });
  connect(&w, &MainWindow::exportXlsxRequested, this, [this] {
    FileCommandContext c = fileContext();
    exportXlsxCommand(c);
  });
  connect(&w, &MainWindow::exportImageRequested, this, [this] {
    FileCommandContext c = fileContext();
    exportChartImageCommand(c);
  });
  connect(&w, &MainWindow::quitRequested, this, &DataloggerApp::requestQuit);
  connect(&w, &MainWindow::clearRequested, this, [this] { session_->clearCommand(); });
  connect(&w, &MainWindow::autoConnectRequested, this, &DataloggerApp::searchPorts);
  connect(&w, &MainWindow::portChosen, this, [this](int port) {
    if (!link_) return;
    link_->choosePort(port);
    afterPortProbe();
  });
  connect(&w, &MainWindow::portMenuOpening, this, [this] {
    const FoundDevices found = foundSerialDevices(devFolder_);
    window_->setFoundDevices(found.paths, found.notes);
  });
  connect(&w, &MainWindow::portDeviceMapRequested, this,
          [this](int port, const QString& device) { mapDevice(port, device.toStdString()); });
  connect(&w, &MainWindow::connectRequested, this, [this] { session_->connectLogger(); });
  connect(&w, &MainWindow::downloadRequested, this, [this] { session_->downloadLogger(); });
  connect(&w, &MainWindow::quitDownloadRequested, this, withLink([](Link& l) { l.quitDownload(); }));
  connect(&w, &MainWindow::loggerSettingsRequested, this, [this] {
    // The dialog opens with or without a link; only telling the link about it needs one.
    window_->loggerSettingsDialog()->open();
    if (link_) link_->settingsOpened();
  });
  connect(&w, &MainWindow::loggerSettingsClosed, this, withLink([](Link& l) { l.settingsClosed(); }));
  connect(&w, &MainWindow::setIdRequested, this, [this](const QString& id) {
    // An ID is cut to its first 11 characters: "GREENHOUSE-12" is sent as "GREENHOUSE-".
    if (link_) link_->writeId(id.left(11).toStdString());
  });
  connect(&w, &MainWindow::syncClockRequested, this, withLink([](Link& l) { l.syncClock(); }));
}

void DataloggerApp::showSettingsProblems(const std::vector<std::string>& problems) {
  // Each problem is a popup titled with the settings file's path.
  for (const std::string& p : problems) window_->showMessage(settingsPath_, p);
}

void DataloggerApp::startUp() {
  const SettingsFileResult read = readSettingsFile(settingsPath_, settings_);
  // Remembered for mapDevice(), which colours its note by whether the file was read.
  settingsFileRead_ = read.fileRead;
  showSettingsProblems(read.problems);
  // A file that is there but cannot be used is said on the status line (again
  // after the first port probe, whose own texts would hide it); the defaults apply.
  if (!read.unusable.empty()) {
    settingsNote_ = "Settings file " + settingsPath_ + " not used: " + read.unusable;
    window_->showStatus(settingsNote_, kColourRed);
  }
  // Window and session were made while the settings still held their defaults, so both are told
  // the order just read.
  window_->setDateOrder(settings_.dateOrder);
  session_->setDateOrder(settings_.dateOrder);
  window_->startUpViews();
  // Put right before the link is made, as the link starts from this number.
  if (!isPortNumber(settings_.portNumber)) settings_.portNumber = kFallbackPort;

  // The order matters: the port takes its device names from the settings, the link refers to the
  // port and the session, and the session is then given the link.
  port_ = std::make_unique<QtSerialPort>(portDevicesOf(settings_));
  link_ = std::make_unique<Link>(*port_, *session_, settings_.portNumber);
  session_->setLink(*link_);

  session_->clear();
  window_->setRecentFiles(loadRecentFiles());
  for (int p = 1; p <= kPortCount; ++p) window_->setPortDevice(p, QString::fromStdString(port_->deviceName(p)));
}

namespace {
// Where the window was and how it was split, kept between runs.
constexpr const char* kGeometryKey = "window/geometry";
constexpr const char* kSplitterKey = "window/splitter";
}  // namespace

void DataloggerApp::show() {
  const QSettings prefs;
  // Neither key exists on a first run, so both byte arrays are then empty.
  placeWindow(*window_, prefs.value(kGeometryKey).toByteArray(), QSize(1280, 800));
  window_->restoreSplitterState(prefs.value(kSplitterKey).toByteArray());
  window_->show();
  keepShownWindowOnScreen(*window_);
  // Started last, so the link is first driven once the window is up.
  timer_.start();
}

void DataloggerApp::searchPorts() {
  if (!link_) return;
  session_->searchPorts();
  afterPortProbe();
}

// A port that refused us for lack of permission is explained once, and so is a
// settings file that could not be used.
void DataloggerApp::afterPortProbe() {
  // The settings note goes first and ends the call, so a permission hint does not overwrite it at
  // once. The hint is not marked as shown and can still appear after the next probe.
  if (!settingsNote_.empty()) {
    window_->showStatus(settingsNote_, kColourRed);
    settingsNote_.clear();
    return;
  }
  if (permissionHintShown_ || !port_) return;
  const std::string hint = portPermissionHint(*port_);
  if (hint.empty()) return;
  // Set only once there was a hint to show; a probe without one does not use up the single
  // showing.
  permissionHintShown_ = true;
  window_->showStatus(hint, kColourRed);
}

void DataloggerApp::openFile(const QString& path) {
  FileCommandContext c = fileContext();
  openPathCommand(c, path);
}

void DataloggerApp::openOrSearch(const QString& dataFile) {
  if (dataFile.isEmpty())
    searchPorts();
  else
    openFile(dataFile);
}

// The connect phases count only when a download is to follow. A plain connect gives false, so
// quitting during one does not ask whether to stop a download.
bool DataloggerApp::downloadUnderWay() const {
  if (!link_) return false;
  const LinkState& st = link_->state();
  // A download begins with a connect.
  return st.phase == LinkPhase::Download ||
         (phaseGroup(st.phase) == phaseGroup(LinkPhase::ConnectId) && st.downloadAfterConnect);
}

void DataloggerApp::requestQuit() {
  if (quitWhenDownloadEnds_ || waitingForArchive_) return;  // already stopping
  if (downloadUnderWay()) {
    if (!window_->askYesNo(kWarningTitle, kStopDownloadQuestion)) return;
    // From here tick() carries the quit on: when the download is no longer under way, it waits for
    // the archive and grants the quit. Until then the test at the top turns further requests away.
    quitWhenDownloadEnds_ = true;
    session_->stopDownloadForExit();
    return;
  }
  // A store under way lands first; one that fails leaves its records unsaved,
  // and the question below is asked then.
  if (archive_->busy()) {
    // The whole request runs again after the wait, so a download begun meanwhile is asked about,
    // and records that could not be stored reach the question about discarding them.
    quitAfterArchive([this] { requestQuit(); });
    return;
  }
  if (!session_->mayDiscardRecords()) return;
  grantQuit();
}

void DataloggerApp::quitAfterArchive(std::function<void()> then) {
  // Only one wait at a time: a second caller's `then` is dropped, and the first one still runs.
  if (waitingForArchive_) return;
  waitingForArchive_ = true;
  window_->showStatus(kQuitAfterStore, kColourBlue);
  archive_->whenIdle([this, then = std::move(then)] {
    // Cleared before `then` runs, because `then` may be requestQuit(), which returns at once while
    // this flag is set.
    waitingForArchive_ = false;
    then();
  });
}

void DataloggerApp::grantQuit() {
  quitGranted_ = true;
  // The flag and the permission to close are both in place before the signal goes out, so a
  // receiver finds quitGranted() true and a window that may close.
  window_->allowClose();
  emit quitAccepted();
}

void DataloggerApp::shutDown() {
  timer_.stop();
  // The window's placement goes into QSettings, apart from the settings file written at the end.
  QSettings prefs;
  prefs.setValue(kGeometryKey, window_->saveGeometry());
  prefs.setValue(kSplitterKey, window_->splitterState());
  if (link_) {
    link_->closePort();
    // The port the search found is the one remembered.
    if (isPortNumber(link_->currentPort())) settings_.portNumber = link_->currentPort();
  }
  showSettingsProblems(writeBackSettingsAndDevicesFile(settingsPath_, settings_).problems);
}

void DataloggerApp::mapDevice(int port, const std::string& device) {
  const std::string note = mapPortDevice(settings_, port, device, settingsPath_, settingsFileRead_);
  // With an empty note the port and the menu stay as they are.
  if (note.empty() || !port_) return;
  port_->setDevices(portDevicesOf(settings_));
  // The name is read back from the port, so the menu shows what the port itself now holds for that
  // number.
  window_->setPortDevice(port, QString::fromStdString(port_->deviceName(port)));
  window_->showStatus(note, settingsFileRead_ ? kColourBlue : kColourRed);
}

void DataloggerApp::tick() {
  // A popup raised inside a tick runs its own event loop; the ticks that fall due
  // meanwhile are skipped rather than run inside the one still under way.
  if (inTick_ || !link_) return;
  inTick_ = true;
  link_->tick();
  window_->cursorReadoutRefresh();
  inTick_ = false;
  // Looked at after the link has moved, so a download that ends in this tick is noticed in the
  // same tick.
  if (quitWhenDownloadEnds_ && !downloadUnderWay()) {
    // Cleared before the wait begins, so later ticks do not come here again; from then on
    // waitingForArchive_ turns further quit requests away.
    quitWhenDownloadEnds_ = false;
    // The stopped download's records are being stored: they land before the end.
    quitAfterArchive([this] { grantQuit(); });
  }
}

}  // namespace dl
