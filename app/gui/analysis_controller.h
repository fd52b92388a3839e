// The analysis in the window: the statistics panel (a dock, shown from the View
// menu), the Analysis menu with the limits dialog and the decay mode, the limits
// drawn on the chart and marked in the table, and the decay's fit on the chart.
// It follows the recording the window shows (each time the table is refilled)
// and keeps its checks among the user's preferences.
#pragma once

#include <QObject>
#include <QTimer>
#include <optional>
#include <vector>

#include "analysis/co2_decay.h"
#include "analysis/record_range.h"
#include "analysis/limit_set.h"

#include "ui/window/window_menus.h"

class QAction;
class QDockWidget;
class QMenu;

namespace dl {

class DecayDrawing;
class DecayPicker;
class LimitDrawing;
class MainWindow;
class Recording;
class StatisticsPanel;

class AnalysisController : public QObject {
  Q_OBJECT

 public:
  // Reads the preferences, adds the panel and the drawings to the window, and
  // carries out the Analysis menu's items (the window's).
  AnalysisController(MainWindow& window, const AnalysisMenuItems& menu, QObject* parent = nullptr);
  ~AnalysisController() override;

  // The checks switched on (in the unit they were given in). Setting them keeps
  // them among the preferences and redraws what shows them.
  const LimitSet& limits() const { return limits_; }
  void setLimits(const LimitSet& limits);
  const std::vector<UserPreset>& userPresets() const { return userPresets_; }
  void setUserPresets(std::vector<UserPreset> presets);
  // Analysis > Limits: the dialog, modal; its choices are taken when accepted.
  void openLimitsDialog();

  // The window shows another recording (or the same one redrawn).
  void recordingChanged();

  // The decay mode: drags on the chart pick a window to fit (models with CO2 only).
  void setDecayMode(bool on);
  bool decayMode() const { return decayMode_; }
  // Fits the decay over these records; the outcome is drawn and shown.
  void fitDecay(RecordRange range);
  const std::optional<DecayFit>& decayFit() const { return fit_; }
  const std::vector<RecordRange>& foundDecays() const { return found_; }

  // The panel's figures now, rather than at the next turn of the event loop; the
  // records they covered.
  void refreshPanel();
  RecordRange panelRange() const { return panelRange_; }

  StatisticsPanel& panel() const { return *panel_; }
  QDockWidget& dock() const { return *dock_; }
  LimitDrawing& limitDrawing() const { return *limitDrawing_; }
  DecayDrawing& decayDrawing() const { return *decayDrawing_; }
  QAction* limitsAction() const { return menu_.limits; }
  QAction* decayAction() const { return menu_.decay; }
  QMenu* menu() const { return menu_.menu; }

 private:
  // Gives the dock below the chart the height its tables need, up to half the
  // window; only when that need changes, so that the user's own height stays.
  void fitDock();
  const Recording& recording() const;
  void connectMenu();
  void applyLimits();
  void schedulePanel();
  void refindDecays();
  void clearDecay();
  void savePreferences() const;

  MainWindow& window_;
  const AnalysisMenuItems menu_;
  LimitSet limits_;
  std::vector<UserPreset> userPresets_;
  LimitSet applied_;  // limits_ as they apply to the recording shown

  QDockWidget* dock_ = nullptr;
  int dockHeightFitted_ = 0;  // the panel height the dock was last fitted to
  StatisticsPanel* panel_ = nullptr;
  LimitDrawing* limitDrawing_ = nullptr;  // the chart's
  DecayDrawing* decayDrawing_ = nullptr;  // the chart's
  DecayPicker* picker_ = nullptr;
  QTimer panelTimer_;  // coalesces the range changes of a zoom or pan
  RecordRange panelRange_;

  bool decayMode_ = false;
  std::optional<RecordRange> decayRange_;
  std::optional<DecayFit> fit_;
  std::vector<RecordRange> found_;
};

}  // namespace dl
