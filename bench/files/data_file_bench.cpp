// Loading and saving a full data file: 32000 records of a model-97 logger
// (six value columns), Celsius. Target on these machines: each under 15 ms.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/support/bench_recordings.h"
#include "files/data_file.h"
#include "model/logger_clock.h"
#include "model/units.h"

namespace {

std::string scratchPath(const char* name) {
  return (std::filesystem::temp_directory_path() / (std::string(name) + "-" + std::to_string(::getpid()) + ".txt"))
      .string();
}

void BM_SaveDataFile(benchmark::State& state) {
  const dl::Recording recording = dl::bench::fileRecording();
  const std::string path = scratchPath("dl-bench-save");
  std::string error;
  for (auto _ : state) {
    if (!dl::saveDataFile(path, recording, dl::kYearMonthDay, &error)) state.SkipWithError(error.c_str());
  }
  std::remove(path.c_str());
}
BENCHMARK(BM_SaveDataFile)->Unit(benchmark::kMillisecond);

void BM_WriteDataFileText(benchmark::State& state) {
  const dl::Recording recording = dl::bench::fileRecording();
  for (auto _ : state) {
    std::string out;
    dl::writeDataFile(out, recording, dl::kYearMonthDay, "2024-03-15");
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_WriteDataFileText)->Unit(benchmark::kMillisecond);

void loadDataFile(benchmark::State& state, const dl::Recording& recording, int dateOrder) {
  const std::string path = scratchPath("dl-bench-load");
  std::string error;
  if (!dl::saveDataFile(path, recording, dateOrder, &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (auto _ : state) {
    const dl::DataFileRead r = dl::readDataFileAt(path, dateOrder);
    if (r.outcome != dl::DataFileOutcome::Ok) state.SkipWithError(r.reason.c_str());
    benchmark::DoNotOptimize(r.recording.clocks());
  }
  std::remove(path.c_str());
}

void BM_LoadDataFile(benchmark::State& state) { loadDataFile(state, dl::bench::fileRecording(), dl::kYearMonthDay); }
BENCHMARK(BM_LoadDataFile)->Unit(benchmark::kMillisecond);

// Day first, and every day of the recording 12 or less: no record date shows the
// order, so the reader looks at all of them before it reads the records.
void BM_LoadDataFileDateOrderOpen(benchmark::State& state) {
  loadDataFile(state, dl::bench::fileRecording(97, "2024-03-01"), dl::kDayMonthYear);
}
BENCHMARK(BM_LoadDataFileDateOrderOpen)->Unit(benchmark::kMillisecond);

}  // namespace
