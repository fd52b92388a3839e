/*
 * Turns command-line options into a SimConfig and computes from that config the clock, block
 * counts, record words and text fields of a simulated logger. parseSimArgs splits each argument,
 * takesValue decides whether a value is due, and applyOption checks the value before storing it.
 * Record words come from integer waves plus hashed noise, so a record can be computed alone, in
 * any order, with the same result. No state is kept between calls. Model facts come from the
 * shared logger table, and helpers that find no model return 0, which their callers use to stop
 * early.
 */
#include "tools/logger-sim/sim_data.h"

#include <charconv>
#include <cstring>
#include <limits>
#include <span>

#include "model/logger_models.h"

namespace dl {

namespace {

// The model codes in the table's order, joined: "96|97|98|99" or "96, 97, 98 or 99".
std::string modelCodes(const char* between, const char* beforeLast) {
  std::string out;
  const std::span<const LoggerModel> models = loggerModels();
  for (std::size_t i = 0; i < models.size(); ++i) {
    if (i > 0) out += i + 1 == models.size() ? beforeLast : between;
    out += std::to_string(models[i].code);
  }
  return out;
}

// The whole text must be one number within lo..hi: spaces, a leading '+', trailing characters and
// overflow all fail. On failure `out` keeps its old value, so a default in SimConfig survives.
template <typename T>
bool parseInt(const std::string& text, T lo, T hi, T& out) {
  T v{};
  const char* first = text.data();
  const char* last = first + text.size();
  auto [p, ec] = std::from_chars(first, last, v);
  if (ec != std::errc() || p != last || text.empty() || v < lo || v > hi) return false;
  out = v;
  return true;
}

// Days from 1970-01-01 of a civil date (proleptic Gregorian).
int64_t daysFromCivil(int64_t y, int64_t m, int64_t d) {
  // January and February count as months of the previous year, which puts the leap day at the end
  // of the counted year. 2000-01-01 becomes year 1999 with era 4, yoe 399, doy 306 and doe 146037,
  // giving day 10957.
  y -= m <= 2 ? 1 : 0;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

bool isLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysInMonth(int y, int m) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && isLeap(y) ? 29 : kDays[m - 1];
}

uint64_t mix(uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

// Each input is mixed in before the next is added, so swapping index and word gives a different
// hash. Records use indexes from 0; reading() passes -1 to draw its phases apart from the noise.
uint64_t hashOf(uint32_t seed, int model, int64_t index, int word) {
  uint64_t h = mix(seed);
  h = mix(h ^ static_cast<uint64_t>(model));
  h = mix(h ^ static_cast<uint64_t>(index));
  return mix(h ^ static_cast<uint64_t>(word));
}

// A smooth periodic wave in -1000..1000 (a close rational approximation of a sine),
// in integers so that it is the same on every compiler.
int64_t wave(int64_t t, int64_t period) {
  // Each half period is a parabola-based arch, the second one negated. With period 480 and t =
  // 120, p is 14400 and the quotient 230400000 / 230400 = 1000; t = 360 gives -1000. The period
  // must be at least 2, or the divisor becomes 0.
  const int64_t half = period / 2;
  int64_t u = t % period;
  if (u < 0) u += period;
  const int64_t sign = u < half ? 1 : -1;
  if (u >= half) u -= half;
  const int64_t p = u * (half - u);
  return sign * (16000 * p) / (5 * half * half - 4 * p);
}

// Noise in -amp..amp for one word of one record.
int64_t noise(uint32_t seed, int model, int index, int word, int64_t amp) {
  return static_cast<int64_t>(hashOf(seed, model, index, word) % static_cast<uint64_t>(2 * amp + 1)) - amp;
}

// The channel a wire word carries: the model's recorded channels in channel order.
// A word past them (model 99's fifth, which the program passes over) carries a
// velocity reading, the one channel the panel offers that no record names.
int channelOfWord(int model, int word) {
  // The model must be in the table, since the pointer is used unchecked. simRecordWords keeps to
  // this: an unknown model has 0 words, so it never asks for a reading.
  const LoggerModel& m = *loggerModel(model);
  for (int ch = 0; ch < kChannelCount; ++ch)
    if (m.recorded[static_cast<std::size_t>(ch)] && word-- == 0) return ch;
  return AirVelocity;
}

int64_t clampTo(int64_t v, int64_t lo, int64_t hi) { return v < lo ? lo : v > hi ? hi : v; }

int16_t reading(const SimConfig& cfg, int index, int word) {
  // Each quantity drifts with a slow wave and a faster ripple, with phases taken
  // from the seed, plus a little noise.
  const uint64_t ph = hashOf(cfg.seed, cfg.model, -1, word);
  const int64_t t = index;
  // The phases use different parts of the hash, so the two waves start independently. Periods 480
  // and 97 share no factor, so their sum repeats only after 46560 records, more than the store
  // holds.
  const int64_t p1 = static_cast<int64_t>(ph % 480);
  const int64_t p2 = static_cast<int64_t>((ph >> 20) % 97);
  const int64_t slow = wave(t + p1, 480);
  const int64_t ripple = wave(t + p2, 97);
  int64_t v = 0;
  switch (channelOfWord(cfg.model, word)) {
    case AirTemp:
      v = clampTo(725 + (55 * slow + 15 * ripple) / 1000 + noise(cfg.seed, cfg.model, index, word, 2), 650, 800);
      break;
    case Humidity:
      v = clampTo(475 + (130 * slow + 40 * ripple) / 1000 + noise(cfg.seed, cfg.model, index, word, 3), 300, 650);
      break;
    case CarbonMonoxide:
      // Here the clamp does real work: the waves and noise can reach 7 - 8 - 1 = -2 or 7 + 8 + 1 =
      // 16. The other channels stay inside their limits by themselves, for example 653..797 for
      // AirTemp.
      v = clampTo(7 + (6 * slow + 2 * ripple) / 1000 + noise(cfg.seed, cfg.model, index, word, 1), 0, 15);
      break;
    case CarbonDioxide:
      v = clampTo(950 + (450 * slow + 80 * ripple) / 1000 + noise(cfg.seed, cfg.model, index, word, 5), 400, 1500);
      break;
    case AirVelocity:
      v = clampTo(25 + (18 * slow + 4 * ripple) / 1000 + noise(cfg.seed, cfg.model, index, word, 2), 0, 50);
      break;
  }
  return static_cast<int16_t>(v);
}

// Must list the same names as applyOption: a name found only here would be accepted and silently
// ignored, and one found only there would be reported as unknown.
bool takesValue(const char* name) {
  static constexpr const char* kValued[] = {
      "model",      "id",          "version",      "start",       "interval",
      "unit",       "records",     "seed",         "link",        "bad-checksum-block",
      "drop-block", "stray-bytes", "unplug-after", "reply-delay", "error-spacing"};
  for (const char* v : kValued)
    if (std::strcmp(v, name) == 0) return true;
  return false;
}

bool applyOption(const std::string& name, const std::string& value, SimConfig& cfg, std::string& error) {
  auto bad = [&](const char* what) {
    error = "--" + name + ": " + what + " (got \"" + value + "\")";
    return false;
  };
  if (name == "model") {
    const std::string expected = "expected " + modelCodes(", ", " or ");
    int model = 0;
    if (!parseInt(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), model) ||
        !isValidModel(model))
      return bad(expected.c_str());
    cfg.model = model;
  } else if (name == "id") {
    if (value.size() > 10) return bad("at most 10 characters");
    cfg.id = value;
  } else if (name == "version") {
    if (value.size() > 10) return bad("at most 10 characters");
    cfg.version = value;
  } else if (name == "start") {
    uint32_t clock = 0;
    // The parsed clock is dropped and the text is kept; simStartClock parses it again when the
    // number is needed.
    if (!parseSimStart(value, clock)) return bad("expected \"YYYY-MM-DD HH:MM:SS\", years 2000 to 2135");
    cfg.start = value;
  } else if (name == "interval") {
    if (!parseInt(value, -32768, 32767, cfg.interval)) return bad("expected -32768..32767");
  } else if (name == "unit") {
    if (value != "C" && value != "F" && value != "c" && value != "f") return bad("expected C or F");
    cfg.unit = value[0];
  } else if (name == "records") {
    if (!parseInt(value, -32768, 32767, cfg.records)) return bad("expected -32768..32767");
  } else if (name == "seed") {
    // The bounds make the parse unsigned, so "-1" is refused instead of wrapping to a large seed.
    if (!parseInt(value, 0u, std::numeric_limits<uint32_t>::max(), cfg.seed)) return bad("expected 0..4294967295");
  } else if (name == "link") {
    if (value.empty()) return bad("expected a path");
    cfg.link = value;
  } else if (name == "bad-checksum-block") {
    // Blocks count from 1, so 0, the stored value for "none", cannot be given on the command line.
    if (!parseInt(value, 1, 1000000, cfg.badChecksumBlock)) return bad("expected a block number from 1");
  } else if (name == "drop-block") {
    if (!parseInt(value, 1, 1000000, cfg.dropBlock)) return bad("expected a block number from 1");
  } else if (name == "stray-bytes") {
    if (!parseInt(value, 0, 10000, cfg.strayBytes)) return bad("expected 0..10000");
  } else if (name == "unplug-after") {
    if (!parseInt(value, 0, 1000000, cfg.unplugAfter)) return bad("expected a block count from 0");
  } else if (name == "reply-delay") {
    if (!parseInt(value, 0, 600000, cfg.replyDelayMs)) return bad("expected milliseconds, 0..600000");
  } else if (name == "error-spacing") {
    // The lower bound of 1 matters: simRecordWords divides by this value.
    if (!parseInt(value, 1, 10000, cfg.errorSpacing)) return bad("expected 1..10000");
  }
  return true;
}

}  // namespace

std::string simUsage() {
  return "usage: logger-sim [--model " + modelCodes("|", "|") +
         "] [--id TEXT] [--version TEXT]\n"
         "                  [--start \"YYYY-MM-DD HH:MM:SS\"] [--interval SECONDS] [--unit C|F]\n"
         "                  [--records N] [--seed N] [--errors] [--link PATH] [--pace]\n"
         "                  [--bad-checksum-block K] [--drop-block K] [--silent]\n"
         "                  [--stray-bytes N] [--unplug-after K] [--reply-delay MS]\n"
         "                  [--error-spacing K]\n"
         "       logger-sim --version\n"
         "Serves a simulated logger on a pseudo-terminal and prints its device path.\n"
         "--version TEXT sets the logger's version reply; --version alone prints this\n"
         "program's version.\n";
}

// Arguments are applied from left to right, so a repeated option takes its last value. After a
// failure cfg still holds the options that came before the bad one.
bool parseSimArgs(int argc, const char* const* argv, SimConfig& cfg, std::string& error) {
  error.clear();
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") return false;
    if (arg.rfind("--", 0) != 0) {
      error = "unexpected argument \"" + arg + "\"";
      return false;
    }
    std::string name = arg.substr(2);
    std::string value;
    bool hasValue = false;
    // Only the first '=' splits, so a value may contain more of them. "--id=" gives an explicit
    // empty value and does not consume the next argument.
    if (auto eq = name.find('='); eq != std::string::npos) {
      value = name.substr(eq + 1);
      name = name.substr(0, eq);
      hasValue = true;
    }
    if (name == "errors" || name == "pace" || name == "silent") {
      if (hasValue) {
        error = "--" + name + " takes no value";
        return false;
      }
      if (name == "errors") cfg.errors = true;
      if (name == "pace") cfg.pace = true;
      if (name == "silent") cfg.silent = true;
      continue;
    }
    if (!takesValue(name.c_str())) {
      error = "unknown option \"" + arg + "\"";
      return false;
    }
    if (!hasValue) {
      if (i + 1 >= argc) {
        error = "--" + name + " needs a value";
        return false;
      }
      // The next argument is taken whatever it looks like, which lets "--interval -5" work; it
      // also means "--id --pace" sets the ID to "--pace".
      value = argv[++i];
    }
    if (!applyOption(name, value, cfg, error)) return false;
  }
  return true;
}

