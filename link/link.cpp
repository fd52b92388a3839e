/*
 * Puts the public link in front of LinkCore, which holds the state and does the work. Starting a
 * conversation only sets its phase and pending command; later ticks send the frames and decide the
 * outcome. Replies come in through two serial port notifications, hooked up in the constructor.
 */
#include "link/link.h"

#include "link/link_core.h"

namespace dl {

struct Link::Impl {
  Impl(SerialPort& s, LinkObserver& o, int port) : core(s, o, port) {}
  LinkCore core;
};

Link::Link(SerialPort& serial, LinkObserver& observer, int port)
    : impl_(std::make_unique<Impl>(serial, observer, port)) {
  LinkCore* core = &impl_->core;
  serial.onBytesWaiting = [core] { core->receiveBytes(); };
  serial.onReceiveGap = [core] { core->receiveGap(); };
}

// The serial port must outlive the link. Its callbacks hold a raw pointer to the core, so they are
// cleared before impl_ destroys it.
Link::~Link() {
  impl_->core.serial.onBytesWaiting = nullptr;
  impl_->core.serial.onReceiveGap = nullptr;
}

const LinkState& Link::state() const { return impl_->core.st; }
LinkState& Link::state() { return impl_->core.st; }
int Link::currentPort() const { return impl_->core.st.port; }
LinkOutcome Link::lastOutcome() const { return impl_->core.st.outcome; }
std::string Link::failureCause() const { return impl_->core.failureCause; }
const LoggerDescription& Link::logger() const { return impl_->core.logger; }
const Recording& Link::recordsSoFar() const { return impl_->core.recordsSoFar(); }

void Link::tick() { impl_->core.tick(); }
void Link::receiveBytes() { impl_->core.receiveBytes(); }
void Link::receiveGap() { impl_->core.receiveGap(); }

void Link::connect() { impl_->core.startConnect(false); }
void Link::download() { impl_->core.startConnect(true); }
void Link::quitDownload() { impl_->core.quitDownload(); }
void Link::searchPorts() { impl_->core.searchPorts(); }
void Link::choosePort(int port) { impl_->core.choosePort(port); }
void Link::probePorts() { impl_->core.probePorts(); }

// In this phase tick sends nothing; a conversation under way is dropped without an outcome being
// reported.
void Link::settingsOpened() { impl_->core.st.phase = LinkPhase::Setting; }
void Link::settingsClosed() { impl_->core.st.phase = LinkPhase::Idle; }

void Link::writeId(const std::string& id) {
  LinkCore& c = impl_->core;
  // This only arms the command. The frame is built from idToWrite at a later tick, so filling it
  // afterwards is in time.
  c.startSetting(kCmdSetId);
  // The ID to write holds at most 11 characters; the frame carries the first 10.
  constexpr std::size_t kKept = sizeof c.st.idToWrite - 1;
  const std::size_t n = id.size() < kKept ? id.size() : kKept;
  id.copy(c.st.idToWrite, n);
  // string::copy adds no NUL, and buildIdFrame needs one to find the end of a short ID.
  c.st.idToWrite[n] = '\0';
}

void Link::syncClock() { impl_->core.startSetting(kCmdClock); }

void Link::usePort(int port) {
  LinkCore& c = impl_->core;
  if (!isPortNumber(port)) return;
  // The port is switched even when opening fails; sendFrame tries again to open it.
  c.st.port = port;
  c.openPort(port);
}

void Link::closePort() {
  LinkCore& c = impl_->core;
  if (isPortNumber(c.st.port)) c.serial.close(c.st.port);
}

void Link::setPcClock(PcClockSource clock) {
  // sendRequest calls pcClock unchecked, and an empty function would throw.
  impl_->core.pcClock = clock ? std::move(clock) : PcClockSource(systemPcClock);
}

}  // namespace dl
