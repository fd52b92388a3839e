/*
 * Drives the survey dialog: fills it from the archive, runs surveys, keeps and reopens them by
 * name, and opens a place's history in the main window. A request through inArchiveThread packs
 * its inputs into a shared job, which one function fills in the archive's thread and a second one
 * puts on screen. The worker function touches nothing but that job and the archive, and the reply
 * holds guarded pointers, since the controller or the dialog may be gone by then. A finished run
 * leaves its options in shownOptions_, and openPlaceHistory does nothing until they are there.
 */
#include "app/gui/survey_controller.h"

#include <QAction>
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "analysis/record_range.h"
#include "analysis/survey_summary.h"
#include "analysis/value_text.h"
#include "app/gui/archive_controller.h"
#include "app/gui/archive_worker.h"
#include "app/shared/archive_survey.h"
#include "app/shared/survey_option_text.h"
#include "archive/recording_sink.h"
#include "archive/survey_definition.h"
#include "files/settings.h"
#include "model/channels.h"
#include "session/session.h"
#include "ui/archive/archive_texts.h"
#include "ui/archive/survey_dialog.h"
#include "ui/window/main_window.h"

namespace dl {

namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }

// The parts of a list separated by commas, trimmed, empty ones left out.
std::vector<std::string> commaParts(const QString& text) {
  // Blank parts are dropped in two steps: SkipEmptyParts takes out "a,,b", and the trimmed test
  // takes out "a, ,b"; both give a and b.
  std::vector<std::string> parts;
  for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts))
    if (!part.trimmed().isEmpty()) parts.push_back(part.trimmed().toStdString());
  return parts;
}

}  // namespace

// The archive, window, session and settings are kept as references, so they must outlive the
// controller.
SurveyController::SurveyController(ArchiveController& archive, MainWindow& window, QAction* surveyItem,
                                   Session& session, const Settings& settings)
    : archive_(archive), window_(window), session_(session), settings_(settings) {
  connect(surveyItem, &QAction::triggered, this, &SurveyController::open);
}

// The dialog may already have deleted itself on closing; the QPointer is then null and the delete
// does nothing.
SurveyController::~SurveyController() { delete dialog_; }

void SurveyController::open() {
  // WA_DeleteOnClose destroys a closed dialog and so clears the QPointer, which is why this test
  // means "none open". A dialog still open is just brought forward, with its fields and result
  // untouched and nothing read again.
  if (!dialog_) {
    dialog_ = new SurveyDialog(&window_);
    dialog_->setAttribute(Qt::WA_DeleteOnClose);
    SurveyDialog* d = dialog_;
    connect(d, &SurveyDialog::runRequested, this, &SurveyController::run);
    connect(d, &SurveyDialog::saveRequested, this, &SurveyController::save);
    connect(d, &SurveyDialog::openSavedRequested, this, &SurveyController::openSaved);
    connect(d, &SurveyDialog::placeHistoryRequested, this, &SurveyController::openPlaceHistory);
    d->setDateOrder(settings_.dateOrder);
    // A new dialog shows no result yet, so the options of the last dialog's result must not serve
    // its rows.
    shownOptions_.reset();
    fillPlaces();
    fillSavedSurveys();
  }
  dialog_->show();
  dialog_->raise();
  dialog_->activateWindow();
}

