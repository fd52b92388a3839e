// The instrument link: command frames, the reply receiver, download decoding, the
// link sequencer and the port search, over one SerialPort. Everything runs on the
// owner's thread: the 100 ms tick, the receive notifications and the commands.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "files/settings.h"
#include "link/link_state.h"
#include "link/serial_port.h"
#include "model/record_store.h"
#include "views/ui_services.h"

namespace dl {

class Link {
 public:
  Link(RecordStore& store, Settings& settings, SerialPort& port, UiServices& ui);
  ~Link();
  Link(const Link&) = delete;
  Link& operator=(const Link&) = delete;

  LinkState& state();
  const LinkState& state() const;

  // The 100 ms tick: sequencer, then the port line every fifth tick. The owner runs
  // the chart cursor readout right after it.
  void timeTickCallBack();
  // Bytes wait on the port / 0.1 s without a new byte (wired to the SerialPort).
  void COMPortRxCallBack();
  void receiveGap();

  // Commands.
  void dataloggerInfoCallBack();  // connect only
  void cDownloadCallBack();       // connect, then download
  void QuitDownloadCallBack();    // quit control of the progress popup
  void AutoConnectCallBack();     // automatic port search (also at start-up)
  void COMPortSelectCallBack(int port);  // port menu item 1..16
  void check_COMPort_available();        // probe the 16 ports, mark the menu

  // Logger settings dialog.
  void LoggerSetting();     // dialog opened
  void cLogExitCallBack();  // dialog closed (exit button or close request)
  void setIDCallBack(const std::string& id);
  void synPCTimeCallBack();

  // At exit: closes the current port.
  void closePort();

  // Opens port 1..16 with the fixed settings and makes it the current port, without
  // probing the others (the command-line tool's --port and --device).
  void openCMPort(int port);
  // How the last conversation ended (None while one runs).
  LinkOutcome lastOutcome() const;
  // The PC's date ("MM-DD-YYYY") and time ("HH:MM:SS") the clock command sends;
  // the system clock unless replaced (tests).
  void setPcClock(std::function<std::pair<std::string, std::string>()> clock);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace dl
