// The Archive window: shown from Archive > Browse, its lists of loggers and
// downloads, and what it asks for: a download or a logger's history opened in the
// main window, a download deleted.
#include <memory>
#include <utility>
#include <vector>

#include "app/gui/archive_controller.h"
#include "app/gui/archive_controller_shared.h"
#include "app/gui/archive_worker.h"
#include "archive/archive_location.h"
#include "files/settings.h"
#include "session/session.h"
#include "ui/archive/archive_texts.h"
#include "ui/archive/archive_window.h"
#include "ui/window/dialogs.h"
#include "ui/window/main_window.h"

namespace dl {
namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

// The window is made and connected on the first call; later calls show the same one and read the
// lists anew. Connecting again each time would carry out every request more than once.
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
  // deleteDownload also ends here and can run without an Archive window, so there may be nothing
  // to refresh.
  if (!archiveWindow_) return;
  ArchiveWindow& w = *archiveWindow_;
  w.setDateOrder(settings_.dateOrder);
  std::string why;
  std::optional<ArchiveLocation> location = ArchiveLocation::parse(locationText().toStdString());
  // A location that cannot be parsed is shown as it was entered.
  w.showLocation(tr("The archive at %1").arg(location ? qs(location->displayText()) : locationText()));
  Archive* a = archive(&why);
  std::optional<std::vector<LoggerSummary>> loggers;
  if (a) loggers = a->loggers(&why);
  // No value means that opening or listing failed, with the reason in why; an empty list is a
  // successful read of an archive without downloads and gets its own message below.
  if (!loggers) {
    lists_->letGo();
    w.showProblem(tr("The archive cannot be read: %1").arg(qs(why)));
    // Emptied so that loggers from an earlier read do not stay beside the error.
    w.showLoggers({});
    return;
  }
  w.showProblem(loggers->empty() ? tr("The archive holds no downloads yet.") : QString());
  w.showLoggers(*loggers);
}

void ArchiveController::fillDownloads() {
  if (!archiveWindow_) return;
  const std::optional<LoggerSummary> logger = archiveWindow_->selectedLogger();
  // Without a selected logger the list of downloads is left as it is.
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
  // The archive is asked by ID alone, so the model is compared here. With models A and B both
  // using ID 7, choosing A keeps only A's downloads.
  for (DownloadSummary& d : *all)
    if (d.model == logger->model) mine.push_back(std::move(d));
  archiveWindow_->showDownloads(mine);
}

// The common path for opening a download or a history. read runs in the first function given to
// inArchiveThread, with that worker's own Archive; the second function then calls either failed or
// then, never both, so then can rely on having a recording.
void ArchiveController::readRecording(std::function<std::optional<Recording>(Archive&, std::string*)> read,
                                      const QString& failure, std::function<void(Recording)> then) {
  struct ReadJob {
    std::optional<Recording> recording;
    std::string why;
  };
  // Both functions share the job, which carries the result from one to the other and lives until
  // the last of them is gone.
  auto job = std::make_shared<ReadJob>();
  // Copied now, so the job reads the archive that was set when it was asked for, even if the
  // setting changes meanwhile.
  const QString location = locationText();
  showStatus(tr("Reading from the archive\u2026"), false);
  inArchiveThread(
      [job, location, read = std::move(read)](LocatedArchive& worker) {
        Archive* a = worker.at(location, &job->why);
        // When the archive cannot be opened, read is not called and why keeps the reason from at.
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
    // Asked after the reading has succeeded, so nobody is asked to give up records for a download
    // that cannot be read. A refusal leaves the shown recording in place.
    if (!session_.mayDiscardRecords()) return;
    // The size and the name are taken before the recording is moved into the session; afterwards
    // it may no longer hold them.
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
  // The logger and the range are copied before the job starts, as the selection in the window may
  // change while it runs.
  const LoggerSummary logger = *found;
  const int32_t from = archiveWindow_->rangeFrom(), to = archiveWindow_->rangeTo();
  const QString range = historySourceName(logger.id, from, to, settings_.dateOrder);
  readRecording(
      [logger, from, to](Archive& a, std::string* why) { return a.history(logger.id, logger.model, from, to, why); },
      tr("The logger's history could not be read from the archive"),
      [this, logger, range](Recording recording) {
        // An empty history is a successful read, not a failure. It is reported before the question
        // about unsaved records, and the recording on show stays.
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

void ArchiveController::deleteDownload(int64_t number) {
  QString what = tr("download %1").arg(number);
  if (archiveWindow_) {
    // The fuller description is used only if the selected download is the one asked for. If 12 is
    // to be deleted while 15 is selected, the question names just "download 12", not the details
    // of 15.
    if (const std::optional<DownloadSummary> d = archiveWindow_->selectedDownload(); d && d->number == number)
      what = tr("download %1 of logger %2 (%3, %4 records)")
                 .arg(number)
                 .arg(qs(d->id).trimmed(), downloadTimeText(d->pcTimeUtc, d->utcOffsetSeconds))
                 .arg(d->records);
  }
  // Nothing has been touched yet, so declining needs no undoing.
  if (!dialogs_.confirm(dialogParent(), kArchiveTitle,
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
        // The && keeps deleteDownload from being called without an archive; in that case why
        // already holds the reason from at.
        job->deleted = a && a->deleteDownload(number, &job->why);
        if (!job->deleted) worker.letGo();
      },
      [this, job, number] {
        if (!job->deleted) {
          failed(tr("Download %1 could not be deleted").arg(number), job->why);
          return;
        }
        // Otherwise last_ would go on naming a download that the archive no longer holds.
        if (last_ && last_->storedAs == number) last_->storedAs = 0;
        showStatus(tr("Download %1 deleted from the archive.").arg(number), false);
        // Read again only after a successful deletion, so the lists lose the download when the
        // archive has.
        refreshWindow();
      });
}

}  // namespace dl
