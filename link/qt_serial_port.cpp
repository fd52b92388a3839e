#include "link/qt_serial_port.h"

#include <QSerialPort>
#include <cerrno>
#include <cstring>

#ifndef _WIN32
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace dl {

namespace {
constexpr qint64 kQueueBytes = 1024;
constexpr const char* kInUse = "in use by another program";

#ifndef _WIN32
// QSerialPort's lock file is named after the path it was given, so a device opened
// through a link (/dev/serial/by-id/...) could be opened again under its real name,
// and the two programs would split its bytes. A lock on the open descriptor holds
// the device itself, whatever name opened it. Only a held lock refuses the port: a
// file system without locks leaves it as QSerialPort opened it.
bool deviceHeldElsewhere(QSerialPort& sp) {
  return ::flock(sp.handle(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
}
#endif
}  // namespace

QtSerialPort::QtSerialPort(const PortDevices& devices, QObject* parent) : QObject(parent), devices_(devices) {
  gapTimer_.setSingleShot(true);
  gapTimer_.setInterval(kGapMs);
  QObject::connect(&gapTimer_, &QTimer::timeout, this, [this] {
    if (onReceiveGap) onReceiveGap();
  });
}

QtSerialPort::~QtSerialPort() {
  for (auto& p : ports_) {
    if (p && p->isOpen()) p->close();
  }
}

void QtSerialPort::setDevices(const PortDevices& devices) { devices_ = devices; }

QSerialPort* QtSerialPort::openedPort(int port) const {
  if (!isPortNumber(port)) return nullptr;
  QSerialPort* p = ports_[static_cast<std::size_t>(port)].get();
  return (p && p->isOpen()) ? p : nullptr;
}

void QtSerialPort::setFailure(int port, OpenFailure why, std::string text) {
  failure_[static_cast<std::size_t>(port)] = why;
  error_[static_cast<std::size_t>(port)] = std::move(text);
}

bool QtSerialPort::open(int port) {
  if (!isPortNumber(port)) return false;
  const std::size_t i = static_cast<std::size_t>(port);
  if (openedPort(port)) return true;  // already open: left open with its settings
  const std::string device = portDevicePath(devices_, port);
  if (device.empty()) {
    setFailure(port, OpenFailure::NoSuchDevice, "no device");
    return false;
  }
#ifndef _WIN32
  // Only a character device is a candidate serial port: a regular file, a pipe or a
  // directory named in the port map is never opened.
  struct stat info {};
  if (::stat(device.c_str(), &info) != 0) {
    if (errno == EACCES)
      setFailure(port, OpenFailure::Permission, "permission denied");
    else
      setFailure(port, OpenFailure::NoSuchDevice, "no such device");
    return false;
  }
  if (!S_ISCHR(info.st_mode)) {
    setFailure(port, OpenFailure::Other, "not a serial device");
    return false;
  }
  if (::access(device.c_str(), R_OK | W_OK) != 0 && errno == EACCES) {
    setFailure(port, OpenFailure::Permission, "permission denied (the user may need to join the dialout group)");
    return false;
  }
#endif

  if (!ports_[i]) {
    ports_[i] = std::make_unique<QSerialPort>();
    QSerialPort* sp = ports_[i].get();
    QObject::connect(sp, &QSerialPort::readyRead, this, [this] {
      gapTimer_.start();
      if (onBytesWaiting) onBytesWaiting();
    });
    QObject::connect(sp, &QSerialPort::errorOccurred, this, [this, port] { onError(port); });
  }
  QSerialPort* sp = ports_[i].get();
  sp->setPortName(QString::fromStdString(device));
  sp->setBaudRate(19200);
  sp->setDataBits(QSerialPort::Data8);
  sp->setParity(QSerialPort::NoParity);
  sp->setStopBits(QSerialPort::OneStop);
  sp->setFlowControl(QSerialPort::NoFlowControl);
  sp->setReadBufferSize(kQueueBytes);
  if (!sp->open(QIODevice::ReadWrite)) {
    const QString why = sp->errorString();
    switch (sp->error()) {
      case QSerialPort::DeviceNotFoundError: setFailure(port, OpenFailure::NoSuchDevice, "no such device"); break;
      case QSerialPort::PermissionError:
#ifdef _WIN32
        // Windows opens a COM port exclusively: a refusal means another program has it.
        setFailure(port, OpenFailure::Busy, kInUse);
#else
        // QSerialPort's lock file held ("Permission error while locking the device"),
        // or the device opened exclusively by another program (EBUSY).
        if (why.contains(QLatin1String("lock"), Qt::CaseInsensitive) ||
            why.contains(QLatin1String("busy"), Qt::CaseInsensitive))
          setFailure(port, OpenFailure::Busy, kInUse);
        else
          setFailure(port, OpenFailure::Permission, "permission denied (the user may need to join the dialout group)");
#endif
        break;
      case QSerialPort::OpenError: setFailure(port, OpenFailure::Busy, "busy (already open)"); break;
      default: setFailure(port, OpenFailure::Other, why.toStdString()); break;
    }
    sp->clearError();
    return false;
  }
#ifndef _WIN32
  if (deviceHeldElsewhere(*sp)) {
    sp->close();
    setFailure(port, OpenFailure::Busy, kInUse);
    return false;
  }
#endif
  setFailure(port, OpenFailure::None, {});
  return true;
}

void QtSerialPort::onError(int port) {
  QSerialPort* sp = ports_[static_cast<std::size_t>(port)].get();
  if (!sp) return;
  const QSerialPort::SerialPortError e = sp->error();
  // A vanished device (or the far end of a pty closing) keeps reporting its error
  // until the port is closed; the next status check reopens it.
  if ((e == QSerialPort::ReadError || e == QSerialPort::ResourceError) && sp->isOpen()) sp->close();
}

void QtSerialPort::close(int port) {
  if (QSerialPort* sp = openedPort(port)) sp->close();
}

void QtSerialPort::flushInput(int port) {
  if (QSerialPort* sp = openedPort(port)) sp->clear(QSerialPort::Input);
}

void QtSerialPort::flushOutput(int port) {
  if (QSerialPort* sp = openedPort(port)) sp->clear(QSerialPort::Output);
}

bool QtSerialPort::usable(int port) { return openedPort(port) != nullptr; }

int QtSerialPort::write(int port, const uint8_t* data, int count) {
  QSerialPort* sp = openedPort(port);
  if (!sp || count < 0) return -1;
  return static_cast<int>(sp->write(reinterpret_cast<const char*>(data), count));
}

int QtSerialPort::bytesWaiting(int port) {
  QSerialPort* sp = openedPort(port);
  return sp ? static_cast<int>(sp->bytesAvailable()) : 0;
}

int QtSerialPort::read(int port, uint8_t* buffer, int count) {
  QSerialPort* sp = openedPort(port);
  if (!sp || count <= 0) return 0;
  const qint64 n = sp->read(reinterpret_cast<char*>(buffer), count);
  return n > 0 ? static_cast<int>(n) : 0;
}

std::string QtSerialPort::deviceName(int port) const { return portDevicePath(devices_, port); }

OpenFailure QtSerialPort::lastOpenFailure(int port) const {
  return isPortNumber(port) ? failure_[static_cast<std::size_t>(port)] : OpenFailure::NoSuchDevice;
}

std::string QtSerialPort::lastOpenError(int port) const {
  return isPortNumber(port) ? error_[static_cast<std::size_t>(port)] : std::string("no such port");
}

}  // namespace dl
