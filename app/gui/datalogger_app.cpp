#include "app/gui/datalogger_app.h"

#include "app/gui/file_commands.h"
#include "app/gui/port_permission_hint.h"
#include "link/link.h"
#include "link/qt_serial_port.h"
#include "views/clear_chart_table.h"
#include "views/widgets/logger_settings_dialog.h"
#include "views/widgets/main_window.h"

namespace dl {

DataloggerApp::DataloggerApp(const std::string& iniPath, Dialogs& dialogs)
    : store_(std::make_unique<RecordStore>()), dialogs_(dialogs) {
  settings_.iniPathName = iniPath;
  window_ = std::make_unique<MainWindow>(*store_, settings_, dialogs_);
  port_ = std::make_unique<QtSerialPort>(settings_);
  link_ = std::make_unique<Link>(*store_, settings_, *port_, *window_);
  port_->onBytesWaiting = [this] { link_->COMPortRxCallBack(); };
  port_->onReceiveGap = [this] { link_->receiveGap(); };
  timer_.setInterval(100);
  timer_.setTimerType(Qt::PreciseTimer);
  connect(&timer_, &QTimer::timeout, this, &DataloggerApp::timeTickCallBack);
  wireWindow();
}

DataloggerApp::~DataloggerApp() {
  timer_.stop();
  // The link and the port go before the window they report to.
  link_.reset();
  port_.reset();
}

FileCommandContext DataloggerApp::fileContext() {
  return FileCommandContext{*store_, settings_, link_->state(), *window_, dialogs_};
}

void DataloggerApp::wireWindow() {
  MainWindow& w = *window_;
  connect(&w, &MainWindow::openRequested, this, [this] {
    FileCommandContext c = fileContext();
    LoadFileCallBack(c);
  });
  connect(&w, &MainWindow::saveRequested, this, [this] {
    FileCommandContext c = fileContext();
    SaveFileCallBack(c);
  });
  connect(&w, &MainWindow::printRequested, this, [this] {
    FileCommandContext c = fileContext();
    PrintGraph(c);
  });
  connect(&w, &MainWindow::exportCsvRequested, this, [this] {
    FileCommandContext c = fileContext();
    exportCsvCommand(c);
  });
  connect(&w, &MainWindow::exportImageRequested, this, [this] {
    FileCommandContext c = fileContext();
    exportChartImageCommand(c);
  });
  connect(&w, &MainWindow::quitRequested, this, &DataloggerApp::requestQuit);
  connect(&w, &MainWindow::autoConnectRequested, this, &DataloggerApp::AutoConnectCallBack);
  connect(&w, &MainWindow::portChosen, this, [this](int port) {
    link_->COMPortSelectCallBack(port);
    afterPortProbe();
  });
  connect(&w, &MainWindow::connectRequested, this, [this] { link_->dataloggerInfoCallBack(); });
  connect(&w, &MainWindow::downloadRequested, this, [this] { link_->cDownloadCallBack(); });
  connect(&w, &MainWindow::quitDownloadRequested, this, [this] { link_->QuitDownloadCallBack(); });
  connect(&w, &MainWindow::loggerSettingsRequested, this, [this] {
    window_->loggerSettingsDialog()->open();
    link_->LoggerSetting();
  });
  connect(&w, &MainWindow::loggerSettingsClosed, this, [this] { link_->cLogExitCallBack(); });
  connect(&w, &MainWindow::setIdRequested, this,
          [this](const QString& id) { link_->setIDCallBack(id.left(11).toStdString()); });
  connect(&w, &MainWindow::syncClockRequested, this, [this] { link_->synPCTimeCallBack(); });
}

void DataloggerApp::startUp_Init() {
  load_iniFile(settings_, IniMode::Read, *window_);
  window_->startUpViews();
  if (settings_.portNo < 1 || settings_.portNo > kPortCount) settings_.portNo = 3;
  link_->state().wState = LINK_IDLE;
  clear_chart_table(*store_, *window_);
  for (int p = 1; p <= kPortCount; ++p) window_->setPortDevice(p, QString::fromStdString(port_->deviceName(p)));
}

void DataloggerApp::show() {
  window_->show();
  timer_.start();
}

void DataloggerApp::AutoConnectCallBack() {
  link_->AutoConnectCallBack();
  afterPortProbe();
}

// A port that refused us for lack of permission is explained once.
void DataloggerApp::afterPortProbe() {
  if (permissionHintShown_) return;
  const std::string hint = portPermissionHint(*port_);
  if (hint.empty()) return;
  permissionHintShown_ = true;
  window_->sendUserMessage(hint, kColourRed);
}

void DataloggerApp::requestQuit() {
  if (!window_->confirmDataLoss()) return;
  quitGranted_ = true;
  window_->allowClose();
  emit quitAccepted();
}

void DataloggerApp::end_saveInformation() {
  timer_.stop();
  if (settings_.portNo > 0) link_->closePort();
  load_iniFile(settings_, IniMode::WriteBack, *window_);
}

void DataloggerApp::timeTickCallBack() {
  // A popup raised inside a tick runs its own event loop; the ticks that fall due
  // meanwhile are skipped rather than run inside the one still under way.
  if (inTick_) return;
  inTick_ = true;
  link_->timeTickCallBack();
  window_->cursorReadoutRefresh();
  inTick_ = false;
}

}  // namespace dl