void SurveyController::fillPlaces() {
  struct PlacesJob {
    QString location;
    std::optional<std::vector<PlaceEntry>> places;
    std::optional<std::vector<LoggerSummary>> loggers;
    std::string why;
  };
  // The job is shared by both functions below and lives until the later of them is done with it.
  // The location is taken now, so the worker need not ask archive_ for it from another thread.
  auto job = std::make_shared<PlacesJob>(PlacesJob{archive_.locationText(), std::nullopt, std::nullopt, {}});
  QPointer<SurveyDialog> asked = dialog_;
  archive_.inArchiveThread(
      [job](LocatedArchive& worker) {
        Archive* a = worker.at(job->location, &job->why);
        if (a) job->places = a->places(&job->why);
        if (job->places) job->loggers = a->loggers(&job->why);
        // The loggers are read only after the places, so this one test covers a failure to open
        // the archive, to read its places or to read its loggers.
        if (!job->loggers) worker.letGo();
      },
      [self = QPointer<SurveyController>(this), job, asked] {
        // The last comparison matters when the dialog was closed and opened again meanwhile: the
        // new dialog has made its own request.
        if (!self || !asked || asked != self->dialog_) return;
        if (!job->loggers) {
          asked->showProblem(tr("The archive cannot be read: %1").arg(qs(job->why)));
          return;
        }
        std::vector<std::string> names;
        // The period offered: the records of the loggers while in a place, in
        // whole days (a place set from before its logger's first record starts
        // with that record).
        uint32_t first = UINT32_MAX, last = 0;
        for (const PlaceEntry& e : *job->places) {
          // Several entries can carry the same place name, which is offered once.
          if (std::find(names.begin(), names.end(), e.name) == names.end()) names.push_back(e.name);
          for (const LoggerSummary& l : *job->loggers) {
            if (l.id != e.id || l.model != e.model) continue;
            // The clocks are compared unsigned, so that late values do not sort before early ones.
            // With a place set from 500 and a first record at 800 the period starts at 800; with
            // the place set from 900 it starts at 900.
            first = std::min(first, std::max(static_cast<uint32_t>(e.fromClock), static_cast<uint32_t>(l.firstClock)));
            last = std::max(last, static_cast<uint32_t>(l.lastClock));
          }
        }
        std::sort(names.begin(), names.end());
        asked->setPlaces(names);
        if (names.empty()) {
          asked->showProblem(tr("The archive holds no places yet: set them in Archive > Browse."));
          return;
        }
        if (first == UINT32_MAX) return;  // no logger's records in a place
        SurveyChoice period = asked->choice();
        // Back to the midnight before: 200000 % 86400 is 27200, so 200000 becomes 172800.
        period.from = first - first % 86400;
        // A place set after its logger's last record makes first later than last; the end then
        // follows the start, so that the period does not run backwards.
        const uint32_t end = std::max(last, first);
        // The period's end is excluded, so it goes to the midnight after the last record. Even a
        // record exactly at midnight, 172800, moves the end on to 259200 and stays inside.
        period.to = static_cast<LoggerClock>(std::min<uint64_t>(end - end % 86400 + 86400, kClockDecodeLimit));
        asked->setChoice(period);
      });
}

// Gathers the dialog's fields as texts and checks the outdoor level alone; the schedule, dates and
// seasons are judged later by surveyOptionsOf. On failure the reason goes to *why, and showing it
// is left to the caller.
std::optional<SavedSurvey> SurveyController::savedSurveyOf(const SurveyChoice& choice, QString* why) const {
  SavedSurvey s;
  s.name = dialog_ ? dialog_->surveyName().toStdString() : std::string();
  s.places = choice.places;
  s.from = isoTimeText(choice.from);
  s.to = isoTimeText(choice.to);
  s.schedule = choice.schedule.toStdString();
  // The lists are split here but their dates are not read, so a wrong date passes through and is
  // reported by surveyOptionsOf.
  s.skipped = commaParts(choice.skipped);
  s.heating = commaParts(choice.heating);
  const std::optional<double> outdoor = outdoorPpmOf(choice.outdoorPpm.toStdString());
  if (!outdoor) {
    *why = tr("the outdoor CO2 level needs 0 to 1000000 ppm, not \"%1\"").arg(choice.outdoorPpm);
    return std::nullopt;
  }
  s.outdoorPpm = *outdoor;
  return s;
}

void SurveyController::run() {
  // A second request during a run is ignored rather than queued.
  if (!dialog_ || dialog_->running()) return;
  QString problem;
  std::optional<SavedSurvey> survey = savedSurveyOf(dialog_->choice(), &problem);
  std::optional<SurveyOptions> options;
  std::string why;
  // The checks go in stages, each needing the one before: fields to texts, texts to options, then
  // options against the schedule. The first to fail sets the problem, and past the check below
  // both survey and options hold a value.
  if (survey) {
    options = surveyOptionsOf(*survey, &why);
    if (!options) problem = qs(why);
  }
  // The same fallback as in surveyOptionsOf, so that the check and the headlines name the schedule
  // the options were really built from.
  const std::string schedule = survey && !survey->schedule.empty() ? survey->schedule : OccupancySchedule::kDefaultText;
  if (options && problem.isEmpty()) problem = qs(noOccupiedTime(*options, schedule));
  if (!problem.isEmpty()) {
    dialog_->showProblem(problem);
    return;
  }
  struct RunJob {
    QString location;
    std::vector<std::string> places;
    SurveyOptions options;
    std::optional<SurveyResult> result;
    std::string why;
  };
  auto job = std::make_shared<RunJob>(RunJob{archive_.locationText(), survey->places, *options, std::nullopt, {}});
  // The number is copied into the reply, which compares it with run_ to tell whether a later run
  // has started.
  const int run = ++run_;
  QPointer<SurveyDialog> asked = dialog_;
  // Set before the work is handed over, so that run() turns away a further request until the reply
  // resets it.
  asked->setRunning(true);
  archive_.inArchiveThread(
      [job](LocatedArchive& worker) {
        Archive* a = worker.at(job->location, &job->why);
        if (a) job->result = surveyArchivePlaces(*a, job->places, job->options, &job->why);
        if (!job->result) worker.letGo();
      },
      [self = QPointer<SurveyController>(this), job, run, asked, schedule] {
        // A closed dialog, or a run since replaced: nothing to show it in.
        if (!self || !asked || asked != self->dialog_ || run != self->run_) return;
        asked->setRunning(false);
        if (!job->result) {
          asked->clearResult();
          asked->showProblem(qs(job->why));
          return;
        }
        QStringList lines;
        // The headlines read the result, so they have to be made before it is moved into the
        // dialog below.
        for (const std::string& line : surveyHeadlines(job->options, schedule, *job->result)) lines << qs(line);
        // These are the options the run used, not what the fields say now: the user may have
        // edited the period meanwhile, and a row must open the period its figures are of.
        self->shownOptions_ = job->options;
        asked->showResult(std::move(*job->result), lines.join(QLatin1Char('\n')));
      });
}

