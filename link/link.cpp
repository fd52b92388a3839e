#include "link/link.h"

#include "link/link_core.h"

namespace dl {

struct Link::Impl {
  Impl(RecordStore& s, Settings& set, SerialPort& p, UiServices& u) : core(s, set, p, u) {}
  LinkCore core;
};

Link::Link(RecordStore& store, Settings& settings, SerialPort& port, UiServices& ui)
    : impl_(std::make_unique<Impl>(store, settings, port, ui)) {
  LinkCore* core = &impl_->core;
  port.onBytesWaiting = [core] { core->COMPortRxCallBack(); };
  port.onReceiveGap = [core] { core->receiveGap(); };
}

Link::~Link() {
  impl_->core.port.onBytesWaiting = nullptr;
  impl_->core.port.onReceiveGap = nullptr;
}

LinkState& Link::state() { return impl_->core.st; }
const LinkState& Link::state() const { return impl_->core.st; }

void Link::timeTickCallBack() { impl_->core.timeTickCallBack(); }
void Link::COMPortRxCallBack() { impl_->core.COMPortRxCallBack(); }
void Link::receiveGap() { impl_->core.receiveGap(); }

void Link::dataloggerInfoCallBack() { impl_->core.startConnect(false); }
void Link::cDownloadCallBack() { impl_->core.startConnect(true); }
void Link::QuitDownloadCallBack() { impl_->core.QuitDownloadCallBack(); }
void Link::AutoConnectCallBack() { impl_->core.AutoConnectCallBack(); }
void Link::COMPortSelectCallBack(int port) { impl_->core.COMPortSelectCallBack(port); }
void Link::check_COMPort_available() { impl_->core.check_COMPort_available(); }

void Link::LoggerSetting() { impl_->core.LoggerSetting(); }
void Link::cLogExitCallBack() { impl_->core.cLogExitCallBack(); }

void Link::setIDCallBack(const std::string& id) {
  LinkCore& c = impl_->core;
  c.startSetting(kCmdSetId);
  // lpSetId holds at most 11 characters; the frame carries the first 10.
  const std::size_t n = id.size() < sizeof c.st.lpSetId - 1 ? id.size() : sizeof c.st.lpSetId - 1;
  id.copy(c.st.lpSetId, n);
  c.st.lpSetId[n] = '\0';
}

void Link::synPCTimeCallBack() { impl_->core.startSetting(kCmdClock); }

void Link::closePort() {
  LinkCore& c = impl_->core;
  if (c.settings.portNo > 0 && c.settings.portNo <= kPortCount) c.port.CloseCom(c.settings.portNo);
}

void Link::openCMPort(int port) {
  LinkCore& c = impl_->core;
  if (port < 1 || port > kPortCount) return;
  c.settings.portNo = port;
  c.openCMPort(port);
}

LinkOutcome Link::lastOutcome() const { return impl_->core.st.outcome; }

void Link::setPcClock(std::function<std::pair<std::string, std::string>()> clock) {
  if (!clock) {
    impl_->core.pcClock = systemPcClock;
    return;
  }
  impl_->core.pcClock = [clock = std::move(clock)] {
    auto [date, time] = clock();
    return PcClockText{std::move(date), std::move(time)};
  };
}

}  // namespace dl
