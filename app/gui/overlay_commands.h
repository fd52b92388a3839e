// File > Add to chart (and a file dropped with Ctrl held): further recordings read
// from data files and drawn over the current one, and the Compare recordings menu's
// commands on them. The overlays live here; the window shows what it is given.
// Clearing, or opening another current recording, keeps them: a user comparing
// runs opens one after another against the same reference.
#pragma once

#include <QObject>
#include <QString>
#include <functional>

#include "model/logger_clock.h"
#include "views/chart_overlays.h"

class QAction;

namespace dl {

class Dialogs;
class MainWindow;

class OverlayCommands : public QObject {
  Q_OBJECT

 public:
  // Takes the window's commands on overlays from now on: its Add to chart item,
  // the files dropped to add, the Compare recordings menu. `dateOrder` reads the
  // settings' date order, which the files are read in.
  OverlayCommands(MainWindow& window, QAction& addToChart, Dialogs& dialogs, std::function<DateOrder()> dateOrder);

  // The file dialog, then addFile.
  void addFromDialog();
  // Reads a data file as Open does and draws it over the current recording; a file
  // that cannot be read is reported as Open reports it and adds nothing. True when
  // it was added.
  bool addFile(const QString& path);
  void setShown(int overlay, bool shown);
  void remove(int overlay);
  void removeAll();
  void setAlignStarts(bool align);

  const ChartOverlays& overlays() const { return overlays_; }

 private:
  MainWindow& window_;
  Dialogs& dialogs_;
  std::function<DateOrder()> dateOrder_;
  ChartOverlays overlays_;
};

}  // namespace dl
