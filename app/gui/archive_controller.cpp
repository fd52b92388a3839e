// The archive controller's frame: the archive's thread, the menu, the location
// and the Check command. Its other jobs have files of their own: storing
// (archive_storing.cpp), importing, the Archive window's lists and its exports.
#include "app/gui/archive_controller.h"

#include <QAction>
#include <QMetaObject>
#include <QSettings>
#include <utility>
#include <vector>

#include "app/gui/archive_controller_shared.h"
#include "app/gui/archive_worker.h"
#include "archive/archive_location.h"
#include "session/session.h"
#include "ui/archive/archive_location_dialog.h"
#include "ui/archive/archive_texts.h"
#include "ui/archive/archive_window.h"
#include "ui/window/dialogs.h"
#include "ui/window/main_window.h"

namespace dl {
namespace {

// Reads the bytes as UTF-8, the reverse of toStdString().
QString qs(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

// The window, session, dialogs and settings are held by reference, so they must outlive the
// controller. No archive location is given to lists_ or to the worker here: at() takes it with the
// request.
ArchiveController::ArchiveController(MainWindow& window, const ArchiveMenuItems& menu, Session& session,
                                     Dialogs& dialogs, const Settings& settings,
                                     std::function<std::string(int)> portName)
    : window_(window),
      menu_(menu),
      session_(session),
      dialogs_(dialogs),
      settings_(settings),
      portName_(std::move(portName)),
      lists_(std::make_unique<LocatedArchive>()),
      worker_(std::make_unique<ArchiveWorker>()) {
  connectMenu();
}

// What was handed to the archive's thread is stored before the thread ends.
ArchiveController::~ArchiveController() { worker_.reset(); }

// Counts the job, runs `work` on the worker's own LocatedArchive, then queues `done` to the
// window's thread. The callers pass results between the two in a shared_ptr job that `work` fills
// and `done` reads afterwards. Call it from the window's thread: underWay_ has no lock, and the
// queued part changes it there too.
void ArchiveController::inArchiveThread(std::function<void(LocatedArchive&)> work, std::function<void()> done) {
  ++underWay_;
  worker_->run([this, work = std::move(work), done = std::move(done)](LocatedArchive& archive) mutable {
    work(archive);
    // Back in the window's thread; dropped when the controller is gone.
    QMetaObject::invokeMethod(
        this,
        [this, done = std::move(done)] {
          // The count drops before done() runs, so busy() no longer includes this job. If done()
          // starts another job, the count rises again and the waiters stay queued until that one
          // has ended too.
          --underWay_;
          done();
          if (underWay_ > 0) return;
          std::vector<std::function<void()>> waiting;
          // Swapped out first, so a waiter that calls whenIdle() again adds to the emptied
          // whenIdle_ and not to the vector being walked.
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

void ArchiveController::connectMenu() {
  connect(menu_.browse, &QAction::triggered, this, &ArchiveController::browse);
  connect(menu_.store, &QAction::triggered, this, &ArchiveController::storeCommand);
  connect(menu_.import, &QAction::triggered, this, &ArchiveController::importCommand);
  connect(menu_.check, &QAction::triggered, this, &ArchiveController::checkCommand);
  connect(menu_.location, &QAction::triggered, this, &ArchiveController::locationCommand);
}

void ArchiveController::choose(const ArchiveChoice& choice) {
  storing_ = choice.storing;
  override_ = choice.location.trimmed();
  lists_->letGo();
}

QString ArchiveController::defaultLocation() { return qs(defaultArchivePath()); }

// Takes this run's override first, then the trimmed preference, then the default file; a
// preference of blanks counts as none. The answer can change between calls, so a job takes a copy
// when it starts and keeps to it.
QString ArchiveController::locationText() const {
  if (!override_.isEmpty()) return override_;
  const QString preferred = QSettings().value(QLatin1String(kArchiveLocationKey)).toString().trimmed();
  return preferred.isEmpty() ? defaultLocation() : preferred;
}

void ArchiveController::setPreferredLocation(const QString& text) {
  QSettings prefs;
  // A blank text removes the key instead of saving an empty value, and locationText() then falls
  // through to the default.
  if (text.trimmed().isEmpty())
    prefs.remove(QLatin1String(kArchiveLocationKey));
  else
    prefs.setValue(QLatin1String(kArchiveLocationKey), text.trimmed());
  // The user's choice replaces this run's --archive too.
  override_.clear();
  lists_->letGo();
}

Archive* ArchiveController::archive(std::string* why) { return lists_->at(locationText(), why); }

// Belongs in the window's thread, as it touches lists_ and shows a popup. The worker's own archive
// is out of reach here and is a matter for the job's `work`.
void ArchiveController::failed(const QString& what, const std::string& why) {
  lists_->letGo();
  const QString reason = qs(why);
  showStatus(what + QStringLiteral(": ") + reason, true);
  dialogs_.message(dialogParent(), kArchiveTitle, what + QLatin1Char('.'),
                   reason + QStringLiteral("\nArchive: ") + locationText());
}

void ArchiveController::showStatus(const QString& text, bool problem) {
  window_.showStatus(text.toStdString(), problem ? kColourRed : kColourBlue);
}

// Popups go over the archive window while it is shown, else over the main window.
QWidget* ArchiveController::dialogParent() const {
  if (archiveWindow_ && archiveWindow_->isVisible()) return archiveWindow_;
  return &window_;
}

void ArchiveController::locationCommand() {
  const QString preferred = QSettings().value(QLatin1String(kArchiveLocationKey)).toString();
  const QString note =
      override_.isEmpty()
          ? QString()
          : tr("This run was started with --archive %1; the location chosen here is used from now on.").arg(override_);
  // The dialog starts from the saved preference, not from locationText(), so an --archive override
  // appears in the note and is not taken for the user's saved choice.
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
        // An empty `found` means that the archive could not be opened or that check() itself
        // failed. Damage is a different outcome: the check ran and `problems` has entries, shown
        // one per line.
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
          dialogs_.information(dialogParent(), kArchiveTitle, text, {});
        else
          dialogs_.message(dialogParent(), kArchiveTitle, text, problems.join(QLatin1Char('\n')));
      });
}

}  // namespace dl
