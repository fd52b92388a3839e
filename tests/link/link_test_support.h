// Test doubles for the link: a serial port whose wire the test controls, a logger
// that answers on it, and user-interface services that record every call.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "files/settings.h"
#include "link/frames.h"
#include "link/link.h"
#include "link/serial_port.h"
#include "model/channels.h"
#include "model/record_store.h"
#include "views/ui_services.h"

namespace dl::test {

using Bytes = std::vector<uint8_t>;

// Appends the checksum that makes the frame's 8-bit sum 0.
inline Bytes withLRC(Bytes b) {
  b.push_back(genLRC(b.data(), static_cast<int>(b.size())));
  return b;
}
inline Bytes textReply(uint8_t letter, const std::string& text) {
  Bytes b{letter};
  for (int i = 0; i < 10; ++i) b.push_back(i < static_cast<int>(text.size()) ? static_cast<uint8_t>(text[i]) : 0);
  return withLRC(b);
}
inline Bytes statusReply(uint32_t start, int16_t interval, int16_t count, char unit) {
  const auto u16 = static_cast<uint16_t>(interval), c16 = static_cast<uint16_t>(count);
  return withLRC({'s', uint8_t(start >> 24), uint8_t(start >> 16), uint8_t(start >> 8), uint8_t(start),
                  uint8_t(u16 >> 8), uint8_t(u16), uint8_t(c16 >> 8), uint8_t(c16), uint8_t(unit)});
}
// A download block of `model` from the words of its records (padded with zero words).
inline Bytes downloadBlock(int model, const std::vector<std::vector<int16_t>>& records) {
  const int n = kBlockRecords[model - 96], v = kRecordWords[model - 96];
  Bytes b{'d'};
  for (int r = 0; r < n; ++r) {
    for (int w = 0; w < v; ++w) {
      int16_t x = r < static_cast<int>(records.size()) ? records[r][w] : 0;
      b.push_back(uint8_t(static_cast<uint16_t>(x) >> 8));
      b.push_back(uint8_t(x));
    }
  }
  return withLRC(b);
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

  std::array<bool, 17> exists{};     // OpenComConfig succeeds
  std::array<bool, 17> open{};
  std::array<bool, 17> statFails{};  // GetComStat reports the port unusable
  std::vector<Frame> written;
  std::vector<std::string> calls;    // "open 3", "close 3", "flushin 3", ...
  std::array<std::deque<uint8_t>, 17> inQ;
  std::deque<std::pair<int, Bytes>> outbox;  // chunks the logger has still to send
  std::function<void(int port, const Bytes& frame)> onWrite;

  int OpenComConfig(int p) override {
    calls.push_back("open " + std::to_string(p));
    if (!exists[p]) return -1;
    open[p] = true;
    return 0;
  }
  void CloseCom(int p) override {
    calls.push_back("close " + std::to_string(p));
    open[p] = false;
  }
  void FlushInQ(int p) override {
    calls.push_back("flushin " + std::to_string(p));
    inQ[p].clear();
  }
  void FlushOutQ(int p) override { calls.push_back("flushout " + std::to_string(p)); }
  int GetComStat(int p) override { return open[p] && !statFails[p] ? 0 : -1; }
  int ComWrt(int p, const uint8_t* data, int count) override {
    Bytes b(data, data + count);
    written.push_back({p, b});
    calls.push_back("write " + std::to_string(p));
    if (onWrite && open[p]) onWrite(p, b);
    return count;
  }
  int GetInQLen(int p) override { return open[p] ? static_cast<int>(inQ[p].size()) : 0; }
  int ComRd(int p, uint8_t* buf, int count) override {
    int n = 0;
    while (n < count && !inQ[p].empty()) {
      buf[n++] = inQ[p].front();
      inQ[p].pop_front();
    }
    return n;
  }
  std::string deviceName(int p) const override { return "fake" + std::to_string(p); }
  OpenFailure lastOpenFailure(int p) const override {
    return exists[p] ? OpenFailure::None : OpenFailure::NoSuchDevice;
  }
  std::string lastOpenError(int p) const override { return exists[p] ? "" : "no such device"; }

  // Bytes arrive on an open port and the receiver is told.
  void arrive(int p, const Bytes& b) {
    if (!open[p]) return;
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
  std::vector<Bytes> lastClockAndId;                    // "C" and "I" frames received

  std::vector<int16_t> wordsOf(int n) const {
    if (record) return record(n);
    std::vector<int16_t> w;
    for (int k = 0; k < kRecordWords[model - 96]; ++k) w.push_back(static_cast<int16_t>(700 + n + 100 * k));
    return w;
  }
  std::vector<Bytes> blocks() const {
    std::vector<Bytes> out;
    const int n = kBlockRecords[model - 96];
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
      if (p != port || silent || check_LRC(f.data(), static_cast<int>(f.size())) != 0) return;
      switch (f[0]) {
        case 'i': fp.outbox.push_back({p, textReply('i', id)}); break;
        case 's': fp.outbox.push_back({p, statusReply(start, interval, count, unit)}); break;
        case 'v':
          fp.outbox.push_back({p, textReply('v', version.empty() ? std::string(kModelName[model - 96]) + "V1.05" : version)});
          break;
        case 'd': {
          auto b = blocks();
          if (editBlocks) editBlocks(b);
          for (auto& x : b) fp.outbox.push_back({p, x});
          break;
        }
        case 'Q':
          fp.outbox.clear();
          fp.outbox.push_back({p, withLRC({'Q'})});
          break;
        case 'C':
        case 'I':
          lastClockAndId.push_back(f);
          fp.outbox.push_back({p, f});
          break;
      }
    };
  }
};

// User-interface services that write every call into one list, in order.
class RecordingUi : public UiServices {
 public:
  std::vector<std::string> events;
  bool confirmAnswer = true;
  std::string statusText, portLine, progressText;
  uint32_t statusColour = 0;
  int popupCount = 0;

