// A full refresh of the main window with 32000 records and every channel on: the
// ranges and maps, the chart (drawn at once), the table (its visible rows painted).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTableView>
#include <cmath>
#include <memory>

#include "files/settings.h"
#include "model/record_store.h"
#include "views/widgets/chart_view.h"
#include "views/widgets/dialogs.h"
#include "views/widgets/main_window.h"

namespace {

// 32000 records of slowly varying readings with an error reading now and then.
std::unique_ptr<dl::RecordStore> fullStore() {
  auto s = std::make_unique<dl::RecordStore>();
  s->clearFile_InfoData();
  s->allMinMax_Init();
  s->currProductId = 99;
  s->eUnit = 'C';
  s->eSampleRate = 60;
  s->loggedRecNo = s->eLengthNum = dl::kStoreCapacity;
  for (int i = 0; i < dl::kStoreCapacity; ++i) {
    const double t = i / 300.0;
    s->at(dl::Tair, i) = static_cast<int32_t>(700 + 60 * std::sin(t));
    s->at(dl::RH, i) = static_cast<int32_t>(450 + 150 * std::sin(t * 0.7));
    s->at(dl::DP, i) = static_cast<int32_t>(550 + 50 * std::sin(t * 1.1));
    s->at(dl::WBT, i) = static_cast<int32_t>(620 + 40 * std::sin(t * 0.9));
    s->at(dl::CO, i) = static_cast<int32_t>(7 + 6 * std::sin(t * 2.0));
    s->at(dl::CO2, i) = static_cast<int32_t>(900 + 400 * std::sin(t * 0.5));
    s->at(dl::Vel, i) = static_cast<int32_t>(25 + 20 * std::sin(t * 1.7));
    if (i % 997 == 13) s->at(dl::Tair, i) = 32763;
    s->arrcRtc[i] = 764150400 + 60 * i;
    s->GetAllMaxMinVal(i);
  }
  s->fileOpened = true;
  return s;
}

// The main window shown at 1280 x 800 over a full store.
struct Window {
  std::unique_ptr<dl::RecordStore> store = fullStore();
  dl::Settings settings;
  dl::QtDialogs dialogs;
  dl::MainWindow w{*store, settings, dialogs};
  Window() {
    settings.sLocal.dateFormat = 2;
    w.startUpViews();
    w.updatPannel();
    w.updatUnit();
    w.resize(1280, 800);
    w.show();
    w.chartMinMax_Map_process();
    w.update_chart(true);
    w.update_table(true);
    QApplication::processEvents();
  }
};

void BM_FullRefresh32000AllChannels(benchmark::State& state) {
  Window win;
  dl::MainWindow& w = win.w;
  for (auto _ : state) {
    w.chartMinMax_Map_process();
    w.update_chart(true);
    w.update_table(true);
    w.chart()->replot(QCustomPlot::rpImmediateRefresh);
    w.table()->viewport()->repaint();
  }
  int curves = 0;
  for (int ch = 0; ch < dl::kChannelCount; ++ch) curves += w.chart()->curve(ch) ? 1 : 0;
  state.counters["curves"] = curves;
  state.counters["records"] = win.store->loggedRecNo;
}
BENCHMARK(BM_FullRefresh32000AllChannels)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Its parts: the ranges and mapped rows, building the curves, drawing them, and
// the table.
void BM_RangesAndMaps(benchmark::State& state) {
  Window win;
  for (auto _ : state) win.w.chartMinMax_Map_process();
}
BENCHMARK(BM_RangesAndMaps)->Unit(benchmark::kMillisecond);

void BM_BuildCurves(benchmark::State& state) {
  Window win;
  for (auto _ : state) win.w.update_chart(true);
}
BENCHMARK(BM_BuildCurves)->Unit(benchmark::kMillisecond);

void BM_DrawChart(benchmark::State& state) {
  Window win;
  for (auto _ : state) win.w.chart()->replot(QCustomPlot::rpImmediateRefresh);
}
BENCHMARK(BM_DrawChart)->Unit(benchmark::kMillisecond);

void BM_Table(benchmark::State& state) {
  Window win;
  for (auto _ : state) {
    win.w.update_table(true);
    win.w.table()->viewport()->repaint();
  }
}
BENCHMARK(BM_Table)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
