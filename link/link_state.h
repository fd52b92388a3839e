// The state the link sequencer, the reply receiver and the commands share.
#pragma once

#include <array>
#include <cstdint>

namespace dl {

constexpr uint32_t LINK_IDLE = 0x100;
constexpr uint32_t LINK_CONNECT_ID = 0x200;
constexpr uint32_t LINK_CONNECT_STATUS = 0x201;
constexpr uint32_t LINK_CONNECT_VERSION = 0x202;
constexpr uint32_t LINK_DOWNLOAD = 0x300;
constexpr uint32_t LINK_SETTING = 0x400;
constexpr uint32_t LINK_SETTING_BUSY = 0x401;
constexpr uint32_t kPhaseMask = 0xF00;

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

struct LinkState {
  uint32_t wState = LINK_IDLE;
  uint8_t sendCmdChar = 0;      // pending command letter; 0 when none
  int32_t sendCmdTimer = 0;     // resend countdown, ticks
  uint32_t genTimer = 0;        // phase time-out count, ticks; fails at 100
  uint32_t tick100msCnt = 0;
  bool downloadCmd = false;     // the connect is to be followed by a download
  bool scanCOMPort = false;     // the automatic port search is under way
  int32_t prePortNo = 0;        // port the search began on
  bool COMPortOpened = false;   // the current port passed its last check
  std::array<uint8_t, 17> arrCOMPortAvail{};  // 1..16: could be opened at the last probe
  uint32_t rtcValue = 0;        // clock value last computed for the clock command
  char lpSetId[12] = "KX-007";  // ID to be written into the logger
  bool storeOverflow = false;   // the logger announced more records than the store holds
  LinkOutcome outcome = LinkOutcome::None;
};

}  // namespace dl
