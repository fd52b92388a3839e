// Loading and saving a full data file: 32000 records of a model-97 logger
// (six value columns), Celsius. Target on these machines: each under 15 ms.
// And a year's file (525,600 records at one minute) loaded beside awk reading it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/support/bench_recordings.h"
#include "bench/support/process_timing.h"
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
    if (!dl::saveDataFile(path, recording, dl::DateOrder::YearMonthDay, &error)) state.SkipWithError(error.c_str());
  }
  std::remove(path.c_str());
}
BENCHMARK(BM_SaveDataFile)->Unit(benchmark::kMillisecond);

void BM_WriteDataFileText(benchmark::State& state) {
  const dl::Recording recording = dl::bench::fileRecording();
  for (auto _ : state) {
    std::string out;
    dl::writeDataFile(out, recording, dl::DateOrder::YearMonthDay, "2024-03-15");
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_WriteDataFileText)->Unit(benchmark::kMillisecond);

void loadDataFile(benchmark::State& state, const dl::Recording& recording, dl::DateOrder dateOrder) {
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

void BM_LoadDataFile(benchmark::State& state) {
  loadDataFile(state, dl::bench::fileRecording(), dl::DateOrder::YearMonthDay);
}
BENCHMARK(BM_LoadDataFile)->Unit(benchmark::kMillisecond);

// Day first, and every day of the recording 12 or less: no record date shows the
// order, so the reader looks at all of them before it reads the records.
void BM_LoadDataFileDateOrderOpen(benchmark::State& state) {
  loadDataFile(state, dl::bench::fileRecording(97, "2024-03-01"), dl::DateOrder::DayMonthYear);
}
BENCHMARK(BM_LoadDataFileDateOrderOpen)->Unit(benchmark::kMillisecond);

// A year at one minute (525,600 records, about 30 MB), read whole into a
// recording, timed against awk '{s+=$4} END{print s}' over the same file as a
// whole process, one after the other each iteration. Counters: the medians
// load_ms and awk_ms, and load_over_awk.
void BM_LoadYearFileBesideAwk(benchmark::State& state) {
  dl::bench::ScratchFolder scratch("dl-bench-year");
  const std::string path = scratch.path("year.txt");
  std::string error;
  const dl::Recording year = dl::bench::fileRecording(97, "2024-01-01", dl::bench::kYearAtOneMinute, 60);
  if (!scratch.ok() || !dl::saveDataFile(path, year, dl::DateOrder::YearMonthDay, &error)) {
    state.SkipWithError(("cannot write the year's file: " + error).c_str());
    return;
  }
  std::vector<double> load, awk;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const dl::DataFileRead r = dl::readDataFileAt(path, dl::DateOrder::YearMonthDay);
    load.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    if (r.outcome != dl::DataFileOutcome::Ok || r.recording.size() != dl::bench::kYearAtOneMinute) {
      state.SkipWithError(("the year's file did not read whole: " + r.reason).c_str());
      return;
    }
    const double seconds = dl::bench::runProcess({"awk", "{s+=$4} END{print s}", path});
    if (seconds < 0) {
      state.SkipWithError("awk failed");
      return;
    }
    awk.push_back(seconds);
  }
  state.counters["load_ms"] = dl::bench::median(load) * 1e3;
  state.counters["awk_ms"] = dl::bench::median(awk) * 1e3;
  state.counters["load_over_awk"] = dl::bench::median(load) / dl::bench::median(awk);
}
BENCHMARK(BM_LoadYearFileBesideAwk)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace
