// A throwaway PostgreSQL cluster for the benchmarks, started by the tests' own
// script (with the server's default durability) on first use and stopped at exit.
// Without the server's programs it is not there, and the benchmarks that need it
// skip with the reason.
#pragma once

#include <cstdlib>
#include <fstream>
#include <string>

#include "bench/support/process_timing.h"

namespace dl::bench {

class PgThrowaway {
 public:
  // The cluster's URL ("postgresql://user@127.0.0.1:port/postgres"), or empty with
  // the reason in why().
  static PgThrowaway& shared() {
    static PgThrowaway cluster;
    return cluster;
  }
  const std::string& url() const { return url_; }
  const std::string& why() const { return why_; }

  ~PgThrowaway() {
    if (!url_.empty()) runProcess({"bash", DL_PG_CLUSTER_SCRIPT, "stop", state_});
  }

 private:
  PgThrowaway() : folder_("dl-bench-pg") {
    state_ = folder_.path("cluster");
    ::setenv("DL_PG_DURABLE", "1", 1);
    if (runProcess({"bash", DL_PG_CLUSTER_SCRIPT, "start", state_}) < 0) {
      why_ = "no PostgreSQL cluster could be started (are the server's programs, package postgresql, installed?)";
      return;
    }
    std::ifstream in(state_ + ".url");
    std::getline(in, url_);
    if (url_.empty()) why_ = "the PostgreSQL cluster gave no URL";
  }

  ScratchFolder folder_;
  std::string state_, url_, why_;
};

}  // namespace dl::bench
