// The state the link sequencer, the reply receiver and the commands share.
#pragma once

#include <array>
#include <cstdint>

#include "model/ports.h"

namespace dl {

// Phases of a conversation; the high byte groups them (kPhaseGroupMask).
enum class LinkPhase : uint32_t {
  Idle = 0x100,
  ConnectId = 0x200,
  ConnectStatus = 0x201,
  ConnectVersion = 0x202,
  Download = 0x300,
  Setting = 0x400,      // the logger settings dialog is open
  SettingBusy = 0x401,  // a setting command runs
};
constexpr uint32_t kPhaseGroupMask = 0xF00;
constexpr uint32_t phaseGroup(LinkPhase p) { return static_cast<uint32_t>(p) & kPhaseGroupMask; }

// How the last conversation ended; None while one runs or before the first.
enum class LinkOutcome : uint8_t {
  None,
  Connected,
  CannotConnect,
  DownloadOk,
  DownloadFailed,
  SettingOk,
  SettingFailed,
};

constexpr bool isFailure(LinkOutcome o) {
  return o == LinkOutcome::CannotConnect || o == LinkOutcome::DownloadFailed || o == LinkOutcome::SettingFailed;
}

// A conversation fails once its phase count reaches this many ticks.
constexpr uint32_t kPhaseTimeoutTicks = 100;

struct LinkState {
  LinkPhase phase = LinkPhase::Idle;
  uint8_t pendingCommand = 0;  // letter of the command awaiting its reply; 0 when none
  int32_t resendTicks = 0;     // ticks until the pending command is sent again
  uint32_t phaseTicks = 0;     // ticks counted towards the phase's time-out
  uint32_t tickCount = 0;      // ticks since the link was made
  bool downloadAfterConnect = false;
  bool searchingPorts = false;                       // the automatic port search is under way
  int32_t searchStartPort = 0;                       // port the search began on
  int32_t port = 0;                                  // the port in use, 1..16 (0: none chosen yet)
  bool portOpen = false;                             // the port in use passed its last check
  std::array<bool, kPortCount + 1> portAvailable{};  // 1..16: could be opened at the last probe
  uint32_t lastClockValue = 0;                       // clock value last sent by the clock command
  char idToWrite[12] = "KX-007";                     // ID the set-ID command writes (at most 11 characters)
  bool recordsOverflowed = false;                    // the logger announced more records than a recording holds
  LinkOutcome outcome = LinkOutcome::None;
};

}  // namespace dl
