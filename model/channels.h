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

// Logger models: code 96..99; per-model tables are indexed by code - 96.
constexpr int kModelFirst = 96;
constexpr int kModelLast = 99;
constexpr int kModelCount = 4;
constexpr bool isValidModel(int32_t code) { return code >= kModelFirst && code <= kModelLast; }
constexpr int modelIndex(int32_t code) { return code - kModelFirst; }

// The model name each code reports at the start of its version text.
inline constexpr const char* kModelName[kModelCount] = {"40361", "40362", "40363", "40364"};

// 16-bit words per record in a download block.
inline constexpr uint8_t kRecordWords[kModelCount] = {3, 4, 3, 5};
// Records per download block.
inline constexpr int32_t kBlockRecords[kModelCount] = {35, 25, 35, 20};
// Whether the model has the channel (dew point and wet bulb: computed from humidity).
inline constexpr bool kChannelPresent[kModelCount][kChannelCount] = {
    //  Tair  RH     DP     WBT    Tduct  CO     CO2   Vel
    {true, false, false, false, false, true, true, false},  // 96
    {true, true, true, true, false, true, true, false},     // 97
    {true, true, true, true, false, false, true, false},    // 98
    {true, true, true, true, false, true, true, false},     // 99
};

// Whether a valid model code has the channel (DP and WBT included where computed).
constexpr bool modelHasChannel(int32_t code, int ch) {
  return isValidModel(code) && ch >= 0 && ch < kChannelCount && kChannelPresent[modelIndex(code)][ch];
}
// Whether the model records humidity, so that dew point and wet bulb are computed.
constexpr bool modelComputesDewPoint(int32_t code) { return code >= 97 && code <= 99; }
// Length in bytes of a download reply ("d", the values, the checksum).
constexpr int downloadBlockLength(int32_t code) {
  return kBlockRecords[modelIndex(code)] * kRecordWords[modelIndex(code)] * 2 + 2;
}
// Number of channels the model has (value columns of a data-file record line).
int modelChannelCount(int32_t code);

// Status-line colours.
constexpr uint32_t kColourBlue = 0x0000FF;
constexpr uint32_t kColourRed = 0xFF0000;

}  // namespace dl
