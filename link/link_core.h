// The link's working parts over one SerialPort: command sending, port opening,
// the reply receiver, the sequencer and the port search. Link (link.h) is its face;
// the pieces live in command_sender.cpp, reply_handler.cpp, link_sequencer.cpp,
// port_discovery.cpp and failure_cause.cpp. Tests and the receiver fuzzer drive it
// directly.
#pragma once

#include <cstdint>
#include <string>

#include "link/conversation_trace.h"
#include "link/frames.h"
#include "link/link.h"
#include "link/link_observer.h"
#include "link/link_state.h"
#include "link/reply_receiver.h"
#include "link/serial_port.h"
#include "model/recording.h"

namespace dl {

struct LinkCore {
  LinkCore(SerialPort& s, LinkObserver& o, int firstPort) : serial(s), observer(o) { st.port = firstPort; }

  SerialPort& serial;
  LinkObserver& observer;
  LinkState st;
  ReplyFramer framer;
  PcClockSource pcClock = systemPcClock;
  LoggerDescription logger;  // what the replies of the current connect said
  RecordingBuilder records;  // the download under way
  Recording lastDownload;    // the records of the download that ended last
  uint8_t commandFrame[kCommandBufferSize] = {};
  uint64_t inputFlushes = 0;  // lets the receiver notice that its queue was emptied
  ConversationTrace trace;    // what the conversation under way met
  std::string failureCause;   // why the last conversation failed; empty after a success

  const Recording& recordsSoFar() const { return st.phase == LinkPhase::Download ? records.partial() : lastDownload; }

  // Sending (command_sender.cpp).
  void sendRequest(uint8_t letter);
  void sendFrame(uint8_t* frame, int lengthBeforeChecksum);
  void openPort(int port);
  void flushInput(int port);

  // Receiving (reply_handler.cpp).
  void receiveBytes();
  void receiveGap();
  void frameReceived(ReplyFramer::Event event);
  void handleReply(const uint8_t* reply);
  void startQuitHandshake();
  void abandonDownload(DownloadStop why);

  // Sequencer and commands (link_sequencer.cpp).
  void tick();
  void advanceConnect();
  void finishConnect();
  void advanceDownload();
  void finishDownload();
  void advanceSetting();
  void failConversation(LinkPhase next, LinkOutcome outcome, const char* text);
  void startConnect(bool download);
  void quitDownload();
  void startSetting(uint8_t letter);

  // Ports (port_discovery.cpp).
  // `keep` (a port number, or 0): the port to stay on when the one chosen cannot be
  // opened, before the first one that can.
  void probePorts(int keep = 0);
  void choosePort(int port);
  void searchPorts();
  void moveSearchToNextPort();
  void noteSearchedPort();

  // Failure causes (failure_cause.cpp).
  void beginConversation(uint32_t firstPhaseTicks);
  std::string problemOf(LinkOutcome outcome);
  std::string connectOrSettingProblem(bool connecting);
  std::string downloadProblem();
  std::string portProblem();
  std::string searchedPortsProblem() const;
  std::string noOpenPortProblem() const;
};

}  // namespace dl
