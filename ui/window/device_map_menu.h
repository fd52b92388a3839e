// Port > Map Serial Device: the serial devices present, each with the ports
// COM1..COM16 it can be given to. Choosing one asks for the mapping; the owner
// makes it and reports each port's device back.
#pragma once

#include <QMenu>
#include <QString>
#include <QStringList>
#include <array>

#include "model/ports.h"

namespace dl {

class DeviceMapMenu : public QMenu {
  Q_OBJECT

 public:
  explicit DeviceMapMenu(QWidget* parent = nullptr);

  // The devices present, as they would be mapped, with a note shown beside each
  // (the device a by-id name leads to; may be empty). Rebuilds the items.
  void setDevices(const QStringList& paths, const QStringList& notes);
  // The device port 1..16 opens now; its item under that device is checked.
  void setPortDevice(int port, const QString& device);

  QStringList devices() const { return paths_; }

 signals:
  void mapRequested(int port, const QString& device);

 private:
  void rebuild();
  void updateMarks();

  QStringList paths_;
  QStringList notes_;
  std::array<QString, kPortCount + 1> portDevices_;
  QList<QMenu*> subMenus_;  // one per device, in the order of paths_
};

}  // namespace dl
