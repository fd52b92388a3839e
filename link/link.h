// The instrument link: command frames, the reply receiver, download decoding, the
// link sequencer and the port search, over one SerialPort. Everything runs on the
// owner's thread: the 100 ms tick, the receive notifications and the commands.
// What happens is told to a LinkObserver; the link shows nothing and asks nothing.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "link/link_observer.h"
#include "link/link_state.h"
#include "link/serial_port.h"
#include "model/recording.h"

namespace dl {

// The PC's local date ("MM-DD-YYYY") and time ("HH:MM:SS") the clock command sends.
struct PcClockText {
  std::string date;
  std::string time;
};
using PcClockSource = std::function<PcClockText()>;
PcClockText systemPcClock();

class Link {
 public:
  // `port` is the port to use first (outside 1..16: the first probe puts it at 3).
  // The link registers itself with the serial port's notifications.
  Link(SerialPort& serial, LinkObserver& observer, int port);
  ~Link();
  Link(const Link&) = delete;
  Link& operator=(const Link&) = delete;

  const LinkState& state() const;
  LinkState& state();  // for tests and fuzzers that set a state up by hand
  // The port in use (the one found by the last search).
  int currentPort() const;
  LinkOutcome lastOutcome() const;
  // Why the last conversation failed, in one line that names the cause ("no answer
  // from the logger on COM3 (/dev/pts/7) within 2 s", "/dev/ttyUSB0 (COM3) is in use
  // by another program"); ready when the failure is reported. Empty while a
  // conversation runs and after one that succeeded.
  std::string failureCause() const;
  // What the logger said at the last connect.
  const LoggerDescription& logger() const;
  // Records received so far by the download under way (or the last one).
  const Recording& recordsSoFar() const;

  // The 100 ms tick: the sequencer, then the port line every fifth tick.
  void tick();
  // Bytes wait on the port / 0.1 s passed without a new byte.
  void receiveBytes();
  void receiveGap();

  // Conversations. Each replaces the one under way; the owner asks the user first
  // when records not yet saved would be lost.
  void connect();             // connect only
  void download();            // connect, then download every record
  void quitDownload();        // the progress popup's Quit control
  void searchPorts();         // probe the ports, then connect on each available one in turn
  void choosePort(int port);  // port menu item 1..16: probe, then use it
  void probePorts();          // which of the 16 ports can be opened; marks the one in use

  // The logger settings dialog and its two commands.
  void settingsOpened();
  void settingsClosed();
  void writeId(const std::string& id);  // at most 11 characters are kept, 10 are sent
  void syncClock();

  // Opens port 1..16 and makes it the port in use, without probing the others.
  void usePort(int port);
  // Closes the port in use (at exit).
  void closePort();
  // Replaces the PC clock the clock command reads (tests); null restores it.
  void setPcClock(PcClockSource clock);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace dl
