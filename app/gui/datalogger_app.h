// The program: the record store, the settings, the serial port, the link and the
// main window, the 100 ms timer that drives the link, start-up and exit.
#pragma once

#include <QObject>
#include <QTimer>
#include <memory>
#include <string>

#include "files/settings.h"
#include "model/record_store.h"

namespace dl {

class Dialogs;
class Link;
class MainWindow;
class QtSerialPort;
struct FileCommandContext;

class DataloggerApp : public QObject {
  Q_OBJECT

 public:
  // `iniPath`: the settings file (local.ini beside the program unless chosen).
  DataloggerApp(const std::string& iniPath, Dialogs& dialogs);
  ~DataloggerApp() override;

  // Reads the settings, colours the axes, selects the first zoom style, puts the
  // port number into 1..16, idles the link and clears store and views.
  void startUp_Init();
  // Shows the main window and starts the timer.
  void show();
  // The automatic port search, as at start-up or from the port menu.
  void AutoConnectCallBack();
  // Exit command or closing the window: asks the data-loss question while a
  // download is unsaved; when granted, quitGranted() holds and quitAccepted fires.
  void requestQuit();
  bool quitGranted() const { return quitGranted_; }
  // After the event loop: closes the port and writes the settings back.
  void end_saveInformation();

  // One timer tick: the link, then the cursor readout.
  void timeTickCallBack();

  RecordStore& store() { return *store_; }
  Settings& settings() { return settings_; }
  MainWindow& window() { return *window_; }
  Link& link() { return *link_; }
  QtSerialPort& port() { return *port_; }
  QTimer& timer() { return timer_; }

 signals:
  void quitAccepted();

 private:
  void wireWindow();
  void afterPortProbe();
  FileCommandContext fileContext();

  std::unique_ptr<RecordStore> store_;
  Settings settings_;
  Dialogs& dialogs_;
  std::unique_ptr<MainWindow> window_;
  std::unique_ptr<QtSerialPort> port_;
  std::unique_ptr<Link> link_;
  QTimer timer_;
  bool inTick_ = false;
  bool quitGranted_ = false;
  bool permissionHintShown_ = false;
};

}  // namespace dl