void SurveyController::fillSavedSurveys() {
  struct ListJob {
    QString location;
    std::optional<std::vector<SavedSurvey>> surveys;
    std::string why;
  };
  auto job = std::make_shared<ListJob>(ListJob{archive_.locationText(), std::nullopt, {}});
  QPointer<SurveyDialog> asked = dialog_;
  archive_.inArchiveThread(
      [job](LocatedArchive& worker) {
        Archive* a = worker.at(job->location, &job->why);
        if (a) job->surveys = a->surveys(&job->why);
        if (!job->surveys) worker.letGo();
      },
      [self = QPointer<SurveyController>(this), job, asked] {
        // A failed read leaves the list as it was and shows no message.
        if (!self || !asked || asked != self->dialog_ || !job->surveys) return;
        QStringList names;
        for (const SavedSurvey& s : *job->surveys) names << qs(s.name);
        asked->setSavedSurveys(names);
      });
}

void SurveyController::save() {
  if (!dialog_) return;
  const std::string name = dialog_->surveyName().toStdString();
  // The name is checked first, as it does not depend on the other fields.
  if (const std::optional<std::string> problem = surveyNameProblem(name)) {
    dialog_->showProblem(tr("The survey is not kept: %1").arg(qs(*problem)));
    return;
  }
  // Only a survey that reads is kept, so that it runs when opened again.
  QString problem;
  std::optional<SavedSurvey> survey = savedSurveyOf(dialog_->choice(), &problem);
  std::string why;
  // The options themselves are dropped here; the call serves to find out whether the texts read.
  if (survey && !surveyOptionsOf(*survey, &why)) problem = qs(why);
  if (!problem.isEmpty()) {
    dialog_->showProblem(tr("The survey is not kept: %1").arg(problem));
    return;
  }
  struct SaveJob {
    QString location;
    SavedSurvey survey;
    bool kept = false;
    std::string why;
  };
  auto job = std::make_shared<SaveJob>(SaveJob{archive_.locationText(), *survey, false, {}});
  QPointer<SurveyDialog> asked = dialog_;
  archive_.inArchiveThread(
      [job](LocatedArchive& worker) {
        Archive* a = worker.at(job->location, &job->why);
        job->kept = a && a->saveSurvey(job->survey, &job->why);
        // The archive is let go only when it could not be opened. A save that failed in an opened
        // archive leaves it open, unlike the failed reads elsewhere.
        if (!a) worker.letGo();
      },
      [self = QPointer<SurveyController>(this), job, asked] {
        // The dialog is not required here: the survey is kept even if it was closed meanwhile, and
        // the main window's status line says so.
        if (!self) return;
        if (!job->kept) {
          if (asked) asked->showProblem(tr("The survey is not kept: %1").arg(qs(job->why)));
          return;
        }
        self->window_.showStatus(tr("Survey %1 kept in the archive.").arg(qs(job->survey.name)).toStdString(),
                                 kColourBlue);
        if (asked && asked == self->dialog_) {
          asked->showProblem({});
          // Reads the list again so that the new name appears in it.
          self->fillSavedSurveys();
        }
      });
}

