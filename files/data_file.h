// The text data file: six header lines describing the logger and the recording,
// then one line per record with its number, date, time and one value per channel
// of the logger's model. The writer and the reader are the two halves of one format.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "model/record_store.h"
#include "views/ui_services.h"

namespace dl {

// Longest pieces the reader takes; longer ones are cut to this length.
constexpr std::size_t kFileLineMax = 278;  // a line
constexpr std::size_t kFileClockWordMax = 11;  // a date or time word
constexpr std::size_t kFileValueWordMax = 19;  // a value word

// Status and popup texts of the reader.
inline constexpr const char* kFileOpenOk = "File Open OK.";
inline constexpr const char* kFileOpenError = "File Open Error! ";

// Appends the data file text (six header lines and one line per record held, CR LF line ends) to `out`.
// `today` is the date text of line 2 (todayDateText(dateFormat) when saving).
void writeDataFile(std::string& out, const RecordStore& store, int dateFormat, const std::string& today);
// Saves the store as a data file, atomically (temporary file beside the target, then rename over it).
// Returns true on success; on failure returns false with a one-line reason in *error and leaves an existing file untouched.
bool saveDataFile(const std::string& path, const RecordStore& store, int dateFormat, std::string* error);

// Reads a data file into the store and reports to `ui` as the file format says ("File Open OK." in blue, or
// "File Open Error! " in red plus its popup titled "File Open Error! " with the path as text; the popup alone
// when the file cannot be opened or is refused), clears store.loggerDownloaded, then calls ui.updatPannel/updatUnit
// after the header lines and ui.setFile_description, ui.chartMinMax_Map_process, ui.update_chart(true),
// ui.update_table(true) at the end (not when the file could not be opened or was refused: store and views stay as they were).
// A file is refused when its first line carries no model code of 96..99 (an empty file included).
enum class LoadOutcome { CannotOpen, Refused, CountMismatch, Ok };
LoadOutcome load_file(const std::string& path, RecordStore& store, int dateFormat, UiServices& ui);
// The same from a file already open for reading; `path` is only the popup text.
LoadOutcome load_file(std::FILE* file, const std::string& path, RecordStore& store, int dateFormat,
                      UiServices& ui);

// One value field of a record line: " E<code> " for an error reading above 32667,
// else the value in the divisor's number format between blanks; nothing for a
// divisor without a format.
void BuildFileValStr(std::string& out, int32_t reading, int32_t divisor);
// The raw reading of one value word. "E<digits>" gives 32767 minus the digits;
// anything else is read as a decimal number (its leading numeric part, 0 without
// one), converted from Celsius for the temperature channels of a Celsius file.
// A word whose reading would not fit a raw reading (-32768..32767), "nan" and
// "inf" included, gives the error reading 32767 (E00), so it is never shown or
// charted as a measurement and is written back as E00.
int32_t GetFileVal(std::string_view word, int32_t divisor, int channel, char eUnit);

}  // namespace dl
