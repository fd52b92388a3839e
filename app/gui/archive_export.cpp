/*
 * Collects one logger's history for a clock range as text in memory, then writes it to a file in
 * one go. The name's ending picks CSV or data file, and the archive feeds the matching writer
 * record by record through a sink, whose begin() has to come before the records because it creates
 * that writer. A failed read, an empty range and a failed write each leave their own result; the
 * first two return before the file is touched.
 */
#include "app/gui/archive_export.h"

#include <memory>
#include <optional>

#include "files/atomic_file.h"
#include "files/csv_export.h"
#include "files/data_file.h"
#include "model/logger_clock.h"

namespace dl {
namespace {

// Compares the last four characters without regard to ASCII case: "LOG.CSV" is CSV, "csv" is too
// short.
bool isCsvName(const std::string& path) {
  if (path.size() < 4) return false;
  std::string end = path.substr(path.size() - 4);
  for (char& c : end) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return end == ".csv";
}

class FileTextSink final : public Archive::HistorySink {
 public:
  FileTextSink(bool csv, int dateOrder) : csv_(csv), dateOrder_(dateOrder) {}

  void begin(const LoggerDescription& description) override {
    if (csv_)
      csvWriter_.emplace(text_, description.model, description.isCelsius(), CsvOptions{});
    else
      dataWriter_.emplace(text_, description, dateOrder_, todayDateText(dateOrder_));
  }
  void record(int32_t clock, const ChannelReadings& readings) override {
    ++records_;
    if (csvWriter_) csvWriter_->record(clock, readings);
    if (dataWriter_) dataWriter_->record(clock, readings);
  }

  const std::string& text() const { return text_; }
  int64_t records() const { return records_; }

 private:
  bool csv_;
  int dateOrder_;
  std::string text_;
  int64_t records_ = 0;
  // begin() creates one of the two, and text_ is declared before them so that it outlives them.
  std::optional<CsvWriter> csvWriter_;
  std::optional<DataFileWriter> dataWriter_;
};

}  // namespace

HistoryExport exportHistory(Archive& archive, const std::string& id, int32_t model, int32_t fromClock, int32_t toClock,
                            const std::string& path, int dateOrder) {
  HistoryExport result;
  FileTextSink sink(isCsvName(path), dateOrder);
  if (!archive.streamHistory(id, model, fromClock, toClock, sink, &result.why)) {
    result.archiveFailed = true;
    return result;
  }
  result.records = sink.records();
  if (result.records == 0) {
    result.why = "no records in that range";
    return result;
  }
  result.written = writeFileAtomically(path, sink.text(), &result.why);
  return result;
}

}  // namespace dl