  void sendUserMessage(const std::string& text, uint32_t colour) override {
    statusText = text;
    statusColour = colour;
    events.push_back("status " + text + (colour == kColourBlue ? " [blue]" : colour == kColourRed ? " [red]" : " [?]"));
  }
  void setPortLine(const std::string& text) override { portLine = text; }
  void messagePopup(const std::string& title, const std::string& text) override {
    ++popupCount;
    events.push_back("popup " + title + " " + text);
  }
  bool confirmPopup(const std::string& title, const std::string& text) override {
    events.push_back("confirm " + title + " " + text);
    return confirmAnswer;
  }
  void installProgressPopup(const std::string& text) override {
    progressText = text;
    events.push_back("progress " + text);
  }
  void removeProgressPopup() override { events.push_back("progress removed"); }
  void setProgressText(const std::string& text) override { progressText = text; }
  void setDownloadProgress(int received, int announced) override {
    events.push_back("downloaded " + std::to_string(received) + "/" + std::to_string(announced));
  }
  void setPortAvailable(int p, bool a) override { avail[p] = a ? 1 : 0; }
  void setPortChecked(int p, bool c) override { checked[p] = c ? 1 : 0; }
  void setLoggerIdBox(const std::string& id) override { events.push_back("idbox " + id); }
  void updatPannel() override { events.push_back("updatPannel"); }
  void updatUnit() override { events.push_back("updatUnit"); }
  void setFile_description() override { events.push_back("setFile_description"); }
  void chartMinMax_Map_process() override { events.push_back("chartMinMax_Map_process"); }
  void update_chart(bool r) override { events.push_back(std::string("update_chart ") + (r ? "1" : "0")); }
  void update_table(bool f) override { events.push_back(std::string("update_table ") + (f ? "1" : "0")); }

  std::array<int, 17> avail{};    // -1 never set
  std::array<int, 17> checked{};

  RecordingUi() {
    avail.fill(-1);
    checked.fill(-1);
  }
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
};

// A link over the fake port with one logger on port 3 (unless moved), ticked by hand.
struct LinkHarness {
  std::unique_ptr<RecordStore> store = std::make_unique<RecordStore>();
  Settings settings;
  FakeSerialPort port;
  RecordingUi ui;
  FakeLogger logger;
  std::unique_ptr<Link> link;
  int ticks = 0;
  int chunksPerTick = -1;  // bytes the logger sends between two ticks (-1: all)

  LinkHarness() {
    settings.portNo = 3;
    port.exists[3] = true;
    logger.attach(port);
    link = std::make_unique<Link>(*store, settings, port, ui);
    link->openCMPort(3);
  }
  LinkState& st() { return link->state(); }
  void tick() {
    ++ticks;
    link->timeTickCallBack();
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
