/*
 * Keeps the recordings drawn over the current one and turns menu, dialog and drop signals into
 * changes of that single collection. The constructor hands the collection to the window; from then
 * on each change is followed by showOverlays, which makes the chart catch up. Its flag is true
 * after an addition or a realignment, where the full view has to be worked out again, and false
 * for the other changes.
 */
#include "app/gui/overlay_commands.h"

#include <QAction>
#include <utility>

#include "files/data_file.h"
#include "model/channels.h"
#include "session/session.h"
#include "ui/window/dialogs.h"
#include "ui/window/main_window.h"
#include "ui/window/overlay_menu.h"

namespace dl {

// The window is also the QObject parent, so it deletes this object with itself.
OverlayCommands::OverlayCommands(MainWindow& window, QAction& addToChart, Dialogs& dialogs,
                                 std::function<DateOrder()> dateOrder)
    : QObject(&window), window_(window), dialogs_(dialogs), dateOrder_(std::move(dateOrder)) {
  window_.setOverlays(overlays_);
  connect(&addToChart, &QAction::triggered, this, &OverlayCommands::addFromDialog);
  connect(&window_, &MainWindow::fileDroppedToAdd, this, &OverlayCommands::addFile);
  // A window without this menu still adds files from the dialog and by drop.
  if (OverlayMenu* menu = window_.overlayMenu()) {
    connect(menu, &OverlayMenu::shownToggled, this, &OverlayCommands::setShown);
    connect(menu, &OverlayMenu::removeRequested, this, &OverlayCommands::remove);
    connect(menu, &OverlayMenu::removeAllRequested, this, &OverlayCommands::removeAll);
    connect(menu, &OverlayMenu::alignStartsToggled, this, &OverlayCommands::setAlignStarts);
  }
  window_.showOverlays(false);
}

void OverlayCommands::addFromDialog() {
  const QString path =
      dialogs_.openFile(&window_, QStringLiteral("Add to chart"), QString(), QStringLiteral("ASCII files(*.txt)"));
  if (!path.isEmpty()) addFile(path);
}

bool OverlayCommands::addFile(const QString& path) {
  // The date order is asked for at each read, so a changed setting applies from the next file on.
  DataFileRead read = readDataFileAt(path.toStdString(), dateOrder_());
  if (!read.hasRecording()) {
    window_.showMessage(kFileError, path.toStdString(), read.reason);
    return false;
  }
  if (read.recording.empty()) {
    window_.showMessage(kFileError, path.toStdString(), "the file holds no records");
    return false;
  }
  // Read in part: drawn all the same, as Open shows it, and said.
  if (read.outcome != DataFileOutcome::Ok) window_.showMessage(kFileError, path.toStdString(), read.reason);
  // The recording is moved away here, so the label below is taken from the stored one, through the
  // index that add returned.
  const int added = overlays_.add(std::move(read.recording), path.toStdString());
  window_.showOverlays(true);  // the full view takes the new one in
  window_.showStatus("Added to the chart: " + overlayLabel(overlays_.at(added).recording, dateOrder_()) + ".",
                     kColourBlue);
  return true;
}

void OverlayCommands::setShown(int overlay, bool shown) {
  overlays_.setShown(overlay, shown);
  window_.showOverlays(false);
}

void OverlayCommands::remove(int overlay) {
  overlays_.remove(overlay);
  window_.showOverlays(false);
}

void OverlayCommands::removeAll() {
  overlays_.clear();
  window_.showOverlays(false);
}

void OverlayCommands::setAlignStarts(bool align) {
  overlays_.setAlignStarts(align);
  window_.showOverlays(true);  // the curves moved: the full view of where they are now
}

}  // namespace dl
