#include "views/panel_layout.h"

#include "views/table_text.h"

namespace dl {

PanelLayout panelLayoutOf(const LoggerModel* model) {
  // A code no model has gets everything the panel can offer.
  const auto offers = [model](int ch) { return model == nullptr || model->offered[static_cast<std::size_t>(ch)]; };
  PanelLayout l;
  for (int ch : kSwitchedChannels) l.switchOn[static_cast<std::size_t>(ch)] = offers(ch);
  for (int column = 1; column <= kLayoutColumns; ++column) {
    const int ch = tableColumnChannel(column);
    l.columnShown[static_cast<std::size_t>(column)] = ch < 0 || offers(ch);
  }
  // The right axis is the humidity axis; without humidity it has neither name nor labels.
  l.rightAxisName = offers(Humidity) ? "RH (%)" : " ";
  l.rightAxisLabels = offers(Humidity);
  l.velocityAxisDimmed = !offers(AirVelocity);
  return l;
}

PanelLayout panelLayoutFor(int32_t model) { return panelLayoutOf(loggerModel(model)); }

UnitLabels unitLabelsFor(char unit) {
  if (unit == 'C' || unit == 'c') return {"Temp.(C)", "Tair (C)", "DP (C)", "WBT (C)"};
  return {"Temp.(F)", "Tair (F)", "DP (F)", "WBT (F)"};
}

std::string fixedColumnHeader(int column) {
  switch (column) {
    case 1: return "No.";
    case 2: return "Date";
    case 3: return "Time";
    case 5: return "RH (%)";
    case 8: return "CO (ppm)";
    case 9: return "CO2 (ppm)";
    case 10: return "Vel (m/s)";
    default: return {};
  }
}

}  // namespace dl
