// Building and sending command frames; opening the port in use.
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

void LinkCore::sendRequest(uint8_t letter) {
  int length = 0;
  if (letter == kCmdClock) {
    // The PC's date is read in month-day-year order, whatever order the user shows
    // dates in. A date the clock value cannot express keeps the last value.
    const PcClockText now = pcClock();
    LoggerClock value = 0;
    if (parseClockText(now.date, now.time, DateOrder::MonthDayYear, value) == 0) st.lastClockValue = value;
    length = buildClockFrame(st.lastClockValue, commandFrame) - 1;
  } else if (letter == kCmdSetId) {
    length = buildIdFrame(st.idToWrite, commandFrame) - 1;
  } else {
    length = buildBareFrame(letter, commandFrame) - 1;
  }
  sendFrame(commandFrame, length);
  st.pendingCommand = letter;
}

void LinkCore::sendFrame(uint8_t* frame, int lengthBeforeChecksum) {
  frame[lengthBeforeChecksum] = frameChecksum(frame, lengthBeforeChecksum);
  const int p = st.port;
  if (!isPortNumber(p)) return;  // no port chosen: nothing is sent
  if (!serial.usable(p)) {
    st.portOpen = false;
    serial.close(p);
    openPort(p);
    observer.portAvailability(p, false);
  } else {
    st.portOpen = true;
    observer.portAvailability(p, true);
  }
  serial.flushOutput(p);
  flushInput(p);
  serial.write(p, frame, lengthBeforeChecksum + 1);
}

void LinkCore::openPort(int port) {
  if (!isPortNumber(port)) return;
  serial.open(port);  // a failure shows later, when a command checks the port
  flushInput(port);
  serial.flushOutput(port);
}

void LinkCore::flushInput(int port) {
  serial.flushInput(port);
  // Bytes of a reply already taken in belong to the queue that was just emptied.
  framer.reset();
  ++inputFlushes;
}

}  // namespace dl
