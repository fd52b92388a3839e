// Clearing the record store together with every view.
#pragma once

#include "model/record_store.h"
#include "views/ui_services.h"

namespace dl {

// Model 99 layout, Celsius labels, flags cleared, store cleared, extremes reset,
// the chart redrawn empty and the table emptied to its blank rows.
void clear_chart_table(RecordStore& store, UiServices& ui);

}  // namespace dl
