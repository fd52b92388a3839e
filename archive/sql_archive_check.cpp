// The archive's check: the file's integrity, the record counts, the stored records
// against their digests and the history against the downloads it came from.
#include <QByteArray>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>

#include "archive/record_blob.h"
#include "archive/sql_archive.h"
#include "archive/sql_archive_rows.h"
#include "model/readable_text.h"

namespace dl {

using namespace sql_rows;

// Keeps the failure in a string of its own, because its wording decides the result even when the
// caller passes no `why`: text with " is damaged: " in it becomes a finding, other failures stay
// failures.
std::optional<ArchiveCheck> SqlArchive::check(std::string* why) {
  std::string failure;
  auto found = retried([&] { return checkIn(&failure); });
  // Damage that stops the check is what the check found.
  if (!found && failure.find(" is damaged: ") != std::string::npos)
    return ArchiveCheck{{failure}, connection_.isPostgres() ? "the record counts" : "the file's integrity"};
  if (!found && why) *why = failure;
  return found;
}

// Integrity comes first and ends the check when it finds something, since counts read from a
// damaged file would say little. The remaining steps share one transaction, so that the counts,
// digests and history they compare belong together.
std::optional<ArchiveCheck> SqlArchive::checkIn(std::string* why) {
  ArchiveCheck found;
  // An empty *why means that no archive has been made yet, which is a result to report and not a
  // failure.
  if (!readable(why)) {
    if (why && !why->empty()) return std::nullopt;
    found.checked = "no archive made yet";
    return found;
  }
  SqlConnection& c = connection_;
  std::vector<std::string> checked;
  if (!c.isPostgres()) {
    QSqlQuery q = c.query();
    if (!c.exec(q, QStringLiteral("PRAGMA integrity_check"), why)) return std::nullopt;
    while (q.next()) {
      // SQLite answers with the single row "ok" when it finds nothing, otherwise with a row for
      // each problem.
      const std::string line = q.value(0).toString().toStdString();
      if (line != "ok") found.problems.push_back(line);
    }
    if (!c.rowsEnded(q, why)) return std::nullopt;
    checked.push_back("the file's integrity");
  }
  // Problems at this point can only come from the integrity step, so `checked` has its entry and
  // front() is valid.
  if (!found.problems.empty()) {
    found.checked = checked.front();
    return found;
  }
  if (!c.begin(false, why)) return std::nullopt;
  // For leaving once the transaction is open; the call that failed has already been given `why`.
  auto failed = [&]() -> std::optional<ArchiveCheck> {
    c.rollback();
    return std::nullopt;
  };
  int64_t loggerCount = 0, downloadCount = 0;
  {
    QSqlQuery q = c.query();
    if (!c.exec(q,
                QStringLiteral("SELECT l.id, l.model, l.records, (SELECT COUNT(*) FROM history h "
                               "WHERE h.logger = l.logger) FROM loggers l ORDER BY l.id, l.model"),
                why))
      return failed();
    while (q.next()) {
      ++loggerCount;
      if (q.value(2).toLongLong() == q.value(3).toLongLong()) continue;
      found.problems.push_back("logger " + readableText(idOf(q.value(0))) + " of model " +
                               std::to_string(q.value(1).toInt()) + " counts " +
                               std::to_string(q.value(2).toLongLong()) + " records but its history holds " +
                               std::to_string(q.value(3).toLongLong()));
    }
    if (!c.rowsEnded(q, why)) return failed();
  }
  if (!checkRecords(found, why) || !checkHistory(found, why)) return failed();
  {
    QSqlQuery q = c.query();
    // The LEFT JOIN keeps a download whose records row is gone, with NULL in its place; an inner
    // join would drop it from the check unnoticed. The join goes through records_of because
    // several downloads can share one set of records.
    if (!c.exec(q,
                QStringLiteral("SELECT d.number, d.records, r.records IS NULL, r.records FROM downloads d "
                               "LEFT JOIN download_records r ON r.download = d.records_of ORDER BY d.number"),
                why))
      return failed();
    while (q.next()) {
      ++downloadCount;
      const std::string download = "download " + std::to_string(q.value(0).toLongLong());
      if (q.value(2).toBool()) {
        found.problems.push_back(download + ": its records are missing");
        continue;
      }
      const PackedRecords records(q.value(3).toByteArray());
      // size() rounds down, so the length has to be checked as well: 76 bytes are 2 records of 36
      // with 4 bytes over, and would pass for a count of 2.
      if (!records.wellFormed() || records.size() != q.value(1).toInt())
        found.problems.push_back(download + ": it counts " + std::to_string(q.value(1).toInt()) +
                                 " records but holds " +
                                 (records.wellFormed() ? std::to_string(records.size()) : "a broken value"));
    }
    if (!c.rowsEnded(q, why)) return failed();
  }
  if (!c.commit(why)) return std::nullopt;
  checked.push_back("the record counts of " + std::to_string(loggerCount) + " loggers and " +
                    std::to_string(downloadCount) + " downloads");
  // Gives, for example, "the file's integrity and the record counts of 2 loggers and 5 downloads".
  for (std::size_t i = 0; i < checked.size(); ++i) found.checked += (i > 0 ? " and " : "") + checked[i];
  // A server keeps its own files' integrity; what this program can look at is its tables.
  if (c.isPostgres()) found.checked += "; the server looks after its own files";
  return found;
}

// Goes through the stored values and not the downloads, so records that several downloads share
// are digested once and reported under the number they are kept by.
bool SqlArchive::checkRecords(ArchiveCheck& found, std::string* why) {
  SqlConnection& c = connection_;
  QSqlQuery q = c.query();
  if (!c.exec(q, QStringLiteral("SELECT download, records, digest FROM download_records ORDER BY download"), why))
    return false;
  while (q.next()) {
    // Records stored before digests were kept have none to compare.
    if (q.value(2).isNull()) continue;
    if (digestOf(q.value(1).toByteArray()) != q.value(2).toByteArray())
      found.problems.push_back("download " + std::to_string(q.value(0).toLongLong()) +
                               ": its records are not those stored");
  }
  return c.rowsEnded(q, why);
}

// Works through one source download at a time, so that just one download's records are unpacked in
// memory. Differences are counted over all sources and reported as a single problem, however many
// there are.
bool SqlArchive::checkHistory(ArchiveCheck& found, std::string* why) {
  // Each history record holds the readings of its source download's last record at
  // that clock value.
  SqlConnection& c = connection_;
  std::vector<int64_t> sources;
  {
    QSqlQuery q = c.query();
    if (!c.exec(q, QStringLiteral("SELECT DISTINCT download FROM history ORDER BY download"), why)) return false;
    while (q.next()) sources.push_back(q.value(0).toLongLong());
    if (!c.rowsEnded(q, why)) return false;
  }
  int64_t wrong = 0, firstWrong = -1;
  std::vector<std::pair<uint32_t, QByteArray>> readings;  // the source's, by clock value
  for (const int64_t source : sources) {
    readings.clear();
    {
      QSqlQuery q = c.query();
      if (!c.run(q,
                 QStringLiteral("SELECT r.records FROM downloads d JOIN download_records r "
                                "ON r.download = d.records_of WHERE d.number = ?"),
                 {number(source)}, why))
        return false;
      // When the source has no records row, or a value that is not whole records, `readings` stays
      // empty and each history record naming that source counts as wrong.
      if (q.next()) {
        const PackedRecords records(q.value(0).toByteArray());
        if (records.wellFormed())
          for (int i = 0; i < records.size(); ++i)
            readings.emplace_back(records.clock(i), packReadings(records.readings(i)));
        // The last of those that share a clock value is the one kept.
        std::stable_sort(readings.begin(), readings.end(),
                         [](const auto& x, const auto& y) { return x.first < y.first; });
      }
      if (!c.rowsEnded(q, why)) return false;
    }
    QSqlQuery q = c.query();
    if (!c.run(q, QStringLiteral("SELECT clock, readings FROM history WHERE download = ?"), {number(source)}, why))
      return false;
    while (q.next()) {
      const auto clock = static_cast<uint32_t>(q.value(0).toLongLong());
      // upper_bound gives the first entry past the clock value, so the one before it is the last
      // with that value, and the stable sort has kept equal ones in record order. With clocks 10,
      // 20, 20, 30, looking for 20 lands on 30 and steps back to the second 20; 25 steps back to a
      // 20 and does not match; 5 lands on the beginning, where there is nothing to step back to.
      const auto at = std::upper_bound(readings.begin(), readings.end(), clock,
                                       [](uint32_t v, const auto& e) { return v < e.first; });
      if (at == readings.begin() || (at - 1)->first != clock || (at - 1)->second != q.value(1).toByteArray()) {
        // The first one met, going by source number; it need not be the lowest clock value.
        if (wrong++ == 0) firstWrong = clock;
      }
    }
    if (!c.rowsEnded(q, why)) return false;
  }
  if (wrong > 0)
    found.problems.push_back(std::to_string(wrong) +
                             " history records differ from the downloads they came from (the first at clock " +
                             std::to_string(firstWrong) + ")");
  return true;
}

}  // namespace dl
