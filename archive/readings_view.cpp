#include "archive/readings_view.h"

#include <QStringList>

#include "files/unit_channels.h"
#include "model/channels.h"
#include "model/logger_models.h"

namespace dl {

namespace {

// Seconds from 1970-01-01 to 2000-01-01, where the logger's clock counts from.
constexpr const char* kClockEpochSeconds = "946684800";
// An error reading's code is this less the reading (32763 is E04).
constexpr int32_t kErrorCodeBase = 32767;

// The channels the view shows, with their column names.
struct ViewChannel {
  int channel;
  const char* column;
};
constexpr ViewChannel kViewChannels[] = {
    {AirTemp, "t_air"},    {Humidity, "rh"},       {DewPoint, "dew_point"},
    {WetBulb, "wet_bulb"}, {CarbonMonoxide, "co"}, {CarbonDioxide, "co2"},
};

// Every byte value once, in order: where a byte of the packed readings is found in
// it tells its value (SQLite's instr() counts bytes in BLOBs).
QString byteTable() {
  QString table = QStringLiteral("X'");
  for (int b = 0; b < 256; ++b) table += QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0')).toUpper();
  return table + QLatin1Char('\'');
}

// The raw reading of a channel: the little-endian signed 32-bit integer at
// byte 4 × channel of the packed readings.
QString rawReading(bool postgres, int channel) {
  const int at = 4 * channel;
  if (postgres) {
    // | and << bind alike and from the left in PostgreSQL: every shift is bracketed.
    return QStringLiteral(
               "(get_byte(h.readings, %1) | (get_byte(h.readings, %2) << 8) | "
               "(get_byte(h.readings, %3) << 16) | (get_byte(h.readings, %4) << 24))")
        .arg(at)
        .arg(at + 1)
        .arg(at + 2)
        .arg(at + 3);
  }
  static const QString table = byteTable();
  auto byte = [](int b) { return QStringLiteral("(instr(%1, substr(h.readings, %2, 1)) - 1)").arg(table).arg(b + 1); };
  // The top byte carries the sign.
  return QStringLiteral("(%1 + %2 * 256 + %3 * 65536 + (%4 - 256 * (%4 >= 128)) * 16777216)")
      .arg(byte(at), byte(at + 1), byte(at + 2), byte(at + 3));
}

// The model codes that have the channel, as an SQL list.
QString modelsWith(int channel) {
  QStringList codes;
  for (const LoggerModel& m : loggerModels())
    if (modelHasChannel(m, channel)) codes << QString::number(m.code);
  return codes.join(QStringLiteral(", "));
}

// A reading's value in the unit shown. Tenths of °F become tenths of °C rounded to
// the nearest, as the program shows them: the quotient 5 (raw - 320) / 9 is never
// halfway between two integers, so rounding its floating-point value is exact.
QString valueOf(bool postgres, const QString& raw, int channel) {
  QString tenths = raw;
  if (followsTemperatureUnit(channel)) tenths = QStringLiteral("round(5 * (%1 - 320) / 9.0)").arg(raw);
  if (kReadingDivisor[channel] == 1) return tenths;
  return postgres ? QStringLiteral("round(%1 / 10.0, 1)").arg(tenths) : QStringLiteral("(%1 / 10.0)").arg(tenths);
}

QString timeOf(bool postgres, const QString& seconds) {
  if (postgres) return QStringLiteral("(TIMESTAMP '2000-01-01 00:00:00' + %1 * INTERVAL '1 second')").arg(seconds);
  return QStringLiteral("datetime(%1 + %2, 'unixepoch')").arg(seconds, QLatin1String(kClockEpochSeconds));
}

QString utcTimeOf(bool postgres, const QString& seconds) {
  if (postgres) return QStringLiteral("(TIMESTAMPTZ '2000-01-01 00:00:00+00' + %1 * INTERVAL '1 second')").arg(seconds);
  return timeOf(false, seconds);
}

}  // namespace

QString readingsViewStatement(bool postgres) {
  QStringList columns;
  columns << QStringLiteral("l.shown_id AS logger") << QStringLiteral("l.model AS model")
          << QStringLiteral(
                 "(SELECT p.name FROM places p WHERE p.logger = h.logger AND p.from_clock <= h.clock "
                 "ORDER BY p.from_clock DESC LIMIT 1) AS place")
          << timeOf(postgres, QStringLiteral("h.clock")) + QStringLiteral(" AS time")
          << QStringLiteral("CASE WHEN d.imported = 0 THEN %1 END AS time_utc")
                 .arg(utcTimeOf(postgres, QStringLiteral("(h.clock - d.utc_offset)")));
  QStringList errors;
  for (const ViewChannel& c : kViewChannels) {
    const QString raw = rawReading(postgres, c.channel);
    const QString has = QStringLiteral("l.model IN (%1)").arg(modelsWith(c.channel));
    columns << QStringLiteral("CASE WHEN %1 AND %2 < %3 THEN %4 END AS %5")
                   .arg(has, raw)
                   .arg(kErrorReadingFrom)
                   .arg(valueOf(postgres, raw, c.channel), QLatin1String(c.column));
    errors << QStringLiteral("CASE WHEN %1 AND %2 >= %3 THEN %4 - %2 END AS %5_error")
                  .arg(has, raw)
                  .arg(kErrorReadingFrom)
                  .arg(kErrorCodeBase)
                  .arg(QLatin1String(c.column));
  }
  columns << errors << QStringLiteral("h.download AS download") << QStringLiteral("h.clock AS clock");
  return QStringLiteral(
             "CREATE VIEW readings AS SELECT %1 FROM %2 JOIN loggers l ON l.logger = h.logger "
             "LEFT JOIN downloads d ON d.number = h.download")
      .arg(columns.join(QStringLiteral(", ")), QStringLiteral("history h"));
}

}  // namespace dl
