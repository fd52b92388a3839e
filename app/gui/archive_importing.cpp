// Archive > Import data files: the files read and stored in the archive's thread,
// and what came of it.
#include <QFileInfo>
#include <memory>

#include "app/gui/archive_controller.h"
#include "app/gui/archive_controller_shared.h"
#include "app/gui/archive_worker.h"
#include "archive/archive_location.h"
#include "files/data_file.h"
#include "files/settings.h"
#include "ui/archive/archive_window.h"
#include "ui/window/dialogs.h"

namespace dl {
namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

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
          DownloadFacts facts = downloadFactsNow(read.outcome == DataFileOutcome::Ok, name.toStdString());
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
    dialogs_.message(dialogParent(), kArchiveTitle, tr("Some files were not imported."),
                     job.problems.join(QLatin1Char('\n')));
  }
  showStatus(text, !job.problems.isEmpty());
  if (archiveWindow_ && archiveWindow_->isVisible()) refreshWindow();
}

}  // namespace dl
