#include "files/record_formats.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "files/atomic_file.h"

#include "files/data_file.h"
#include "model/logger_clock.h"

namespace dl {

namespace {

char lowerCase(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The extension of the name's last part, without the dot; empty when it has none.
std::string_view extensionOf(std::string_view path) {
  const std::size_t slash = path.find_last_of('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const std::size_t dot = name.find_last_of('.');
  // A leading dot names a hidden file, not its format.
  if (dot == std::string_view::npos || dot == 0) return {};
  return name.substr(dot + 1);
}

// A text format written to a temporary file beside the target as it is made, a
// piece at a time, so that its memory stays flat however many records it holds;
// renamed over the file at finish(). Dropped before finish(), or failing, it
// leaves the file that was there.
class TextFileWriter final : public RecordWriter {
 public:
  TextFileWriter(RecordFormat format, std::string path, const RecordWriterOptions& options)
      : path_(std::move(path)), writer_(makeRecordTextWriter(format, text_, options)) {}
  void begin(const LoggerDescription& description) override {
    text_.reserve(kTextFilePieceBytes + 4096);
    open();
    writer_->begin(description);
  }
  void record(LoggerClock clock, const ChannelReadings& readings) override {
    writer_->record(clock, readings);
    if (text_.size() >= kTextFilePieceBytes) handOn();
  }
  bool finish(std::string* why) override {
    open();
    if (!writer_->finish(why)) {
      file_.abandon();
      return false;
    }
    if (!openFailure_.empty()) {
      if (why) *why = openFailure_;
      return false;
    }
    handOn();
    return file_.commit(why);
  }

 private:
  void open() {
    if (opened_) return;
    opened_ = true;
    if (!file_.open(path_, &openFailure_) && openFailure_.empty()) openFailure_ = "cannot write " + path_;
  }
  // A piece that could not be written is said by commit(); a file that could not
  // be opened by finish().
  void handOn() {
    if (openFailure_.empty()) file_.write(text_);
    text_.clear();
  }

  std::string path_;
  std::string text_;
  std::unique_ptr<RecordWriter> writer_;
  AtomicFileWriter file_;
  bool opened_ = false;
  std::string openFailure_;
};

bool sameNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (lowerCase(a[i]) != b[i]) return false;
  return true;
}

}  // namespace

const RecordFormatRow& recordFormatRow(RecordFormat format) {
  for (const RecordFormatRow& row : kRecordFormats)
    if (row.format == format) return row;
  return kRecordFormats[0];
}

std::optional<RecordFormat> recordFormatOf(std::string_view path, RecordFormat fallback, std::string* why) {
  const std::string_view extension = path == "-" ? std::string_view() : extensionOf(path);
  if (extension.empty()) return fallback;
  for (const RecordFormatRow& row : kRecordFormats)
    if (sameNoCase(extension, row.extension)) return row.format;
  if (why) {
    std::string known;
    constexpr std::size_t kCount = std::size(kRecordFormats);
    for (std::size_t i = 0; i < kCount; ++i) {
      if (i > 0) known += i + 1 == kCount ? " or " : ", ";
      known += std::string(".") + kRecordFormats[i].extension + " (" + kRecordFormats[i].name + ")";
    }
    *why = "cannot tell the format of " + std::string(path) + ": name it " + known;
  }
  return std::nullopt;
}

std::string recordOptionsProblem(RecordFormat format, const RecordWriterOptions& options) {
  return format == RecordFormat::Csv ? csvOptionsProblem(options.csv) : std::string();
}

std::unique_ptr<RecordWriter> makeRecordTextWriter(RecordFormat format, std::string& out,
                                                   const RecordWriterOptions& options) {
  switch (format) {
    case RecordFormat::DataFile:
      return std::make_unique<DataFileWriter>(out, options.dateOrder,
                                              options.today.empty() ? todayDateText(options.dateOrder) : options.today);
    case RecordFormat::Csv: return std::make_unique<CsvWriter>(out, options.csv);
    case RecordFormat::Workbook: break;
  }
  return nullptr;
}

std::unique_ptr<RecordWriter> makeRecordTextFileWriter(RecordFormat format, const std::string& path,
                                                       const RecordWriterOptions& options) {
  if (!recordFormatRow(format).text) return nullptr;
  return std::make_unique<TextFileWriter>(format, path, options);
}

}  // namespace dl
