#include "app/gui/archive_worker.h"

#include <QDir>
#include <QFileInfo>
#include <QMetaObject>
#include <optional>
#include <utility>

namespace dl {

Archive* LocatedArchive::at(const QString& location, std::string* why) {
  if (archive_ && location == location_) return archive_.get();
  archive_.reset();
  location_ = location;
  const std::optional<ArchiveLocation> parsed = ArchiveLocation::parse(location.toStdString(), why);
  if (!parsed) return nullptr;
  if (parsed->kind == ArchiveLocation::Kind::SqliteFile) {
    // The default file's folder may not be there before the first download.
    const QFileInfo file(QString::fromStdString(parsed->path));
    if (!file.dir().exists()) QDir().mkpath(file.absolutePath());
  }
  archive_ = Archive::open(*parsed, why);
  return archive_.get();
}

void LocatedArchive::letGo() { archive_.reset(); }

ArchiveWorker::ArchiveWorker() : inThread_(new QObject), archive_(std::make_unique<LocatedArchive>()) {
  thread_.setObjectName(QStringLiteral("archive"));
  inThread_->moveToThread(&thread_);
  thread_.start();
}

ArchiveWorker::~ArchiveWorker() {
  // Queued behind every job still waiting, so that each of them runs first.
  QMetaObject::invokeMethod(
      inThread_,
      [this] {
        archive_->letGo();
        thread_.quit();
      },
      Qt::QueuedConnection);
  thread_.wait();
  delete inThread_;  // its thread has ended: nothing else touches it
}

void ArchiveWorker::run(std::function<void(LocatedArchive&)> job) {
  LocatedArchive* archive = archive_.get();
  QMetaObject::invokeMethod(
      inThread_, [archive, job = std::move(job)] { job(*archive); }, Qt::QueuedConnection);
}

}  // namespace dl
