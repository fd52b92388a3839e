// The reply receiver: drains the input queue, frames the replies and acts on the
// one that answers the pending command.
#include <cstdio>

#include "link/download_decoder.h"
#include "link/link_core.h"
#include "model/logger_models.h"

namespace dl {

void LinkCore::receiveBytes() {
  const int p = st.port;
  if (!isPortNumber(p)) return;
  uint8_t chunk[kReplyBufferSize];
  for (;;) {
    const int waiting = serial.bytesWaiting(p);
    if (waiting <= 0) break;
    const int got = serial.read(p, chunk, waiting < kReplyBufferSize ? waiting : kReplyBufferSize);
    if (got <= 0) break;
    const uint64_t flushes = inputFlushes;
    for (int i = 0; i < got; ++i) {
      const ReplyFramer::Event e = framer.push(chunk[i], logger.model);
      if (e != ReplyFramer::Event::None) frameReceived(e);
      // Sending a command empties the input queue; the rest of this chunk went with it.
      if (inputFlushes != flushes) break;
    }
  }
}

void LinkCore::receiveGap() {
  const uint8_t cutShort = framer.gap();
  if (cutShort == 0 || cutShort != st.pendingCommand) return;
  // A block cut short leaves a hole in the records, like a block with a bad checksum.
  if (st.phase == LinkPhase::Download) {
    if (cutShort == kCmdDownload) abandonDownload(DownloadStop::CutShortBlock);
  } else {
    trace.replyDamaged(cutShort, ReplyFault::CutShort);
  }
}

void LinkCore::frameReceived(ReplyFramer::Event event) {
  const uint8_t letter = framer.letter();
  if (event == ReplyFramer::Event::BadChecksum) {
    // Every clock value counts from the record's number, so the blocks after a lost
    // one would be placed a block too early: stop the download here.
    if (letter != st.pendingCommand) return;
    if (st.phase == LinkPhase::Download) {
      if (letter == kCmdDownload) abandonDownload(DownloadStop::BadBlock);
    } else {
      trace.replyDamaged(letter, ReplyFault::BadChecksum);
    }
    return;
  }
  if (letter == st.pendingCommand) {
    trace.replyArrived();
    handleReply(framer.data());
  } else if (letter == kCmdDownload && st.pendingCommand == kCmdQuit) {
    startQuitHandshake();
  }
  // Anything else (a late answer, "c", "S", "L") is dropped.
}

void LinkCore::startQuitHandshake() {
  st.phaseTicks = 10;
  sendRequest(kCmdQuit);
  st.resendTicks = 5;
}

void LinkCore::abandonDownload(DownloadStop why) {
  if (why == DownloadStop::RecordingFull) st.recordsOverflowed = true;
  trace.stopDownload(why);
  startQuitHandshake();
}

void LinkCore::handleReply(const uint8_t* reply) {
  char text[kTextReplyLength + 1];
  switch (reply[0]) {
    case kCmdInfo:
      replyText(reply + 1, text);
      logger.id = text;
      observer.loggerReplied(kCmdInfo, logger);
      break;
    case kCmdVersion:
      replyText(reply + 1, text);
      logger.version = text;
      // A version text that names no model leaves the model as it was.
      for (const LoggerModel& m : loggerModels()) {
        if (bytesEqual(reply + 1, m.name, 5)) {
          logger.model = m.code;
          break;
        }
      }
      observer.loggerReplied(kCmdVersion, logger);
      break;
    case kCmdStatus:
      logger.startClock = readU32(reply + 1);
      logger.sampleInterval = readS16(reply + 5);
      logger.announcedCount = readS16(reply + 7);
      logger.unit = static_cast<char>(reply[9]);
      observer.loggerReplied(kCmdStatus, logger);
      break;
    case kCmdDownload: {
      const BlockResult r = decodeDownloadBlock(records, st, reply);
      const int received = records.size();
      char points[32];
      std::snprintf(points, sizeof points, "Points: %i\n", received);
      observer.conversationProgress(points);
      observer.downloadProgress(received, records.description().announcedCount);
      if (r == BlockResult::RecordingFull) abandonDownload(DownloadStop::RecordingFull);
      return;  // the decoder decides when the pending command is cleared
    }
    default:  // "C", "I", "Q": the reply only confirms the command
      break;
  }
  st.pendingCommand = 0;
  st.resendTicks = 0;
}

}  // namespace dl
