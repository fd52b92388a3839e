#include "archive/history_export.h"

#include <memory>

#include "files/atomic_file.h"
#include "files/data_file.h"

namespace dl {

namespace {

class WriterSink final : public Archive::HistorySink {
 public:
  WriterSink(const HistoryExport& what, std::string& out) : what_(what), out_(out) {}
  void begin(const LoggerDescription& description) override {
    // A history may hold more records than the text can be reserved for at once.
    out_.reserve(out_.size() + 256 + static_cast<std::size_t>(description.announcedCount) * 72);
    if (what_.format == ExportFormat::Csv)
      csv_ = std::make_unique<CsvWriter>(out_, description.model, description.isCelsius(), what_.csv);
    else
      data_ = std::make_unique<DataFileWriter>(out_, description, what_.dateOrder, what_.today);
  }
  void record(int32_t clock, const ChannelReadings& readings) override {
    ++records_;
    if (csv_)
      csv_->record(clock, readings);
    else
      data_->record(clock, readings);
  }
  int64_t records() const { return records_; }

 private:
  const HistoryExport& what_;
  std::string& out_;
  std::unique_ptr<DataFileWriter> data_;
  std::unique_ptr<CsvWriter> csv_;
  int64_t records_ = 0;
};

}  // namespace

bool writeHistory(Archive& archive, const HistoryExport& what, std::string& out, int64_t* records, std::string* why) {
  if (what.format == ExportFormat::Csv) {
    const std::string problem = csvOptionsProblem(what.csv);
    if (!problem.empty()) {
      if (why) *why = problem;
      return false;
    }
  }
  const std::size_t before = out.size();
  WriterSink sink(what, out);
  if (!archive.streamHistory(what.id, what.model, what.fromClock, what.toClock, sink, why)) {
    out.resize(before);
    return false;
  }
  if (records) *records = sink.records();
  return true;
}

bool saveHistory(Archive& archive, const HistoryExport& what, const std::string& path, int64_t* records,
                 std::string* why) {
  std::string text;
  return writeHistory(archive, what, text, records, why) && writeFileAtomically(path, text, why);
}

}  // namespace dl
