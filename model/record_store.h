// The record store: up to 32000 records of raw readings with their clock values,
// the logger information that came with them and the per-channel extremes.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "model/channels.h"
#include "model/recording.h"

namespace dl {

constexpr int kStoreCapacity = 32000;
constexpr int kStoreRows = 11;  // channels 0..7, then the mapped rows of CO, CO2, Vel
constexpr int kMappedRowCO = 8, kMappedRowCO2 = 9, kMappedRowVel = 10;

struct RecordStore {
  // Row r, record n at r * kStoreCapacity + n; one channel's records are contiguous.
  std::array<int32_t, kStoreRows * kStoreCapacity> arrData{};
  std::array<int32_t, kStoreCapacity> arrcRtc{};  // compact clock value of each record
  std::array<int32_t, kStoreCapacity> xArrIdx{};  // record number n + 1 of record n

  int32_t loggedRecNo = 0;   // records held: 0 .. loggedRecNo - 1
  int32_t eLengthNum = 0;    // records announced by the logger or the file header
  int32_t eSampleRate = 1;   // seconds between records
  int32_t eStartTime = 0;    // clock value of the first record (status reply)
  char eUnit = 'C';          // temperature display unit letter
  std::string eId = "---------";
  std::string eVER;
  int32_t currProductId = 99;
  std::array<int32_t, kChannelCount> logMaxVal{};
  std::array<int32_t, kChannelCount> logMinVal{};

  // Where the records came from, and whether they still need saving.
  bool fileOpened = false;         // records from a file or a connection are present
  bool loggerDownloaded = false;   // a download's records have not been saved
  std::string fileName;            // shown in the file name control

  RecordStore();

  int32_t* row(int r) { return arrData.data() + static_cast<std::size_t>(r) * kStoreCapacity; }
  const int32_t* row(int r) const {
    return arrData.data() + static_cast<std::size_t>(r) * kStoreCapacity;
  }
  int32_t& at(int r, int n) { return row(r)[n]; }
  int32_t at(int r, int n) const { return row(r)[n]; }

  bool isCelsius() const { return eUnit == 'C' || eUnit == 'c'; }
  bool full() const { return loggedRecNo >= kStoreCapacity; }

  // Cleared state: model 99, ID of nine hyphens, interval 1, total 0, unit 'C',
  // no records, clock values and channel rows zero, xArrIdx[n] = n + 1.
  void clearFile_InfoData();
  // Resets the extremes of all eight channels.
  void allMinMax_Init();
  // Takes record n into the extremes (error readings are left out).
  void GetAllMaxMinVal(int n);
};

}  // namespace dl
