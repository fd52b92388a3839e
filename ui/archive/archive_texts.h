// What the window says of the archive: the status after a store, a download's
// time, kind and name, and logger clock values as date-times for the range edits.
#pragma once

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <string>

#include "archive/archive.h"
#include "model/logger_clock.h"

namespace dl {

// "Stored in the archive: 1440 records, 60 new, 12 replaced." ("(cut short)" after
// "archive" for a download that did not bring every record).
QString storedText(const StoreOutcome& outcome, bool complete);
// The PC's time of a download as it was on that PC: "2024-03-14 10:00:05 +01:00".
QString downloadTimeText(int64_t pcTimeUtc, int32_t utcOffsetSeconds);
// "complete", "cut short" or "imported" (an imported file that was not read whole:
// "imported, incomplete").
QString downloadKindText(const DownloadSummary& d);
// What a check found, as the command line says it: "The archive … is sound
// (checked …)." and "The archive … is damaged (checked …):".
QString archiveSoundText(const QString& location, const QString& checked);
QString archiveDamagedText(const QString& location, const QString& checked);
// The model's name, or its code when it is no known model.
QString modelText(int32_t model);
// The name a recording from the archive is shown under.
QString downloadSourceName(const std::string& id, int64_t number);
QString historySourceName(const std::string& id, LoggerClock fromClock, LoggerClock toClock, DateOrder dateOrder);
QString placeSourceName(const std::string& place, LoggerClock fromClock, LoggerClock toClock, DateOrder dateOrder);

// Logger clock values (seconds from 2000-01-01, the logger's local time) as
// date-times without a time zone, and back, clamped to what a clock value holds.
QDateTime clockDateTime(LoggerClock clock);
LoggerClock dateTimeClock(const QDateTime& dateTime);

}  // namespace dl
