// The text data file: six header lines describing the logger and the recording,
// then one line per record with its number, date, time and one value per channel
// of the logger's model. The writer and the reader are the two halves of one format.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "model/recording.h"

namespace dl {

// Longest pieces the reader takes; longer ones are cut to this length.
constexpr std::size_t kFileLineMax = 278;      // a line
constexpr std::size_t kFileClockWordMax = 11;  // a date or time word
constexpr std::size_t kFileValueWordMax = 19;  // a value word

// Appends the data file text (six header lines and one line per record, CR LF line
// ends) to `out`. `today` is the date text of line 2 (todayDateText(dateOrder) when saving).
void writeDataFile(std::string& out, const Recording& recording, int dateOrder, const std::string& today);
// Saves the recording as a data file, atomically (temporary file beside the target,
// then renamed over it). False with a one-line reason in *error on failure; an
// existing file is then left untouched.
bool saveDataFile(const std::string& path, const Recording& recording, int dateOrder, std::string* error);

// What reading a data file gave.
enum class DataFileOutcome {
  Ok,             // every record the header announced, and no more
  CountMismatch,  // a data file, but with fewer or more records than announced
  NotDataFile,    // line 1 carries no model code of 96..99 (an empty file included)
  CannotRead,     // the file could not be opened or read
};
struct DataFileRead {
  DataFileOutcome outcome = DataFileOutcome::CannotRead;
  // The records read (Ok and CountMismatch); the empty recording otherwise.
  Recording recording;
  // Why it is not Ok, in a line for the user ("1 of 3 announced records", "not a
  // data file: line 1 carries no model code", or the system's words for a file
  // that cannot be read, such as "No such file or directory"); empty when Ok.
  std::string reason;

  // Whether there is a recording to show (Ok or CountMismatch).
  bool hasRecording() const { return outcome == DataFileOutcome::Ok || outcome == DataFileOutcome::CountMismatch; }
};

// Reads a data file from its bytes. Dates are read in the given order.
DataFileRead readDataFile(std::string_view bytes, int dateOrder);
// Reads the file at `path` (CannotRead with the system's reason when it cannot).
DataFileRead readDataFileAt(const std::string& path, int dateOrder);

// One value field of a record line: " E<code> " for an error reading above 32667,
// else the value in the divisor's number format between blanks; nothing for a
// divisor without a format.
void appendValueField(std::string& out, int32_t reading, int32_t divisor);
// The raw reading of one value word. "E<digits>" gives 32767 minus the digits;
// anything else is read as a decimal number (its leading numeric part, 0 without
// one), converted from Celsius for the temperature channels of a Celsius file.
// A word whose reading would not fit a raw reading (-32768..32767), "nan" and
// "inf" included, gives the error reading 32767 (E00), so it is never shown or
// charted as a measurement and is written back as E00.
int32_t readingFromWord(std::string_view word, int32_t divisor, int channel, char unit);

}  // namespace dl
