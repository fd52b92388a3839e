// Fuzz target: the data-file reader, and the writer on what it read.
//
// Whatever the input, reading must end with a defined outcome; a refused or
// unopenable file leaves the store alone; what was read, written and read again
// is a fixed point of the writer.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "files/data_file.h"
#include "model/logger_clock.h"
#include "views/null_ui.h"

namespace {

using QuietUi = dl::NullUi;

void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "fuzz_data_file: %s\n", what);
    std::abort();
  }
}

dl::LoadOutcome loadBytes(const void* data, std::size_t size, dl::RecordStore& store, int dateFormat) {
  QuietUi ui;
  // fmemopen cannot open an empty buffer everywhere; an empty file is a file
  // without lines, which /dev/null gives.
  std::FILE* f = size > 0 ? fmemopen(const_cast<void*>(data), size, "rb") : std::fopen("/dev/null", "rb");
  check(f != nullptr, "cannot open the input");
  const dl::LoadOutcome r = dl::load_file(f, "input", store, dateFormat, ui);
  std::fclose(f);
  return r;
}

std::string written(const dl::RecordStore& store, int dateFormat) {
  std::string out;
  dl::writeDataFile(out, store, dateFormat, "01-02-2024");
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static const auto store = std::make_unique<dl::RecordStore>();
  static const auto again = std::make_unique<dl::RecordStore>();
  const int dateFormat = static_cast<int>(size % 3);

  // Mark the store, so that a refusal can be seen to leave it alone.
  store->clearFile_InfoData();
  store->eId = "BEFORE";
  store->loggedRecNo = 1;
  store->at(dl::Tair, 0) = 1234;
  const dl::LoadOutcome r = loadBytes(data, size, *store, dateFormat);
  if (r == dl::LoadOutcome::Refused || r == dl::LoadOutcome::CannotOpen) {
    check(store->eId == "BEFORE" && store->loggedRecNo == 1 && store->at(dl::Tair, 0) == 1234,
          "a refused file changed the store");
    return 0;
  }
  check(dl::isValidModel(store->currProductId), "model code out of range");
  check(store->loggedRecNo >= 0 && store->loggedRecNo <= dl::kStoreCapacity, "record count out of range");
  check(store->eId.size() <= dl::kIdMaxLength, "ID too long");
  for (int i = 0; i < store->loggedRecNo; ++i)
    for (int ch = 0; ch < dl::kChannelCount; ++ch)
      check(store->at(ch, i) >= -32768 && store->at(ch, i) <= 32767, "reading beyond a raw reading");

  // Written, read and written again, the text settles at once.
  const std::string first = written(*store, dateFormat);
  check(loadBytes(first.data(), first.size(), *again, dateFormat) != dl::LoadOutcome::Refused, "own file refused");
  const std::string second = written(*again, dateFormat);
  check(loadBytes(second.data(), second.size(), *again, dateFormat) != dl::LoadOutcome::Refused, "own file refused");
  check(written(*again, dateFormat) == second, "writing what was read is not stable");
  return 0;
}
