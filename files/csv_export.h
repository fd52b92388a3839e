// The records as CSV for spreadsheets: a header row naming each column with its
// unit, one row per record, and a last column of flags. CR LF ends rows; a field
// holding the delimiter, a quote or a line end is quoted (RFC 4180). Timestamps are
// ISO 8601 local date-times whatever the date order. Every channel the model has is
// a column, in channel order; temperatures are in the recording's unit, with "°C"
// or "°F" (UTF-8) in the header.
//
// Value columns hold numbers only, so that a spreadsheet can sum and chart them: an
// error reading leaves its cell empty and its E-code goes into the record's "Flags"
// field, channel by channel ("Tair E04; CO2 E36"), empty for a record without one.
#pragma once

#include <string>
#include <string_view>

#include "files/record_writer.h"
#include "model/logger_clock.h"
#include "model/recording.h"

namespace dl {

// How the CSV text is laid out.
//
// The delimiter is one of ',' ';' '\t' '|'. With decimalComma, numbers are written
// "21,4" and the delimiter must not be ','; spreadsheets set to a decimal comma
// expect ';'. Options that break these rules are refused, never bent: the writers
// return false with the reason and write nothing.
struct CsvOptions {
  char delimiter = ',';
  bool decimalComma = false;
};

// Empty when the options can be written; otherwise a one-line reason, for a front
// end to check what the user chose before it writes.
std::string csvOptionsProblem(const CsvOptions& options);

// Appends the CSV text of the recording to `out`. The date order does not change it
// (timestamps are always year first); it is taken for symmetry with the data file.
// False with the reason in *error (if given), and `out` untouched, for options that
// csvOptionsProblem refuses.
bool writeCsv(std::string& out, const Recording& recording, DateOrder dateOrder, const CsvOptions& options = {},
              std::string* error = nullptr);
// Writes the CSV text row by row into `out`, for a source that hands out its
// records one at a time and may hold more than one recording can (an archive's
// history). The header row comes first, at begin(). The options must be ones
// csvOptionsProblem accepts. writeCsv writes through it, so both give the same
// bytes for the same records.
class CsvWriter final : public RecordWriter {
 public:
  CsvWriter(std::string& out, const CsvOptions& options);
  void begin(const LoggerDescription& description) override;
  void record(LoggerClock clock, const ChannelReadings& readings) override;
  bool finish(std::string*) override { return true; }

 private:
  std::string& out_;
  char delimiter_;
  char decimalSeparator_;
  bool celsius_ = true;
  int channelCount_ = 0;
  int channels_[kChannelCount] = {};
  uint32_t written_ = 0;
  ClockTextWriter clock_;
};

// Written atomically, like the data file; false with a one-line reason in *error.
bool saveCsv(const std::string& path, const Recording& recording, DateOrder dateOrder, const CsvOptions& options,
             std::string* error);
inline bool saveCsv(const std::string& path, const Recording& recording, DateOrder dateOrder, std::string* error) {
  return saveCsv(path, recording, dateOrder, CsvOptions{}, error);
}

// Appends one field, quoted when it holds the delimiter, a quote, CR or LF (a quote
// inside is doubled).
void appendCsvField(std::string& out, std::string_view field, char delimiter);

// Columns every spreadsheet export shares (the CSV and the workbook).

// Heads of the first two columns.
inline constexpr const char* kRecordColumnHead = "Record";
inline constexpr const char* kDateTimeColumnHead = "Date time";
// Head of a channel's column: its short name and unit, "Tair (°C)", "RH (%)",
// "CO2 (ppm)".
std::string channelColumnHead(int channel, bool celsius);
// Decimals a channel's values are shown with, as in the table: one for tenths,
// none for whole ppm.
int channelDecimals(int channel);
// Value of a measurement (not an error reading) as exported: temperatures that
// follow the unit converted to Celsius for a Celsius recording, scaled by the
// channel's divisor.
double exportedValue(int channel, int32_t raw, bool celsius);

}  // namespace dl
