#include "app/gui/archive_controller.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMetaObject>
#include <QSettings>
#include <utility>
#include <vector>

#include "ui/archive/archive_location_dialog.h"
#include "ui/archive/archive_texts.h"
#include "ui/archive/archive_window.h"
#include "app/gui/archive_worker.h"
#include "app/gui/record_export.h"
#include "archive/archive_location.h"
#include "files/data_file.h"
#include "files/settings.h"
#include "model/channels.h"
#include "model/readable_text.h"
#include "session/session.h"
#include "ui/window/dialogs.h"
#include "ui/window/main_window.h"

namespace dl {
namespace {

const QString kTitle = QStringLiteral("Archive");

QString qs(const std::string& s) { return QString::fromStdString(s); }

// A download's facts as the PC sees them now.
DownloadFacts factsNow(bool complete, const std::string& port) {
  const QDateTime now = QDateTime::currentDateTime();
  DownloadFacts f;
  f.pcTimeUtc = now.toSecsSinceEpoch();
  f.utcOffsetSeconds = now.offsetFromUtc();
  f.port = port;
  f.complete = complete;
  return f;
}

}  // namespace

ArchiveController::ArchiveController(MainWindow& window, Session& session, Dialogs& dialogs, const Settings& settings,
                                     std::function<std::string(int)> portName)
    : window_(window),
      session_(session),
      dialogs_(dialogs),
      settings_(settings),
      portName_(std::move(portName)),
      lists_(std::make_unique<LocatedArchive>()),
      worker_(std::make_unique<ArchiveWorker>()) {
  buildMenu();
}

// What was handed to the archive's thread is stored before the thread ends.
ArchiveController::~ArchiveController() { worker_.reset(); }

void ArchiveController::inArchiveThread(std::function<void(LocatedArchive&)> work, std::function<void()> done) {
  ++underWay_;
  worker_->run([this, work = std::move(work), done = std::move(done)](LocatedArchive& archive) mutable {
    work(archive);
    // Back in the window's thread; dropped when the controller is gone.
    QMetaObject::invokeMethod(
        this,
        [this, done = std::move(done)] {
          --underWay_;
          done();
          if (underWay_ > 0) return;
          std::vector<std::function<void()>> waiting;
          waiting.swap(whenIdle_);
          for (const auto& then : waiting) then();
        },
        Qt::QueuedConnection);
  });
}

void ArchiveController::whenIdle(std::function<void()> then) {
  if (!busy()) {
    then();
    return;
  }
  whenIdle_.push_back(std::move(then));
}

void ArchiveController::buildMenu() {
  menu_ = new QMenu(tr("&Archive"), &window_);
  menu_->setObjectName(QStringLiteral("menuArchive"));
  const auto add = [this](const QString& text, const char* name, auto slot) {
    QAction* a = menu_->addAction(text);
    a->setObjectName(QLatin1String(name));
    connect(a, &QAction::triggered, this, slot);
    return a;
  };
  add(tr("&Browse\u2026"), "actionArchiveBrowse", &ArchiveController::browse);
  storeAction_ = add(tr("&Store in archive"), "actionArchiveStore", &ArchiveController::storeCommand);
  add(tr("&Import data files\u2026"), "actionArchiveImport", &ArchiveController::importCommand);
  add(tr("&Check"), "actionArchiveCheck", &ArchiveController::checkCommand);
  menu_->addSeparator();
  add(tr("&Location\u2026"), "actionArchiveLocation", &ArchiveController::locationCommand);
  // Before Help, which stays last.
  QMenuBar* bar = window_.menuBar();
  auto* help = window_.findChild<QMenu*>(QStringLiteral("menuHelp"));
  if (help)
    bar->insertMenu(help->menuAction(), menu_);
  else
    bar->addMenu(menu_);
}

void ArchiveController::choose(const ArchiveChoice& choice) {
  storing_ = choice.storing;
  override_ = choice.location.trimmed();
  lists_->letGo();
}

QString ArchiveController::defaultLocation() { return qs(defaultArchivePath()); }

QString ArchiveController::locationText() const {
  if (!override_.isEmpty()) return override_;
  const QString preferred = QSettings().value(QLatin1String(kArchiveLocationKey)).toString().trimmed();
  return preferred.isEmpty() ? defaultLocation() : preferred;
}

void ArchiveController::setPreferredLocation(const QString& text) {
  QSettings prefs;
  if (text.trimmed().isEmpty())
    prefs.remove(QLatin1String(kArchiveLocationKey));
  else
    prefs.setValue(QLatin1String(kArchiveLocationKey), text.trimmed());
  // The user's choice replaces this run's --archive too.
  override_.clear();
  lists_->letGo();
}

Archive* ArchiveController::archive(std::string* why) { return lists_->at(locationText(), why); }

void ArchiveController::failed(const QString& what, const std::string& why) {
  lists_->letGo();
  const QString reason = qs(why);
  showStatus(what + QStringLiteral(": ") + reason, true);
  dialogs_.message(dialogParent(), kTitle, what + QLatin1Char('.'),
                   reason + QStringLiteral("\nArchive: ") + locationText());
}

void ArchiveController::showStatus(const QString& text, bool problem) {
  window_.showStatus(text.toStdString(), problem ? kColourRed : kColourBlue);
}

QWidget* ArchiveController::dialogParent() const {
  if (archiveWindow_ && archiveWindow_->isVisible()) return archiveWindow_;
  return &window_;
}

// What a store in the archive's thread takes (copies: the window goes on with its
// own) and what it brings back.
struct ArchiveController::StoreJob {
  Recording recording;
  DownloadFacts facts;
  QString location;
  std::optional<StoreOutcome> outcome;
  std::string why;
};

void ArchiveController::store(const Recording& recording, const DownloadFacts& facts, const QString& what,
                              std::function<void(const StoreOutcome&)> landed) {
  auto job = std::make_shared<StoreJob>(StoreJob{recording, facts, locationText(), std::nullopt, {}});
  const uint64_t number = session_.recordingNumber();
  ++recordingsBeingStored_[number];
  showStatus(tr("Storing in the archive\u2026"), false);
  inArchiveThread(
      [job](LocatedArchive& worker) {
        Archive* a = worker.at(job->location, &job->why);
        if (a) job->outcome = a->store(job->recording, job->facts, &job->why);
        if (!job->outcome) worker.letGo();
      },
      [this, job, number, what, landed = std::move(landed)] {
        if (--recordingsBeingStored_[number] == 0) recordingsBeingStored_.erase(number);
        if (!job->outcome) {
          failed(what, job->why);
          return;
        }
        // The download is kept now, even when the window has moved on to another.
        if (last_ && last_->recording == number) last_->storedAs = job->outcome->download;
        session_.recordingKept(number);
        landed(*job->outcome);
        if (archiveWindow_ && archiveWindow_->isVisible()) refreshWindow();
      });
}

bool ArchiveController::isLastDownload(const Recording& recording) const {
  return last_ && session_.source() == RecordingSource::Logger && recording.size() == last_->size &&
         recording.description() == last_->description &&
         (recording.empty() || recording.clock(recording.size() - 1) == last_->lastClock);
}

bool ArchiveController::downloadEnded(const Recording& recording, bool complete, int port) {
  LastDownload last;
  last.facts = factsNow(complete, portName_ ? portName_(port) : std::string());
  last.description = recording.description();
  last.size = recording.size();
  last.lastClock = recording.empty() ? 0 : recording.clock(recording.size() - 1);
  last.recording = session_.recordingNumber();
  last_ = last;
  // A download without records adds nothing to any history.
  if (!storing_ || recording.empty()) return false;
  const LoggerDescription logger = recording.description();
  const LoggerClock firstClock = recording.clock(0);
  store(recording, last_->facts, tr("The download could not be stored in the archive"),
        [this, complete, logger, firstClock](const StoreOutcome& outcome) {
          showStatus(storedText(outcome, complete), false);
          askWhereLoggerWas(logger, firstClock);
        });
  return false;
}

namespace {

// The preference that remembers where a logger was last said to be.
QString placeKey(const std::string& id, int32_t model) {
  const QByteArray bytes(id.data(), static_cast<qsizetype>(id.size()));
  return QStringLiteral("archive/places/%1-%2").arg(QString::fromLatin1(bytes.toHex())).arg(model);
}

}  // namespace

void ArchiveController::askWhereLoggerWas(const LoggerDescription& logger, LoggerClock firstClock) {
  QString name = QSettings().value(placeKey(logger.id, logger.model)).toString();
  const QString label =
      tr("Where was this logger (%1)? The place is kept from its first record on.").arg(qs(readableText(logger.id)));
  if (!dialogs_.text(dialogParent(), kTitle, label, name) || name.trimmed().isEmpty()) return;
  setPlace(logger.id, logger.model, firstClock, name.trimmed());
}

void ArchiveController::setPlaceOfSelected() {
  if (!archiveWindow_) return;
  const std::optional<LoggerSummary> logger = archiveWindow_->selectedLogger();
  if (!logger) return;
  const int32_t from = archiveWindow_->rangeFrom();
  QString name = QSettings().value(placeKey(logger->id, logger->model)).toString();
  const QString label =
      tr("Place of logger %1 from %2 on:")
          .arg(qs(readableText(logger->id)), clockDateTime(from).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
  if (!dialogs_.text(dialogParent(), kTitle, label, name) || name.trimmed().isEmpty()) return;
  setPlace(logger->id, logger->model, from, name.trimmed());
}

void ArchiveController::setPlace(const std::string& id, int32_t model, LoggerClock fromClock, const QString& name) {
  struct PlaceJob {
    QString location;
    bool set = false;
    std::string why;
  };
  auto job = std::make_shared<PlaceJob>(PlaceJob{locationText(), false, {}});
  const std::string text = name.toStdString();
  inArchiveThread(
      [job, id, model, fromClock, text](LocatedArchive& worker) {
        Archive* a = worker.at(job->location, &job->why);
        job->set = a && a->setPlace(id, model, fromClock, text, &job->why);
        if (!job->set && !a) worker.letGo();
      },
      [this, job, id, model, fromClock, name] {
        if (!job->set) {
          failed(tr("The place could not be set"), job->why);
          return;
        }
        QSettings().setValue(placeKey(id, model), name);
        showStatus(tr("Logger %1 stands in %2 from %3 on.")
                       .arg(qs(readableText(id)), name,
                            clockDateTime(fromClock).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))),
                   false);
      });
}

