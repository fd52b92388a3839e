// View > Overlays: the recordings laid over the current one, each with a check
// (shown or hidden), a Remove item for each, Remove all, and the Align starts
// switch. The menu only shows the overlays it is given; the user's choices leave
// it as signals.
#pragma once

#include <QObject>

#include "model/logger_clock.h"

class QAction;
class QMenu;

namespace dl {

class ChartOverlays;

class OverlayMenu : public QObject {
  Q_OBJECT

 public:
  // Fills `menu` (its items after `first`, which stays on top); `alignStarts` is the
  // checkable Align starts action put in it.
  OverlayMenu(QMenu& menu, QAction& alignStarts);

  // The items of these overlays, named as the legend names them.
  void show(const ChartOverlays& overlays, DateOrder dateOrder);

  QMenu* menu() const { return menu_; }
  // The check item of an overlay; null when there is none.
  QAction* shownItem(int overlay) const;
  QAction* removeItem(int overlay) const;
  QAction* removeAllItem() const { return removeAll_; }

 signals:
  void shownToggled(int overlay, bool shown);
  void removeRequested(int overlay);
  void removeAllRequested();
  void alignStartsToggled(bool align);

 private:
  QMenu* menu_;  // its parent
  QAction* alignStarts_;
  QAction* removeAll_ = nullptr;
  QMenu* removeMenu_ = nullptr;
  QList<QAction*> shownItems_;
  QList<QAction*> removeItems_;
  QList<QAction*> itemsMade_;  // everything show() put in the menu
};

}  // namespace dl
