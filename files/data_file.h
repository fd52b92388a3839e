// The text data file: six header lines describing the logger and the recording,
// then one line per record with its number, date, time and one value per channel
// of the logger's model. The writer and the reader are the two halves of one format.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "files/record_writer.h"
#include "model/logger_clock.h"
#include "model/recording.h"

namespace dl {

// Longest pieces the reader takes; longer ones are cut to this length.
constexpr std::size_t kFileLineMax = 278;      // a line
constexpr std::size_t kFileClockWordMax = 11;  // a date or time word
constexpr std::size_t kFileValueWordMax = 19;  // a value word

// Appends the data file text (six header lines and one line per record, CR LF line
// ends) to `out`. `today` is the date text of line 2 (todayDateText(dateOrder) when saving).
void writeDataFile(std::string& out, const Recording& recording, DateOrder dateOrder, const std::string& today);
// Writes the data file text record by record into `out`, for a source that hands
// out its records one at a time and may hold more than one recording can (an
// archive's history). The header lines come first, from the description given to
// begin(). `today` is the date text of line 2. writeDataFile writes through it, so
// both give the same bytes for the same records.
class DataFileWriter final : public RecordWriter {
 public:
  DataFileWriter(std::string& out, DateOrder dateOrder, std::string today);
  void begin(const LoggerDescription& description) override;
  void record(LoggerClock clock, const ChannelReadings& readings) override;
  bool finish(std::string*) override { return true; }
  int written() const { return written_; }

 private:
  void appendClock(uint32_t value);

  std::string& out_;
  DateOrder dateOrder_;
  std::string today_;
  bool celsius_ = true;
  int columnCount_ = 0;
  int channelOf_[kChannelCount] = {};
  int written_ = 0;
  uint32_t day_ = UINT32_MAX;  // the day whose date text date_ holds
  std::string date_;
};

// Saves the recording as a data file, atomically (temporary file beside the target,
// then renamed over it). False with a one-line reason in *error on failure; an
// existing file is then left untouched.
bool saveDataFile(const std::string& path, const Recording& recording, DateOrder dateOrder, std::string* error);

// What reading a data file gave.
enum class DataFileOutcome {
  Ok,                // every record the header announced, and no more, all of them readable
  CountMismatch,     // a data file, but with fewer or more records than announced, or cut
                     // short within its header
  NotDataFile,       // line 1 carries no known model code (an empty file included)
  CannotRead,        // the file could not be opened or read, or is no regular file
  PartlyUnreadable,  // a header value (interval, count, unit) that cannot be read, or
                     // the records the header announced, but some dates, times or
                     // values in them could not be read (see DataFileRead::reason)
};
struct DataFileRead {
  DataFileOutcome outcome = DataFileOutcome::CannotRead;
  // The records read (Ok, CountMismatch and PartlyUnreadable); the empty recording
  // otherwise. A record whose date or time cannot be read has the clock value 0; an
  // unreadable value is the error reading 32767 (E00).
  Recording recording;
  // Why it is not Ok, in one line for the user, without a prefix of its own:
  //   "not a data file: line 1 carries no model code", "not a data file: the file is empty",
  //   "header line 4 (Sample_Rate=) missing", "header line 5 (Total_Records=) cannot be read",
  //   "1 of 3 announced records",
  //   "3 dates or times could not be read, the first on line 9",
  //   "2 values are not numbers, the first on line 12",
  //   or the system's words for a file that cannot be read ("No such file or
  //   directory", "Is a directory", "not a regular file (a named pipe)").
  // Several findings are joined by "; ". Empty when Ok.
  std::string reason;

  // Whether there is a recording to show (every outcome but NotDataFile and CannotRead).
  bool hasRecording() const {
    return outcome == DataFileOutcome::Ok || outcome == DataFileOutcome::CountMismatch ||
           outcome == DataFileOutcome::PartlyUnreadable;
  }
};

// Reads a data file from its bytes. The date order is the one the file's own dates
// show (the record dates, then the date of line 2): a four-digit first field is
// year-first, a first field above 12 day-month-year, a second field above 12
// month-day-year. `dateOrder` decides only what the file leaves open.
DataFileRead readDataFile(std::string_view bytes, DateOrder dateOrder);
// Reads the file at `path` (CannotRead with the system's reason when it cannot,
// at once and without waiting for a path that is no regular file).
DataFileRead readDataFileAt(const std::string& path, DateOrder dateOrder);

// One value field of a record line: " E<code> " for an error reading above 32667,
// else the value in the divisor's number format between blanks; nothing for a
// divisor without a format. (32667 is a number here, "3266.7" with the divisor 10,
// which reads back as 32667; a Celsius file's temperature columns, whose numbers
// are converted, write it as the error field " E100 ".)
void appendValueField(std::string& out, int32_t reading, int32_t divisor);
// The error field " E<code> " of an error reading, the code 32767 minus the reading.
void appendErrorField(std::string& out, int32_t reading);
// The raw reading of one value word. "E<digits>" gives 32767 minus the digits;
// anything else must be a decimal number as a whole, converted from Celsius for
// the temperature channels of a Celsius file. A word that is not a number ("abc",
// "12x", "nan", "inf"), or whose reading would not fit a raw reading
// (-32768..32767), gives the error reading 32767 (E00), so it is never shown or
// charted as a measurement and is written back as E00.
struct ValueWordReading {
  int32_t reading = 0;
  bool isNumber = true;  // false for a word that is neither an error code nor a number
};
ValueWordReading readValueWord(std::string_view word, int32_t divisor, int channel, char unit);
int32_t readingFromWord(std::string_view word, int32_t divisor, int channel, char unit);

}  // namespace dl
