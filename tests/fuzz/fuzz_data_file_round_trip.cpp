// Fuzz target: any recording written as a data file and read back.
//
// The input is a recording: model, unit, ID, interval and records are taken from
// its bytes. What is read back from the file written must be that recording: the
// same description (the file carries no start clock nor version, and an empty ID
// reads as the cleared one), every clock value (of the years the calendar reads),
// and every reading (a Celsius
// temperature, converted twice, to within a tenth of a degree Fahrenheit).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "files/data_file.h"
#include "files/unit_channels.h"
#include "model/logger_clock.h"
#include "model/logger_models.h"

namespace {

void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "fuzz_data_file_round_trip: %s\n", what);
    std::abort();
  }
}

// The input's bytes, taken in turn; zeros once they are used up.
class Bytes {
 public:
  Bytes(const uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
  uint32_t u32() {
    uint32_t v = 0;
    for (int k = 0; k < 4; ++k) v = v << 8 | byte();
    return v;
  }
  int16_t s16() { return static_cast<int16_t>(byte() << 8 | byte()); }
  bool left() const { return at_ < size_; }

 private:
  const uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// Units a logger shows: the two letters in both cases, or any other visible character.
char unitFrom(uint8_t b) {
  static constexpr char kUnits[] = {'C', 'F', 'c', 'f'};
  return b < 128 ? kUnits[b % 4] : static_cast<char>('!' + b % 94);
}

// The clock values whose date text reads back: the calendar writes dates through
// 2100 but reads years up to 2099.
constexpr uint32_t kReadableClocks = 36525u * 86400u;  // 2000-01-01 to 2100-01-01

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  Bytes in(data, size);
  dl::LoggerDescription d;
  d.model = dl::loggerModels()[in.byte() % dl::loggerModels().size()].code;
  d.unit = unitFrom(in.byte());
  d.id.clear();
  for (std::size_t n = in.byte() % (dl::kIdMaxLength + 1); n > 0; --n) d.id.push_back(static_cast<char>(in.byte()));
  d.sampleInterval = static_cast<int32_t>(in.u32());
  const dl::DateOrder dateOrder = dl::kDateOrders[in.byte() % 3];

  dl::RecordingBuilder builder(d);
  while (in.left() && !builder.full()) {
    const dl::LoggerClock clock = in.u32() % kReadableClocks;
    dl::ChannelReadings readings{};
    for (int ch = 0; ch < dl::kChannelCount; ++ch)
      if (dl::modelHasChannel(d.model, ch)) readings[static_cast<std::size_t>(ch)] = in.s16();
    builder.append(clock, readings);
  }
  builder.description().announcedCount = builder.size();
  const dl::Recording written = builder.finish();

  std::string text;
  dl::writeDataFile(text, written, dateOrder, "01-02-2024");
  const dl::DataFileRead r = dl::readDataFile(text, dateOrder);
  if (r.outcome != dl::DataFileOutcome::Ok) std::fprintf(stderr, "%s\n", r.reason.c_str());
  check(r.outcome == dl::DataFileOutcome::Ok, "our own file does not read back whole");
  const dl::Recording& back = r.recording;
  dl::LoggerDescription expected = written.description();
  if (expected.id.empty()) expected.id = dl::LoggerDescription{}.id;
  expected.startClock = back.description().startClock;
  check(back.description() == expected, "the description changed");
  check(back.size() == written.size(), "records lost or gained");
  for (int i = 0; i < back.size(); ++i) {
    check(back.clock(i) == written.clock(i), "a clock value changed");
    for (int ch = 0; ch < dl::kChannelCount; ++ch) {
      const int32_t was = written.reading(ch, i), is = back.reading(ch, i);
      const bool converted = expected.isCelsius() && dl::followsTemperatureUnit(ch) && !dl::isErrorReading(was);
      if (converted)
        check(is >= was - 1 && is <= was + 1, "a Celsius temperature moved by more than a tenth");
      else
        check(is == was, "a reading changed");
    }
  }
  return 0;
}