void SurveyController::openSaved() {
  if (!dialog_) return;
  struct OpenJob {
    QString location;
    std::string name;
    std::optional<std::vector<SavedSurvey>> surveys;
    std::string why;
  };
  // The name is fixed at the request, so typing on in the dialog does not change which survey is
  // looked for.
  auto job = std::make_shared<OpenJob>(OpenJob{archive_.locationText(), dialog_->surveyName().toStdString(), {}, {}});
  QPointer<SurveyDialog> asked = dialog_;
  archive_.inArchiveThread(
      [job](LocatedArchive& worker) {
        Archive* a = worker.at(job->location, &job->why);
        if (a) job->surveys = a->surveys(&job->why);
        if (!job->surveys) worker.letGo();
      },
      [self = QPointer<SurveyController>(this), job, asked] {
        if (!self || !asked || asked != self->dialog_) return;
        if (!job->surveys) {
          asked->showProblem(tr("The archive cannot be read: %1").arg(qs(job->why)));
          return;
        }
        const auto found = std::find_if(job->surveys->begin(), job->surveys->end(),
                                        [&](const SavedSurvey& s) { return s.name == job->name; });
        if (found == job->surveys->end()) {
          asked->showProblem(tr("The archive keeps no survey named %1").arg(qs(job->name)));
          return;
        }
        SurveyChoice choice;
        choice.places = found->places;
        // The period as the survey reads it: a date alone for its end takes in that day.
        const std::optional<int64_t> from = surveyPeriodClock(found->from, false),
                                     to = surveyPeriodClock(found->to, true);
        // A start or end that does not read leaves the dialog's present value in place.
        const SurveyChoice shown = asked->choice();
        choice.from = from ? static_cast<LoggerClock>(*from) : shown.from;
        choice.to = to ? static_cast<LoggerClock>(std::min<int64_t>(*to, kClockDecodeLimit)) : shown.to;
        // An empty schedule stands for the default one, which is written out so that the user sees
        // what applies.
        choice.schedule = qs(found->schedule.empty() ? OccupancySchedule::kDefaultText : found->schedule);
        QStringList skipped, heating;
        for (const std::string& d : found->skipped) skipped << qs(d);
        for (const std::string& d : found->heating) heating << qs(d);
        // Joined with commas, the form commaParts takes apart again when the survey is run or
        // saved.
        choice.skipped = skipped.join(QStringLiteral(", "));
        choice.heating = heating.join(QStringLiteral(", "));
        choice.outdoorPpm = qs(shortestNumberText(found->outdoorPpm));
        asked->setChoice(choice);
        asked->showProblem({});
        // run() takes its choice from the dialog, so the fields must have been set by now.
        self->run();
      });
}

void SurveyController::openPlaceHistory(const QString& place) {
  if (!shownOptions_) return;
  // Copied, because another run may replace shownOptions_ before the recording arrives.
  const SurveyOptions options = *shownOptions_;
  const std::string name = place.toStdString();
  archive_.readRecording(
      [name, options](Archive& a, std::string* why) -> std::optional<Recording> {
        // The place's loggers one after another, as Browse opens a logger's range.
        RecordingSink sink;
        // streamPlace takes both ends as included while the survey's end is excluded, hence the
        // one second less: a period up to 172800 is read up to 172799.
        if (!a.streamPlace(name, static_cast<LoggerClock>(options.from), static_cast<LoggerClock>(options.to - 1), sink,
                           why))
          return std::nullopt;
        return sink.finish();
      },
      tr("The place's history could not be read from the archive"),
      [self = QPointer<SurveyController>(this), name, options](Recording recording) {
        if (self) self->showPlaceHistory(std::move(recording), name, options);
      });
}

void SurveyController::showPlaceHistory(Recording recording, const std::string& name, const SurveyOptions& options) {
  // Asked once the history has been read, just before it would replace what the session holds; on
  // a refusal the recording read is dropped.
  if (!session_.mayDiscardRecords()) return;
  // Taken before the recording is moved into the session, for the status line below.
  const int size = recording.size();
  const QString source = placeSourceName(name, static_cast<LoggerClock>(options.from),
                                         static_cast<LoggerClock>(options.to - 1), settings_.dateOrder);
  session_.showRecordingFrom(std::move(recording), RecordingSource::Archive, source.toStdString());
  window_.showStatus(tr("Opened from the archive: %1 records of place %2.").arg(size).arg(qs(name)).toStdString(),
                     kColourBlue);
  // The history is in the main window, behind the survey.
  window_.raise();
  window_.activateWindow();
}

}  // namespace dl
