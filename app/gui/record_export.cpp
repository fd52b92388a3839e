/*
 * Writes a recording, or a stretch of a logger's archived history, in the format the path's
 * extension names. Both exports settle the format first and stop with a reason if it is refused.
 * Only then are the CSV preferences read, afresh each time, so a change applies from the next
 * export on.
 */
#include "app/gui/record_export.h"

#include <QStringList>
#include <optional>

#include "files/record_file_writer.h"

namespace dl {

CsvOptions loadCsvPreference(const QSettings& settings) {
  CsvOptions options;
  const QString delimiter = settings.value(QLatin1String(kCsvDelimiterKey)).toString().trimmed();
  options.decimalComma = settings.value(QLatin1String(kCsvDecimalCommaKey), false).toBool();
  // Set before the delimiter is looked at, so a named one wins: decimal comma with "tab" gives a
  // tab. The tab is spelled out because trimmed() strips the character itself.
  if (options.decimalComma) options.delimiter = ';';
  if (delimiter.compare(QLatin1String("tab"), Qt::CaseInsensitive) == 0)
    options.delimiter = '\t';
  else if (delimiter.size() == 1 && delimiter[0].unicode() < 0x80)
    options.delimiter = static_cast<char>(delimiter[0].unicode());
  // A refused combination drops both preferences, not just one.
  if (!csvOptionsProblem(options).empty()) return CsvOptions{};
  return options;
}

RecordWriterOptions windowWriterOptions(DateOrder dateOrder) {
  return {dateOrder, std::string(), loadCsvPreference(QSettings())};
}

QString exportFilter(RecordFormat first) {
  QStringList filters{QLatin1String(recordFormatRow(first).filter)};
  for (const RecordFormatRow& row : kRecordFormats)
    if (row.format != first) filters << QLatin1String(row.filter);
  return filters.join(QLatin1String(";;"));
}

bool exportRecording(const Recording& recording, const std::string& path, DateOrder dateOrder, std::string* why) {
  const std::optional<RecordFormat> format = recordFormatOf(path, RecordFormat::DataFile, why);
  // The && keeps an empty format from being dereferenced.
  return format && saveRecording(*format, path, recording, windowWriterOptions(dateOrder), why);
}

HistoryExportOutcome exportHistory(Archive& archive, const std::string& id, int32_t model, LoggerClock fromClock,
                                   LoggerClock toClock, const std::string& path, DateOrder dateOrder) {
  HistoryExportOutcome refused;
  const std::optional<RecordFormat> format = recordFormatOf(path, RecordFormat::DataFile, &refused.why);
  if (!format) return refused;
  const RecordWriterOptions options = windowWriterOptions(dateOrder);
  HistoryExport what;
  what.id = id;
  what.model = model;
  what.fromClock = fromClock;
  what.toClock = toClock;
  what.format = *format;
  what.dateOrder = options.dateOrder;
  what.csv = options.csv;
  return exportHistoryFile(archive, what, path);
}

}  // namespace dl
