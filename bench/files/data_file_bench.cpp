// Loading and saving a full data file: 32000 records of a model-97 logger
// (six value columns), Celsius. Target on these machines: each under 15 ms.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "files/data_file.h"
#include "model/logger_clock.h"
#include "model/units.h"
#include "views/null_ui.h"

namespace {

using QuietUi = dl::NullUi;

std::unique_ptr<dl::RecordStore> fullStore() {
  auto s = std::make_unique<dl::RecordStore>();
  s->currProductId = 97;
  s->eUnit = 'C';
  s->eId = "BENCH-01";
  s->eSampleRate = 30;
  int32_t start = 0;
  dl::parseClockText("2024-03-14", "09:00:00", dl::kYearMonthDay, start);
  for (int i = 0; i < dl::kStoreCapacity; ++i) {
    s->arrcRtc[i] = start + i * 30;
    const int32_t tair = 650 + (i * 7) % 200;  // 65.0 .. 84.9 °F
    const int32_t rh = 300 + (i * 13) % 500;   // 30.0 .. 79.9 %
    const dl::ComputedReadings c = dl::computeDewPointAndWetBulb(tair, rh);
    s->at(dl::Tair, i) = tair;
    s->at(dl::RH, i) = rh;
    s->at(dl::DP, i) = c.dp;
    s->at(dl::WBT, i) = c.wbt;
    s->at(dl::CO, i) = i % 97 == 0 ? 32765 : i % 40;
    s->at(dl::CO2, i) = 400 + i % 1200;
  }
  s->loggedRecNo = dl::kStoreCapacity;
  s->eLengthNum = dl::kStoreCapacity;
  return s;
}

std::string scratchPath(const char* name) {
  return (std::filesystem::temp_directory_path() / (std::string(name) + "-" + std::to_string(::getpid()) + ".txt"))
      .string();
}

void BM_SaveDataFile(benchmark::State& state) {
  const auto store = fullStore();
  const std::string path = scratchPath("dl-bench-save");
  std::string error;
  for (auto _ : state) {
    if (!dl::saveDataFile(path, *store, dl::kYearMonthDay, &error)) state.SkipWithError(error.c_str());
  }
  std::remove(path.c_str());
}
BENCHMARK(BM_SaveDataFile)->Unit(benchmark::kMillisecond);

void BM_WriteDataFileText(benchmark::State& state) {
  const auto store = fullStore();
  for (auto _ : state) {
    std::string out;
    dl::writeDataFile(out, *store, dl::kYearMonthDay, "2024-03-15");
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_WriteDataFileText)->Unit(benchmark::kMillisecond);

void BM_LoadDataFile(benchmark::State& state) {
  const std::string path = scratchPath("dl-bench-load");
  std::string error;
  if (!dl::saveDataFile(path, *fullStore(), dl::kYearMonthDay, &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  auto store = std::make_unique<dl::RecordStore>();
  QuietUi ui;
  for (auto _ : state) {
    if (dl::load_file(path, *store, dl::kYearMonthDay, ui) != dl::LoadOutcome::Ok) state.SkipWithError("load failed");
  }
  std::remove(path.c_str());
}
BENCHMARK(BM_LoadDataFile)->Unit(benchmark::kMillisecond);

}  // namespace
