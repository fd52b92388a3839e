// The one registry from a file name to its record format, and the writers it makes.
#include "files/record_formats.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/data_file.h"
#include "files/record_file_writer.h"
#include "files/text_piece_writer.h"
#include "files/xlsx_export.h"
#include "model/logger_clock.h"
#include "tests/support/recordings.h"
#include "tests/support/scratch_files.h"

namespace dl {
namespace {

// The second argument of recordFormatOf is what a name without an extension gets. Only the part
// after the last dot of the file name counts: the dot in "/data/2024.03/day" belongs to a folder,
// and "day.csv.gz" is judged by "gz" and refused.
TEST(RecordFormats, TheExtensionPicksTheFormatInAnyCase) {
  struct Case {
    const char* name;
    std::optional<RecordFormat> format;
  };
  const Case cases[] = {
      {"day.txt", RecordFormat::DataFile},
      {"day.TXT", RecordFormat::DataFile},
      {"day.csv", RecordFormat::Csv},
      {"/data/2024.03/day.Csv", RecordFormat::Csv},
      {"day.xlsx", RecordFormat::Workbook},
      {"DAY.XLSX", RecordFormat::Workbook},
      {"day.old.xlsx", RecordFormat::Workbook},
      // No extension of its own: the caller's format.
      {"day", RecordFormat::Workbook},
      {"/data/2024.03/day", RecordFormat::Workbook},
      {".csv", RecordFormat::Workbook},
      {"-", RecordFormat::Workbook},
      {"day.", RecordFormat::Workbook},
      {"day.json", std::nullopt},
      {"day.xls", std::nullopt},
      {"day.csv.gz", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Fresh for each name, so that a reason left by one case cannot pass for the reason of
    // another.
    std::string why;
    EXPECT_EQ(recordFormatOf(c.name, RecordFormat::Workbook, &why), c.format);
    // A reason is set exactly when no format is returned; a name that is understood leaves the
    // text empty.
    EXPECT_EQ(why.empty(), c.format.has_value()) << why;
  }
  std::string why;
  EXPECT_FALSE(recordFormatOf("out/day.json", RecordFormat::Csv, &why));
  // The name is quoted as it was given, folder included.
  EXPECT_EQ(why, "cannot tell the format of out/day.json: name it .txt (data file), .csv (CSV) or .xlsx (workbook)");
}

// Walks the table itself, so a row added to kRecordFormats is checked without a change here.
TEST(RecordFormats, EveryRowHasItsWriterAndItsFilter) {
  for (const RecordFormatRow& row : kRecordFormats) {
    SCOPED_TRACE(row.extension);
    // Compares addresses: the lookup has to land on this very row, which fails for one of two rows
    // sharing a format.
    EXPECT_EQ(&recordFormatRow(row.format), &row);
    // The null third argument shows that a caller may do without the reason.
    EXPECT_EQ(recordFormatOf(std::string("x.") + row.extension, RecordFormat::DataFile, nullptr), row.format);
    EXPECT_NE(std::string(row.filter).find(std::string("(*.") + row.extension + ")"), std::string::npos);
    std::string out;
    // The string, text file and piece writers exist just for rows marked as text and are null for
    // the others, so callers have to look at the pointer. makeRecordFileWriter below gives a
    // writer for every row.
    EXPECT_EQ(makeRecordTextWriter(row.format, out, {}) != nullptr, row.text);
    EXPECT_EQ(makeRecordTextFileWriter(row.format, "x", {}) != nullptr, row.text);
    EXPECT_EQ(makeRecordTextPieceWriter(row.format, [](std::string_view, std::string*) { return true; }, {}) != nullptr,
              row.text);
    EXPECT_NE(makeRecordFileWriter(row.format, "x", {}), nullptr);
  }
}

// Whatever way a format is reached, the same records give the same bytes.
TEST(RecordFormats, TheFileWritersWriteWhatTheRecordingsWritersDo) {
  test::ScratchDir dir;
  test::Rows rows = {{215, 456, 0, 0, 0, 0, 812}, {32765, 457, 0, 0, 0, 0, 32767}, {-12, 0, 0, 0, 0, 0, 400}};
  const Recording recording = test::recordingOf(test::describe(97), rows, 1000);
  const RecordWriterOptions options{DateOrder::DayMonthYear, "01-06-2024", CsvOptions{';', true}};

  // The expected texts come from writeDataFile and writeCsv directly; the loop then reaches each
  // format through saveRecording and through a string writer, and wants the same bytes both times.
  std::string data;
  writeDataFile(data, recording, DateOrder::DayMonthYear, "01-06-2024");
  std::string csv;
  ASSERT_TRUE(writeCsv(csv, recording, DateOrder::DayMonthYear, options.csv));
  for (const auto& [format, expected] : {std::pair{RecordFormat::DataFile, data}, std::pair{RecordFormat::Csv, csv}}) {
    SCOPED_TRACE(recordFormatRow(format).name);
    const std::string path = dir.file(std::string("out.") + recordFormatRow(format).extension);
    std::string why;
    ASSERT_TRUE(saveRecording(format, path, recording, options, &why)) << why;
    EXPECT_EQ(test::readText(path), expected);
    std::string text;
    ASSERT_TRUE(writeRecording(*makeRecordTextWriter(format, text, options), recording, &why)) << why;
    EXPECT_EQ(text, expected);
  }
  const std::string book = dir.file("out.xlsx");
  std::string why;
  ASSERT_TRUE(saveRecording(RecordFormat::Workbook, book, recording, options, &why)) << why;
  // No second copy of the workbook is built to compare with, so just the signature at its start is
  // checked.
  EXPECT_EQ(test::readText(book).substr(0, 4), std::string("PK\x03\x04")) << "a zip container";

  // Options the format cannot take write nothing.
  EXPECT_FALSE(saveRecording(RecordFormat::Csv, dir.file("comma.csv"), recording,
                             RecordWriterOptions{DateOrder::YearMonthDay, {}, CsvOptions{',', true}}, &why));
  // The refusal passes on the text of csvOptionsProblem unchanged. The same flag with ';' was
  // accepted above, so it is the pairing with ',' that is refused.
  EXPECT_EQ(why, csvOptionsProblem(CsvOptions{',', true}));
  EXPECT_FALSE(std::filesystem::exists(dir.file("comma.csv")));

  // A writer dropped before it finishes leaves the file as it was.
  test::writeText(dir.file("kept.txt"), "kept");
  {
    // The inner block destroys the writer before the file is read back; finish() is never called
    // on it.
    const std::unique_ptr<RecordWriter> w = makeRecordFileWriter(RecordFormat::DataFile, dir.file("kept.txt"), options);
    w->begin(recording.description());
    w->record(recording.clock(0), ChannelReadings{});
  }
  EXPECT_EQ(test::readText(dir.file("kept.txt")), "kept");
}

// 40000 records, about 2 MB as CSV and more as a data file: more than one piece.
Recording longRecording() {
  // The announced count is set to the number of records appended, and the clocks are 60 apart. The
  // readings repeat with different periods (350, 700 and 2000), and the air temperature jumps to
  // 32760 at i = 11, 3011 and so on, so the text is not one line repeated.
  LoggerDescription d = test::describe(99, 'F', 60);
  d.announcedCount = 40000;
  RecordingBuilder b(d);
  for (int i = 0; i < 40000; ++i) {
    // Zeroes the channels that are not set below.
    ChannelReadings r{};
    r[AirTemp] = i % 3000 == 11 ? 32760 : 600 + i % 350;
    r[Humidity] = 200 + i % 700;
    r[CarbonDioxide] = 400 + i % 2000;
    b.append(1000000 + 60 * i, r);
  }
  return b.finish();
}

// The text handed on while the records still come, in pieces that together are
// the text built whole; none much longer than a piece.
TEST(RecordFormats, ThePieceWriterHandsOnTheTextAsItIsMade) {
  const Recording recording = longRecording();
  const RecordWriterOptions options{DateOrder::YearMonthDay, "2024-06-01", CsvOptions{}};
  for (const RecordFormat format : {RecordFormat::DataFile, RecordFormat::Csv}) {
    SCOPED_TRACE(recordFormatRow(format).name);
    std::string whole, why;
    ASSERT_TRUE(writeRecording(*makeRecordTextWriter(format, whole, options), recording, &why)) << why;
    // With a text no longer than one piece, the checks below could not tell early handing on from
    // a single write at the end.
    ASSERT_GT(whole.size(), kTextFilePieceBytes);

    std::vector<std::string> pieces;
    int recordsHanded = 0;
    // Stays -1 if no piece ever comes, which the lower bound below catches.
    int recordsAtFirstPiece = -1;
    const std::unique_ptr<RecordWriter> writer = makeRecordTextPieceWriter(
        format,
        [&](std::string_view piece, std::string*) {
          // recordsHanded goes up after record() returns, so this is the number of records
          // completed before the call that produced the first piece.
          if (pieces.empty()) recordsAtFirstPiece = recordsHanded;
          pieces.emplace_back(piece);
          return true;
        },
        options);
    // Drives the writer by hand instead of through writeRecording, because the count of records
    // handed over has to be known inside the callback.
    writer->begin(recording.description());
    for (int i = 0; i < recording.size(); ++i, ++recordsHanded) {
      ChannelReadings r{};
      for (int ch = 0; ch < kChannelCount; ++ch) r[static_cast<std::size_t>(ch)] = recording.reading(ch, i);
      writer->record(recording.clock(i), r);
    }
    ASSERT_TRUE(writer->finish(&why)) << why;
    EXPECT_GE(recordsAtFirstPiece, 0);
    // After the loop recordsHanded equals the recording's size, so a first piece that came only
    // from finish() would fail here.
    EXPECT_LT(recordsAtFirstPiece, recording.size());
    ASSERT_GT(pieces.size(), 1u);
    std::string joined;
    for (const std::string& piece : pieces) {
      // A piece may run past the nominal size, but by less than 4096 bytes.
      EXPECT_LT(piece.size(), kTextFilePieceBytes + 4096);
      joined += piece;
    }
    // Compared inside EXPECT_TRUE so that a mismatch does not print both long texts.
    EXPECT_TRUE(joined == whole);
  }
}

// A piece refused (a closed pipe, a full disk): nothing more is handed on, and
// finishing says why.
TEST(RecordFormats, ThePieceWriterStopsAtAPieceRefused) {
  const Recording recording = longRecording();
  int offered = 0;
  const std::unique_ptr<RecordWriter> writer = makeRecordTextPieceWriter(
      RecordFormat::DataFile,
      [&](std::string_view, std::string* why) {
        // Takes the first piece and refuses the second, so the failure comes in the middle of the
        // text rather than at its start.
        if (++offered == 1) return true;
        *why = "cannot write to standard output: No space left on device";
        return false;
      },
      RecordWriterOptions{DateOrder::YearMonthDay, "2024-06-01", CsvOptions{}});
  std::string why;
  // record() is given no place for a reason, so the refusal has to be remembered and comes out at
  // the end, in the callback's own words.
  EXPECT_FALSE(writeRecording(*writer, recording, &why));
  EXPECT_EQ(why, "cannot write to standard output: No space left on device");
  // One piece taken and one refused: neither the later records nor the finish offered another.
  EXPECT_EQ(offered, 2);
}

}  // namespace
}  // namespace dl