void ArchiveController::storeCommand() {
  const Recording& recording = session_.recording();
  if (recording.empty()) {
    showStatus(tr("Nothing to store in the archive: there are no records."), true);
    return;
  }
  if (session_.source() == RecordingSource::Archive) {
    showStatus(tr("These records come from the archive."), false);
    return;
  }
  if (recordingsBeingStored_.count(session_.recordingNumber()) != 0) {
    showStatus(tr("These records are being stored in the archive."), false);
    return;
  }
  DownloadFacts facts;
  if (isLastDownload(recording)) {
    if (last_->storedAs != 0) {
      showStatus(tr("This download is in the archive already (download %1).").arg(last_->storedAs), false);
      return;
    }
    facts = last_->facts;
  } else if (session_.source() == RecordingSource::File) {
    facts = factsNow(true, QFileInfo(qs(session_.sourceName())).fileName().toStdString());
    facts.imported = true;
  } else {
    facts = factsNow(true, std::string());
  }
  store(recording, facts, tr("The records could not be stored in the archive"),
        [this, complete = facts.complete](const StoreOutcome& outcome) {
          showStatus(storedText(outcome, complete), false);
        });
}

void ArchiveController::importCommand() {
  const QStringList paths = dialogs_.openFiles(dialogParent(), tr("Import data files into the archive"),
                                               qs(settings_.saveFolder), QStringLiteral("ASCII files(*.txt)"));
  if (!paths.isEmpty()) importFiles(paths);
}

