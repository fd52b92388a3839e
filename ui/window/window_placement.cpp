/*
 * Places a window from its saved geometry or a first size, and later pulls a shown window back
 * into its screen's available area. Both paths measure the screen and the frame, then let the
 * fitting functions choose the rectangle.
 */
#include "ui/window/window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>

#include "views/window_fit.h"

namespace dl {

namespace {

ScreenRect toScreenRect(const QRect& r) { return {r.x(), r.y(), r.width(), r.height()}; }

// The frame around the window; before it was first shown the window manager has
// not said, and a title bar's height above is what the frame takes most.
FrameMargins frameOf(const QWidget& window) {
  const QRect frame = window.frameGeometry();
  const QRect inside = window.geometry();
  if (window.isVisible() && frame != inside) {
    // Each margin is a distance between matching edges: a frame starting at x 100 around contents
    // at 108 gives 8 on the left.
    return {inside.left() - frame.left(), inside.top() - frame.top(), frame.right() - inside.right(),
            frame.bottom() - inside.bottom()};
  }
  return {0, window.style()->pixelMetric(QStyle::PM_TitleBarHeight), 0, 0};
}

QScreen* screenOf(const QWidget& window) {
  // The screen under the window's centre wins; a centre off every screen falls back to the
  // window's own, then the primary.
  if (QScreen* s = QGuiApplication::screenAt(window.geometry().center())) return s;
  return window.screen() ? window.screen() : QGuiApplication::primaryScreen();
}

}  // namespace

void placeWindow(QWidget& window, const QByteArray& saved, QSize firstSize) {
  // Geometry that Qt refuses to restore is treated like none saved.
  const bool restored = !saved.isEmpty() && window.restoreGeometry(saved);
  QScreen* screen = screenOf(window);
  if (!screen) {
    if (!restored) window.resize(firstSize);
    return;
  }
  const ScreenRect area = toScreenRect(screen->availableGeometry());
  // Measured after the restore, which may have moved the window.
  const FrameMargins frame = frameOf(window);
  const ScreenRect r = restored ? fitWindowRect(toScreenRect(window.geometry()), area, frame)
                                : firstWindowRect(firstSize.width(), firstSize.height(), area, frame);
  window.setGeometry(r.x, r.y, r.width, r.height);
}

void keepShownWindowOnScreen(QWidget& window) {
  QScreen* screen = screenOf(window);
  if (!screen || !window.isVisible()) return;
  const ScreenRect now = toScreenRect(window.geometry());
  const ScreenRect r = fitWindowRect(now, toScreenRect(screen->availableGeometry()), frameOf(window));
  // An already fitting window is not touched.
  if (!(r == now)) window.setGeometry(r.x, r.y, r.width, r.height);
}

}  // namespace dl
