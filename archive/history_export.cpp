/*
 * Runs a history or a place's records from the archive through a RecordWriter into a string, a
 * piece sink or a file. Each entry point checks the options, makes its writer, streams through
 * streamHistoryTo and then calls finish, without which an export does not count as done.
 * WriterSink joins the two sides and counts the records on their way.
 */
#include "archive/history_export.h"

#include <utility>

#include "files/record_file_writer.h"

namespace dl {

namespace {

// Holds the writer by reference, so the writer must outlive it; the count covers records handed
// on, whether or not the writer later finishes well.
class WriterSink final : public Archive::HistorySink {
 public:
  explicit WriterSink(RecordWriter& writer) : writer_(writer) {}
  void begin(const LoggerDescription& description) override { writer_.begin(description); }
  void record(LoggerClock clock, const ChannelReadings& readings) override {
    ++records_;
    writer_.record(clock, readings);
  }
  int64_t records() const { return records_; }

 private:
  RecordWriter& writer_;
  int64_t records_ = 0;
};

// True means refused, the reverse of the functions that call it. They ask before making a writer,
// so bad options stop an export before the archive is read.
bool optionsRefused(const HistoryExport& what, std::string* why) {
  const std::string problem = recordOptionsProblem(what.format, what.writerOptions());
  if (problem.empty()) return false;
  if (why) *why = problem;
  return true;
}

}  // namespace

// A non-empty place wins over the logger's ID and model, which are then not looked at. *records is
// set even on failure, to the number streamed so far, and finish is left to the caller.
bool streamHistoryTo(Archive& archive, const HistoryExport& what, RecordWriter& writer, int64_t* records,
                     std::string* why) {
  WriterSink sink(writer);
  const bool streamed = what.place.empty()
                            ? archive.streamHistory(what.id, what.model, what.fromClock, what.toClock, sink, why)
                            : archive.streamPlace(what.place, what.fromClock, what.toClock, sink, why);
  if (records) *records = sink.records();
  return streamed;
}

bool writeHistory(Archive& archive, const HistoryExport& what, std::string& out, int64_t* records, std::string* why) {
  if (optionsRefused(what, why)) return false;
  // The export is appended to what out already holds; on failure out is cut back to this size, so
  // the caller's earlier text stays and no partial export follows it.
  const std::size_t before = out.size();
  const std::unique_ptr<RecordWriter> writer = makeRecordTextWriter(what.format, out, what.writerOptions());
  if (!writer) {
    if (why) *why = std::string("a ") + recordFormatRow(what.format).name + " is no text";
    return false;
  }
  int64_t count = 0;
  if (!streamHistoryTo(archive, what, *writer, &count, why) || !writer->finish(why)) {
    out.resize(before);
    return false;
  }
  if (records) *records = count;
  return true;
}

// Unlike writeHistory, nothing here takes back pieces the sink has already received, so a caller
// must discard them on false. *records is set only on success.
bool writeHistoryInPieces(Archive& archive, const HistoryExport& what, TextPieceSink sink, int64_t* records,
                          std::string* why) {
  if (optionsRefused(what, why)) return false;
  const std::unique_ptr<RecordWriter> writer =
      makeRecordTextPieceWriter(what.format, std::move(sink), what.writerOptions());
  if (!writer) {
    if (why) *why = std::string("a ") + recordFormatRow(what.format).name + " is no text";
    return false;
  }
  int64_t count = 0;
  // The || keeps finish from running after a failed stream, so the stream's reason in *why is not
  // overwritten.
  if (!streamHistoryTo(archive, what, *writer, &count, why) || !writer->finish(why)) return false;
  if (records) *records = count;
  return true;
}

bool saveHistory(Archive& archive, const HistoryExport& what, const std::string& path, int64_t* records,
                 std::string* why) {
  if (optionsRefused(what, why)) return false;
  const std::unique_ptr<RecordWriter> writer = makeRecordFileWriter(what.format, path, what.writerOptions());
  int64_t count = 0;
  if (!streamHistoryTo(archive, what, *writer, &count, why) || !writer->finish(why)) return false;
  if (records) *records = count;
  return true;
}

// Tells its caller which side failed: archiveFailed is set here only when streaming returns false,
// while a writer that cannot finish leaves written false with its reason in why.
HistoryExportOutcome exportHistoryFile(Archive& archive, const HistoryExport& what, const std::string& path) {
  HistoryExportOutcome outcome;
  if (optionsRefused(what, &outcome.why)) return outcome;
  const std::unique_ptr<RecordWriter> writer = makeRecordFileWriter(what.format, path, what.writerOptions());
  if (!streamHistoryTo(archive, what, *writer, &outcome.records, &outcome.why)) {
    outcome.archiveFailed = true;
    return outcome;
  }
  // Checked before finish, so an empty range ends with a reason and without finishing the file.
  if (outcome.records == 0) {
    outcome.why = "no records in that range";
    return outcome;
  }
  outcome.written = writer->finish(&outcome.why);
  return outcome;
}

}  // namespace dl
