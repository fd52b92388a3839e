// Fuzz target: the data-file reader, and the writer on what it read.
//
// Whatever the input, reading must end with a defined outcome and a reason of one
// line exactly when it is not Ok; a file that is not a data file gives the empty
// recording; a file that announces records and gives none is never Ok; what was
// read, written and read again is a fixed point of the writer.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>

#include "files/data_file.h"
#include "model/logger_clock.h"

namespace {

void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "fuzz_data_file: %s\n", what);
    std::abort();
  }
}

std::string written(const dl::Recording& recording, dl::DateOrder dateOrder) {
  std::string out;
  dl::writeDataFile(out, recording, dateOrder, "01-02-2024");
  return out;
}

// Reads one of our own files: it must always be taken as a data file.
dl::Recording readOwn(const std::string& text, dl::DateOrder dateOrder) {
  dl::DataFileRead r = dl::readDataFile(text, dateOrder);
  check(r.hasRecording(), "own file refused");
  return std::move(r.recording);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const dl::DateOrder dateOrder = dl::kDateOrders[size % 3];
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  const dl::DataFileRead r = dl::readDataFile(bytes, dateOrder);
  check(r.outcome != dl::DataFileOutcome::CannotRead, "bytes that cannot be read");
  check((r.outcome == dl::DataFileOutcome::Ok) == r.reason.empty(), "a reason without a failure, or none for one");
  check(r.reason.find_first_of("\r\n") == std::string::npos, "a reason of more than one line");
  if (!r.hasRecording()) {
    check(r.recording.empty() && r.recording.description() == dl::LoggerDescription{},
          "a refused file gave a recording");
    return 0;
  }
  const dl::Recording& rec = r.recording;
  check(dl::isValidModel(rec.model()), "model code out of range");
  // A record line takes a word and a blank or line end at the least.
  check(rec.size() >= 0 && static_cast<std::size_t>(rec.size()) <= size / 2, "more records than the bytes hold lines");
  check(rec.description().id.size() <= dl::kIdMaxLength, "ID too long");
  check(!(r.outcome == dl::DataFileOutcome::Ok && rec.empty() && rec.description().announcedCount > 0),
        "announced records, none read, and Ok");
  for (int i = 0; i < rec.size(); ++i)
    for (int ch = 0; ch < dl::kChannelCount; ++ch)
      check(rec.reading(ch, i) >= -32768 && rec.reading(ch, i) <= 32767, "reading beyond a raw reading");

  // Written, read and written again, the text settles at once.
  const std::string first = written(rec, dateOrder);
  const std::string second = written(readOwn(first, dateOrder), dateOrder);
  check(written(readOwn(second, dateOrder), dateOrder) == second, "writing what was read is not stable");
  return 0;
}
