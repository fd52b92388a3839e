/*
 * Empties the store before the chart and table are refreshed, and sets model and unit before their
 * own view updates.
 */
#include "views/clear_chart_table.h"

namespace dl {

void clear_chart_table(RecordStore& store, UiServices& ui) {
  store.currProductId = 99;
  ui.updatPannel();
  store.eUnit = 'C';
  ui.updatUnit();
  store.fileOpened = false;
  store.loggerDownloaded = false;
  store.clearFile_InfoData();
  store.allMinMax_Init();
  ui.chartMinMax_Map_process();
  ui.update_chart(true);
  ui.update_table(false);
}

}  // namespace dl
