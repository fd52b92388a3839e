// Test doubles for the link: a serial port whose wire the test controls, a logger
// that answers on it, and an observer that records every event.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "link/frames.h"
#include "link/link.h"
#include "link/link_observer.h"
#include "link/serial_port.h"
#include "model/logger_models.h"
#include "model/recording.h"

namespace dl::test {

using Bytes = std::vector<uint8_t>;

// Appends the checksum that makes the frame's 8-bit sum 0.
inline Bytes withChecksum(Bytes b) {
  b.push_back(frameChecksum(b.data(), static_cast<int>(b.size())));
  return b;
}
inline Bytes textReply(uint8_t letter, const std::string& text) {
  Bytes b{letter};
  for (int i = 0; i < 10; ++i) b.push_back(i < static_cast<int>(text.size()) ? static_cast<uint8_t>(text[i]) : 0);
  return withChecksum(b);
}
inline Bytes statusReply(uint32_t start, int16_t interval, int16_t count, char unit) {
  const auto u16 = static_cast<uint16_t>(interval), c16 = static_cast<uint16_t>(count);
  return withChecksum({'s', uint8_t(start >> 24), uint8_t(start >> 16), uint8_t(start >> 8), uint8_t(start),
                       uint8_t(u16 >> 8), uint8_t(u16), uint8_t(c16 >> 8), uint8_t(c16), uint8_t(unit)});
}
// A download block of `model` from the words of its records (padded with zero words).
inline Bytes downloadBlock(int model, const std::vector<std::vector<int16_t>>& records) {
  const int n = loggerModel(model)->blockRecords, v = loggerModel(model)->recordWords;
  Bytes b{'d'};
  for (int r = 0; r < n; ++r) {
    for (int w = 0; w < v; ++w) {
      int16_t x = r < static_cast<int>(records.size()) ? records[r][w] : 0;
      b.push_back(uint8_t(static_cast<uint16_t>(x) >> 8));
      b.push_back(uint8_t(x));
    }
  }
  return withChecksum(b);
}

// Serial ports 1..16 whose wire the test drives. Bytes the "logger" sends wait in an
// outbox until deliver() moves them into the input queue, as if they arrived between
// two ticks.
class FakeSerialPort : public SerialPort {
 public:
  struct Frame {
    int port;
    Bytes bytes;
  };

  std::array<bool, 17> present{};         // open() succeeds
  std::array<OpenFailure, 17> refusal{};  // why open() fails when not present (None: no such device)
  std::array<std::string, 17> refusalText{};
  std::array<std::string, 17> devices{};  // device names; empty: "fake<n>"
  std::array<bool, 17> isOpen{};
  std::array<bool, 17> unusable{};  // usable() says no even while open
  std::vector<Frame> written;
  std::vector<std::string> calls;  // "open 3", "close 3", "flushin 3", ...
  std::array<std::deque<uint8_t>, 17> inQ;
  std::deque<std::pair<int, Bytes>> outbox;  // chunks the logger has still to send
  std::function<void(int port, const Bytes& frame)> onWrite;

  bool open(int p) override {
    calls.push_back("open " + std::to_string(p));
    if (!present[p]) return false;
    isOpen[p] = true;
    return true;
  }
  void close(int p) override {
    calls.push_back("close " + std::to_string(p));
    isOpen[p] = false;
  }
  void flushInput(int p) override {
    calls.push_back("flushin " + std::to_string(p));
    inQ[p].clear();
  }
  void flushOutput(int p) override { calls.push_back("flushout " + std::to_string(p)); }
  bool usable(int p) override { return isOpen[p] && !unusable[p]; }
  int write(int p, const uint8_t* data, int count) override {
    Bytes b(data, data + count);
    written.push_back({p, b});
    calls.push_back("write " + std::to_string(p));
    if (onWrite && isOpen[p]) onWrite(p, b);
    return count;
  }
  int bytesWaiting(int p) override { return isOpen[p] ? static_cast<int>(inQ[p].size()) : 0; }
  int read(int p, uint8_t* buf, int count) override {
    int n = 0;
    while (n < count && !inQ[p].empty()) {
      buf[n++] = inQ[p].front();
      inQ[p].pop_front();
    }
    return n;
  }
  std::string deviceName(int p) const override { return devices[p].empty() ? "fake" + std::to_string(p) : devices[p]; }
  OpenFailure lastOpenFailure(int p) const override {
    if (present[p]) return OpenFailure::None;
    return refusal[p] == OpenFailure::None ? OpenFailure::NoSuchDevice : refusal[p];
  }
  std::string lastOpenError(int p) const override {
    if (present[p]) return "";
    return refusal[p] == OpenFailure::None ? "no such device" : refusalText[p];
  }

