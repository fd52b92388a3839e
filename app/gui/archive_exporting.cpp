// The Archive window's exports: a download, or a logger's history streamed from
// the archive's thread, into a file the user names.
#include <QDir>
#include <QFileInfo>
#include <memory>

#include "app/gui/archive_controller.h"
#include "app/gui/archive_controller_shared.h"
#include "app/gui/archive_worker.h"
#include "app/gui/record_export.h"
#include "archive/archive_location.h"
#include "files/settings.h"
#include "session/session.h"
#include "ui/archive/archive_window.h"
#include "ui/window/dialogs.h"

namespace dl {
namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

// Asks for a file name, then for leave to replace a file that exists. An empty result means the
// user declined one of the two, and callers stop without a message. With no save folder set, the
// bare name is proposed.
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

// For failures on the file's side: unlike failed(), it does not let the archive go.
void ArchiveController::exportFailed(const QString& path, const std::string& why) {
  dialogs_.message(dialogParent(), qs(kFileError), path, qs(why));
  showStatus(tr("Not exported: %1").arg(qs(why)), true);
}

void ArchiveController::exportRecording(const Recording& recording, const QString& title, const QString& proposedName) {
  const QString path = askExportPath(title, proposedName);
  if (path.isEmpty()) return;
  std::string error;
  // The dl:: is needed: inside the class the plain name finds the member function, which hides the
  // free one and takes other arguments.
  if (!dl::exportRecording(recording, path.toStdString(), settings_.dateOrder, &error)) {
    exportFailed(path, error);
    return;
  }
  showStatus(tr("Exported from the archive: %1 records to %2.").arg(recording.size()).arg(path), false);
}

// The save dialog comes only after the download has been read, since the proposed name uses the
// recording's id: id "AB12" and download 7 give AB12_download-7.txt.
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
  // What the job needs is copied here, in the window's thread, because the location, the
  // selection, the range and the settings may change while the export runs.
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
        // An empty `done` means the archive could not be opened, and the reason is in job->why;
        // otherwise the reason came with the outcome. Both are the archive's failures and go to
        // failed().
        if (!job->done || job->done->archiveFailed) {
          failed(tr("The logger's history could not be read from the archive"), job->done ? job->done->why : job->why);
          return;
        }
        // The archive was read but no file came of it: either the write failed or the range held
        // no records.
        if (!job->done->written) {
          exportFailed(path, job->done->why);
          return;
        }
        showStatus(tr("Exported from the archive: %1 records to %2.").arg(job->done->records).arg(path), false);
      });
}

}  // namespace dl
