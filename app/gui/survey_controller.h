// Archive > Survey: the survey dialog over the archive's places. Its places and
// the surveys kept by name are read, and its surveys run, in the archive's thread
// (see archive_controller.h), so that the window goes on meanwhile; what comes
// back for a dialog closed in between, or for a run since replaced, is dropped. A
// row of the result opens that place's history over the period in the main window.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <optional>
#include <string>

#include "analysis/survey.h"
#include "model/recording.h"
#include "ui/archive/survey_dialog.h"

class QAction;

namespace dl {

class ArchiveController;
class MainWindow;
class Session;
struct Settings;
struct SavedSurvey;

class SurveyController : public QObject {
  Q_OBJECT

 public:
  // Carries out Archive > Survey, the window's `surveyItem`.
  SurveyController(ArchiveController& archive, MainWindow& window, QAction* surveyItem, Session& session,
                   const Settings& settings);
  ~SurveyController() override;

  // Shows the dialog (made afresh after it was closed) and fills its places.
  void open();
  // The dialog's commands (also for the tests).
  void run();
  void save();
  void openSaved();
  void openPlaceHistory(const QString& place);

  SurveyDialog* dialog() const { return dialog_; }

 private:
  // The dialog's choice as a survey kept by name, and its options; nothing, with
  // the reason shown in the dialog, when the choice does not read.
  std::optional<SavedSurvey> savedSurveyOf(const SurveyChoice& choice, QString* why) const;
  void fillPlaces();
  void showPlaceHistory(Recording recording, const std::string& name, const SurveyOptions& options);
  void fillSavedSurveys();

  ArchiveController& archive_;
  MainWindow& window_;
  Session& session_;
  const Settings& settings_;
  QPointer<SurveyDialog> dialog_;
  int run_ = 0;  // the latest run's number: only its result is shown
  // What the result shown is of: its rows open the place over this period.
  std::optional<SurveyOptions> shownOptions_;
};

}  // namespace dl