  // Bytes arrive on an open port and the receiver is told.
  void arrive(int p, const Bytes& b) {
    if (!isOpen[p]) return;
    inQ[p].insert(inQ[p].end(), b.begin(), b.end());
    if (onBytesWaiting) onBytesWaiting();
  }
  // Moves up to `chunks` chunks of the outbox onto the wire (all when negative).
  void deliver(int chunks = -1) {
    while (!outbox.empty() && chunks-- != 0) {
      auto [p, b] = outbox.front();
      outbox.pop_front();
      arrive(p, b);
    }
  }
  // Letters of the frames written, in order ("i", "s", ...), optionally of one port.
  std::string letters(int p = 0) const {
    std::string s;
    for (const auto& f : written)
      if (p == 0 || f.port == p) s += static_cast<char>(f.bytes[0]);
    return s;
  }
};

// A logger on one port of the fake: answers every command as a logger does.
struct FakeLogger {
  int port = 3;
  int model = 97;
  std::string id = "KX-007";
  std::string version;  // empty: the model string followed by "V1.05"
  uint32_t start = 60;
  int16_t interval = 10;
  int16_t count = 60;
  char unit = 'C';
  std::function<std::vector<int16_t>(int)> record;  // wire words of record n
  bool silent = false;
  std::function<void(std::vector<Bytes>&)> editBlocks;  // lets a test damage the stream
  std::function<void(Bytes&)> editReply;                // the same for every other reply
  std::vector<Bytes> lastClockAndId;                    // "C" and "I" frames received

  std::vector<int16_t> wordsOf(int n) const {
    if (record) return record(n);
    std::vector<int16_t> w;
    for (int k = 0; k < loggerModel(model)->recordWords; ++k) w.push_back(static_cast<int16_t>(700 + n + 100 * k));
    return w;
  }
  std::vector<Bytes> blocks() const {
    std::vector<Bytes> out;
    const int n = loggerModel(model)->blockRecords;
    const int total = count > 0 ? count : 0;
    for (int first = 0; first < total; first += n) {
      std::vector<std::vector<int16_t>> recs;
      for (int r = first; r < first + n && r < total; ++r) recs.push_back(wordsOf(r));
      out.push_back(downloadBlock(model, recs));
    }
    return out;
  }
  void attach(FakeSerialPort& fp) {
    fp.onWrite = [this, &fp](int p, const Bytes& f) {
      if (p != port || silent || frameSum(f.data(), static_cast<int>(f.size())) != 0) return;
      auto reply = [&](Bytes b) {
        if (editReply) editReply(b);
        fp.outbox.push_back({p, std::move(b)});
      };
      switch (f[0]) {
        case 'i': reply(textReply('i', id)); break;
        case 's': reply(statusReply(start, interval, count, unit)); break;
        case 'v':
          reply(textReply('v', version.empty() ? std::string(loggerModel(model)->name) + "V1.05" : version));
          break;
        case 'd': {
          auto b = blocks();
          if (editBlocks) editBlocks(b);
          for (auto& x : b) fp.outbox.push_back({p, x});
          break;
        }
        case 'Q':
          fp.outbox.clear();
          reply(withChecksum({'Q'}));
          break;
        case 'C':
        case 'I':
          lastClockAndId.push_back(f);
          reply(f);
          break;
      }
    };
  }
};

inline const char* outcomeName(LinkOutcome o) {
  switch (o) {
    case LinkOutcome::None: return "None";
    case LinkOutcome::Connected: return "Connected";
    case LinkOutcome::CannotConnect: return "CannotConnect";
    case LinkOutcome::DownloadOk: return "DownloadOk";
    case LinkOutcome::DownloadFailed: return "DownloadFailed";
    case LinkOutcome::SettingOk: return "SettingOk";
    case LinkOutcome::SettingFailed: return "SettingFailed";
  }
  return "?";
}

// An observer that writes the events a test reads in order into one list ("ended
// DownloadOk Download OK!", "warning Invalid port number!", "received 60", ...) and
// keeps the latest of the frequent ones (progress text, port line, port marks).
class RecordingObserver : public LinkObserver {
 public:
  std::vector<std::string> events;
  std::string progressText, endText, messageText, portLineText;
  uint32_t messageColour = 0;
  LinkOutcome endOutcome = LinkOutcome::None;
  int warningCount = 0;
  std::string warningDetail;               // of the last warning
  std::vector<LoggerDescription> replies;  // the description after each reply
  std::string replyLetters;                // the letter of each reply, in order
  LoggerDescription connectedLogger;
  Recording received;               // the last recording handed over
  std::array<int, 17> available{};  // -1: never reported
  std::array<int, 17> inUse{};
  const Link* link = nullptr;  // when set, asked for the failure cause as each outcome is told
  std::string causeWhenEnded;

