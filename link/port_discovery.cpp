// Which of the 16 ports can be opened, the choice of a port, and the automatic
// port search that lets the sequencer hunt for the logger.
#include "link/link_core.h"
#include "model/channels.h"

namespace dl {

void LinkCore::check_COMPort_available() {
  if (settings.portNo < 1 || settings.portNo > kPortCount) settings.portNo = 3;
  st.COMPortOpened = false;
  for (int i = 1; i <= kPortCount; ++i) {
    st.arrCOMPortAvail[static_cast<std::size_t>(i)] = 0;
    if (port.OpenComConfig(i) >= 0) st.arrCOMPortAvail[static_cast<std::size_t>(i)] = 1;
    port.CloseCom(i);
    const bool available = st.arrCOMPortAvail[static_cast<std::size_t>(i)] != 0;
    ui.setPortAvailable(i, available);
    if (i == settings.portNo) {
      ui.setPortChecked(i, true);
      if (available) {
        openCMPort(i);
        st.COMPortOpened = true;
      }
    } else {
      ui.setPortChecked(i, false);
    }
  }
  if (!st.arrCOMPortAvail[static_cast<std::size_t>(settings.portNo)]) {
    for (int i = 1; i <= kPortCount; ++i) {
      if (!st.arrCOMPortAvail[static_cast<std::size_t>(i)]) continue;
      ui.setPortChecked(i, true);
      ui.setPortChecked(settings.portNo, false);
      settings.portNo = i;
      openCMPort(i);
      st.COMPortOpened = true;
      break;
    }
  }
  if (st.COMPortOpened) {
    sendUserMessage("COM Port Connected.", kColourBlue);
  } else {
    sendUserMessage("Warning! Invalid port number!", kColourRed);
    ui.messagePopup("Warning!", "Invalid port number!");
  }
}

void LinkCore::COMPortSelectCallBack(int portNumber) {
  if (settings.portNo > 0) port.CloseCom(settings.portNo);
  if (portNumber >= 1 && portNumber <= kPortCount) settings.portNo = portNumber;
  check_COMPort_available();
  openCMPort(settings.portNo);
}

void LinkCore::AutoConnectCallBack() {
  if (!confirmDataLoss()) return;
  check_COMPort_available();
  st.genTimer = 0;
  st.prePortNo = settings.portNo;
  st.wState = LINK_CONNECT_ID;
  st.downloadCmd = false;
  st.outcome = LinkOutcome::None;
  ui.installProgressPopup("Connecting ....");
  sendCommand(kCmdInfo);
  st.sendCmdTimer = 5;
  st.scanCOMPort = true;
  store.loggerDownloaded = false;
}

void LinkCore::portHunt() {
  if (settings.portNo >= 1 && settings.portNo <= kPortCount) port.CloseCom(settings.portNo);
  int p = settings.portNo;
  // At most one round: the starting port ends the hunt, and so does a full circle.
  for (int step = 0; step < kPortCount; ++step) {
    p = (p >= 1 && p < kPortCount) ? p + 1 : 1;
    if (p == st.prePortNo) {
      st.genTimer = 100;
      break;
    }
    if (st.arrCOMPortAvail[static_cast<std::size_t>(p)]) break;
    if (step == kPortCount - 1) st.genTimer = 100;
  }
  settings.portNo = p;
  openCMPort(p);
}

}  // namespace dl