// What an import in the archive's thread brings back.
struct ImportJob {
  int files = 0, records = 0, fresh = 0, replaced = 0;
  QStringList problems;  // files that could not be read
  QString failedFile;    // the file at which the archive itself failed
  std::string why;
};

void ArchiveController::importFiles(const QStringList& paths) {
  auto job = std::make_shared<ImportJob>();
  const QString location = locationText();
  const DateOrder dateOrder = settings_.dateOrder;
  showStatus(tr("Importing into the archive\u2026"), false);
  inArchiveThread(
      [job, paths, location, dateOrder](LocatedArchive& worker) {
        for (const QString& path : paths) {
          DataFileRead read = readDataFileAt(path.toStdString(), dateOrder);
          const QString name = QFileInfo(path).fileName();
          if (!read.hasRecording()) {
            job->problems << name + QStringLiteral(": ") + qs(read.reason);
            continue;
          }
          // A file read in part still brings what it holds; the download says it is incomplete.
          DownloadFacts facts = factsNow(read.outcome == DataFileOutcome::Ok, name.toStdString());
          facts.imported = true;
          Archive* a = worker.at(location, &job->why);
          std::optional<StoreOutcome> outcome;
          if (a) outcome = a->store(read.recording, facts, &job->why);
          if (!outcome) {
            // The archive itself failed: the files after this one would fail the same way.
            worker.letGo();
            job->failedFile = name;
            return;
          }
          ++job->files;
          job->records += outcome->records;
          job->fresh += outcome->newRecords;
          job->replaced += outcome->replaced;
        }
      },
      [this, job] { importEnded(*job); });
}

