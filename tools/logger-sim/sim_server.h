// Runs the simulated logger on a pseudo-terminal until SIGTERM, SIGINT or SIGHUP.
#pragma once

#include "tools/logger-sim/sim_data.h"

namespace dl {

// Prints the slave's path as the first line on stdout, then serves. Returns the
// exit status: 0 after a signal, 1 when the pseudo-terminal cannot be set up.
int runSimulator(const SimConfig& cfg);

}  // namespace dl
