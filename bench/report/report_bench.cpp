// datalogger-cli report of a full data file (32000 model-97 records), timed as a
// whole process from spawn to exit: without the record table (target 0.5 s) and
// with it (target 5 s), both with two limits drawn and tabled. The counters are
// medians of wall times over the iterations (summary_ms, table_ms).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "bench/support/bench_recordings.h"
#include "bench/support/process_timing.h"
#include "files/data_file.h"
#include "model/logger_clock.h"

namespace {

using dl::bench::writeText;

void BM_ReportOfAFullFile(benchmark::State& state) {
  dl::bench::ScratchFolder scratch("dl-report-bench");
  const std::string data = scratch.path("full.txt");
  const std::string settings = scratch.path("local.ini");
  std::string text;
  dl::writeDataFile(text, dl::bench::fileRecording(), dl::kYearMonthDay, "2024-03-26");
  if (!scratch.ok() || !writeText(data, text) || !writeText(settings, "[General]\r\nDate Format = Y-M-D\r\n")) {
    state.SkipWithError("cannot write the data file");
    return;
  }
  // Without a platform asked for, as a user on a server runs it.
  ::unsetenv("QT_QPA_PLATFORM");
  const std::string cli = DL_CLI_PATH;
  const std::vector<std::string> common = {cli,       "--settings", settings,  "report", data,
                                           "--limit", "CO2>1000",   "--limit", "RH<35"};
  std::vector<dl::bench::TimedCommand> commands = {{"summary_ms", common, {}}, {"table_ms", common, {}}};
  commands[0].args.insert(commands[0].args.end(), {"-o", scratch.path("summary.pdf")});
  commands[1].args.insert(commands[1].args.end(), {"-o", scratch.path("table.pdf"), "--table"});
  dl::bench::timeCommands(state, commands);
}
BENCHMARK(BM_ReportOfAFullFile)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5.0);

}  // namespace