  RecordingObserver() {
    available.fill(-1);
    inUse.fill(-1);
  }

  void conversationStarted(const std::string& text) override {
    progressText = text;
    events.push_back("started " + text);
  }
  void conversationProgress(const std::string& text) override { progressText = text; }
  void downloadProgress(int got, int announced) override {
    events.push_back("downloaded " + std::to_string(got) + "/" + std::to_string(announced));
  }
  void conversationEnded(LinkOutcome outcome, const std::string& text) override {
    endOutcome = outcome;
    endText = text;
    if (link) causeWhenEnded = link->failureCause();
    events.push_back(std::string("ended ") + outcomeName(outcome) + " " + text);
  }
  void loggerReplied(uint8_t reply, const LoggerDescription& soFar) override {
    replyLetters += static_cast<char>(reply);
    replies.push_back(soFar);
    events.push_back(std::string("replied ") + static_cast<char>(reply));
  }
  void loggerConnected(const LoggerDescription& logger) override {
    connectedLogger = logger;
    events.push_back("connected " + logger.id);
  }
  void recordsReceived(const Recording& recording) override {
    received = recording;
    events.push_back("received " + std::to_string(recording.size()));
  }
  void linkMessage(const std::string& text, uint32_t colour) override {
    messageText = text;
    messageColour = colour;
    events.push_back("message " + text +
                     (colour == kColourBlue  ? " [blue]"
                      : colour == kColourRed ? " [red]"
                                             : " [?]"));
  }
  void linkWarning(const std::string& text, const std::string& detail) override {
    ++warningCount;
    warningDetail = detail;
    events.push_back("warning " + text);
  }
  void portLine(const std::string& text) override { portLineText = text; }
  void portAvailability(int p, bool a) override { available[p] = a ? 1 : 0; }
  void portInUse(int p, bool u) override { inUse[p] = u ? 1 : 0; }

  bool saw(const std::string& e) const {
    for (const auto& x : events)
      if (x == e) return true;
    return false;
  }
  int count(const std::string& e) const {
    int n = 0;
    for (const auto& x : events) n += (x == e);
    return n;
  }
  // The events that begin with `prefix`, in order.
  std::vector<std::string> only(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& x : events)
      if (x.rfind(prefix, 0) == 0) out.push_back(x);
    return out;
  }
};

// A link over the fake port with one logger on port 3 (unless moved), ticked by hand.
struct LinkHarness {
  FakeSerialPort port;
  RecordingObserver seen;
  FakeLogger logger;
  std::unique_ptr<Link> link;
  int ticks = 0;
  int chunksPerTick = -1;  // bytes the logger sends between two ticks (-1: all)

  LinkHarness() {
    port.present[3] = true;
    logger.attach(port);
    link = std::make_unique<Link>(port, seen, 3);
    seen.link = link.get();
    link->usePort(3);
  }
  LinkState& st() { return link->state(); }
  void tick() {
    ++ticks;
    link->tick();
    port.deliver(chunksPerTick);
  }
  // Ticks until `done` holds or `limit` ticks have passed; returns the ticks taken.
  int tickUntil(const std::function<bool()>& done, int limit = 400) {
    int n = 0;
    while (!done() && n < limit) {
      tick();
      ++n;
    }
    return n;
  }
  // Tick numbers (1-based since the harness began) at which frames went out.
  std::vector<std::pair<int, char>> sent;
  void recordSends() {
    auto inner = port.onWrite;
    port.onWrite = [this, inner](int p, const Bytes& f) {
      sent.push_back({ticks, static_cast<char>(f[0])});
      if (inner) inner(p, f);
    };
  }
};

}  // namespace dl::test
