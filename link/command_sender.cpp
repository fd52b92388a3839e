// Building and sending command frames; opening the current port.
#include <cstring>

#include "link/link_core.h"
#include "model/logger_clock.h"

namespace dl {

PcClockText systemPcClock() {
  // The time of day is read first, then the date.
  PcClockText now;
  now.time = pcTimeText();
  now.date = pcDateText();
  return now;
}

void LinkCore::sendCommand(uint8_t letter) {
  int length = 0;
  if (letter == kCmdClock) {
    // The PC's date is read in month-day-year order, so the user's date order is
    // left as it is. A date the clock value cannot express keeps the last value.
    const PcClockText now = pcClock();
    int32_t value = 0;
    if (parseClockText(now.date, now.time, kMonthDayYear, value) == 0)
      st.rtcValue = static_cast<uint32_t>(value);
    length = buildClockFrame(st.rtcValue, txBuf) - 1;
  } else if (letter == kCmdSetId) {
    length = buildIdFrame(st.lpSetId, txBuf) - 1;
  } else {
    length = buildBareFrame(letter, txBuf) - 1;
  }
  txCommand(txBuf, length);
  st.sendCmdChar = letter;
}

void LinkCore::txCommand(uint8_t* buf, int length) {
  buf[length] = genLRC(buf, length);
  const int p = settings.portNo;
  if (p < 1 || p > kPortCount) return;  // no port chosen: nothing is sent
  if (port.GetComStat(p) < 0) {
    st.COMPortOpened = false;
    port.CloseCom(p);
    openCMPort(p);
    ui.setPortAvailable(p, false);
  } else {
    st.COMPortOpened = true;
    ui.setPortAvailable(p, true);
  }
  port.FlushOutQ(p);
  flushInput(p);
  port.ComWrt(p, buf, length + 1);
}

void LinkCore::openCMPort(int portNumber) {
  if (portNumber < 1 || portNumber > kPortCount) return;
  port.OpenComConfig(portNumber);  // a failure shows later, at the status check
  flushInput(portNumber);
  port.FlushOutQ(portNumber);
}

void LinkCore::flushInput(int portNumber) {
  port.FlushInQ(portNumber);
  // Bytes of a reply already taken in belong to the queue that was just emptied.
  framer.reset();
  ++inputFlushes;
}

void LinkCore::sendUserMessage(const std::string& text, uint32_t colour) {
  ui.sendUserMessage(text, colour);
}

}  // namespace dl
