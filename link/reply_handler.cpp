// The reply receiver: drains the input queue, frames the replies and acts on the
// one that answers the pending command.
#include <cstdio>
#include <cstring>

#include "link/download_decoder.h"
#include "link/link_core.h"
#include "model/channels.h"

namespace dl {

void LinkCore::COMPortRxCallBack() {
  const int p = settings.portNo;
  if (p < 1 || p > kPortCount) return;
  uint8_t chunk[kRxBufSize];
  for (;;) {
    const int waiting = port.GetInQLen(p);
    if (waiting <= 0) break;
    const int got = port.ComRd(p, chunk, waiting < kRxBufSize ? waiting : kRxBufSize);
    if (got <= 0) break;
    const uint64_t flushes = inputFlushes;
    for (int i = 0; i < got; ++i) {
      const ReplyFramer::Event e = framer.push(chunk[i], store.currProductId);
      if (e != ReplyFramer::Event::None) onFrame(e);
      // Sending a command empties the input queue; the rest of this chunk went with it.
      if (inputFlushes != flushes) break;
    }
  }
}

void LinkCore::receiveGap() {
  const uint8_t cutShort = framer.gap();
  // A block cut short leaves a hole in the records, like a block with a bad checksum.
  if (cutShort == kCmdDownload && st.wState == LINK_DOWNLOAD && st.sendCmdChar == kCmdDownload)
    abandonDownload(false);
}

void LinkCore::onFrame(ReplyFramer::Event event) {
  const uint8_t letter = framer.letter();
  if (event == ReplyFramer::Event::BadChecksum) {
    // Every timestamp counts from the record's index, so the blocks after a lost one
    // would be stored a block too early: stop the download here.
    if (letter == kCmdDownload && st.wState == LINK_DOWNLOAD && st.sendCmdChar == kCmdDownload)
      abandonDownload(false);
    return;
  }
  if (letter == st.sendCmdChar) {
    handleReply(framer.data());
  } else if (letter == kCmdDownload && st.sendCmdChar == kCmdQuit) {
    startQuitHandshake();
  }
  // Anything else (a late answer, "c", "S", "L") is dropped.
}

void LinkCore::startQuitHandshake() {
  st.genTimer = 10;
  sendCommand(kCmdQuit);
  st.sendCmdTimer = 5;
}

void LinkCore::abandonDownload(bool storeFull) {
  if (storeFull) st.storeOverflow = true;
  startQuitHandshake();
}

void LinkCore::handleReply(const uint8_t* reply) {
  char text[kTextReplyLength + 1];
  switch (reply[0]) {
    case kCmdInfo:
      replyText(reply + 1, text);
      store.eId = text;
      ui.setLoggerIdBox(store.eId);
      break;
    case kCmdVersion:
      replyText(reply + 1, text);
      store.eVER = text;
      for (int m = 0; m < kModelCount; ++m) {
        if (mem_cmp(reply + 1, kModelName[m], 5)) {
          store.currProductId = kModelFirst + m;
          break;
        }
      }
      ui.updatPannel();
      break;
    case kCmdStatus:
      store.eStartTime = static_cast<int32_t>(readU32(reply + 1));
      store.eSampleRate = readS16(reply + 5);
      store.eLengthNum = readS16(reply + 7);
      store.eUnit = static_cast<char>(reply[9]);
      ui.updatUnit();
      break;
    case kCmdDownload: {
      const BlockResult r = decodeDownloadBlock(store, st, reply);
      char points[32];
      std::snprintf(points, sizeof points, "Points: %i\n", static_cast<int>(store.loggedRecNo));
      ui.setProgressText(points);
      ui.setDownloadProgress(store.loggedRecNo, store.eLengthNum);
      if (r == BlockResult::StoreFull) abandonDownload(true);
      return;  // the decoder decides when the pending command is cleared
    }
    default:  // "C", "I", "Q": the reply only confirms the command
      break;
  }
  st.sendCmdChar = 0;
  st.sendCmdTimer = 0;
}

}  // namespace dl
