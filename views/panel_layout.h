// What the main panel offers for each logger model and temperature unit: which
// channel switches are usable, which table columns are shown, how the right axis
// and the velocity axis look, and the temperature labels. Plain C++.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "model/logger_models.h"

namespace dl {

// Record table columns as the table counts them: 1 record number, 2 date, 3 time,
// 4 Tair, 5 RH, 6 DP, 7 WBT, 8 CO, 9 CO2, 10 Vel.
constexpr int kLayoutColumns = 10;

// The seven channels that have a switch, in the order the panel shows them.
inline constexpr int kSwitchedChannels[7] = {AirTemp,        Humidity,      DewPoint,   WetBulb,
                                             CarbonMonoxide, CarbonDioxide, AirVelocity};

struct PanelLayout {
  // Per channel: the switch is set on and usable, or set off and dimmed.
  std::array<bool, kChannelCount> switchOn{};
  // Index 1..10: the table column is shown (index 0 unused).
  std::array<bool, kLayoutColumns + 1> columnShown{};
  std::string rightAxisName;
  bool rightAxisLabels = true;
  bool velocityAxisDimmed = false;
};

// Layout for a model: the channels it offers. A code no model has (nullptr) gets
// the full layout.
PanelLayout panelLayoutOf(const LoggerModel* model);
PanelLayout panelLayoutFor(int32_t model);

struct UnitLabels {
  std::string leftAxisName;  // "Temp.(C)" or "Temp.(F)"
  std::string tairColumn;    // "Tair (C)" ...
  std::string dpColumn;
  std::string wbtColumn;
};
// Celsius for 'C' and 'c', Fahrenheit for any other letter.
UnitLabels unitLabelsFor(char unit);

// Header of a table column that the unit does not change (columns 1..3, RH, CO,
// CO2, Vel); empty for the temperature columns.
std::string fixedColumnHeader(int column);

// Unit shown after a velocity value (the readings are tenths of it).
inline constexpr const char* kVelocityUnit = "m/s";

// Curve colour of each channel (0xRRGGBB); the switches show it. Red is kept for
// error readings.
inline constexpr uint32_t kChannelColour[kChannelCount] = {
    0xD35400,  // Tair: dark orange
    0x1F77B4,  // RH: blue
    0x2CA02C,  // DP: green
    0x8E44AD,  // WBT: purple
    0x7F7F7F,  // Tduct: never drawn
    0x8C564B,  // CO: brown
    0x008B8B,  // CO2: dark cyan
    0xC2185B,  // Vel: magenta
};

// Colour of the markers of error readings.
constexpr uint32_t kErrorMarkerColour = 0xFF0000;

// Axis colours.
constexpr uint32_t kLeftAxisColour = 0x800000;
constexpr uint32_t kRightAxisColour = 0x0000FF;
constexpr uint32_t kGasAxisColour = 0x808000;
constexpr uint32_t kVelocityAxisColour = 0xC2185B;

}  // namespace dl
