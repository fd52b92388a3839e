// Channel and logger-model tables shared by every part of the program.
#pragma once

#include <cstdint>
#include <string>

namespace dl {

// Channels in their fixed order; the number indexes every per-channel table.
enum Channel : int { Tair = 0, RH = 1, DP = 2, WBT = 3, Tduct = 4, CO = 5, CO2 = 6, Vel = 7 };
constexpr int kChannelCount = 8;

// Raw readings of this value and above are error readings (code = 32767 - reading).
constexpr int32_t kErrorReadingFrom = 32667;
// The two error readings the computed channels use.
constexpr int32_t kErrorNoAirTemp = 32731;   // shows as E36
constexpr int32_t kErrorComputed = 32763;    // shows as E04

constexpr bool isErrorReading(int32_t raw) { return raw >= kErrorReadingFrom; }
// "E" and the error code of an error reading, at least two digits ("E04", "E100").
std::string errorCodeText(int32_t raw);

// Label that begins a chart cursor readout.
inline constexpr const char* arrPlotName[kChannelCount] = {
    "Tair:", "RH:", "DP:", "WBT:", "Tduct:", "CO:", "CO2:", "Vel:"};
// Label drawn at the first point of a channel's curve.
inline constexpr const char* wTair = "Air Temp.";
inline constexpr const char* wHumidity = "Humidity";
inline constexpr const char* wDP = "Dew Point";
inline constexpr const char* wWBT = "WBT";
inline constexpr const char* wTduct = "Duct Temp.";
inline constexpr const char* wCO = "CO";
inline constexpr const char* wCO2 = "CO2";
inline constexpr const char* wVel = "Velocity";
inline constexpr const char* arrCurveLabel[kChannelCount] = {wTair, wHumidity, wDP,  wWBT,
                                                             wTduct, wCO,      wCO2, wVel};
// Short channel names, as used in column headers and exports.
inline constexpr const char* arrChannelName[kChannelCount] = {"Tair", "RH", "DP", "WBT",
                                                              "Tduct", "CO", "CO2", "Vel"};

// Divisor from raw reading to value (tenths or whole ppm).
inline constexpr int32_t arrProduct[kChannelCount] = {10, 10, 10, 10, 10, 1, 1, 10};
// Divisor from the plotted row to plotted values.
inline constexpr int32_t arrCHdivisor[kChannelCount] = {10, 10, 10, 10, 10, 100, 100, 100};
// A channel's curve is drawn from row channel + shift (CO, CO2, Vel from rows 8, 9, 10).
inline constexpr uint8_t arrMapShift[kChannelCount] = {0, 0, 0, 0, 0, 3, 3, 3};

// Logger models: code 96..99; per-model tables are indexed by code - 96.
constexpr int kModelFirst = 96;
constexpr int kModelLast = 99;
constexpr int kModelCount = 4;
constexpr bool isValidModel(int32_t code) { return code >= kModelFirst && code <= kModelLast; }
constexpr int modelIndex(int32_t code) { return code - kModelFirst; }

inline constexpr const char* PT40361 = "40361";
inline constexpr const char* PT40362 = "40362";
inline constexpr const char* PT40363 = "40363";
inline constexpr const char* PT40364 = "40364";
inline constexpr const char* arrModelString[kModelCount] = {PT40361, PT40362, PT40363, PT40364};

// 16-bit words per record in a download block.
inline constexpr uint8_t arrCH_RECLen[kModelCount] = {3, 4, 3, 5};
// Records per download block.
inline constexpr int32_t arrDownloadNum[kModelCount] = {35, 25, 35, 20};
// 0 where the model has the channel, 1 where it has not.
inline constexpr uint8_t arrCH_ON_OFF[kModelCount][kChannelCount] = {
    {0, 1, 1, 1, 1, 0, 0, 1},  // 96
    {0, 0, 0, 0, 1, 0, 0, 1},  // 97
    {0, 0, 0, 0, 1, 1, 0, 1},  // 98
    {0, 0, 0, 0, 1, 0, 0, 1},  // 99
};

// Whether a valid model code has the channel (DP and WBT included where computed).
constexpr bool modelHasChannel(int32_t code, int ch) {
  return isValidModel(code) && arrCH_ON_OFF[modelIndex(code)][ch] == 0;
}
// Whether the model records humidity, so that dew point and wet bulb are computed.
constexpr bool modelComputesDewPoint(int32_t code) { return code >= 97 && code <= 99; }
// Length in bytes of a download reply ("d", the values, the checksum).
constexpr int downloadBlockLength(int32_t code) {
  return arrDownloadNum[modelIndex(code)] * arrCH_RECLen[modelIndex(code)] * 2 + 2;
}
// Number of channels the model has (value columns of a data-file record line).
int modelChannelCount(int32_t code);

// Status-line colours.
constexpr uint32_t kColourBlue = 0x0000FF;
constexpr uint32_t kColourRed = 0xFF0000;

}  // namespace dl
