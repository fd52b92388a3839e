// The link's working parts over one SerialPort: command sending, port opening,
// the reply receiver, the sequencer and the port search. Link (link.h) is its face;
// the pieces live in command_sender.cpp, reply_handler.cpp, link_sequencer.cpp and
// port_discovery.cpp.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "files/settings.h"
#include "link/frames.h"
#include "link/link_state.h"
#include "link/reply_receiver.h"
#include "link/serial_port.h"
#include "model/record_store.h"
#include "views/ui_services.h"

namespace dl {

// The PC's local date ("MM-DD-YYYY") and time ("HH:MM:SS") for the clock command.
struct PcClockText {
  std::string date;
  std::string time;
};
using PcClockSource = std::function<PcClockText()>;
PcClockText systemPcClock();

struct LinkCore {
  LinkCore(RecordStore& s, Settings& set, SerialPort& p, UiServices& u)
      : store(s), settings(set), port(p), ui(u) {}

  RecordStore& store;
  Settings& settings;
  SerialPort& port;
  UiServices& ui;
  LinkState st;
  ReplyFramer framer;
  PcClockSource pcClock = systemPcClock;
  uint8_t txBuf[kTxBufSize] = {};
  uint64_t inputFlushes = 0;  // lets the receiver notice that its queue was emptied

  // Sending (command_sender.cpp).
  void sendCommand(uint8_t letter);
  void txCommand(uint8_t* buf, int length);
  void openCMPort(int portNumber);
  void flushInput(int portNumber);
  void sendUserMessage(const std::string& text, uint32_t colour);

  // Receiving (reply_handler.cpp).
  void COMPortRxCallBack();
  void receiveGap();
  void onFrame(ReplyFramer::Event event);
  void handleReply(const uint8_t* reply);
  void startQuitHandshake();
  void abandonDownload(bool storeFull);

  // Sequencer and commands (link_sequencer.cpp).
  void timeTickCallBack();
  void connectPhase();
  void connected();
  void downloadPhase();
  void settingPhase();
  void failConversation(uint32_t nextState, LinkOutcome outcome, const char* text);
  bool confirmDataLoss();
  void startConnect(bool download);
  void QuitDownloadCallBack();
  void LoggerSetting();
  void cLogExitCallBack();
  void startSetting(uint8_t letter);

  // Ports (port_discovery.cpp).
  void check_COMPort_available();
  void COMPortSelectCallBack(int portNumber);
  void AutoConnectCallBack();
  void portHunt();
};

}  // namespace dl
