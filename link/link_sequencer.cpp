// The 100 ms tick that drives every conversation, and the commands that start and
// stop them. Outcomes are decided here only, from what the receiver recorded.
#include <cstdio>
#include <cstring>

#include "link/link_core.h"
#include "model/channels.h"
#include "views/clear_chart_table.h"

namespace dl {

namespace {
constexpr const char* arrConnect[4] = {"Connecting .", "Connecting ..", "Connecting ...",
                                       "Connecting ...."};
constexpr const char* kCannotConnect = "Cannot connect Datalogger!";
constexpr const char* kDownloadFailed = "Download failed!";
constexpr const char* kSettingFailed = "Setting failed!";
}  // namespace

void LinkCore::timeTickCallBack() {
  ++st.tick100msCnt;
  if (st.sendCmdTimer != 0) --st.sendCmdTimer;
  ++st.genTimer;

  switch (st.wState & kPhaseMask) {
    case LINK_CONNECT_ID & kPhaseMask:
      connectPhase();
      break;
    case LINK_DOWNLOAD:
      downloadPhase();
      break;
    case LINK_SETTING:
      if (st.wState == LINK_SETTING_BUSY) settingPhase();
      break;
    default:
      break;
  }

  if (st.tick100msCnt % 5 == 0) {
    const int p = settings.portNo;
    if (p >= 1 && p <= kPortCount && st.COMPortOpened) {
      char line[32];
      std::snprintf(line, sizeof line, "COM%d opened.", static_cast<int>(p));
      ui.setPortLine(line);
    } else {
      ui.setPortLine("Invalid port number!");
    }
  }
}

void LinkCore::failConversation(uint32_t nextState, LinkOutcome outcome, const char* text) {
  st.wState = nextState;
  st.outcome = outcome;
  ui.removeProgressPopup();
  sendUserMessage(text, kColourRed);
  ui.messagePopup("Warning!", text);
  openCMPort(settings.portNo);
}

void LinkCore::connectPhase() {
  if (st.genTimer >= 100) {
    failConversation(LINK_IDLE, LinkOutcome::CannotConnect, kCannotConnect);
    return;
  }
  if (st.genTimer % 4 == 0) ui.setProgressText(arrConnect[(st.genTimer / 4) % 4]);
  if (st.sendCmdTimer != 0) return;
  st.sendCmdTimer = 5;

  if (st.wState == LINK_CONNECT_ID) {
    if (st.sendCmdChar == kCmdInfo) {
      if (st.scanCOMPort) portHunt();
      sendCommand(kCmdInfo);
    } else {
      st.wState = LINK_CONNECT_STATUS;
      st.sendCmdChar = kCmdStatus;
    }
  }
  if (st.wState == LINK_CONNECT_STATUS) {
    if (st.sendCmdChar == kCmdStatus) {
      sendCommand(kCmdStatus);
    } else {
      st.wState = LINK_CONNECT_VERSION;
      st.sendCmdChar = kCmdVersion;
    }
  }
  if (st.wState == LINK_CONNECT_VERSION) {
    if (st.sendCmdChar == kCmdVersion)
      sendCommand(kCmdVersion);
    else
      connected();
  }
}

void LinkCore::connected() {
  if (st.downloadCmd) {
    st.wState = LINK_DOWNLOAD;
    st.genTimer = 20;
    store.loggedRecNo = 0;
    st.storeOverflow = false;
    if (store.eLengthNum > 0) {
      sendCommand(kCmdDownload);
    } else {
      // Nothing to download: the next tick reports the (empty) download complete
      // rather than waiting for blocks that never come.
      st.sendCmdChar = 0;
      st.sendCmdTimer = 0;
    }
    st.scanCOMPort = false;
  } else {
    st.wState = LINK_IDLE;
    st.outcome = LinkOutcome::Connected;
    ui.removeProgressPopup();
    sendUserMessage("Datalogger Connected.", kColourBlue);
    if (st.scanCOMPort) {
      ui.setPortChecked(st.prePortNo, false);
      ui.setPortChecked(settings.portNo, true);
    }
  }
  store.fileOpened = true;
  store.arrcRtc[0] = store.eStartTime;
  store.fileName = store.eVER.size() > 5 ? store.eVER.substr(5) : std::string();
  ui.setFile_description();
  store.allMinMax_Init();
  ui.chartMinMax_Map_process();
  ui.update_chart(true);
  ui.update_table(false);
}

void LinkCore::downloadPhase() {
  if (st.genTimer >= 100) {
    failConversation(LINK_IDLE, LinkOutcome::DownloadFailed, kDownloadFailed);
    if (st.storeOverflow) {
      char text[160];
      std::snprintf(text, sizeof text,
                    "The logger holds %d records, more than the %d this program can hold: "
                    "only the first %d were kept.",
                    static_cast<int>(store.eLengthNum), kStoreCapacity, kStoreCapacity);
      ui.messagePopup("Warning!", text);
    }
  } else if (st.sendCmdTimer == 0 && st.sendCmdChar == 0) {
    const int32_t target = store.eLengthNum > 0 ? store.eLengthNum : 0;
    if (store.loggedRecNo == target) {
      st.wState = LINK_IDLE;
      st.outcome = LinkOutcome::DownloadOk;
      ui.removeProgressPopup();
      sendUserMessage("Download OK!", kColourBlue);
    } else {
      st.genTimer = 100;  // reported at the next tick
    }
  }
  if (st.wState == LINK_IDLE) {
    store.loggerDownloaded = true;
    st.downloadCmd = false;
    ui.setFile_description();
    ui.chartMinMax_Map_process();
    ui.update_chart(true);
    ui.update_table(true);
  }
}

void LinkCore::settingPhase() {
  if (st.genTimer >= 100) {
    failConversation(LINK_SETTING, LinkOutcome::SettingFailed, kSettingFailed);
    return;
  }
  if (st.sendCmdTimer != 0) return;
  st.sendCmdTimer = 5;
  if (st.sendCmdChar == kCmdClock || st.sendCmdChar == kCmdSetId) {
    sendCommand(st.sendCmdChar);
  } else {
    st.wState = LINK_SETTING;
    st.outcome = LinkOutcome::SettingOk;
    ui.removeProgressPopup();
    sendUserMessage("Setting OK!", kColourBlue);
  }
}

bool LinkCore::confirmDataLoss() {
  if (!store.loggerDownloaded) return true;
  sendUserMessage("WARNING: Data is not store !", kColourRed);
  return ui.confirmPopup("Warning!", "The Data will be cleared! Are you Sure?");
}

void LinkCore::startConnect(bool download) {
  if (!confirmDataLoss()) return;
  st.wState = LINK_CONNECT_ID;
  if (!download) st.downloadCmd = false;
  st.outcome = LinkOutcome::None;
  ui.installProgressPopup("Connecting ....");
  st.genTimer = 80;
  st.sendCmdChar = kCmdInfo;
  st.sendCmdTimer = 0;
  st.scanCOMPort = false;
  clear_chart_table(store, ui);
  if (download) st.downloadCmd = true;
}

void LinkCore::QuitDownloadCallBack() {
  if (st.wState == LINK_DOWNLOAD) {
    // Once the last record is in, no block will come to carry the quit and the
    // complete download would end as failed: the next tick reports it instead.
    const bool complete = st.sendCmdChar == 0 && st.sendCmdTimer == 0 &&
                          store.loggedRecNo == (store.eLengthNum > 0 ? store.eLengthNum : 0);
    if (!complete) st.sendCmdChar = kCmdQuit;  // sent when the next block arrives
  } else
    st.genTimer = 100;
}

void LinkCore::LoggerSetting() { st.wState = LINK_SETTING; }

void LinkCore::cLogExitCallBack() { st.wState = LINK_IDLE; }

void LinkCore::startSetting(uint8_t letter) {
  st.wState = LINK_SETTING_BUSY;
  st.outcome = LinkOutcome::None;
  ui.installProgressPopup("Setting...");
  st.genTimer = 20;
  st.sendCmdChar = letter;
  st.sendCmdTimer = 0;
}

}  // namespace dl
