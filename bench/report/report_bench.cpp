// datalogger-cli report of a full data file (32000 model-97 records), timed as a
// whole process from spawn to exit: without the record table (target 0.5 s) and
// with it (target 5 s), both with two limits drawn and tabled. The counters are
// medians of wall times over the iterations (summary_ms, table_ms).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/support/bench_recordings.h"
#include "files/data_file.h"
#include "model/logger_clock.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// A temporary folder with the data file, the settings and the reports, removed at the end.
class Scratch {
 public:
  Scratch() {
    std::string pattern = (fs::temp_directory_path() / "dl-report-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data())) dir_ = pattern;
  }
  ~Scratch() {
    std::error_code ignored;
    if (!dir_.empty()) fs::remove_all(dir_, ignored);
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;

  bool ok() const { return !dir_.empty(); }
  std::string path(const char* name) const { return (dir_ / name).string(); }

 private:
  fs::path dir_;
};

bool writeText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  return static_cast<bool>(out.flush());
}

// Runs the program with stdin, stdout and stderr on /dev/null and waits for it.
// Wall seconds, or a negative number when it did not exit with 0.
double runProcess(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  int status = 0;
  const bool exited = spawned == 0 && ::waitpid(pid, &status, 0) == pid;
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  posix_spawn_file_actions_destroy(&actions);
  return exited && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1.0;
}

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void BM_ReportOfAFullFile(benchmark::State& state) {
  Scratch scratch;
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
  struct Command {
    const char* name;
    std::vector<std::string> args;
    std::vector<double> seconds;
  };
  std::vector<Command> commands = {{"summary_ms", common, {}}, {"table_ms", common, {}}};
  commands[0].args.insert(commands[0].args.end(), {"-o", scratch.path("summary.pdf")});
  commands[1].args.insert(commands[1].args.end(), {"-o", scratch.path("table.pdf"), "--table"});
  for (auto _ : state) {
    for (Command& c : commands) {
      const double s = runProcess(c.args);
      if (s < 0) {
        state.SkipWithError((std::string(c.name) + ": the process failed").c_str());
        return;
      }
      c.seconds.push_back(s);
    }
  }
  for (const Command& c : commands) state.counters[c.name] = median(c.seconds) * 1e3;
}
BENCHMARK(BM_ReportOfAFullFile)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5.0);

}  // namespace
