// The window's menus: the commands it carries out itself or passes on as signals,
// the Port menu's ports, File > Open Recent, Help's two tables, and the items it
// makes for its controllers (see window_menus.h). The panels are main_window.cpp's.
#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <qcustomplot.h>

#include "datalogger_version.h"
#include "ui/chart/chart_view.h"
#include "ui/window/device_map_menu.h"
#include "ui/window/dialogs.h"
#include "ui/window/main_window.h"
#include "ui/window/progress_popup.h"
#include "ui_main_window.h"

namespace dl {
namespace {

// Help > Keyboard shortcuts: a key and what it does.
InfoRows shortcutRows() {
  // Each pair is a key and its description; both are plain literals, so the table costs nothing
  // until the dialog asks for it.
  const char* const rows[][2] = {
      {"Ctrl+O", "Open"},
      {"Ctrl+S", "Save"},
      {"Ctrl+P", "Print"},
      {"Ctrl+L", "Connect"},
      {"Ctrl+D", "Download"},
      {"Ctrl+Q", "Exit"},
      {"F5", "Redraw"},
      {"Home", "Full view"},
      {"Alt+Left, Backspace", "Back to the zoom before"},
      {"Alt+Right", "Forward to the zoom undone"},
      {"+ and -", "Zoom the chart"},
      {"Arrow keys", "Pan the chart"},
      {"Double click", "Show the whole chart"},
      {"Click", "The readout of the nearest point"},
  };
  InfoRows out;
  // The key is shown as written, while the description goes through tr() on each call and so
  // follows the translator installed when the dialog opens.
  for (const auto& row : rows) out.emplace_back(QString::fromLatin1(row[0]), QObject::tr(row[1]));
  return out;
}

const char* const kAboutText =
    "datalogger: the companion program of the hand-held air loggers. It downloads "
    "their records, shows them as a chart and a table, saves, opens and prints them, "
    "and exports them for spreadsheets.\n\n"
    "Free software under the GNU General Public License, version 3 or later.";

// Help > About: the versions of the program and of what it runs on.
InfoRows aboutRows() {
  // qVersion() names the Qt library loaded at run time and QT_VERSION_STR the one compiled
  // against; with a shared Qt the two can differ, hence both are shown.
  return {{QObject::tr("Version"), QStringLiteral(DATALOGGER_VERSION)},
          {QStringLiteral("Qt"),
           QObject::tr("%1 (built with %2)").arg(QString::fromLatin1(qVersion()), QStringLiteral(QT_VERSION_STR))},
          {QStringLiteral("QCustomPlot"), QStringLiteral(QCUSTOMPLOT_VERSION_STR)},
          {QObject::tr("Licence"), QStringLiteral("GPL-3.0-or-later")}};
}

// The availability mark of a port menu item: a filled green dot or a grey ring.
QIcon availabilityMark(bool available) {
  // A new pixmap's contents are undefined, so it is cleared to transparent before painting;
  // otherwise the corners around the dot could show stray pixels.
  QPixmap pm(14, 14);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  if (available) {
    p.setPen(QPen(QColor(0x1B, 0x5E, 0x20), 1));
    p.setBrush(QColor(0x43, 0xA0, 0x47));
  } else {
    p.setPen(QPen(QColor(0x9E, 0x9E, 0x9E), 1.5));
    p.setBrush(Qt::NoBrush);
  }
  // The circle spans 2.5 to 11.5 of the 14 pixels, centred with 2.5 to spare on each side, so even
  // the 1.5 wide ring is not clipped.
  p.drawEllipse(QRectF(2.5, 2.5, 9, 9));
  return QIcon(pm);
}

}  // namespace

// Runs once, after the form, the chart and the progress popup exist; a second run would double the
// connections and the port items. The setters for ports, devices and zoom styles below rely on the
// items and lists filled here.
void MainWindow::connectMenus() {
  // File
  connect(ui_->actionOpen, &QAction::triggered, this, &MainWindow::openRequested);
  // With no paths yet, this leaves Open Recent empty and disabled until a real list is set.
  setRecentFiles({});
  connect(ui_->actionSave, &QAction::triggered, this, &MainWindow::saveRequested);
  connect(ui_->actionExportCsv, &QAction::triggered, this, &MainWindow::exportCsvRequested);
  connect(ui_->actionExportXlsx, &QAction::triggered, this, &MainWindow::exportXlsxRequested);
  connect(ui_->actionExportImage, &QAction::triggered, this, &MainWindow::exportImageRequested);
  connect(ui_->actionPrint, &QAction::triggered, this, &MainWindow::printRequested);
  connect(ui_->actionExit, &QAction::triggered, this, &MainWindow::quitRequested);
  // The progress popup is modal: Ctrl+Q reaches the exit command through it too.
  progress_->addAction(ui_->actionExit);

  // View
  connect(ui_->actionRedraw, &QAction::triggered, this, &MainWindow::redraw);
  connect(ui_->actionFullView, &QAction::triggered, this, [this] { ui_->chart->fullView(); });
  connect(ui_->actionZoomBack, &QAction::triggered, ui_->chart, &ChartView::back);
  connect(ui_->actionZoomForward, &QAction::triggered, ui_->chart, &ChartView::forward);
  connect(ui_->chart, &ChartView::zoomHistoryChanged, this, [this](bool canGoBack, bool canGoForward) {
    ui_->actionZoomBack->setEnabled(canGoBack);
    ui_->actionZoomForward->setEnabled(canGoForward);
  });
  // The order is a contract: chooseZoomStyle() uses menuItemOf(style) as an index into this list,
  // so moving an entry would check the wrong item.
  zoomActions_ = {ui_->actionZoom0, ui_->actionZoom1, ui_->actionZoom2, ui_->actionZoom3};
  for (const ZoomStyle style : kZoomStyles) {
    connect(zoomAction(style), &QAction::triggered, this, [this, style] { chooseZoomStyle(style); });
  }

  // Port and Logger
  buildPortMenu();
  connect(ui_->actionConnect, &QAction::triggered, this, &MainWindow::connectRequested);
  connect(ui_->actionDownload, &QAction::triggered, this, &MainWindow::downloadRequested);
  connect(ui_->actionAutoConnect, &QAction::triggered, this, &MainWindow::autoConnectRequested);
  connect(ui_->actionLoggerSettings, &QAction::triggered, this, &MainWindow::loggerSettingsRequested);

  // Help
  connect(ui_->actionShortcuts, &QAction::triggered, this, [this] {
    dialogs_.information(this, tr("Keyboard shortcuts"), tr("On the chart and in the window:"), shortcutRows());
  });
  connect(ui_->actionAbout, &QAction::triggered, this,
          [this] { dialogs_.information(this, tr("About datalogger"), QString::fromLatin1(kAboutText), aboutRows()); });
}

// Makes the items that the port setters below use without a null check, so it has to come before
// any of them.
void MainWindow::buildPortMenu() {
  QMenu* menu = ui_->menuPort;
  // Ports count from 1 and index portActions_ directly: COM1 is at index 1, and index 0 stays
  // unused.
  for (int port = 1; port <= kPortCount; ++port) {
    QAction* a = menu->addAction(QStringLiteral("COM%1").arg(port));
    a->setCheckable(true);
    a->setIcon(availabilityMark(false));
    a->setIconVisibleInMenu(true);
    portActions_[port] = a;
    // Qt toggles a checkable item before it emits triggered, so `checked` is already the new
    // state. Clicking a checked COM3 arrives as false, is set back to true, and portChosen(3) goes
    // out. setChecked() does not emit triggered, so the undo cannot call this again.
    connect(a, &QAction::triggered, this, [this, a, port](bool checked) {
      // The marks are the link's to set; undo Qt's own toggling.
      a->setChecked(!checked);
      emit portChosen(port);
    });
  }
  menu->addSeparator();
  deviceMenu_ = new DeviceMapMenu(menu);
  menu->addMenu(deviceMenu_);
  connect(deviceMenu_, &DeviceMapMenu::mapRequested, this, &MainWindow::portDeviceMapRequested);
  // aboutToShow comes before the menu is drawn, so a directly connected receiver can still refresh
  // marks and devices for this opening.
  connect(menu, &QMenu::aboutToShow, this, &MainWindow::portMenuOpening);
  menu->addAction(ui_->actionAutoConnect);
}

void MainWindow::setFoundDevices(const QStringList& paths, const QStringList& notes) {
  deviceMenu_->setDevices(paths, notes);
}

void MainWindow::setPortDevice(int port, const QString& device) {
  if (port < 1 || port > kPortCount) return;
  deviceMenu_->setPortDevice(port, device);
  // A menu draws the text after a tab in its shortcut column, which puts the device to the right
  // of the port name. The device is inserted last, so a percent sign in it is not taken for a
  // placeholder. An empty device restores the plain name.
  portActions_[port]->setText(device.isEmpty() ? QStringLiteral("COM%1").arg(port)
                                               : QStringLiteral("COM%1\t%2").arg(port).arg(device));
}

void MainWindow::setPortAvailable(int port, bool available) {
  if (port < 1 || port > kPortCount) return;
  portAvailable_[port] = available;
  QAction* a = portActions_[port];
  a->setIcon(availabilityMark(available));
  a->setStatusTip(available ? tr("COM%1 could be opened at the last probe").arg(port)
                            : tr("COM%1 could not be opened at the last probe").arg(port));
}

// Marks this port alone: the items are in no exclusive group, so the caller clears the former
// port's mark itself. It emits no portChosen, since only triggered leads there.
void MainWindow::setPortChecked(int port, bool checked) {
  if (port < 1 || port > kPortCount) return;
  portActions_[port]->setChecked(checked);
}

// Makes the zoom items behave as a radio group: all are cleared, then the chosen one is checked.
// Choosing the current style again therefore leaves it checked, though Qt has just toggled it off.
// A style without a menu item leaves none checked and the chart's style unchanged.
void MainWindow::chooseZoomStyle(ZoomStyle style) {
  for (QAction* a : zoomActions_) a->setChecked(false);
  const int item = menuItemOf(style);
  if (item < 0 || item >= kZoomStyleCount) return;
  zoomActions_[item]->setChecked(true);
  ui_->chart->setZoomStyle(style);
}

void MainWindow::setRecentFiles(const QStringList& paths) {
  QMenu* menu = ui_->menuOpenRecent;
  // Clearing also deletes the items this menu owns, and their connections with them, so a new list
  // never answers for old paths.
  menu->clear();
  for (int k = 0; k < paths.size(); ++k) {
    // A copy, which the lambda below captures by value, because the caller's list need not outlive
    // this call.
    const QString path = paths[k];
    // "&1 day.txt" with the whole path beside it; 1..8 as the accelerators.
    QAction* a = menu->addAction(QStringLiteral("&%1  %2\t%3").arg(k + 1).arg(QFileInfo(path).fileName(), path));
    a->setData(path);
    connect(a, &QAction::triggered, this, [this, path] { emit recentFileChosen(path); });
  }
  menu->setEnabled(!paths.isEmpty());
}

FileMenuItems MainWindow::fileMenuItems() const {
  // Designated initialisers must follow the order of the struct's members, here and in the two
  // functions below. The pointers are borrowed; the items stay with the window.
  return {.addToChart = ui_->actionAddToChart, .report = ui_->actionReport};
}

AnalysisMenuItems MainWindow::analysisMenuItems() const {
  return {.menu = ui_->menuAnalysis,
          .limits = ui_->actionLimits,
          .decay = ui_->actionCo2Decay,
          .daily = {.summary = ui_->actionDailySummary, .pattern = ui_->actionDailyPattern},
          .statisticsPanel = ui_->actionStatisticsPanel};
}

ArchiveMenuItems MainWindow::archiveMenuItems() const {
  return {.menu = ui_->menuArchive,
          .browse = ui_->actionArchiveBrowse,
          .survey = ui_->actionArchiveSurvey,
          .store = ui_->actionArchiveStore,
          .import = ui_->actionArchiveImport,
          .check = ui_->actionArchiveCheck,
          .location = ui_->actionArchiveLocation};
}

}  // namespace dl
