// The window's exports of records (File > Export, the Archive window's): the
// format goes by the file name's extension, as everywhere in the program, and the
// CSV is laid out as the user's preferences say.
#pragma once

#include <QSettings>
#include <QString>
#include <cstdint>
#include <string>

#include "archive/archive.h"
#include "archive/history_export.h"
#include "files/record_formats.h"
#include "model/logger_clock.h"
#include "model/recording.h"

namespace dl {

// The user preferences of the CSV layout: the delimiter (",", ";", "|" or "tab")
// and whether numbers take a decimal comma (then ";" unless a delimiter is named).
inline constexpr const char* kCsvDelimiterKey = "export/csvDelimiter";
inline constexpr const char* kCsvDecimalCommaKey = "export/csvDecimalComma";

// The CSV options kept; a layout the CSV cannot take gives the plain one.
CsvOptions loadCsvPreference(const QSettings& settings);

// What the window's writers are told: the date order and the CSV preference.
RecordWriterOptions windowWriterOptions(DateOrder dateOrder);

// The save dialogs' filter of every format, `first` first.
QString exportFilter(RecordFormat first);

// The recording as the file `path` names, a data file when the name has no
// extension; false with the reason for an extension no format has.
bool exportRecording(const Recording& recording, const std::string& path, DateOrder dateOrder, std::string* why);

// A stretch of a logger's history, record by record however long it is; no file
// when it holds no records.
HistoryExportOutcome exportHistory(Archive& archive, const std::string& id, int32_t model, LoggerClock fromClock,
                                   LoggerClock toClock, const std::string& path, DateOrder dateOrder);

}  // namespace dl
