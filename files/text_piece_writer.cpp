/*
 * Turns records into text through an inner writer and passes that text to a sink in pieces. The
 * inner writer fills text_, and handOn() gives it to the sink and empties it, from record() once
 * the piece is large enough and from finish() for the rest. A refusal is kept in refusal_ until
 * finish(), as record() returns nothing.
 */
#include "files/text_piece_writer.h"

#include <utility>

namespace dl {

namespace {

class TextPieceWriter final : public RecordWriter {
 public:
  TextPieceWriter(RecordFormat format, TextPieceSink sink, const RecordWriterOptions& options)
      : sink_(std::move(sink)), writer_(makeRecordTextWriter(format, text_, options)) {}
  void begin(const LoggerDescription& description) override {
    text_.reserve(kTextFilePieceBytes + 4096);
    writer_->begin(description);
  }
  void record(LoggerClock clock, const ChannelReadings& readings) override {
    writer_->record(clock, readings);
    if (text_.size() >= kTextFilePieceBytes) handOn();
  }
  bool finish(std::string* why) override {
    const bool finished = writer_->finish(why);
    if (finished) handOn();
    // A refusal by the sink outranks the inner writer's own reason.
    if (!refusal_.empty()) {
      if (why) *why = refusal_;
      return false;
    }
    return finished;
  }

 private:
  void handOn() {
    std::string why;
    if (refusal_.empty() && !text_.empty() && !sink_(text_, &why))
      refusal_ = why.empty() ? "the text could not be handed on" : why;
    // Cleared even after a refusal, so later records cannot pile up in memory.
    text_.clear();
  }

  TextPieceSink sink_;
  // Declared before writer_, which is built on it and destroyed first.
  std::string text_;
  std::unique_ptr<RecordWriter> writer_;
  std::string refusal_;  // why the sink refused a piece; empty while it takes them
};

}  // namespace

std::unique_ptr<RecordWriter> makeRecordTextPieceWriter(RecordFormat format, TextPieceSink sink,
                                                        const RecordWriterOptions& options) {
  if (!recordFormatRow(format).text) return nullptr;
  return std::make_unique<TextPieceWriter>(format, std::move(sink), options);
}

}  // namespace dl