void ArchiveController::importEnded(const ImportJob& job) {
  if (!job.failedFile.isEmpty()) {
    failed(tr("%1 could not be stored in the archive").arg(job.failedFile), job.why);
    return;
  }
  QString text = (job.files == 1 ? tr("Imported into the archive: 1 file, ")
                                 : tr("Imported into the archive: %1 files, ").arg(job.files)) +
                 tr("%1 records, %2 new").arg(job.records).arg(job.fresh);
  if (job.replaced > 0) text += tr(", %1 replaced").arg(job.replaced);
  text += QLatin1Char('.');
  if (!job.problems.isEmpty()) {
    text += job.problems.size() == 1 ? tr(" 1 file could not be read.")
                                     : tr(" %1 files could not be read.").arg(job.problems.size());
    dialogs_.message(dialogParent(), kTitle, tr("Some files were not imported."), job.problems.join(QLatin1Char('\n')));
  }
  showStatus(text, !job.problems.isEmpty());
  if (archiveWindow_ && archiveWindow_->isVisible()) refreshWindow();
}

void ArchiveController::locationCommand() {
  const QString preferred = QSettings().value(QLatin1String(kArchiveLocationKey)).toString();
  const QString note =
      override_.isEmpty()
          ? QString()
          : tr("This run was started with --archive %1; the location chosen here is used from now on.").arg(override_);
  ArchiveLocationDialog dialog(preferred, defaultLocation(), note, dialogParent());
  if (dialog.exec() != QDialog::Accepted) return;
  setPreferredLocation(dialog.location());
  showStatus(tr("Archive: %1").arg(locationText()), false);
  if (archiveWindow_ && archiveWindow_->isVisible()) refreshWindow();
}

void ArchiveController::checkCommand() {
  struct CheckJob {
    QString location;
    std::optional<ArchiveCheck> found;
    std::string why;
  };
  auto job = std::make_shared<CheckJob>(CheckJob{locationText(), std::nullopt, {}});
  showStatus(tr("Checking the archive\u2026"), false);
  inArchiveThread(
      [job](LocatedArchive& worker) {
        Archive* a = worker.at(job->location, &job->why);
        if (a) job->found = a->check(&job->why);
        if (!job->found) worker.letGo();
      },
      [this, job] {
        if (!job->found) {
          failed(tr("The archive could not be checked"), job->why);
          return;
        }
        const bool sound = job->found->problems.empty();
        const QString text = sound ? archiveSoundText(job->location, qs(job->found->checked))
                                   : archiveDamagedText(job->location, qs(job->found->checked));
        QStringList problems;
        for (const std::string& p : job->found->problems) problems << qs(p);
        showStatus(text, !sound);
        if (sound)
          dialogs_.information(dialogParent(), kTitle, text, {});
        else
          dialogs_.message(dialogParent(), kTitle, text, problems.join(QLatin1Char('\n')));
      });
}

void ArchiveController::browse() {
  if (!archiveWindow_) {
    archiveWindow_ = new ArchiveWindow(&window_);
    ArchiveWindow* w = archiveWindow_;
    connect(w, &ArchiveWindow::refreshRequested, this, &ArchiveController::refreshWindow);
    connect(w, &ArchiveWindow::loggerSelected, this, &ArchiveController::fillDownloads);
    connect(w, &ArchiveWindow::openDownloadRequested, this, &ArchiveController::openDownload);
    connect(w, &ArchiveWindow::exportDownloadRequested, this, &ArchiveController::exportDownload);
    connect(w, &ArchiveWindow::deleteDownloadRequested, this, &ArchiveController::deleteDownload);
    connect(w, &ArchiveWindow::openRangeRequested, this, &ArchiveController::openRange);
    connect(w, &ArchiveWindow::exportRangeRequested, this, &ArchiveController::exportRange);
    connect(w, &ArchiveWindow::setPlaceRequested, this, &ArchiveController::setPlaceOfSelected);
  }
  archiveWindow_->show();
  archiveWindow_->raise();
  archiveWindow_->activateWindow();
  refreshWindow();
}

