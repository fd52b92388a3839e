// Places: where each logger stood from a time on. Kept in the table `places` (one
// row per logger and clock value it moved at), read by the `readings` view and by
// a place's history, which takes each logger's records while it stood there.
#include <QByteArray>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <map>

#include "archive/place_name.h"
#include "archive/sql_archive.h"
#include "model/logger_clock.h"
#include "model/readable_text.h"

namespace dl {

namespace {

// Ids are bound and read back as bytes with their length, so one that is not valid text, or has a
// zero byte in it, comes back unchanged; idText() is the way back.
QVariant idBytes(const std::string& id) { return QByteArray(id.data(), static_cast<qsizetype>(id.size())); }
std::string idText(const QVariant& v) {
  const QByteArray bytes = v.toByteArray();
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// "2024-05-01 10:00:00".
std::string clockText(LoggerClock clock) {
  const ClockText t = formatClockValue(clock, DateOrder::YearMonthDay);
  return std::string(t.date) + " " + t.time;
}

// Gathers the records of one stay after another.
class StaySink final : public Archive::HistorySink {
 public:
  struct Record {
    LoggerClock clock;
    ChannelReadings readings;
  };
  // Called again for each stay: the description is replaced while the records go on adding up, so
  // description() is that of the stay read last.
  void begin(const LoggerDescription& description) override { description_ = description; }
  void record(LoggerClock clock, const ChannelReadings& readings) override { records_.push_back({clock, readings}); }
  const LoggerDescription& description() const { return description_; }
  // Not const, so that readPlace() can move the records out instead of copying them.
  std::vector<Record>& records() { return records_; }

 private:
  LoggerDescription description_;
  std::vector<Record> records_;
};

}  // namespace

// Defined here and only declared in the header, because it holds a type local to this file.
struct SqlArchive::PlaceRecords {
  LoggerDescription description;
  std::vector<StaySink::Record> records;
};

// The name is checked before the database is touched. As readable() comes before writable(),
// naming a place in an archive not made yet fails with an unknown logger and makes no file.
bool SqlArchive::setPlace(const std::string& id, int32_t model, LoggerClock fromClock, const std::string& name,
                          std::string* why) {
  if (const auto problem = placeNameProblem(name)) {
    if (why) *why = *problem;
    return false;
  }
  return retried([&] {
    if (!readable(why)) {
      if (why && why->empty()) *why = "the archive holds no logger " + readableText(id);
      return false;
    }
    if (!writable(why)) return false;
    if (!connection_.begin(true, why)) return false;
    if (!setPlaceIn(id, model, fromClock, name, why)) {
      connection_.rollback();
      return false;
    }
    return connection_.commit(why);
  });
}

// Turns id and model into the logger's row number, then writes the move. Both are needed to find
// the logger; the caller holds the transaction.
bool SqlArchive::setPlaceIn(const std::string& id, int32_t model, LoggerClock fromClock, const std::string& name,
                            std::string* why) {
  SqlConnection& c = connection_;
  QSqlQuery q = c.query();
  if (!c.prepare(q, QStringLiteral("SELECT logger FROM loggers WHERE id = ? AND model = ?"), why)) return false;
  q.addBindValue(idBytes(id));
  q.addBindValue(model);
  if (!c.execPrepared(q, why)) return false;
  if (!q.next()) {
    // Says "no logger" only when the rows ended properly; after a failed read `why` keeps the
    // database's reason.
    if (c.rowsEnded(q, why) && why)
      *why = "the archive holds no logger " + readableText(id) + " of model " + std::to_string(model);
    return false;
  }
  const qlonglong logger = q.value(0).toLongLong();
  // Closes the SELECT before the same connection is used to write.
  q.finish();
  // A logger has one row per clock value: setting "Attic" and then "Cellar" from clock 1000 leaves
  // one row, "Cellar". Moves at other clock values are untouched.
  QSqlQuery set = c.query();
  if (!c.prepare(set,
                 QStringLiteral("INSERT INTO places (logger, from_clock, name) VALUES (?, ?, ?) "
                                "ON CONFLICT (logger, from_clock) DO UPDATE SET name = excluded.name"),
                 why))
    return false;
  set.addBindValue(logger);
  set.addBindValue(static_cast<qlonglong>(fromClock));
  set.addBindValue(QString::fromStdString(name));
  return c.execPrepared(set, why);
}

// `stays` lives outside the retried work; staysIn() empties it first, so a second run does not add
// to a half-read list.
std::optional<std::vector<PlaceStay>> SqlArchive::placeStays(const std::string& name, std::string* why) {
  std::vector<PlaceStay> stays;
  if (!retried([&] { return staysIn(name, stays, why); })) return std::nullopt;
  return stays;
}

std::optional<std::vector<PlaceEntry>> SqlArchive::places(std::string* why) {
  return retried([&] { return placesIn(why); });
}

// An archive not made yet gives an empty list, not a failure.
std::optional<std::vector<PlaceEntry>> SqlArchive::placesIn(std::string* why) {
  std::vector<PlaceEntry> list;
  if (!readable(why)) {
    if (why && !why->empty()) return std::nullopt;
    return list;
  }
  QSqlQuery q = connection_.query();
  if (!connection_.exec(q,
                        QStringLiteral("SELECT l.id, l.model, p.from_clock, p.name FROM places p "
                                       "JOIN loggers l ON l.logger = p.logger ORDER BY l.id, l.model, p.from_clock"),
                        why))
    return std::nullopt;
  while (q.next()) {
    PlaceEntry e;
    e.id = idText(q.value(0));
    e.model = q.value(1).toInt();
    e.fromClock = static_cast<LoggerClock>(q.value(2).toLongLong());
    e.name = q.value(3).toString().toStdString();
    list.push_back(std::move(e));
  }
  if (!connection_.rowsEnded(q, why)) return std::nullopt;
  return list;
}

bool SqlArchive::streamPlace(const std::string& name, LoggerClock fromClock, LoggerClock toClock, HistorySink& sink,
                             std::string* why) {
  // Gathered whole before the sink sees any, so that a read tried again on a new
  // connection hands nothing twice.
  PlaceRecords found;
  if (!retried([&] { return readPlace(name, fromClock, toClock, found, why); })) return false;
  // The description was taken from a single stay, so its count and start are set anew for all
  // stays together. The count is capped at what its 32-bit field can hold.
  found.description.announcedCount =
      static_cast<int32_t>(std::min<std::size_t>(found.records.size(), static_cast<std::size_t>(INT32_MAX)));
  // front() relies on readPlace() failing when there are no records, and on its sorting, which
  // puts the earliest clock value first.
  found.description.startClock = found.records.front().clock;
  sink.begin(found.description);
  for (const StaySink::Record& r : found.records) sink.record(r.clock, r.readings);
  return true;
}

// Walks the moves logger by logger in clock order, with `inside` telling whether the row before
// opened a stay here. For the place "Cellar", the moves 100 Cellar, 500 Attic, 900 Cellar give the
// stays 100 to 499 and 900 to UINT32_MAX, the latter meaning that the logger still stands there.
bool SqlArchive::staysIn(const std::string& name, std::vector<PlaceStay>& stays, std::string* why) {
  stays.clear();
  const std::string unknown = "the archive holds no place " + readableText(name);
  if (!readable(why)) {
    if (why && why->empty()) *why = unknown;
    return false;
  }
  // Every place of the loggers that stood there, so that each stay ends where the
  // logger's next place begins.
  {
    SqlConnection& c = connection_;
    QSqlQuery q = c.query();
    if (!c.prepare(q,
                   QStringLiteral("SELECT l.id, l.model, p.from_clock, p.name FROM places p "
                                  "JOIN loggers l ON l.logger = p.logger WHERE p.logger IN "
                                  "(SELECT logger FROM places WHERE name = ?) ORDER BY p.logger, p.from_clock"),
                   why))
      return false;
    q.addBindValue(QString::fromStdString(name));
    if (!c.execPrepared(q, why)) return false;
    bool inside = false;
    while (q.next()) {
      const std::string id = idText(q.value(0));
      const int32_t model = q.value(1).toInt();
      const auto at = static_cast<LoggerClock>(q.value(2).toLongLong());
      const bool sameLogger = !stays.empty() && stays.back().id == id && stays.back().model == model;
      // Ends are inclusive, so a stay ends one before the next move, even when that move names the
      // same place: two such rows give two adjoining stays. The test for 0 keeps the subtraction
      // from wrapping round.
      if (inside && sameLogger && at > 0) stays.back().to = at - 1;
      if (inside && !sameLogger) stays.back().to = UINT32_MAX;
      inside = q.value(3).toString().toStdString() == name;
      if (inside) stays.push_back({id, model, at, UINT32_MAX});
    }
    if (!c.rowsEnded(q, why)) return false;
  }
  // No stay at all means that the name is unknown; a known place without records in the range is
  // told apart later, in readPlace().
  if (stays.empty()) {
    if (why) *why = unknown;
    return false;
  }
  return true;
}

// Cuts each stay to the range asked for, gathers the records of all stays in one sink and sorts
// them into one sequence. Fails when records of more than one model come together, or when there
// are none.
bool SqlArchive::readPlace(const std::string& name, LoggerClock from, LoggerClock to, PlaceRecords& out,
                           std::string* why) {
  // Drops what an attempt cut off by a lost connection may have left.
  out = {};
  std::vector<PlaceStay> stays;
  if (!staysIn(name, stays, why)) return false;
  StaySink gathered;
  std::map<int32_t, bool> models;
  LoggerClock latestStart = 0;
  for (const PlaceStay& s : stays) {
    // A stay of 100 to 499 asked for from 300 to 800 is read from 300 to 499; one that begins at
    // 900 gives a > b and is skipped.
    const LoggerClock a = std::max(s.from, from), b = std::min(s.to, to);
    if (a > b) continue;
    const std::size_t before = gathered.records().size();
    if (!streamRange(s.id, s.model, a, b, -1, gathered, why)) return false;
    // A stay that adds no records must not count its model, or a logger that recorded nothing then
    // would make the place look mixed.
    if (gathered.records().size() == before) continue;
    models[s.model] = true;
    // Stays come by logger and not by time, so the latest start is tracked here: the description
    // kept is that of the logger which came last among those with records. With equal starts the
    // later one in the list wins.
    if (s.from >= latestStart) {
      latestStart = s.from;
      out.description = gathered.description();
    }
  }
  // Several loggers of one model may be joined. The map is ordered, so the message lists the
  // models in ascending order.
  if (models.size() > 1) {
    std::string list;
    for (const auto& [model, seen] : models) list += (list.empty() ? "" : " and ") + std::to_string(model);
    if (why)
      *why = "loggers of models " + list + " stood in place " + readableText(name) +
             " then, and one recording holds one model's channels: narrow the time range";
    return false;
  }
  if (gathered.records().empty()) {
    // 0 and UINT32_MAX stand for an open end and are left out of the message; with both ends open
    // it names no range.
    std::string range;
    if (from > 0 && to < UINT32_MAX)
      range = " between " + clockText(from) + " and " + clockText(to);
    else if (from > 0)
      range = " from " + clockText(from) + " on";
    else if (to < UINT32_MAX)
      range = " up to " + clockText(to);
    if (why) *why = "the archive holds no records of place " + readableText(name) + range;
    return false;
  }
  out.records = std::move(gathered.records());
  // Stays of different loggers can overlap in time, so gathering them one after another does not
  // give clock order. Records with equal clock values are both kept, in the order of their stays.
  std::stable_sort(out.records.begin(), out.records.end(),
                   [](const StaySink::Record& x, const StaySink::Record& y) { return x.clock < y.clock; });
  return true;
}

}  // namespace dl
