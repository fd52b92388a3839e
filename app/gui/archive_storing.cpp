// Storing in the archive: every download the moment it ends (then the question
// where the logger was), Store in archive for the records shown, and the places
// of the loggers.
#include <QDateTime>
#include <QFileInfo>
#include <QSettings>
#include <memory>
#include <utility>

#include "app/gui/archive_controller.h"
#include "app/gui/archive_controller_shared.h"
#include "app/gui/archive_worker.h"
#include "archive/archive_location.h"
#include "model/readable_text.h"
#include "session/session.h"
#include "ui/archive/archive_texts.h"
#include "ui/archive/archive_window.h"
#include "ui/window/dialogs.h"

namespace dl {
namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

// One reading of the clock serves both time fields, so the UTC seconds and the offset belong to
// the same moment; at UTC+2 the offset is 7200.
DownloadFacts downloadFactsNow(bool complete, const std::string& port) {
  const QDateTime now = QDateTime::currentDateTime();
  DownloadFacts f;
  f.pcTimeUtc = now.toSecsSinceEpoch();
  f.utcOffsetSeconds = now.offsetFromUtc();
  f.port = port;
  f.complete = complete;
  return f;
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

// The recording and its facts are copied into a shared job, so the caller's references need only
// last for this call. The session's current number is taken as the recording's identity, so call
// this while the session still holds that recording.
void ArchiveController::store(const Recording& recording, const DownloadFacts& facts, const QString& what,
                              std::function<void(const StoreOutcome&)> landed) {
  auto job = std::make_shared<StoreJob>(StoreJob{recording, facts, locationText(), std::nullopt, {}});
  const uint64_t number = session_.recordingNumber();
  // A count, so that the entry stays until the last store of this recording has ended.
  // storeCommand() then need only look whether the entry exists.
  ++recordingsBeingStored_[number];
  showStatus(tr("Storing in the archive\u2026"), false);
  inArchiveThread(
      [job](LocatedArchive& worker) {
        Archive* a = worker.at(job->location, &job->why);
        if (a) job->outcome = a->store(job->recording, job->facts, &job->why);
        if (!job->outcome) worker.letGo();
      },
      [this, job, number, what, landed = std::move(landed)] {
        // Done after a failure too, so that Store in archive can be tried again.
        if (--recordingsBeingStored_[number] == 0) recordingsBeingStored_.erase(number);
        if (!job->outcome) {
          failed(what, job->why);
          return;
        }
        // The download is kept now, even when the window has moved on to another.
        if (last_ && last_->recording == number) last_->storedAs = job->outcome->download;
        session_.recordingKept(number);
        // Comes after the bookkeeping because it may open the question about the logger's place
        // and wait for the user; by then the download already counts as kept.
        landed(*job->outcome);
        if (archiveWindow_ && archiveWindow_->isVisible()) refreshWindow();
      });
}

// Matches by content: a logger as source and the same record count, description and last clock.
// last_ is tested first because the rest reads through it. An empty recording skips the clock
// comparison, which would ask for index -1.
bool ArchiveController::isLastDownload(const Recording& recording) const {
  return last_ && session_.source() == RecordingSource::Logger && recording.size() == last_->size &&
         recording.description() == last_->description &&
         (recording.empty() || recording.clock(recording.size() - 1) == last_->lastClock);
}

bool ArchiveController::downloadEnded(const Recording& recording, bool complete, int port) {
  LastDownload last;
  last.facts = downloadFactsNow(complete, portName_ ? portName_(port) : std::string());
  last.description = recording.description();
  last.size = recording.size();
  last.lastClock = recording.empty() ? 0 : recording.clock(recording.size() - 1);
  last.recording = session_.recordingNumber();
  // Remembered before the test for storing, so a run that does not store, or a store that fails,
  // still leaves the facts for storeCommand(). storedAs is 0 until the store lands.
  last_ = last;
  // A download without records adds nothing to any history.
  if (!storing_ || recording.empty()) return false;
  // Copied for the callback, which runs after this call has returned and must not rely on the
  // `recording` reference.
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
  // Hex keeps the id's bytes out of the key's syntax, where a slash would start a group. Id "A/1"
  // with model 3 gives archive/places/412f31-3.
  const QByteArray bytes(id.data(), static_cast<qsizetype>(id.size()));
  return QStringLiteral("archive/places/%1-%2").arg(QString::fromLatin1(bytes.toHex())).arg(model);
}

}  // namespace

// `name` goes in as the last answer and comes back as what the user entered. A cancelled or blank
// answer changes neither the archive nor the remembered name.
void ArchiveController::askWhereLoggerWas(const LoggerDescription& logger, LoggerClock firstClock) {
  QString name = QSettings().value(placeKey(logger.id, logger.model)).toString();
  const QString label =
      tr("Where was this logger (%1)? The place is kept from its first record on.").arg(qs(readableText(logger.id)));
  if (!dialogs_.text(dialogParent(), kArchiveTitle, label, name) || name.trimmed().isEmpty()) return;
  setPlace(logger.id, logger.model, firstClock, name.trimmed());
}

void ArchiveController::setPlaceOfSelected() {
  if (!archiveWindow_) return;
  const std::optional<LoggerSummary> logger = archiveWindow_->selectedLogger();
  if (!logger) return;
  // Read once, before the dialog, so that the time in the question is the one the place is set
  // from.
  const int32_t from = archiveWindow_->rangeFrom();
  QString name = QSettings().value(placeKey(logger->id, logger->model)).toString();
  const QString label =
      tr("Place of logger %1 from %2 on:")
          .arg(qs(readableText(logger->id)), clockDateTime(from).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
  if (!dialogs_.text(dialogParent(), kArchiveTitle, label, name) || name.trimmed().isEmpty()) return;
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
        // Remembered only after the archive took the place, so a name that failed is not proposed
        // next time.
        QSettings().setValue(placeKey(id, model), name);
        showStatus(tr("Logger %1 stands in %2 from %3 on.")
                       .arg(qs(readableText(id)), name,
                            clockDateTime(fromClock).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))),
                   false);
      });
}

// Settles whether there is anything to store, then which facts go with it. A store under way is
// looked for before storedAs, which stays 0 until that store lands and would let the same records
// be handed over twice.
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
    // The facts from the moment the download ended, so its own time, port and completeness are
    // stored, not those of this command.
    facts = last_->facts;
  } else if (session_.source() == RecordingSource::File) {
    // The file's name without its folder takes the place of the port, and the time is that of this
    // command.
    facts = downloadFactsNow(true, QFileInfo(qs(session_.sourceName())).fileName().toStdString());
    facts.imported = true;
  } else {
    facts = downloadFactsNow(true, std::string());
  }
  // Unlike after a download, the question where the logger was is not asked here.
  store(recording, facts, tr("The records could not be stored in the archive"),
        [this, complete = facts.complete](const StoreOutcome& outcome) {
          showStatus(storedText(outcome, complete), false);
        });
}

}  // namespace dl
