// The main window's place on its screen when it first shows: where it was saved,
// or a first size, and in either case inside the screen's free area, so that the
// status line and the bottom of the window are never below the screen's edge.
#pragma once

#include <QByteArray>
#include <QSize>

class QWidget;

namespace dl {

// Restores the saved geometry (from QWidget::saveGeometry), or gives the window
// firstSize in the middle of its screen; then fits it into the free area of the
// screen it is on (the primary one where its screen is gone).
void placeWindow(QWidget& window, const QByteArray& saved, QSize firstSize);
// Once shown, with its real size (never below its minimum) and the frame the
// window manager gave it: moved and shrunk again as far as it still leaves the area.
void keepShownWindowOnScreen(QWidget& window);

}  // namespace dl
