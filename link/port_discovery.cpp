// Which of the 16 ports can be opened, the choice of a port, and the automatic
// port search that lets the sequencer hunt for the logger.
#include "link/link_core.h"
#include "model/channels.h"

namespace dl {

void LinkCore::probePorts(int keep) {
  if (!isPortNumber(st.port)) st.port = kFallbackPort;
  st.portOpen = false;
  for (int i = 1; i <= kPortCount; ++i) {
    const auto at = static_cast<std::size_t>(i);
    st.portAvailable[at] = serial.open(i);
    serial.close(i);
    const bool available = st.portAvailable[at];
    observer.portAvailability(i, available);
    if (i == st.port) {
      observer.portInUse(i, true);
      if (available) {
        openPort(i);
        st.portOpen = true;
      }
    } else {
      observer.portInUse(i, false);
    }
  }
  // The port in use cannot be opened: the one to keep, else the first one that can,
  // takes its place.
  const int refused = st.portAvailable[static_cast<std::size_t>(st.port)] ? 0 : st.port;
  if (refused != 0) {
    for (int k = 0; k <= kPortCount; ++k) {
      const int i = k == 0 ? keep : k;
      if (!isPortNumber(i) || !st.portAvailable[static_cast<std::size_t>(i)]) continue;
      observer.portInUse(i, true);
      observer.portInUse(st.port, false);
      st.port = i;
      openPort(i);
      st.portOpen = true;
      break;
    }
  }
  if (st.portOpen && refused != 0 && keep != 0) {
    // A port chosen by the user that cannot be opened is said, with the port that
    // stays in use.
    const std::string why = serial.lastOpenError(refused);
    observer.linkMessage("COM" + std::to_string(refused) + " could not be opened" +
                             (why.empty() ? "" : " (" + why + ")") + "; COM" + std::to_string(st.port) +
                             " stays in use.",
                         kColourRed);
  } else if (st.portOpen) {
    observer.linkMessage("COM Port Connected.", kColourBlue);
  } else {
    observer.linkMessage("Warning! Invalid port number!", kColourRed);
    observer.linkWarning("Invalid port number!", noOpenPortProblem());
  }
}

void LinkCore::choosePort(int port) {
  const int previous = st.port;
  if (isPortNumber(st.port)) serial.close(st.port);
  if (isPortNumber(port)) st.port = port;
  probePorts(previous);
  openPort(st.port);
}

void LinkCore::searchPorts() {
  probePorts();
  st.phaseTicks = 0;
  beginConversation(st.phaseTicks);
  st.searchStartPort = st.port;
  st.phase = LinkPhase::ConnectId;
  st.downloadAfterConnect = false;
  st.outcome = LinkOutcome::None;
  observer.conversationStarted("Connecting ....");
  sendRequest(kCmdInfo);
  st.resendTicks = 5;
  st.searchingPorts = true;
  noteSearchedPort();
}

void LinkCore::noteSearchedPort() {
  // Only a port the question could reach counts as tried.
  if (isPortNumber(st.port) && st.portOpen) trace.searched[static_cast<std::size_t>(st.port)] = true;
}

void LinkCore::moveSearchToNextPort() {
  if (isPortNumber(st.port)) serial.close(st.port);
  int p = st.port;
  // At most one round: the starting port ends the search, and so does a full circle.
  for (int step = 0; step < kPortCount; ++step) {
    p = (p >= 1 && p < kPortCount) ? p + 1 : 1;
    if (p == st.searchStartPort) {
      st.phaseTicks = kPhaseTimeoutTicks;
      break;
    }
    if (st.portAvailable[static_cast<std::size_t>(p)]) break;
    if (step == kPortCount - 1) st.phaseTicks = kPhaseTimeoutTicks;
  }
  st.port = p;
  openPort(p);
}

}  // namespace dl