bool parseSimStart(const std::string& text, uint32_t& out) {
  // Exactly "YYYY-MM-DD HH:MM:SS".
  static constexpr char kShape[] = "dddd-dd-dd dd:dd:dd";
  // The length check comes first so that the loop can index kShape with the positions of text.
  // Once the shape matches, num() can convert digits without checks of its own.
  if (text.size() != sizeof(kShape) - 1) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (kShape[i] == 'd' ? (c < '0' || c > '9') : c != kShape[i]) return false;
  }
  auto num = [&](std::size_t pos, std::size_t len) {
    int v = 0;
    for (std::size_t i = pos; i < pos + len; ++i) v = v * 10 + (text[i] - '0');
    return v;
  };
  const int y = num(0, 4), mo = num(5, 2), d = num(8, 2);
  const int h = num(11, 2), mi = num(14, 2), s = num(17, 2);
  // The month is tested before daysInMonth uses it as an array index. The year limit keeps the
  // result in 32 bits: the last second of 2135 is 4291747199, below 4294967296.
  if (y < 2000 || y > 2135 || mo < 1 || mo > 12 || d < 1 || d > daysInMonth(y, mo) || h > 23 || mi > 59 || s > 59)
    return false;
  const int64_t days = daysFromCivil(y, mo, d) - daysFromCivil(2000, 1, 1);
  // The default start, 2024-03-14 09:00:00, is 8839 days and 32400 seconds, so 763722000.
  out = static_cast<uint32_t>(days * 86400 + h * 3600 + mi * 60 + s);
  return true;
}

