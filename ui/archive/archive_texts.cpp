/*
 * Turns archive results, download times and logger clock values into display texts, and converts
 * clock values to date-times and back. The conversions share clockEpoch, counting in UTC so that a
 * clock reading survives the round trip unchanged. Each function works from its arguments alone
 * and keeps no state.
 */
#include "ui/archive/archive_texts.h"

#include <QTimeZone>
#include <algorithm>

#include "archive/store_outcome_text.h"
#include "model/channels.h"
#include "model/logger_clock.h"
#include "model/model_name.h"

namespace dl {
namespace {

// Clock values count from here; UTC stands for "no time zone", so that no
// daylight-saving gap or overlap moves a value.
QDateTime clockEpoch() { return QDateTime(QDate(2000, 1, 1), QTime(0, 0), QTimeZone::utc()); }

QString clockText(LoggerClock clock, DateOrder dateOrder) {
  const ClockText t = formatClockValue(clock, dateOrder);
  return QString::fromLatin1(t.date) + QLatin1Char(' ') + QString::fromLatin1(t.time);
}

}  // namespace

QString storedText(const StoreOutcome& outcome, bool complete) {
  QString text = QString::fromStdString(storeOutcomeText(outcome));
  const QLatin1String archive("in the archive");
  // The note goes right behind the first "in the archive", giving "Stored in the archive (cut
  // short): ...". A text without that phrase is returned unchanged.
  if (!complete && text.contains(archive))
    text.insert(text.indexOf(archive) + archive.size(), QLatin1String(" (cut short)"));
  return text;
}

QString downloadTimeText(int64_t pcTimeUtc, int32_t utcOffsetSeconds) {
  const QDateTime t = QDateTime::fromSecsSinceEpoch(pcTimeUtc, QTimeZone(utcOffsetSeconds));
  // The sign is written apart from the digits: -12600 seconds give 210 minutes and "-03:30". With
  // -1800 the hours are 0, and a sign taken from them would be lost.
  const int minutes = std::abs(utcOffsetSeconds) / 60;
  return t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss ")) +
         (utcOffsetSeconds < 0 ? QLatin1Char('-') : QLatin1Char('+')) +
         QStringLiteral("%1:%2").arg(minutes / 60, 2, 10, QLatin1Char('0')).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

QString downloadKindText(const DownloadSummary& d) {
  if (d.imported) return d.complete ? QStringLiteral("imported") : QStringLiteral("imported, incomplete");
  return d.complete ? QStringLiteral("complete") : QStringLiteral("cut short");
}

QString modelText(int32_t model) { return QString::fromStdString(modelDisplayName(model)); }

QString downloadSourceName(const std::string& id, int64_t number) {
  return QStringLiteral("Archive: logger %1, download %2").arg(QString::fromStdString(id).trimmed()).arg(number);
}

QString historySourceName(const std::string& id, LoggerClock fromClock, LoggerClock toClock, DateOrder dateOrder) {
  // One arg call fills all three places at once, so a percent sign with a digit inside the id is
  // not taken for a place to fill.
  return QStringLiteral("Archive: logger %1, %2 to %3")
      .arg(QString::fromStdString(id).trimmed(), clockText(fromClock, dateOrder), clockText(toClock, dateOrder));
}

QString placeSourceName(const std::string& place, LoggerClock fromClock, LoggerClock toClock, DateOrder dateOrder) {
  return QStringLiteral("Archive: place %1, %2 to %3")
      .arg(QString::fromStdString(place), clockText(fromClock, dateOrder), clockText(toClock, dateOrder));
}

// Clock 86400, one day of seconds, becomes 2000-01-02 00:00 UTC.
QDateTime clockDateTime(LoggerClock clock) { return clockEpoch().addSecs(clock); }

LoggerClock dateTimeClock(const QDateTime& dateTime) {
  // The wall-clock reading, whatever zone the date-time carries.
  const QDateTime wall(dateTime.date(), dateTime.time(), QTimeZone::utc());
  // Clamped while still 64 bits wide, before the cast narrows it: 1999-12-31 23:59:59 is -1 and
  // becomes 0, and a late date stops at kClockDecodeLimit. An invalid date-time also gives 0.
  const qint64 secs = std::clamp<qint64>(clockEpoch().secsTo(wall), 0, kClockDecodeLimit);
  return static_cast<LoggerClock>(secs);
}

QString archiveSoundText(const QString& location, const QString& checked) {
  return QStringLiteral("The archive %1 is sound (checked %2).").arg(location, checked);
}

// Ends in a colon, unlike the sound text, as it leads into a list of findings.
QString archiveDamagedText(const QString& location, const QString& checked) {
  return QStringLiteral("The archive %1 is damaged (checked %2):").arg(location, checked);
}

}  // namespace dl
