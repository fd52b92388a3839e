// What the simulated logger holds and says about itself: its configuration (the
// command-line options), its fixed reply fields and its deterministic readings.
// End-to-end tests link this library to know every value the simulator sends.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace dl {

// Most records the simulated logger can hold: every count the status reply can
// announce is served in full.
constexpr int kSimStoreCapacity = 32767;

struct SimConfig {
  int model = 97;                             // 96, 97, 98 or 99
  std::string id = "SIM-001";                 // up to 10 characters
  std::string version;                        // empty: model string + "V1.05"
  std::string start = "2024-03-14 09:00:00";  // "YYYY-MM-DD HH:MM:SS"
  int interval = 60;                          // seconds, -32768..32767
  char unit = 'C';                            // 'C' or 'F'
  int records = 100;                          // announced count, -32768..32767
  uint32_t seed = 1;
  bool errors = false;       // sprinkle error readings (see simRecordWords)
  std::string link;          // symlink to the slave; empty: none
  bool pace = false;         // emulate 19200 baud, 10 bit times a byte
  int badChecksumBlock = 0;  // 1-based block sent with a wrong checksum; 0: none
  int dropBlock = 0;         // 1-based block left out of the stream; 0: none
  bool silent = false;       // never answer
  int strayBytes = 0;        // bytes that begin no reply, before every reply and block
  int unplugAfter = -1;      // blocks sent before going dead; -1: never
  int replyDelayMs = 0;      // wait before each reply (before the stream as a whole)
  int errorSpacing = 1;      // with errors: only every K-th record can carry one
};

// Parses the command line (argv[0] is the program). Returns false with a message
// in `error` on a usage error; `--help` also returns false, with an empty error.
bool parseSimArgs(int argc, const char* const* argv, SimConfig& cfg, std::string& error);
// The usage text.
std::string simUsage();

// Compact clock value of a "YYYY-MM-DD HH:MM:SS" text: seconds since
// 2000-01-01 00:00:00. False when the text is not such a time from 2000 to 2135.
bool parseSimStart(const std::string& text, uint32_t& out);
// The status reply's start time for cfg.start (0 when it does not parse).
uint32_t simStartClock(const SimConfig& cfg);

// Records per download block and 16-bit words per record of a model.
int simRecordsPerBlock(int model);
int simWordsPerRecord(int model);
// Records actually sent: the announced count, clamped to 0..kSimStoreCapacity.
int simServedRecords(const SimConfig& cfg);
// Download blocks the full stream holds (before any block is dropped).
int simBlockCount(const SimConfig& cfg);

// The wire words of record `index`, in wire order:
//   96: Tair, CO, CO2          97: Tair, RH, CO, CO2
//   98: Tair, RH, CO2          99: Tair, RH, CO, CO2, Vel
// Tair in tenths of a degree F (about 650..800), RH in tenths of % (300..650),
// CO 0..15 ppm, CO2 400..1500 ppm, Vel in tenths (0..50). A function of seed, model,
// index and word only. With cfg.errors, words are replaced by error readings, where
// k = index / cfg.errorSpacing for the indexes divisible by cfg.errorSpacing:
//   k % 20 == 7       word 0 (Tair)        = 32731
//   k % 20 == 13      word 1               = 32763
//   k % 50 == 29      last word            = 32767
//   k % 50 == 41      word 2               = 32667
std::vector<int16_t> simRecordWords(const SimConfig& cfg, int index);

// The 10-byte ID and version fields of a fresh simulator (NUL-padded).
std::string simIdField(const SimConfig& cfg);
std::string simVersionField(const SimConfig& cfg);

}  // namespace dl
