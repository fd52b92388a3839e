// The simulated logger's behaviour, apart from the pseudo-terminal: it takes the
// bytes the program sends, decides what to answer and when, and hands out the bytes
// that may go on the wire now. Time is passed in, so the pacing, reply delays and
// the partial-frame time-out follow whatever clock the caller uses.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "tools/logger-sim/sim_data.h"
#include "tools/logger-sim/sim_frames.h"

namespace dl {

class SimSession {
 public:
  using Clock = std::chrono::steady_clock;

  explicit SimSession(const SimConfig& cfg);

  // Bytes that arrived from the program.
  void receive(const uint8_t* data, std::size_t n, Clock::time_point now);
  // The program closed the port: whatever was not yet sent is lost, and a stream
  // in progress ends.
  void hangup();

  // Moves due replies and stream blocks into the output; call before `sendable`.
  void advance(Clock::time_point now);
  // How many bytes of the output may be written now (all of them unless paced).
  std::size_t sendable(Clock::time_point now) const;
  const uint8_t* outputData() const { return out_.data() + outPos_; }
  // The writer took `n` bytes of the output.
  void consumed(std::size_t n, Clock::time_point now);

  // When something will next become due, if anything is waiting on time.
  std::optional<Clock::time_point> wakeAt(Clock::time_point now) const;

  // The ID field as the logger holds it (changed by "I").
  const std::string& idField() const { return idField_; }
  // The clock value last written by "C".
  uint32_t clock() const { return clock_; }
  bool unplugged() const { return unplugged_; }
  bool streaming() const { return streaming_; }

 private:
  struct Job {
    Clock::time_point due;
    bool stream = false;  // start a download stream instead of sending `bytes`
    SimBytes bytes;
  };

  // Frames and handles the complete commands in `in_`; with `expire`, a command
  // cut short is given up as well.
  void scan(Clock::time_point now, bool expire);
  void handleFrame(const uint8_t* frame, std::size_t len, Clock::time_point now);
  void queueReply(SimBytes reply, Clock::time_point now);
  void emit(const SimBytes& bytes, Clock::time_point now);
  bool outputEmpty() const { return outPos_ >= out_.size(); }
  void nextBlock(Clock::time_point now);

  SimConfig cfg_;
  std::string idField_;
  std::string versionField_;
  uint32_t clock_ = 0;

  SimBytes in_;                    // command bytes not yet framed
  Clock::time_point lastInput_{};  // arrival of the newest of them

  std::deque<Job> jobs_;  // replies waiting for their turn
  SimBytes out_;          // bytes of the reply on the wire
  std::size_t outPos_ = 0;

  bool streaming_ = false;
  int streamBlock_ = 0;  // next block of the stream, 0-based
  int blocksSent_ = 0;
  bool unplugged_ = false;

  // Paced wire: bytes sent since `wireStart_`, at 10 bit times a byte at 19200 baud.
  Clock::time_point wireStart_{};
  uint64_t wireBytes_ = 0;
};

}  // namespace dl
