// What a mouse move over the chart costs with the hover readout and a 32000-record
// recording drawn as seven curves: the readout's own work (nearest record, text,
// its layer redrawn), the same with the window's repaint of the plot, and a full
// replot of the chart for comparison.
#include <benchmark/benchmark.h>

#include <qcustomplot.h>

#include <QApplication>
#include <QMouseEvent>
#include <cmath>

#include "bench/support/bench_recordings.h"
#include "model/recording.h"
#include "views/hover_text.h"
#include "ui/chart/hover_readout.h"

namespace {

constexpr int kCurves[] = {dl::AirTemp,        dl::Humidity,      dl::DewPoint,   dl::WetBulb,
                           dl::CarbonMonoxide, dl::CarbonDioxide, dl::AirVelocity};

// A 1280 x 700 plot of the recording's seven channels with the readout attached.
struct Chart {
  dl::Recording recording = dl::bench::chartRecording();
  QCustomPlot plot;
  dl::HoverReadout readout{plot};

  Chart() {
    for (const int ch : kCurves) {
      QCPGraph* g = plot.addGraph();
      QVector<double> x(recording.size()), y(recording.size());
      for (int i = 0; i < recording.size(); ++i) {
        x[i] = recording.clock(i);
        y[i] = recording.reading(ch, i) / 10.0;
      }
      g->setData(x, y, true);
    }
    plot.xAxis->setRange(recording.clock(0), recording.clock(recording.size() - 1));
    plot.yAxis->setRange(0, 150);
    readout.setRecording(&recording);
    readout.setTimeMode(true);
    readout.setChannels({kCurves, kCurves + 7});
    plot.resize(1280, 700);
    plot.show();
    plot.replot();
    QApplication::processEvents();
  }

  // A move to the next of a sweep of places across the plot's area, each on
  // another record.
  void moveOn(int& step) {
    const QRect area = plot.axisRect()->rect();
    const QPointF p(area.left() + 1 + (step * 7) % (area.width() - 2),
                    area.top() + 1 + (step * 3) % (area.height() - 2));
    ++step;
    QMouseEvent event(QEvent::MouseMove, p, plot.mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&plot, &event);
  }
};

void BM_HoverMove32000(benchmark::State& state) {
  Chart chart;
  int step = 0;
  for (auto _ : state) chart.moveOn(step);
  state.counters["shown"] = chart.readout.isShown();
}
BENCHMARK(BM_HoverMove32000)->Unit(benchmark::kMicrosecond);

// The same with a second 32000-record recording read at each record as well.
void BM_HoverMoveWithOverlay32000(benchmark::State& state) {
  Chart chart;
  const dl::Recording second = dl::bench::chartRecording();
  chart.readout.setOverlays({{&second, 30.0, {kCurves, kCurves + 7}, "RUN-2"}});
  int step = 0;
  for (auto _ : state) chart.moveOn(step);
  state.counters["lines"] = chart.readout.box()->text().count('\n') + 1;
}
BENCHMARK(BM_HoverMoveWithOverlay32000)->Unit(benchmark::kMicrosecond);

void BM_HoverMoveAndRepaint32000(benchmark::State& state) {
  Chart chart;
  int step = 0;
  for (auto _ : state) {
    chart.moveOn(step);
    chart.plot.repaint();
  }
}
BENCHMARK(BM_HoverMoveAndRepaint32000)->Unit(benchmark::kMicrosecond);

// What each move would cost if it replotted the chart.
void BM_FullReplot32000(benchmark::State& state) {
  Chart chart;
  for (auto _ : state) chart.plot.replot(QCustomPlot::rpImmediateRefresh);
}
BENCHMARK(BM_FullReplot32000)->Unit(benchmark::kMillisecond);

void BM_NearestRecord32000(benchmark::State& state) {
  const dl::Recording recording = dl::bench::chartRecording();
  double x = recording.clock(0);
  for (auto _ : state) {
    benchmark::DoNotOptimize(dl::nearestRecord(recording, x, true));
    x += 37.0;
    if (x > recording.clock(recording.size() - 1)) x = recording.clock(0);
  }
}
BENCHMARK(BM_NearestRecord32000);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