uint32_t simStartClock(const SimConfig& cfg) {
  uint32_t clock = 0;
  return parseSimStart(cfg.start, clock) ? clock : 0;
}

int simRecordsPerBlock(int model) {
  const LoggerModel* m = loggerModel(model);
  return m ? m->blockRecords : 0;
}

int simWordsPerRecord(int model) {
  const LoggerModel* m = loggerModel(model);
  return m ? m->recordWords : 0;
}

int simServedRecords(const SimConfig& cfg) { return static_cast<int>(clampTo(cfg.records, 0, kSimStoreCapacity)); }

// Rounds up so that a partly filled last block counts. With 8 records per block, 100 records give
// 107 / 8 = 13 blocks: 12 full ones and one for the remaining 4.
int simBlockCount(const SimConfig& cfg) {
  const int n = simRecordsPerBlock(cfg.model);
  return n == 0 ? 0 : (simServedRecords(cfg) + n - 1) / n;
}

std::vector<int16_t> simRecordWords(const SimConfig& cfg, int index) {
  const int words = simWordsPerRecord(cfg.model);
  std::vector<int16_t> out(static_cast<std::size_t>(words));
  for (int w = 0; w < words; ++w) out[static_cast<std::size_t>(w)] = reading(cfg, index, w);
  // With errorSpacing 10, record 70 has k = 7 and gets the first error, while record 75 is left
  // alone. The four cases end in different digits of k (7, 3, 9 and 1), so a record carries at
  // most one error.
  if (cfg.errors && words > 0 && index % cfg.errorSpacing == 0) {
    const int k = index / cfg.errorSpacing;
    if (k % 20 == 7) out[0] = 32731;
    if (k % 20 == 13) out[1] = 32763;
    if (k % 50 == 29) out[static_cast<std::size_t>(words - 1)] = 32767;
    // Needs a record of at least three words. In a three-word record this is also the last word,
    // the one the k % 50 == 29 case replaces.
    if (k % 50 == 41) out[2] = 32667;
  }
  return out;
}

// Cuts as well as pads, because a config filled in directly has not passed the option parser's
// length check. The result is 10 bytes, NULs included, so its size() is not the text length.
std::string simIdField(const SimConfig& cfg) {
  std::string f = cfg.id.substr(0, 10);
  f.resize(10, '\0');
  return f;
}

std::string simVersionField(const SimConfig& cfg) {
  std::string f = cfg.version;
  const LoggerModel* m = loggerModel(cfg.model);
  // An unknown model with no version text leaves f empty, and the field becomes ten NULs. The
  // suffix takes 5 characters, so a model name longer than 5 would have it cut below.
  if (f.empty() && m) f = std::string(m->name) + "V1.05";
  f = f.substr(0, 10);
  f.resize(10, '\0');
  return f;
}

}  // namespace dl