void ArchiveController::refreshWindow() {
  if (!archiveWindow_) return;
  ArchiveWindow& w = *archiveWindow_;
  w.setDateOrder(settings_.dateOrder);
  std::string why;
  std::optional<ArchiveLocation> location = ArchiveLocation::parse(locationText().toStdString());
  w.showLocation(tr("The archive at %1").arg(location ? qs(location->displayText()) : locationText()));
  Archive* a = archive(&why);
  std::optional<std::vector<LoggerSummary>> loggers;
  if (a) loggers = a->loggers(&why);
  if (!loggers) {
    lists_->letGo();
    w.showProblem(tr("The archive cannot be read: %1").arg(qs(why)));
    w.showLoggers({});
    return;
  }
  w.showProblem(loggers->empty() ? tr("The archive holds no downloads yet.") : QString());
  w.showLoggers(*loggers);
}

void ArchiveController::fillDownloads() {
  if (!archiveWindow_) return;
  const std::optional<LoggerSummary> logger = archiveWindow_->selectedLogger();
  if (!logger) return;
  std::string why;
  Archive* a = archive(&why);
  std::optional<std::vector<DownloadSummary>> all;
  if (a) all = a->downloads(&logger->id, &why);
  if (!all) {
    lists_->letGo();
    archiveWindow_->showProblem(tr("The archive cannot be read: %1").arg(qs(why)));
    archiveWindow_->showDownloads({});
    return;
  }
  // Two models may carry the same ID: each is a logger of its own.
  std::vector<DownloadSummary> mine;
  for (DownloadSummary& d : *all)
    if (d.model == logger->model) mine.push_back(std::move(d));
  archiveWindow_->showDownloads(mine);
}

void ArchiveController::readRecording(std::function<std::optional<Recording>(Archive&, std::string*)> read,
                                      const QString& failure, std::function<void(Recording)> then) {
  struct ReadJob {
    std::optional<Recording> recording;
    std::string why;
  };
  auto job = std::make_shared<ReadJob>();
  const QString location = locationText();
  showStatus(tr("Reading from the archive\u2026"), false);
  inArchiveThread(
      [job, location, read = std::move(read)](LocatedArchive& worker) {
        Archive* a = worker.at(location, &job->why);
        if (a) job->recording = read(*a, &job->why);
        if (!job->recording) worker.letGo();
      },
      [this, job, failure, then = std::move(then)] {
        if (!job->recording) {
          failed(failure, job->why);
          return;
        }
        then(std::move(*job->recording));
      });
}

void ArchiveController::readDownload(int64_t number, std::function<void(Recording)> then) {
  readRecording([number](Archive& a, std::string* why) { return a.download(number, why); },
                tr("Download %1 could not be read from the archive").arg(number), std::move(then));
}

void ArchiveController::openDownload(int64_t number) {
  readDownload(number, [this, number](Recording recording) {
    if (!session_.mayDiscardRecords()) return;
    const int size = recording.size();
    const QString name = downloadSourceName(recording.description().id, number);
    session_.showRecordingFrom(std::move(recording), RecordingSource::Archive, name.toStdString());
    showStatus(tr("Opened from the archive: download %1, %2 records.").arg(number).arg(size), false);
  });
}

void ArchiveController::openRange() {
  if (!archiveWindow_) return;
  const std::optional<LoggerSummary> found = archiveWindow_->selectedLogger();
  if (!found) return;
  const LoggerSummary logger = *found;
  const int32_t from = archiveWindow_->rangeFrom(), to = archiveWindow_->rangeTo();
  const QString range = historySourceName(logger.id, from, to, settings_.dateOrder);
  readRecording(
      [logger, from, to](Archive& a, std::string* why) { return a.history(logger.id, logger.model, from, to, why); },
      tr("The logger's history could not be read from the archive"),
      [this, logger, range](Recording recording) {
        if (recording.empty()) {
          showStatus(tr("No records in that range: %1.").arg(range), true);
          return;
        }
        if (!session_.mayDiscardRecords()) return;
        const int size = recording.size();
        session_.showRecordingFrom(std::move(recording), RecordingSource::Archive, range.toStdString());
        showStatus(tr("Opened from the archive: %1 records of logger %2.").arg(size).arg(qs(logger.id).trimmed()),
                   false);
      });
}

QString ArchiveController::askExportPath(const QString& title, const QString& proposedName) {
  const QString folder = qs(settings_.saveFolder);
  const QString proposed = folder.isEmpty() ? proposedName : QDir(folder).filePath(proposedName);
  const QString path =
      dialogs_.saveFile(dialogParent(), title, proposed, exportFilter(RecordFormat::DataFile), QStringLiteral("txt"));
  if (path.isEmpty()) return {};
  if (QFileInfo::exists(path) &&
      !dialogs_.confirm(dialogParent(), qs(kWarningTitle), qs(replaceQuestion(path.toStdString()))))
    return {};
  return path;
}

