// The 100 ms tick that drives every conversation, and the commands that start and
// stop them. Outcomes are decided here only, from what the receiver recorded.
#include <cstdio>

#include "link/link_core.h"

namespace dl {

namespace {
constexpr const char* kConnectingTexts[4] = {"Connecting .", "Connecting ..", "Connecting ...", "Connecting ...."};
constexpr const char* kCannotConnect = "Cannot connect Datalogger!";
constexpr const char* kDownloadFailed = "Download failed!";
constexpr const char* kSettingFailed = "Setting failed!";

// The records a download waits for: none for a count of 0 or below.
int32_t recordsAwaited(const LoggerDescription& logger) {
  return logger.announcedCount > 0 ? logger.announcedCount : 0;
}
}  // namespace

void LinkCore::tick() {
  ++st.tickCount;
  if (st.resendTicks != 0) --st.resendTicks;
  ++st.phaseTicks;

  switch (phaseGroup(st.phase)) {
    case phaseGroup(LinkPhase::ConnectId): advanceConnect(); break;
    case phaseGroup(LinkPhase::Download): advanceDownload(); break;
    case phaseGroup(LinkPhase::Setting):
      if (st.phase == LinkPhase::SettingBusy) advanceSetting();
      break;
    default: break;
  }

  if (st.tickCount % 5 == 0) {
    const int p = st.port;
    if (isPortNumber(p) && st.portOpen) {
      char line[32];
      std::snprintf(line, sizeof line, "COM%d opened.", p);
      observer.portLine(line);
    } else {
      observer.portLine("Invalid port number!");
    }
  }
}

void LinkCore::failConversation(LinkPhase next, LinkOutcome outcome, const char* text) {
  // Ready before the outcome is told: its observer asks for it then.
  failureCause = problemOf(outcome);
  st.phase = next;
  st.outcome = outcome;
  observer.conversationEnded(outcome, text);
  openPort(st.port);
}

void LinkCore::advanceConnect() {
  if (st.phaseTicks >= kPhaseTimeoutTicks) {
    failConversation(LinkPhase::Idle, LinkOutcome::CannotConnect, kCannotConnect);
    return;
  }
  if (st.phaseTicks % 4 == 0) observer.conversationProgress(kConnectingTexts[(st.phaseTicks / 4) % 4]);
  if (st.resendTicks != 0) return;
  st.resendTicks = 5;

  // Each step sends its command until the reply clears it, then moves on at once.
  if (st.phase == LinkPhase::ConnectId) {
    if (st.pendingCommand == kCmdInfo) {
      if (st.searchingPorts) moveSearchToNextPort();
      sendRequest(kCmdInfo);
      if (st.searchingPorts) noteSearchedPort();
    } else {
      st.phase = LinkPhase::ConnectStatus;
      st.pendingCommand = kCmdStatus;
    }
  }
  if (st.phase == LinkPhase::ConnectStatus) {
    if (st.pendingCommand == kCmdStatus) {
      sendRequest(kCmdStatus);
    } else {
      st.phase = LinkPhase::ConnectVersion;
      st.pendingCommand = kCmdVersion;
    }
  }
  if (st.phase == LinkPhase::ConnectVersion) {
    if (st.pendingCommand == kCmdVersion)
      sendRequest(kCmdVersion);
    else
      finishConnect();
  }
}

void LinkCore::finishConnect() {
  if (st.downloadAfterConnect) {
    st.phase = LinkPhase::Download;
    st.phaseTicks = 20;
    records = RecordingBuilder(logger, kMaxRecords);
    st.recordsOverflowed = false;
    trace.downloadStop = DownloadStop::None;
    if (recordsAwaited(logger) > 0) {
      sendRequest(kCmdDownload);
    } else {
      // Nothing to download: the next tick reports the (empty) download complete
      // rather than waiting for blocks that never come.
      st.pendingCommand = 0;
      st.resendTicks = 0;
    }
    st.searchingPorts = false;
  } else {
    st.phase = LinkPhase::Idle;
    st.outcome = LinkOutcome::Connected;
    observer.conversationEnded(LinkOutcome::Connected, "Datalogger Connected.");
    if (st.searchingPorts) {
      observer.portInUse(st.searchStartPort, false);
      observer.portInUse(st.port, true);
    }
  }
  observer.loggerConnected(logger);
}

void LinkCore::advanceDownload() {
  if (st.phaseTicks >= kPhaseTimeoutTicks) {
    failConversation(LinkPhase::Idle, LinkOutcome::DownloadFailed, kDownloadFailed);
    if (st.recordsOverflowed) {
      char text[160];
      std::snprintf(text, sizeof text,
                    "The logger holds %d records, more than the %d this program can hold: "
                    "only the first %d were kept.",
                    static_cast<int>(records.description().announcedCount), kMaxRecords, kMaxRecords);
      observer.linkWarning(text, {});
    }
  } else if (st.resendTicks == 0 && st.pendingCommand == 0) {
    if (records.size() == recordsAwaited(records.description())) {
      st.phase = LinkPhase::Idle;
      st.outcome = LinkOutcome::DownloadOk;
      observer.conversationEnded(LinkOutcome::DownloadOk, "Download OK!");
    } else {
      st.phaseTicks = kPhaseTimeoutTicks;  // reported at the next tick
    }
  }
  if (st.phase == LinkPhase::Idle) finishDownload();
}

void LinkCore::finishDownload() {
  st.downloadAfterConnect = false;
  lastDownload = records.finish();
  observer.recordsReceived(lastDownload);
}

void LinkCore::advanceSetting() {
  if (st.phaseTicks >= kPhaseTimeoutTicks) {
    failConversation(LinkPhase::Setting, LinkOutcome::SettingFailed, kSettingFailed);
    return;
  }
  if (st.resendTicks != 0) return;
  st.resendTicks = 5;
  if (st.pendingCommand == kCmdClock || st.pendingCommand == kCmdSetId) {
    sendRequest(st.pendingCommand);
  } else {
    st.phase = LinkPhase::Setting;
    st.outcome = LinkOutcome::SettingOk;
    observer.conversationEnded(LinkOutcome::SettingOk, "Setting OK!");
  }
}

void LinkCore::startConnect(bool download) {
  st.phase = LinkPhase::ConnectId;
  st.outcome = LinkOutcome::None;
  observer.conversationStarted("Connecting ....");
  st.phaseTicks = 80;
  beginConversation(st.phaseTicks);
  st.pendingCommand = kCmdInfo;
  st.resendTicks = 0;
  st.searchingPorts = false;
  st.downloadAfterConnect = download;
  // A new connect learns the logger afresh.
  logger = LoggerDescription{};
}

void LinkCore::quitDownload() {
  if (st.phase == LinkPhase::Download) {
    // Once the last record is in, no block will come to carry the quit and the
    // complete download would end as failed: the next tick reports it instead.
    const bool complete =
        st.pendingCommand == 0 && st.resendTicks == 0 && records.size() == recordsAwaited(records.description());
    if (!complete) {
      st.pendingCommand = kCmdQuit;  // sent when the next block arrives
      trace.stopDownload(DownloadStop::User);
    }
  } else {
    st.phaseTicks = kPhaseTimeoutTicks;
    trace.stoppedByUser = true;  // tells only when a connect or a setting command runs
  }
}

void LinkCore::startSetting(uint8_t letter) {
  st.phase = LinkPhase::SettingBusy;
  st.outcome = LinkOutcome::None;
  observer.conversationStarted("Setting...");
  st.phaseTicks = 20;
  beginConversation(st.phaseTicks);
  st.pendingCommand = letter;
  st.resendTicks = 0;
}

}  // namespace dl
