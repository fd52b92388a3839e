// Analysis > Daily summary and Analysis > Daily pattern: the daily table and
// chart, and a channel's day-by-hour heat map, each in a dialog of its own that
// stays open beside the window, over the whole recording the window shows with
// the limits in force; and their exports, through the window's file dialogs.
#pragma once

#include <QObject>
#include <QPointer>

#include "ui/analysis/daily_pattern_dialog.h"
#include "ui/analysis/daily_summary_dialog.h"
#include "ui/window/window_menus.h"

class QAction;

namespace dl {

class AnalysisController;
class Dialogs;
class MainWindow;
class Recording;

class DailyViewsController : public QObject {
  Q_OBJECT

 public:
  // Carries out the window's two items.
  DailyViewsController(MainWindow& window, const DailyViewItems& items, Dialogs& dialogs, AnalysisController& analysis,
                       QObject* parent = nullptr);
  ~DailyViewsController() override;

  void openDailySummary();
  void openDailyPattern();
  DailySummaryDialog* summaryDialog() const { return summary_; }
  DailyPatternDialog* patternDialog() const { return pattern_; }
  QAction* summaryAction() const { return items_.summary; }
  QAction* patternAction() const { return items_.pattern; }

 private:
  const Recording& recording() const;
  // The open dialogs show the recording (again).
  void refresh();
  void refreshSummary();
  void refreshPattern();
  void exportCsv();
  void exportImage();
  void exportHeatMap();
  void fail(const QString& title, const QString& why);

  MainWindow& window_;
  const DailyViewItems items_;
  Dialogs& dialogs_;
  AnalysisController& analysis_;
  QPointer<DailySummaryDialog> summary_;
  QPointer<DailyPatternDialog> pattern_;
};

}  // namespace dl
