// Whole-process timing for the benchmarks: a scratch folder for the files a
// process reads and writes, a run from spawn to exit, and the median of the runs.
#pragma once

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

extern char** environ;

namespace dl::bench {

// A temporary folder named from `prefix`, removed with everything in it at the end.
class ScratchFolder {
 public:
  explicit ScratchFolder(const char* prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data())) dir_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  bool ok() const { return !dir_.empty(); }
  std::string path(const char* name) const { return (dir_ / name).string(); }

 private:
  std::filesystem::path dir_;
};

inline bool writeText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  return static_cast<bool>(out.flush());
}

// Runs argv[0] (searched on PATH when it names no folder) with stdin, stdout and
// stderr on /dev/null and waits for it. Wall seconds from spawn to exit, or a
// negative number when it did not exit with 0.
inline double runProcess(const std::vector<std::string>& args) {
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
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  int status = 0;
  const bool exited = spawned == 0 && ::waitpid(pid, &status, 0) == pid;
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  posix_spawn_file_actions_destroy(&actions);
  return exited && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1.0;
}

inline double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// A command line timed as a whole process, with the wall seconds of its runs.
struct TimedCommand {
  const char* name;  // its counter
  std::vector<std::string> args;
  std::vector<double> seconds;
};

// Runs every command once an iteration, one after the other, so that a slow spell
// of the machine falls on every command alike; then sets each command's counter to
// the median of its runs in milliseconds. False, with the benchmark skipped, when a
// run did not exit with 0.
inline bool timeCommands(benchmark::State& state, std::vector<TimedCommand>& commands) {
  for (auto _ : state) {
    for (TimedCommand& c : commands) {
      const double s = runProcess(c.args);
      if (s < 0) {
        state.SkipWithError((std::string(c.name) + ": the process failed").c_str());
        return false;
      }
      c.seconds.push_back(s);
    }
  }
  for (const TimedCommand& c : commands) state.counters[c.name] = median(c.seconds) * 1e3;
  return true;
}

}  // namespace dl::bench
