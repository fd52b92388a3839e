// What the link noticed during the conversation under way: the facts the cause of
// its failure is told from (Link::failureCause). Reset when a conversation starts.
#pragma once

#include <array>
#include <cstdint>

#include "model/ports.h"

namespace dl {

// Why a download was stopped before every announced record came; the first reason wins.
enum class DownloadStop : uint8_t { None, User, BadBlock, CutShortBlock, RecordingFull };

// How the last reply to the pending command arrived damaged.
enum class ReplyFault : uint8_t { None, BadChecksum, CutShort };

struct ConversationTrace {
  uint32_t allowedTicks = 0;            // ticks the conversation's first phase allows before it fails
  bool answered = false;                // a reply to a pending command arrived whole
  ReplyFault fault = ReplyFault::None;  // since the last whole reply
  uint8_t faultLetter = 0;              // the command whose reply was damaged
  bool stoppedByUser = false;           // Quit during a connect or a setting command
  DownloadStop downloadStop = DownloadStop::None;
  std::array<bool, kPortCount + 1> searched{};  // ports the port search asked (1..16)

  void stopDownload(DownloadStop why) {
    if (downloadStop == DownloadStop::None) downloadStop = why;
  }
  void replyDamaged(uint8_t letter, ReplyFault how) {
    fault = how;
    faultLetter = letter;
  }
  void replyArrived() {
    answered = true;
    fault = ReplyFault::None;
    faultLetter = 0;
  }
};

}  // namespace dl
