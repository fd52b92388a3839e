// The main window: chart, record table, channel switches, x-axis and cursor
// switches, the logger buttons, file name and description, status and port lines,
// and the menus. It shows one recording, which its owner sets and keeps alive, and
// what its owner tells it; the user's commands leave it as signals.
#pragma once

#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <string>

#include "model/logger_clock.h"
#include "model/ports.h"
#include "model/recording.h"
#include "views/axis_scaling.h"
#include "ui/window/window_menus.h"
#include "views/zoom_style.h"

class QAction;
class QCPAxis;
class QCheckBox;
class QLabel;
class QTableView;

namespace Ui {
class MainWindow;
}

namespace dl {

class ChartOverlays;
class ChartView;
class DeviceMapMenu;
class Dialogs;
class LoggerSettingsDialog;
class HoverReadout;
class OverlayMenu;
class ProgressPopup;
class RecordTableModel;

class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  explicit MainWindow(Dialogs& dialogs, QWidget* parent = nullptr);
  ~MainWindow() override;

  // The recording every view shows from now on; the owner keeps it alive and calls
  // again after replacing it. Nothing is redrawn until told (below).
  void setRecording(const Recording& recording);
  // The recordings drawn over the current one (the owner's, kept alive), and
  // showing them again after they changed: the Compare recordings menu, the chart
  // (with rescale, every axis from the last computed scaling), legend and hover.
  void setOverlays(const ChartOverlays& overlays);
  void showOverlays(bool rescale);
  // Date order of every date shown (0 month-day-year, 1 day-month-year, 2 year first).
  void setDateOrder(DateOrder dateOrder);

  // Status line: its colour (0xRRGGBB) and text. Port line beside it.
  void showStatus(const std::string& text, uint32_t colour);
  void showPortLine(const std::string& text);
  // Modal message popup, and a yes/no question (true for yes).
  // `detail` (may be empty) is the popup's detail text: why it happened.
  void showMessage(const std::string& title, const std::string& text, const std::string& detail = {});
  bool askYesNo(const std::string& title, const std::string& text);

  // The progress popup of a conversation with the logger (shown without blocking).
  void showProgress(const std::string& text);
  void hideProgress();
  void setProgressText(const std::string& text);
  void setDownloadProgress(int received, int announced);

  // Port menu: the availability mark, the check mark, the device of port 1..16.
  void setPortAvailable(int port, bool available);
  void setPortChecked(int port, bool checked);
  void setPortDevice(int port, const QString& device);
  // Port > Map Serial Device: the serial devices present, each with a note (may be
  // empty) shown beside it.
  void setFoundDevices(const QStringList& paths, const QStringList& notes);
  // ID box of the logger settings dialog.
  void setLoggerIdBox(const std::string& id);

  // The channel switches, table columns and axes a logger model offers.
  void showPanelFor(int32_t model);
  // Temperature labels of the chart's axis and the table's columns for a unit letter.
  void showUnit(char unit);
  // Where the recording came from: whether it has a source at all (a file or a
  // logger) and the name shown for it. Takes effect at the next showDescription or
  // redrawChart. With nameIsTitle the name is the title as it is (a recording
  // from the archive says so).
  void showSource(bool present, const std::string& name, bool nameIsTitle = false);
  // The file name box and the description box (the recording's description).
  void showDescription();
  // The chart's ranges and scale maps from the recording's extremes and the switches.
  void computeChartScaling();
  // Redraws the curves; with rescale, sets every axis from the last computed scaling.
  void redrawChart(bool rescale);
  // The table: one row per record (at least five) with fill, else five blank rows.
  void refillTable(bool fill);

  // Start-up: axis colours and the first zoom style.
  void startUpViews();
  // The split between chart and table, kept by the owner between runs.
  QByteArray splitterState() const;
  void restoreSplitterState(const QByteArray& state);
  // One timer tick's share of the window: the cursor readout.
  void cursorReadoutRefresh();

  // Commands handled here: Redraw (scaling, chart and table), the zoom style menu
  // and the x-axis switch.
  void redraw();
  void chooseZoomStyle(ZoomStyle style);
  void switchXAxis();

  // File > Open Recent: one item per path, in the order given; disabled when empty.
  void setRecentFiles(const QStringList& paths);

