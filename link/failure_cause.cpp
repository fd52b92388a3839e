// The one-line cause of a failed conversation, told from what the link noticed
// during it (the trace), the port in use and the records received.
#include <string>
#include <vector>

#include "link/link_core.h"
#include "link/port_failure_text.h"

namespace dl {

namespace {

const char* commandName(uint8_t letter) {
  switch (letter) {
    case kCmdInfo: return "ID";
    case kCmdStatus: return "status";
    case kCmdVersion: return "version";
    case kCmdDownload: return "download";
    case kCmdQuit: return "quit";
    case kCmdClock: return "clock";
    case kCmdSetId: return "set-ID";
    default: return "last";
  }
}

// "2 s" for 20 ticks of 0.1 s, "0.5 s" for 5.
std::string secondsText(uint32_t ticks) {
  std::string s = std::to_string(ticks / 10);
  if (ticks % 10 != 0) s += "." + std::to_string(ticks % 10);
  return s + " s";
}

std::string recordsText(int received, int announced) {
  return std::to_string(received) + " of " + std::to_string(announced) + " records";
}

std::string damagedReplyText(const ConversationTrace& t) {
  return std::string("the logger's answer to the ") + commandName(t.faultLetter) + " command " +
         (t.fault == ReplyFault::BadChecksum ? "had a bad checksum" : "was cut short");
}

}  // namespace

std::string LinkCore::portProblem() {
  const int p = st.port;
  if (!isPortNumber(p)) return "no port is chosen";
  if (serial.usable(p)) return {};
  const std::string why = openFailureCause(serial, p);
  return why.empty() ? deviceThenPort(serial, p) + " opened but cannot be used" : why;
}

std::string LinkCore::noOpenPortProblem() const {
  // The port in use says why it was refused, when it is more than a device not
  // there; else a port refused for want of permission (most often a user outside
  // the group that owns the serial devices); else one held by another program (a
  // second copy of this one, most often).
  if (isPortNumber(st.port)) {
    const OpenFailure why = serial.lastOpenFailure(st.port);
    if (why == OpenFailure::Busy || why == OpenFailure::Permission) return openFailureCause(serial, st.port);
  }
  for (const OpenFailure wanted : {OpenFailure::Permission, OpenFailure::Busy})
    for (int p = 1; p <= kPortCount; ++p)
      if (serial.lastOpenFailure(p) == wanted) return openFailureCause(serial, p);
  return "none of the " + std::to_string(kPortCount) + " ports could be opened";
}

std::string LinkCore::searchedPortsProblem() const {
  std::vector<std::string> tried;
  for (int p = 1; p <= kPortCount; ++p)
    if (trace.searched[static_cast<std::size_t>(p)]) tried.push_back(portThenDevice(serial, p));
  if (tried.empty()) return noOpenPortProblem();
  std::string text = "no answer from the logger on " + tried.front();
  for (std::size_t i = 1; i < tried.size(); ++i) text += (i + 1 == tried.size() ? " or " : ", ") + tried[i];
  return text;
}

std::string LinkCore::connectOrSettingProblem(bool connecting) {
  if (trace.stoppedByUser) return connecting ? "the connect was stopped" : "the setting was stopped";
  const bool searched = connecting && st.searchingPorts;
  if (!searched) {
    std::string port = portProblem();
    if (!port.empty()) return port;
  }
  if (trace.fault != ReplyFault::None) return damagedReplyText(trace);
  if (searched && !trace.answered) return searchedPortsProblem();
  std::string text = trace.answered ? std::string("no answer to the ") + commandName(st.pendingCommand) +
                                          " command from the logger on " + portThenDevice(serial, st.port)
                                    : "no answer from the logger on " + portThenDevice(serial, st.port);
  if (!searched) text += " within " + secondsText(trace.allowedTicks);
  return text;
}

std::string LinkCore::downloadProblem() {
  const int received = records.size();
  const int announced = records.description().announcedCount;
  const DownloadStop stop = trace.downloadStop;
  if (stop == DownloadStop::User) return "the download was stopped after " + recordsText(received, announced);
  if (stop == DownloadStop::RecordingFull)
    return "the logger holds " + std::to_string(announced) + " records, more than the " + std::to_string(kMaxRecords) +
           " a recording can hold";
  // A port closed under the download (a device unplugged) also cuts its last block short.
  if (isPortNumber(st.port) && !serial.usable(st.port))
    return "the connection on " + portThenDevice(serial, st.port) + " was lost after " +
           recordsText(received, announced);
  if (stop == DownloadStop::BadBlock) return "a download block arrived with a bad checksum";
  if (stop == DownloadStop::CutShortBlock) return "a download block was cut short";
  return "the logger stopped sending after " + recordsText(received, announced);
}

std::string LinkCore::problemOf(LinkOutcome outcome) {
  if (outcome == LinkOutcome::DownloadFailed) return downloadProblem();
  return connectOrSettingProblem(outcome == LinkOutcome::CannotConnect);
}

void LinkCore::beginConversation(uint32_t firstPhaseTicks) {
  trace = ConversationTrace{};
  trace.allowedTicks = kPhaseTimeoutTicks - firstPhaseTicks;
  failureCause.clear();
}

}  // namespace dl
