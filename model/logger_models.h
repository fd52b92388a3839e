// The logger models, one row each: everything the program decides by model is
// read from here, so that another model is one more row.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>

#include "model/channels.h"

namespace dl {

// A set of channels, by channel number.
using ChannelSet = std::array<bool, kChannelCount>;

constexpr ChannelSet channelSet(std::initializer_list<int> channels) {
  ChannelSet set{};
  for (const int ch : channels) set[static_cast<std::size_t>(ch)] = true;
  return set;
}

// Raw extremes an axis keeps whatever the readings are.
struct HeldAxis {
  int32_t lowest = 0;
  int32_t highest = 0;
};

struct LoggerModel {
  int32_t code = 0;       // the model code that data files and the archive store
  const char* name = "";  // five characters that begin the logger's version text
  ChannelSet recorded{};  // channels a record carries, one 16-bit word each, in channel order
  ChannelSet computed{};  // channels computed on the PC from the recorded air temperature and humidity
  int recordWords = 0;    // 16-bit words per record in a download block (words past the recorded ones are passed over)
  int blockRecords = 0;   // records per download block
  ChannelSet offered{};   // channels the panel offers: switch usable, table column shown
  std::optional<HeldAxis> humidityAxis;  // the humidity axis's extremes, when the model holds them
  std::optional<HeldAxis> velocityAxis;  // the same for the velocity axis
};

// In the order the version text is matched against the names.
inline constexpr LoggerModel kLoggerModels[] = {
    {.code = 96,
     .name = "40361",
     .recorded = channelSet({AirTemp, CarbonMonoxide, CarbonDioxide}),
     .computed = {},
     .recordWords = 3,
     .blockRecords = 35,
     .offered = channelSet({AirTemp, CarbonMonoxide, CarbonDioxide}),
     .humidityAxis = HeldAxis{0, 1000},
     .velocityAxis = HeldAxis{0, 100}},
    {.code = 97,
     .name = "40362",
     .recorded = channelSet({AirTemp, Humidity, CarbonMonoxide, CarbonDioxide}),
     .computed = channelSet({DewPoint, WetBulb}),
     .recordWords = 4,
     .blockRecords = 25,
     .offered = channelSet({AirTemp, Humidity, DewPoint, WetBulb, CarbonMonoxide, CarbonDioxide}),
     .humidityAxis = std::nullopt,
     .velocityAxis = HeldAxis{0, 100}},
    {.code = 98,
     .name = "40363",
     .recorded = channelSet({AirTemp, Humidity, CarbonDioxide}),
     .computed = channelSet({DewPoint, WetBulb}),
     .recordWords = 3,
     .blockRecords = 35,
     .offered = channelSet({AirTemp, Humidity, DewPoint, WetBulb, CarbonDioxide}),
     .humidityAxis = std::nullopt,
     .velocityAxis = std::nullopt},
    // Its records carry a fifth word that no channel is known for; the panel
    // offers velocity for it all the same.
    {.code = 99,
     .name = "40364",
     .recorded = channelSet({AirTemp, Humidity, CarbonMonoxide, CarbonDioxide}),
     .computed = channelSet({DewPoint, WetBulb}),
     .recordWords = 5,
     .blockRecords = 20,
     .offered = channelSet({AirTemp, Humidity, DewPoint, WetBulb, CarbonMonoxide, CarbonDioxide, AirVelocity}),
     .humidityAxis = std::nullopt,
     .velocityAxis = std::nullopt},
};

// The model an emptied recording holds.
constexpr int32_t kClearedStateModel = 99;

constexpr std::span<const LoggerModel> loggerModels() { return kLoggerModels; }

// The row of a model code; nullptr for a code no model has (of any width, so that
// a number read from outside is never cut to one).
constexpr const LoggerModel* loggerModel(int64_t code) {
  for (const LoggerModel& m : kLoggerModels)
    if (m.code == code) return &m;
  return nullptr;
}

constexpr bool isValidModel(int64_t code) { return loggerModel(code) != nullptr; }

// Whether a model has the channel: recorded, or computed from what it records.
constexpr bool modelHasChannel(const LoggerModel& model, int ch) {
  return ch >= 0 && ch < kChannelCount && (model.recorded[ch] || model.computed[ch]);
}
constexpr bool modelHasChannel(int32_t code, int ch) {
  const LoggerModel* m = loggerModel(code);
  return m != nullptr && modelHasChannel(*m, ch);
}

// Length in bytes of a download reply ("d", the values, the checksum); 0 for a
// code no model has.
constexpr int downloadBlockLength(const LoggerModel& model) { return model.blockRecords * model.recordWords * 2 + 2; }
constexpr int downloadBlockLength(int32_t code) {
  const LoggerModel* m = loggerModel(code);
  return m != nullptr ? downloadBlockLength(*m) : 0;
}

// Number of channels the model has (value columns of a data-file record line).
constexpr int modelChannelCount(int32_t code) {
  int n = 0;
  for (int ch = 0; ch < kChannelCount; ++ch) n += modelHasChannel(code, ch) ? 1 : 0;
  return n;
}

}  // namespace dl
