// The typed view of the archive's readings, `readings`, for other programs (psql,
// sqlite3, spreadsheets, dashboards): one row per record of each logger's history,
// the same columns on SQLite and PostgreSQL.
//
//   logger           the logger's ID as the program shows it (text)
//   model            the model code (96 to 99)
//   place            where the logger stood then (archive place), or NULL
//   time             the logged time: the logger's own clock, as recorded, no zone
//   time_utc         the logged time in UTC, from the PC's offset from UTC when the
//                    download that brought the reading ended; NULL for records of
//                    an imported data file, whose clock's zone is not known
//   t_air, dew_point, wet_bulb     °C, one decimal, as the program shows them
//   rh               % relative humidity, one decimal
//   co, co2          ppm
//   <channel>_error  the reading's error code (4 for E04) where it is an error
//                    reading, whose value column is then NULL
//   download         the download the readings came from
//   clock            the logger's clock value (seconds since 2000-01-01)
//
// A channel the logger's model does not have is NULL, and so is its error code.
// On SQLite the times are text "YYYY-MM-DD HH:MM:SS"; on PostgreSQL `time` is a
// timestamp and `time_utc` a timestamp with time zone.
//
// The readings stay packed in history.readings (which keeps a store quick); the
// view unpacks them in plain SQL, so any tool reads it without this program.
#pragma once

#include <QString>

namespace dl {

QString readingsViewStatement(bool postgres);

}  // namespace dl
