// The archive's tables, the same on SQLite and PostgreSQL, and their version.
//
//   archive_info      one row: the schema version, and the last download number
//                     and logger key handed out (numbers are never used twice,
//                     even after a download is deleted)
//   loggers           one row per logger (ID, as the logger's bytes, and as shown, and model), with its history's
//                     record count and first and last clock value, kept up to date
//                     by every store and delete so that listing reads no records
//   downloads         one row per download or imported file: what was known of it
//                     (PC time, offset, port, complete, imported, the logger's
//                     description), what it brought (records, new, replaced) and the
//                     clock range of its records, and the download whose row of
//                     download_records holds its records (its own, or the first
//                     of the same logger's downloads that brought the same ones)
//   download_records  the records of downloads as they came, in their order, packed
//                     into one value (archive/record_blob.h), with a digest of
//                     them by which a download bringing the same is found
//   history           one row per logger and clock value: the readings (packed) of
//                     the latest download that holds that clock value, and a
//                     download that brought those readings
//   places            one row per logger and clock value from which on it stood in
//                     a place (until its next row): the place's name
//   surveys           one row per survey kept by name: its period, schedule, dates
//                     left out and heating seasons as the user gave them (the
//                     lists as text, separated by commas) and the outdoor CO2 level
//   survey_places     the places of each survey, in the order given
//   readings          a view: the history as typed rows (archive/readings_view.h)
//
// Clock values are held as the logger counts them, unsigned (0..4294967295), so
// that records sort in time order; readings as the raw readings of all channels.
#pragma once

#include <optional>
#include <string>

#include "archive/sql_connection.h"

namespace dl {

constexpr int kArchiveSchemaVersion = 4;

enum class SchemaState { Absent, Older, Present };

// Whether the database holds the archive's tables; nothing, with the reason, for a
// database that is not an archive or one made by a newer version of the program.
std::optional<SchemaState> checkSchema(SqlConnection& connection, std::string* why);
// Older: tables of an older version, which createSchema brings up to date in place.
// Creates the tables, or brings an older version's up to this one, in one
// transaction; two programs doing it at once is harmless.
bool createSchema(SqlConnection& connection, std::string* why);

}  // namespace dl