  // Lets the window close (after the quit request was granted).
  void allowClose() { closeAllowed_ = true; }

  // Parts, for the owner and the tests.
  ChartView* chart() const;
  QTableView* table() const;
  RecordTableModel* tableModel() const { return tableModel_.get(); }
  ProgressPopup* progressPopup() const { return progress_; }
  LoggerSettingsDialog* loggerSettingsDialog() const { return loggerSettings_; }
  OverlayMenu* overlayMenu() const { return overlayMenu_; }
  DeviceMapMenu* deviceMapMenu() const { return deviceMenu_; }
  QCheckBox* channelSwitch(int channel) const { return switches_[channel]; }
  QCheckBox* xAxisSwitch() const;
  QCheckBox* cursorSwitch() const;
  QAction* portAction(int port) const { return portActions_[port]; }
  QAction* zoomAction(ZoomStyle style) const { return zoomActions_[menuItemOf(style)]; }
  // The menu items the window makes for its controllers, to be handed to each.
  FileMenuItems fileMenuItems() const;
  AnalysisMenuItems analysisMenuItems() const;
  ArchiveMenuItems archiveMenuItems() const;
  const AxisScaling& scaling() const { return scaling_; }
  ChannelSwitches switchStates() const;
  // What the status line shows: its text, and the colour it is drawn in (0xRRGGBB).
  QString statusText() const;
  uint32_t statusColour() const;
  QString portLineText() const;
  QString fileNameText() const;
  QString descriptionText() const;
  bool portAvailableMark(int port) const { return portAvailable_[port]; }
  DateOrder dateOrder() const { return dateOrder_; }

 signals:
  void openRequested();
  // A file to open: an Open Recent item, or a file dropped on the window.
  void recentFileChosen(const QString& path);
  void fileDropped(const QString& path);
  // A file dropped with Ctrl held: to be drawn over the current recording.
  void fileDroppedToAdd(const QString& path);
  void saveRequested();
  void exportCsvRequested();
  void exportXlsxRequested();
  void exportImageRequested();
  void printRequested();
  void quitRequested();
  void clearRequested();
  void autoConnectRequested();
  void portChosen(int port);
  // The Port menu is about to open (time to look for serial devices), and the user
  // chose to map a device found to a port.
  void portMenuOpening();
  void portDeviceMapRequested(int port, const QString& device);
  void connectRequested();
  void downloadRequested();
  void quitDownloadRequested();
  void loggerSettingsRequested();
  void loggerSettingsClosed();
  void setIdRequested(const QString& id);
  void syncClockRequested();

 protected:
  void closeEvent(QCloseEvent* event) override;
  // A local file dragged over the window may be dropped; the first one is opened.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  // The menus' items that the window carries out or signals (main_window_menus.cpp).
  void connectMenus();
  void buildPortMenu();
  void setUpTable();
  void editAxisRange(QCPAxis* axis);
  // The hover readout and the legend follow the curves drawn.
  void followCurves();
  void addToolTips();
  void updateTitle();

  Dialogs& dialogs_;
  const Recording* recording_;
  Recording empty_;  // shown until the owner sets one
  DateOrder dateOrder_ = DateOrder::MonthDayYear;
  bool sourcePresent_ = false;
  std::string sourceName_;
  bool sourceNameIsTitle_ = false;
  std::unique_ptr<Ui::MainWindow> ui_;
  std::unique_ptr<RecordTableModel> tableModel_;
  ProgressPopup* progress_ = nullptr;
  HoverReadout* hover_ = nullptr;       // owned by the chart
  OverlayMenu* overlayMenu_ = nullptr;  // owned by its menu
  const ChartOverlays* overlays_ = nullptr;
  LoggerSettingsDialog* loggerSettings_ = nullptr;
  DeviceMapMenu* deviceMenu_ = nullptr;
  QLabel* statusLine_ = nullptr;
  QLabel* portLine_ = nullptr;
  AxisScaling scaling_;
  std::array<QCheckBox*, kChannelCount> switches_{};
  std::array<QAction*, kPortCount + 1> portActions_{};
  std::array<bool, kPortCount + 1> portAvailable_{};
  std::array<QAction*, kZoomStyleCount> zoomActions_{};  // in the menu's order
  bool closeAllowed_ = false;
};

}  // namespace dl
