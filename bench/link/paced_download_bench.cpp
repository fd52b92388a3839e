// A paced download of 2000 model-97 records from logger-sim, connect included,
// against the wire time of the bytes exchanged at 19200 baud (10 bit times a byte).
// Target: within 2 % of the wire time plus 0.5 s.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <memory>
#include <string>

#include "link/link.h"
#include "link/port_devices.h"
#include "link/qt_serial_port.h"
#include "tests/support/sim_process.h"
#include "tools/logger-sim/sim_data.h"

namespace {

void BM_PacedDownload2000Records(benchmark::State& state) {
  dl::SimConfig cfg;
  cfg.model = 97;
  cfg.records = 2000;
  // Logger to PC: info, status and version replies and every block; PC to logger:
  // the four 2-byte requests.
  const double bytes = 12 + 11 + 12 + dl::simBlockCount(cfg) * 202.0 + 4 * 2;
  const double wireSeconds = bytes * 10 / 19200;
  double lastSeconds = 0;
  bool ok = true;
  for (auto _ : state) {
    state.PauseTiming();
    dl::test::SimProcess sim({"--model", "97", "--records", "2000", "--pace"});
    dl::PortDevices devices;
    for (int n = 1; n <= dl::kPortCount; ++n) devices[n] = "/nonexistent/dl-bench-port-" + std::to_string(n);
    devices[3] = sim.device();
    dl::LinkObserver quiet;  // tells no one
    dl::QtSerialPort port(devices);
    dl::Link link(port, quiet, 3);
    link.usePort(3);
    QEventLoop loop;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
      link.tick();
      if (link.state().phase == dl::LinkPhase::Idle && link.lastOutcome() != dl::LinkOutcome::None) loop.quit();
    });
    state.ResumeTiming();

    QElapsedTimer t;
    t.start();
    link.download();
    tick.start(100);
    loop.exec();
    lastSeconds = t.nsecsElapsed() / 1e9;

    state.PauseTiming();
    ok = ok && link.lastOutcome() == dl::LinkOutcome::DownloadOk && link.recordsSoFar().size() == 2000;
    link.closePort();
    state.ResumeTiming();
  }
  const double target = wireSeconds * 1.02 + 0.5;
  state.counters["wire_s"] = wireSeconds;
  state.counters["total_s"] = lastSeconds;
  state.counters["overhead_s"] = lastSeconds - wireSeconds;
  state.counters["target_s"] = target;
  state.counters["within_target"] = (ok && lastSeconds <= target) ? 1 : 0;
  if (!ok) state.SkipWithError("the download did not complete");
}
BENCHMARK(BM_PacedDownload2000Records)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
