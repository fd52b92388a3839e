// The main window: chart, record table, channel switches, x-axis and cursor
// switches, the logger buttons, file name and description, status and port lines,
// and the menus. It is the program's user-interface services: the link and the
// file commands report and refresh through it. Commands that need the link or the
// files are passed on as signals.
#pragma once

#include <QMainWindow>
#include <QString>
#include <array>
#include <memory>

#include "files/settings.h"
#include "model/record_store.h"
#include "views/axis_scaling.h"
#include "views/ui_services.h"

class QAction;
class QCPAxis;
class QCheckBox;
class QLabel;
class QTableView;

namespace Ui { class MainWindow; }

namespace dl {

class ChartView;
class Dialogs;
class LoggerSettingsDialog;
class ProgressPopup;
class RecordTableModel;

class MainWindow : public QMainWindow, public UiServices {
  Q_OBJECT

 public:
  MainWindow(RecordStore& store, Settings& settings, Dialogs& dialogs, QWidget* parent = nullptr);
  ~MainWindow() override;

  // UiServices.
  void sendUserMessage(const std::string& text, uint32_t colour) override;
  void setPortLine(const std::string& text) override;
  void messagePopup(const std::string& title, const std::string& text) override;
  bool confirmPopup(const std::string& title, const std::string& text) override;
  void installProgressPopup(const std::string& text) override;
  void removeProgressPopup() override;
  void setProgressText(const std::string& text) override;
  void setDownloadProgress(int received, int announced) override;
  void setPortAvailable(int port, bool available) override;
  void setPortChecked(int port, bool checked) override;
  void setLoggerIdBox(const std::string& id) override;
  void updatPannel() override;
  void updatUnit() override;
  void setFile_description() override;
  void chartMinMax_Map_process() override;
  void update_chart(bool rescale) override;
  void update_table(bool fill) override;

  // Start-up: axis colours and the first zoom style.
  void startUpViews();
  // Names each port menu item after its device.
  void setPortDevice(int port, const QString& device);
  // One timer tick's share of the window: the cursor readout.
  void cursorReadoutRefresh();

  // Commands handled here.
  void cRedrawCallBack();
  void cClearCallBack();
  void zoomStyleCallBack(int item);
  void xAxisTimeRecordsCallBack();
  // The data-loss question; true when the records may be discarded.
  bool confirmDataLoss();

  // Lets the window close (after the quit request was granted).
  void allowClose() { closeAllowed_ = true; }

  // Parts, for the commands and the tests.
  ChartView* chart() const;
  QTableView* table() const;
  RecordTableModel* tableModel() const { return tableModel_.get(); }
  ProgressPopup* progressPopup() const { return progress_; }
  LoggerSettingsDialog* loggerSettingsDialog() const { return loggerSettings_; }
  QCheckBox* channelSwitch(int channel) const { return switches_[channel]; }
  QCheckBox* xAxisSwitch() const;
  QCheckBox* cursorSwitch() const;
  QAction* portAction(int port) const { return portActions_[port]; }
  QAction* zoomAction(int style) const { return zoomActions_[style]; }
  QAction* action(const char* objectName) const;
  QWidget* control(const char* objectName) const;
  const AxisScaling& scaling() const { return scaling_; }
  ChannelSwitches switchStates() const;
  QString statusText() const { return statusText_; }
  uint32_t statusColour() const { return statusColour_; }
  QString portLineText() const;
  QString fileNameText() const;
  QString descriptionText() const;
  bool portAvailableMark(int port) const { return portAvailable_[port]; }
  int dateFormat() const { return settings_.sLocal.dateFormat; }

 signals:
  void openRequested();
  void saveRequested();
  void exportCsvRequested();
  void exportImageRequested();
  void printRequested();
  void quitRequested();
  void autoConnectRequested();
  void portChosen(int port);
  void connectRequested();
  void downloadRequested();
  void quitDownloadRequested();
  void loggerSettingsRequested();
  void loggerSettingsClosed();
  void setIdRequested(const QString& id);
  void syncClockRequested();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void buildPortMenu();
  void setUpTable();
  void editAxisRange(QCPAxis* axis);
  void updateTitle();

  RecordStore& store_;
  Settings& settings_;
  Dialogs& dialogs_;
  std::unique_ptr<Ui::MainWindow> ui_;
  std::unique_ptr<RecordTableModel> tableModel_;
  ProgressPopup* progress_ = nullptr;
  LoggerSettingsDialog* loggerSettings_ = nullptr;
  QLabel* statusLine_ = nullptr;
  QLabel* portLine_ = nullptr;
  AxisScaling scaling_;
  std::array<QCheckBox*, kChannelCount> switches_{};
  std::array<QAction*, kPortCount + 1> portActions_{};
  std::array<bool, kPortCount + 1> portAvailable_{};
  std::array<QAction*, 4> zoomActions_{};
  QString statusText_;
  uint32_t statusColour_ = 0;
  bool closeAllowed_ = false;
};

}  // namespace dl
