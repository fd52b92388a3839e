// logger-sim: a simulated logger on a pseudo-terminal, for tests and for trying the
// program without a logger at hand.
#include <cstdio>
#include <string>

#include "tools/logger-sim/sim_data.h"
#include "tools/logger-sim/sim_server.h"

int main(int argc, char** argv) {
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
