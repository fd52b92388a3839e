// The analysis of a full recording (32000 records, every channel of model 99) in
// process. Target: the statistics of every channel within 2 ms.
#include <benchmark/benchmark.h>

#include "analysis/co2_decay.h"
#include "analysis/limits.h"
#include "analysis/statistics.h"
#include "analysis/trailing_means.h"
#include "bench/support/bench_recordings.h"

namespace {

const dl::Recording& recording() {
  // Built on the first call and shared by the benchmarks after that. Each one calls recording()
  // before its timed loop, so building it is not measured.
  static const dl::Recording r = dl::bench::chartRecording();
  return r;
}

void BM_StatisticsOfEveryChannel(benchmark::State& state) {
  const dl::Recording& r = recording();
  for (auto _ : state) {
    dl::RecordingStatistics s = dl::computeStatistics(r, dl::wholeRecording(r));
    // Marks the result as used, so that the optimizer cannot drop the computation being timed.
    benchmark::DoNotOptimize(s);
  }
  // Computed once more because s ends with each pass; this runs after the loop and adds nothing to
  // the time.
  state.counters["channels"] = static_cast<double>(dl::computeStatistics(r, dl::wholeRecording(r)).channels.size());
}
BENCHMARK(BM_StatisticsOfEveryChannel)->Unit(benchmark::kMicrosecond);

void BM_ThreeLimits(benchmark::State& state) {
  const dl::Recording& r = recording();
  const dl::Limit limits[] = {{dl::CarbonDioxide, dl::LimitDirection::Above, 800},
                              {dl::CarbonDioxide, dl::LimitDirection::Above, 1000},
                              {dl::AirTemp, dl::LimitDirection::Below, 20}};
  // One iteration evaluates all three limits, so the reported time is their sum, not the time of
  // one.
  for (auto _ : state)
    for (const dl::Limit& l : limits) benchmark::DoNotOptimize(dl::evaluateLimit(r, dl::wholeRecording(r), l));
}
BENCHMARK(BM_ThreeLimits)->Unit(benchmark::kMicrosecond);

// An iteration likewise covers every guideline in the list, so a longer list raises the time.
void BM_CarbonMonoxideGuidelines(benchmark::State& state) {
  const dl::Recording& r = recording();
  for (auto _ : state)
    for (const dl::AveragingGuideline& g : dl::carbonMonoxideGuidelines())
      benchmark::DoNotOptimize(dl::highestTrailingMean(r, dl::wholeRecording(r), g));
}
BENCHMARK(BM_CarbonMonoxideGuidelines)->Unit(benchmark::kMicrosecond);

void BM_FindAndFitCo2Decays(benchmark::State& state) {
  const dl::Recording& r = recording();
  // Declared outside the loop to outlive each pass's decays; the counter reports the last pass's
  // number.
  std::size_t found = 0;
  for (auto _ : state) {
    const std::vector<dl::RecordRange> decays = dl::findCo2Decays(r);
    // Fits each range just found, so the time grows with the number of decays.
    for (const dl::RecordRange& d : decays) benchmark::DoNotOptimize(dl::fitCo2Decay(r, d, dl::kDefaultOutdoorCo2Ppm));
    found = decays.size();
  }
  state.counters["decays"] = static_cast<double>(found);
}
BENCHMARK(BM_FindAndFitCo2Decays)->Unit(benchmark::kMicrosecond);

}  // namespace