void ArchiveController::exportFailed(const QString& path, const std::string& why) {
  dialogs_.message(dialogParent(), qs(kFileError), path, qs(why));
  showStatus(tr("Not exported: %1").arg(qs(why)), true);
}

void ArchiveController::exportRecording(const Recording& recording, const QString& title, const QString& proposedName) {
  const QString path = askExportPath(title, proposedName);
  if (path.isEmpty()) return;
  std::string error;
  if (!dl::exportRecording(recording, path.toStdString(), settings_.dateOrder, &error)) {
    exportFailed(path, error);
    return;
  }
  showStatus(tr("Exported from the archive: %1 records to %2.").arg(recording.size()).arg(path), false);
}

void ArchiveController::exportDownload(int64_t number) {
  readDownload(number, [this, number](Recording recording) {
    showStatus(QString(), false);  // the reading is over; the export says what it did
    const QString id = qs(recording.description().id).trimmed();
    exportRecording(recording, tr("Export download"), QStringLiteral("%1_download-%2.txt").arg(id).arg(number));
  });
}

void ArchiveController::exportRange() {
  if (!archiveWindow_) return;
  const std::optional<LoggerSummary> logger = archiveWindow_->selectedLogger();
  if (!logger) return;
  const QString path =
      askExportPath(tr("Export the logger's history"), QStringLiteral("%1_history.txt").arg(qs(logger->id).trimmed()));
  if (path.isEmpty()) return;
  struct ExportJob {
    std::optional<HistoryExportOutcome> done;
    std::string why;  // the archive could not be opened
  };
  auto job = std::make_shared<ExportJob>();
  const QString location = locationText();
  const LoggerSummary which = *logger;
  const int32_t from = archiveWindow_->rangeFrom(), to = archiveWindow_->rangeTo();
  const DateOrder dateOrder = settings_.dateOrder;
  showStatus(tr("Exporting from the archive\u2026"), false);
  inArchiveThread(
      [job, location, which, from, to, path, dateOrder](LocatedArchive& worker) {
        Archive* a = worker.at(location, &job->why);
        if (!a) return;
        // Streamed: a history may hold more records than one recording.
        job->done = exportHistory(*a, which.id, which.model, from, to, path.toStdString(), dateOrder);
        if (job->done->archiveFailed) worker.letGo();
      },
      [this, job, path] {
        if (!job->done || job->done->archiveFailed) {
          failed(tr("The logger's history could not be read from the archive"), job->done ? job->done->why : job->why);
          return;
        }
        if (!job->done->written) {
          exportFailed(path, job->done->why);
          return;
        }
        showStatus(tr("Exported from the archive: %1 records to %2.").arg(job->done->records).arg(path), false);
      });
}

void ArchiveController::deleteDownload(int64_t number) {
  QString what = tr("download %1").arg(number);
  if (archiveWindow_) {
    if (const std::optional<DownloadSummary> d = archiveWindow_->selectedDownload(); d && d->number == number)
      what = tr("download %1 of logger %2 (%3, %4 records)")
                 .arg(number)
                 .arg(qs(d->id).trimmed(), downloadTimeText(d->pcTimeUtc, d->utcOffsetSeconds))
                 .arg(d->records);
  }
  if (!dialogs_.confirm(dialogParent(), kTitle,
                        tr("Delete %1 from the archive? Records that no other download holds leave the logger's "
                           "history.")
                            .arg(what)))
    return;
  // A write like a store: it may wait for another program's lock.
  struct DeleteJob {
    bool deleted = false;
    std::string why;
  };
  auto job = std::make_shared<DeleteJob>();
  const QString location = locationText();
  showStatus(tr("Deleting download %1 from the archive\u2026").arg(number), false);
  inArchiveThread(
      [job, location, number](LocatedArchive& worker) {
        Archive* a = worker.at(location, &job->why);
        job->deleted = a && a->deleteDownload(number, &job->why);
        if (!job->deleted) worker.letGo();
      },
      [this, job, number] {
        if (!job->deleted) {
          failed(tr("Download %1 could not be deleted").arg(number), job->why);
          return;
        }
        if (last_ && last_->storedAs == number) last_->storedAs = 0;
        showStatus(tr("Download %1 deleted from the archive.").arg(number), false);
        refreshWindow();
      });
}

}  // namespace dl
