// The archive's opening: what is there at its location, and its tables, made or
// brought up to date when it is first written.
#include "archive/sql_archive.h"

#include <QDir>
#include <QFileInfo>

#include "archive/archive_schema.h"

namespace dl {

std::unique_ptr<Archive> Archive::open(const ArchiveLocation& location, std::string* why) {
  auto archive = std::make_unique<SqlArchive>(location);
  if (!archive->start(why)) return nullptr;
  return archive;
}

SqlArchive::SqlArchive(const ArchiveLocation& location) : location_(location), connection_(location, this) {}

bool SqlArchive::start(std::string* why) {
  if (!connection_.isPostgres()) {
    if (location_.path.empty()) {
      if (why) *why = "no archive file given";
      return false;
    }
    const QFileInfo file(QString::fromStdString(location_.path));
    if (file.isDir()) {
      if (why) *why = "the archive " + location_.path + " is a folder, not a file";
      return false;
    }
    if (!file.exists()) return true;  // made by the first store
  }
  if (!connection_.open(why)) return false;
  const std::optional<SchemaState> state = checkSchema(connection_, why);
  if (!state) return false;
  if (*state == SchemaState::Present) {
    tables_ = true;
    return true;
  }
  if (*state == SchemaState::Older) {
    if (connection_.readOnly()) {
      if (why)
        *why = "the archive " + location_.displayText() +
               " was made by an older version of the program and cannot be brought up to date here, where it "
               "may not be written";
      return false;
    }
    if (!createSchema(connection_, why)) return false;
    tables_ = true;
    return true;
  }
  // A server's database gets its tables on first use; an empty file waits for its
  // first store, so that one that cannot be written can still be opened.
  if (!connection_.isPostgres()) return true;
  if (!createSchema(connection_, why)) return false;
  tables_ = true;
  return true;
}

bool SqlArchive::readable(std::string* why) {
  if (why) why->clear();
  if (tables_) return true;
  // Another program may have made the archive since.
  std::string failure;
  if (!start(&failure)) {
    if (why) *why = failure;
    return false;
  }
  return tables_;
}

bool SqlArchive::writable(std::string* why) {
  if (connection_.readOnly()) {
    if (why)
      *why = "the archive " + location_.displayText() +
             " is read-only: this user may not write it or its folder, so nothing can be stored there";
    return false;
  }
  if (tables_) return true;
  if (!connection_.isOpen()) {
    const QFileInfo file(QString::fromStdString(location_.path));
    if (file.isDir()) {
      if (why) *why = "the archive " + location_.path + " is a folder, not a file";
      return false;
    }
    if (!QDir().mkpath(file.absolutePath())) {
      if (why) *why = "cannot make the archive's folder " + file.absolutePath().toStdString();
      return false;
    }
    if (!connection_.open(why)) return false;
  }
  const std::optional<SchemaState> state = checkSchema(connection_, why);
  if (!state) return false;
  if (*state != SchemaState::Present && !createSchema(connection_, why)) return false;
  tables_ = true;
  return true;
}

}  // namespace dl
