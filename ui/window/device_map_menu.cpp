/*
 * Builds one submenu per device with a checkable item per port, and ticks an item where the port's
 * device equals the submenu's path. A click only emits mapRequested; the tick moves when the owner
 * answers through setPortDevice(). A new device list rebuilds the items, while a new mapping
 * touches only ticks and tooltips.
 */
#include "ui/window/device_map_menu.h"

#include <QAction>

namespace dl {

DeviceMapMenu::DeviceMapMenu(QWidget* parent) : QMenu(tr("&Map Serial Device"), parent) {
  setObjectName(QStringLiteral("menuMapDevice"));
  setToolTipsVisible(true);
  rebuild();
}

void DeviceMapMenu::setDevices(const QStringList& paths, const QStringList& notes) {
  paths_ = paths;
  notes_ = notes;
  rebuild();
}

void DeviceMapMenu::setPortDevice(int port, const QString& device) {
  if (!isPortNumber(port) || portDevices_[port] == device) return;
  // Kept across rebuilds, so a port's tick returns when its device is listed again.
  portDevices_[port] = device;
  // Only the marks change: this may run while one of the items is being triggered.
  updateMarks();
}

void DeviceMapMenu::updateMarks() {
  for (qsizetype i = 0; i < subMenus_.size(); ++i) {
    const QList<QAction*> items = subMenus_[i]->actions();
    for (int port = 1; port <= kPortCount && port <= items.size(); ++port) {
      QAction* a = items[port - 1];
      a->setChecked(portDevices_[port] == paths_[i]);
      // The two device names go in by one arg() call, so that a % in the first isn't taken for a
      // placeholder.
      a->setToolTip(portDevices_[port].isEmpty()
                        ? tr("COM%1 opens %2 from now on").arg(port).arg(paths_[i])
                        : tr("COM%1 opens %2 from now on, not %3").arg(port).arg(paths_[i], portDevices_[port]));
    }
  }
}

void DeviceMapMenu::rebuild() {
  clear();
  // clear() removes the submenus' entries but doesn't delete the submenus. They are deleted later
  // because a rebuild may run inside a signal from one of their items.
  for (QMenu* m : subMenus_) m->deleteLater();
  subMenus_.clear();
  if (paths_.isEmpty()) {
    QAction* none = addAction(tr("No USB serial device found"));
    none->setEnabled(false);
    return;
  }
  for (qsizetype i = 0; i < paths_.size(); ++i) {
    const QString& path = paths_[i];
    const QString note = i < notes_.size() ? notes_[i] : QString();
    QMenu* sub = addMenu(note.isEmpty() ? path : QStringLiteral("%1  (%2)").arg(path, note));
    sub->setToolTipsVisible(true);
    for (int port = 1; port <= kPortCount; ++port) {
      QAction* a = sub->addAction(QStringLiteral("COM%1").arg(port));
      a->setCheckable(true);
      connect(a, &QAction::triggered, this, [this, port, path] {
        emit mapRequested(port, path);
        updateMarks();  // the marks are the owner's to set; undo Qt's own toggling
      });
    }
    subMenus_.push_back(sub);
  }
  updateMarks();
}

}  // namespace dl
