// Channel and logger-model tables shared by every part of the program.
#pragma once

#include <cstdint>
#include <string>

namespace dl {

// Channels in their fixed order; the number indexes every per-channel table.
enum Channel : int {
  AirTemp = 0,
  Humidity = 1,
  DewPoint = 2,
  WetBulb = 3,
  DuctTemp = 4,
  CarbonMonoxide = 5,
  CarbonDioxide = 6,
  AirVelocity = 7
};
constexpr int kChannelCount = 8;

// Raw readings of this value and above are error readings (code = 32767 - reading).
constexpr int32_t kErrorReadingFrom = 32667;
// The two error readings the computed channels use.
constexpr int32_t kErrorNoAirTemp = 32731;  // shows as E36
constexpr int32_t kErrorComputed = 32763;   // shows as E04

constexpr bool isErrorReading(int32_t raw) { return raw >= kErrorReadingFrom; }
// "E" and the error code of an error reading, at least two digits ("E04", "E100").
std::string errorCodeText(int32_t raw);

// Label that begins a chart cursor readout.
inline constexpr const char* kReadoutLabel[kChannelCount] = {
    "Tair:", "RH:", "DP:", "WBT:", "Tduct:", "CO:", "CO2:", "Vel:"};
// Label drawn at the first point of a channel's curve.
inline constexpr const char* kCurveLabel[kChannelCount] = {"Air Temp.",  "Humidity", "Dew Point", "WBT",
                                                           "Duct Temp.", "CO",       "CO2",       "Velocity"};
// Short channel names, as used in column headers and exports.
inline constexpr const char* kChannelName[kChannelCount] = {"Tair", "RH", "DP", "WBT", "Tduct", "CO", "CO2", "Vel"};

// Divisor from raw reading to value (tenths or whole ppm).
inline constexpr int32_t kReadingDivisor[kChannelCount] = {10, 10, 10, 10, 10, 1, 1, 10};

// Status-line colours.
constexpr uint32_t kColourBlue = 0x0000FF;
constexpr uint32_t kColourRed = 0xFF0000;

}  // namespace dl
