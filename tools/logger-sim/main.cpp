// logger-sim: a simulated logger on a pseudo-terminal, for tests and for trying the
// program without a logger at hand.
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#ifdef __linux__
#include <sys/prctl.h>
#include <unistd.h>
#endif

#include "datalogger_version.h"
#include "tools/logger-sim/sim_data.h"
#include "tools/logger-sim/sim_server.h"

int main(int argc, char** argv) {
#ifdef __linux__
  // A simulator outliving the test or script that started it would hold the
  // caller's output pipes open; end together with the parent.
  const pid_t parent = getppid();
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  if (getppid() != parent) return 0;
#endif
  // Alone, --version is the program's; with a value it is the logger's (see the usage).
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::fputs("logger-sim " DATALOGGER_VERSION "\n", stdout);
    return 0;
  }
  dl::SimConfig cfg;
  std::string error;
  if (!dl::parseSimArgs(argc, argv, cfg, error)) {
    if (error.empty()) {
      std::fputs(dl::simUsage().c_str(), stdout);
      return 0;
    }
    std::fprintf(stderr, "logger-sim: %s\n%s", error.c_str(), dl::simUsage().c_str());
    return 2;
  }
  return dl::runSimulator(cfg);
}
