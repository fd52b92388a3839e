/*
 * Rebuilds the overlay part of a menu from the list it is given and turns the user's clicks into
 * signals that carry an overlay's index. The check items and the Remove items run parallel to the
 * overlays, so an index holds only until the list changes, and show() must then be called again.
 * The Align starts action belongs to the caller and survives each rebuild.
 */
#include "ui/window/overlay_menu.h"

#include <QAction>
#include <QMenu>

#include "views/chart_overlays.h"

namespace dl {

OverlayMenu::OverlayMenu(QMenu& menu, QAction& alignStarts) : QObject(&menu), menu_(&menu), alignStarts_(&alignStarts) {
  alignStarts.setCheckable(true);
  menu.addAction(&alignStarts);
  connect(&alignStarts, &QAction::toggled, this, &OverlayMenu::alignStartsToggled);
}

QAction* OverlayMenu::shownItem(int overlay) const {
  return overlay >= 0 && overlay < shownItems_.size() ? shownItems_[overlay] : nullptr;
}

QAction* OverlayMenu::removeItem(int overlay) const {
  return overlay >= 0 && overlay < removeItems_.size() ? removeItems_[overlay] : nullptr;
}

void OverlayMenu::show(const ChartOverlays& overlays, DateOrder dateOrder) {
  if (!menu_) return;
  for (QAction* a : itemsMade_) {
    menu_->removeAction(a);
    // Deletion is deferred because show() may run in answer to a signal from one of these very
    // items, which must outlive its own emission.
    a->deleteLater();
  }
  itemsMade_.clear();
  shownItems_.clear();
  removeItems_.clear();
  if (removeMenu_) {
    // Its own action goes with it.
    menu_->removeAction(removeMenu_->menuAction());
    removeMenu_->deleteLater();
  }
  removeMenu_ = nullptr;
  removeAll_ = nullptr;
  {
    // Copying the state into the switch must not look like a user's choice, so its toggled signal
    // is held back.
    const QSignalBlocker quiet(alignStarts_);
    alignStarts_->setChecked(overlays.alignStarts());
  }

  const auto made = [this](QAction* a) {
    itemsMade_.append(a);
    return a;
  };
  made(menu_->addSeparator());
  if (overlays.empty()) {
    made(menu_->addAction(tr("No recordings added")))->setEnabled(false);
    return;
  }
  for (int i = 0; i < overlays.size(); ++i) {
    const QString name = QString::fromStdString(overlayLabel(overlays.at(i).recording, dateOrder));
    QAction* shown = made(menu_->addAction(name));
    shown->setCheckable(true);
    // Set before the connection below, so that filling the menu emits no shownToggled.
    shown->setChecked(overlays.at(i).shown);
    shown->setToolTip(QString::fromStdString(overlays.at(i).path));
    connect(shown, &QAction::toggled, this, [this, i](bool on) { emit shownToggled(i, on); });
    shownItems_.append(shown);
  }
  made(menu_->addSeparator());
  removeMenu_ = new QMenu(tr("&Remove"), menu_);
  for (int i = 0; i < overlays.size(); ++i) {
    // These belong to the submenu and go with it, so they are not recorded in itemsMade_.
    QAction* remove = removeMenu_->addAction(shownItems_[i]->text());
    connect(remove, &QAction::triggered, this, [this, i] { emit removeRequested(i); });
    removeItems_.append(remove);
  }
  menu_->addMenu(removeMenu_);
  removeAll_ = made(menu_->addAction(tr("Remove &all")));
  connect(removeAll_, &QAction::triggered, this, &OverlayMenu::removeAllRequested);
}

}  // namespace dl
