// Archive > Survey: a survey of the archive's places chosen here (the places, the
// period, the occupancy schedule, the dates left out, the heating seasons and the
// outdoor CO2 level, kept under a name if the user likes), and its result: the
// building's summary as a table to sort, a row per place (worst first until
// sorted), and the places' CO2 categories as stacked bars. Double-click or Enter
// on a row asks for that place's history over the period. It reads and computes
// nothing itself: its owner runs the survey and fills it.
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/survey.h"
#include "model/logger_clock.h"

class QComboBox;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableView;

namespace dl {

class SurveyChart;
class SurveySortModel;
class SurveyTableModel;

// What the user chose, as typed: the texts are read as the command line reads
// its options.
struct SurveyChoice {
  std::vector<std::string> places;  // ticked, in the list's order
  LoggerClock from = 0;             // included
  LoggerClock to = 0;               // excluded
  QString schedule;                 // "Mon-Fri 08:00-18:00"
  QString skipped;                  // dates or FROM..TO, separated by commas
  QString heating;                  // FROM..TO, separated by commas
  QString outdoorPpm;               // "420"
};

class SurveyDialog : public QDialog {
  Q_OBJECT

 public:
  explicit SurveyDialog(QWidget* parent = nullptr);

  void setDateOrder(DateOrder dateOrder);
  // The archive's places, every one ticked.
  void setPlaces(const std::vector<std::string>& names);
  // The surveys kept in the archive, by name.
  void setSavedSurveys(const QStringList& names);
  // Shows a choice (a saved survey opened): its places ticked, the others not;
  // a place the archive no longer holds is listed, ticked, so that the run says so.
  void setChoice(const SurveyChoice& choice);
  SurveyChoice choice() const;
  // The name typed or picked for Save and Open.
  QString surveyName() const;
  void setSurveyName(const QString& name);

  // What went wrong (empty hides the line).
  void showProblem(const QString& text);
  // While a survey runs, Run waits and the line says so.
  void setRunning(bool running);
  bool running() const { return running_; }
  // The result, with the line above the table that says what it is of.
  void showResult(SurveyResult result, const QString& headline);
  void clearResult();

  // Parts, for the tests.
  QListWidget* placeList() const { return places_; }
  QDateTimeEdit* fromEdit() const { return from_; }
  QDateTimeEdit* toEdit() const { return to_; }
  QLineEdit* scheduleEdit() const { return schedule_; }
  QLineEdit* skippedEdit() const { return skipped_; }
  QLineEdit* heatingEdit() const { return heating_; }
  QLineEdit* outdoorEdit() const { return outdoor_; }
  QComboBox* nameBox() const { return name_; }
  QPushButton* runButton() const { return run_; }
  QLabel* problemLine() const { return problem_; }
  QLabel* headline() const { return headline_; }
  QTableView* table() const { return table_; }
  SurveyTableModel* tableModel() const { return model_; }
  SurveySortModel* sortModel() const { return sorted_; }
  SurveyChart* chart() const { return chart_; }

 signals:
  void runRequested();
  void saveRequested();
  void openSavedRequested();
  // The place of the row double-clicked (or Enter pressed on).
  void placeHistoryRequested(const QString& place);

 private:
  // The chart follows the table's order.
  void redrawChart();

  bool running_ = false;
  QListWidget* places_ = nullptr;
  QDateTimeEdit* from_ = nullptr;
  QDateTimeEdit* to_ = nullptr;
  QLineEdit* schedule_ = nullptr;
  QLineEdit* skipped_ = nullptr;
  QLineEdit* heating_ = nullptr;
  QLineEdit* outdoor_ = nullptr;
  QComboBox* name_ = nullptr;
  QPushButton* run_ = nullptr;
  QPushButton* save_ = nullptr;
  QPushButton* open_ = nullptr;
  QLabel* problem_ = nullptr;
  QLabel* headline_ = nullptr;
  QTableView* table_ = nullptr;
  SurveyTableModel* model_ = nullptr;
  SurveySortModel* sorted_ = nullptr;
  SurveyChart* chart_ = nullptr;
};

}  // namespace dl
