#include "views/panel_layout.h"

namespace dl {

PanelLayout panelLayoutFor(int32_t model) {
  PanelLayout l;
  l.switchOn.fill(false);
  l.switchOn[AirTemp] = true;
  l.switchOn[CarbonDioxide] = true;
  l.columnShown.fill(true);
  l.columnShown[0] = false;
  l.rightAxisName = "RH (%)";
  l.rightAxisLabels = true;
  l.velocityAxisDimmed = true;
  switch (model) {
    case 96:
      l.switchOn[CarbonMonoxide] = true;
      l.columnShown[5] = l.columnShown[6] = l.columnShown[7] = l.columnShown[10] = false;
      l.rightAxisName = " ";
      l.rightAxisLabels = false;
      break;
    case 97:
      l.switchOn[Humidity] = l.switchOn[DewPoint] = l.switchOn[WetBulb] = l.switchOn[CarbonMonoxide] = true;
      l.columnShown[10] = false;
      break;
    case 98:
      l.switchOn[Humidity] = l.switchOn[DewPoint] = l.switchOn[WetBulb] = true;
      l.columnShown[8] = l.columnShown[10] = false;
      break;
    default:
      for (int ch : kSwitchedChannels) l.switchOn[ch] = true;
      l.velocityAxisDimmed = false;
      break;
  }
  return l;
}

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
