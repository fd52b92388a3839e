// A text format handed on as it is made, a piece at a time, to whoever takes it
// (standard output, a socket): the text of a long history never lies whole in
// memory.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "files/record_formats.h"

namespace dl {

// Takes one piece of the text; false, with a one-line reason in *why, when it
// could not.
using TextPieceSink = std::function<bool(std::string_view piece, std::string* why)>;

// A writer of a text format that hands its text to `sink` in pieces of about
// kTextFilePieceBytes as the records come, and the rest at finish(). After a piece
// was refused nothing more is handed on, and finish() gives the sink's reason.
// Nothing for the workbook; the options must be ones recordOptionsProblem accepts.
std::unique_ptr<RecordWriter> makeRecordTextPieceWriter(RecordFormat format, TextPieceSink sink,
                                                        const RecordWriterOptions& options);

}  // namespace dl
