#include "files/xlsx_export.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string_view>
#include <utility>

#include "files/atomic_file.h"
#include "files/csv_export.h"
#include "files/whole_file.h"
#include "model/logger_clock.h"
#include "model/readable_text.h"
#include "model/model_name.h"

namespace dl {

namespace {

// Spreadsheet serial number of 2000-01-01 00:00:00: days since 1899-12-30.
constexpr double kSerialOf2000 = 36526.0;

// The serial date number of a clock value. The clock counts local seconds evenly,
// so days and their fraction follow directly; values past the calendar's end show
// as its last second, as in every text of a clock value.
double serialOf(LoggerClock clock) {
  const uint32_t v = std::min(clock, kClockDecodeLimit);
  return kSerialOf2000 + static_cast<double>(v) / 86400.0;
}

// Date orders other than day-month-year and year-first are month-day-year, as
// elsewhere in the program.
const char* dateTimeFormatOf(DateOrder dateOrder) {
  if (dateOrder == DateOrder::DayMonthYear) return "dd-mm-yyyy hh:mm:ss";
  if (dateOrder == DateOrder::YearMonthDay) return "yyyy-mm-dd hh:mm:ss";
  return "mm-dd-yyyy hh:mm:ss";
}

// Text a workbook can hold: an ID comes from the logger or a data file as bytes,
// and a stray byte would make the whole workbook unreadable (model/readable_text.h).
std::string workbookText(std::string_view text) { return readableText(text); }

// A file of our own in the temporary folder for the library to write the workbook
// into (it writes only to a named file); removed when done.
class ScratchFile {
 public:
  ScratchFile() = default;
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;
  ~ScratchFile() {
    if (!path_.empty()) std::remove(path_.c_str());
  }

  // False with the system's reason when no file could be made.
  bool create(std::string& why) {
    std::error_code ec;
    const std::filesystem::path dir = std::filesystem::temp_directory_path(ec);
    if (ec) {
      why = ec.message();
      return false;
    }
    std::random_device rd;
    for (int attempt = 0; attempt < 100; ++attempt) {
      char name[40];
      std::snprintf(name, sizeof name, "datalogger-%08x.xlsx", static_cast<unsigned>(rd()));
      const std::string candidate = (dir / name).string();
      // "x": never an existing file, so never another's.
      if (std::FILE* f = std::fopen(candidate.c_str(), "wbx")) {
        std::fclose(f);
        path_ = candidate;
        return true;
      }
      if (errno != EEXIST) break;
    }
    why = std::strerror(errno);
    return false;
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// The formats of the cells, made once per workbook.
struct CellFormats {
  lxw_format* head;
  lxw_format* dateTime;
  lxw_format* number[2];  // by decimals: whole numbers, tenths
  lxw_format* error;
};

CellFormats addFormats(lxw_workbook* wb, DateOrder dateOrder) {
  CellFormats f{};
  f.head = workbook_add_format(wb);
  format_set_bold(f.head);
  f.dateTime = workbook_add_format(wb);
  format_set_num_format(f.dateTime, dateTimeFormatOf(dateOrder));
  f.number[0] = workbook_add_format(wb);
  format_set_num_format(f.number[0], "0");
  f.number[1] = workbook_add_format(wb);
  format_set_num_format(f.number[1], "0.0");
  f.error = workbook_add_format(wb);
  format_set_bold(f.error);
  format_set_font_color(f.error, LXW_COLOR_WHITE);
  format_set_pattern(f.error, LXW_PATTERN_SOLID);
  format_set_bg_color(f.error, LXW_COLOR_RED);
  format_set_align(f.error, LXW_ALIGN_RIGHT);
  return f;
}

// Keeps the first failure of a run of library calls.
struct FirstError {
  lxw_error error = LXW_NO_ERROR;
  void operator()(lxw_error e) {
    if (error == LXW_NO_ERROR) error = e;
  }
};

// Characters of UTF-8 text (not its bytes), for column widths.
std::size_t characterCount(std::string_view text) {
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Columns first: the sheet is written row by row and set up before its rows.
void writeRecordsHead(lxw_worksheet* ws, int32_t model, bool celsius, const CellFormats& f, FirstError& check) {
  check(worksheet_set_column(ws, 0, 0, 8, nullptr));
  check(worksheet_set_column(ws, 1, 1, 20, nullptr));
  worksheet_freeze_panes(ws, 1, 0);
  check(worksheet_write_string(ws, 0, 0, kRecordColumnHead, f.head));
  check(worksheet_write_string(ws, 0, 1, kDateTimeColumnHead, f.head));
  lxw_col_t col = 2;
  for (int ch = 0; ch < kChannelCount; ++ch) {
    if (!modelHasChannel(model, ch)) continue;
    const std::string head = channelColumnHead(ch, celsius);
    check(worksheet_set_column(ws, col, col, static_cast<double>(std::max<std::size_t>(10, characterCount(head) + 2)),
                               nullptr));
    check(worksheet_write_string(ws, 0, col, head.c_str(), f.head));
    ++col;
  }
}

// Record `number` (from 1) in the row of the same number.
void writeRecordRow(lxw_worksheet* ws, lxw_row_t number, LoggerClock clock, const ChannelReadings& readings,
                    int32_t model, bool celsius, const CellFormats& f, FirstError& check) {
  check(worksheet_write_number(ws, number, 0, number, nullptr));
  check(worksheet_write_number(ws, number, 1, serialOf(clock), f.dateTime));
  lxw_col_t col = 2;
  for (int ch = 0; ch < kChannelCount; ++ch) {
    if (!modelHasChannel(model, ch)) continue;
    const int32_t raw = readings[static_cast<std::size_t>(ch)];
    if (isErrorReading(raw))
      check(worksheet_write_string(ws, number, col, errorCodeText(raw).c_str(), f.error));
    else
      check(worksheet_write_number(ws, number, col, exportedValue(ch, raw, celsius), f.number[channelDecimals(ch)]));
    ++col;
  }
}

// `start` is the first record's clock value (the announced one when there is none).
void writeDescriptionSheet(lxw_worksheet* ws, const LoggerDescription& d, int32_t start, int64_t held,
                           const CellFormats& f, FirstError& check) {
  check(worksheet_set_column(ws, 0, 0, 20, nullptr));
  check(worksheet_set_column(ws, 1, 1, 22, nullptr));
  lxw_row_t row = 0;
  const auto label = [&](const char* text) { check(worksheet_write_string(ws, row, 0, text, f.head)); };
  const auto text = [&](const char* name, const std::string& value) {
    label(name);
    check(worksheet_write_string(ws, row++, 1, workbookText(value).c_str(), nullptr));
  };
  const auto number = [&](const char* name, double value) {
    label(name);
    check(worksheet_write_number(ws, row++, 1, value, nullptr));
  };
  const auto dateTime = [&](const char* name, LoggerClock clock) {
    label(name);
    check(worksheet_write_number(ws, row++, 1, serialOf(clock), f.dateTime));
  };

  text("Model", modelDisplayName(d.model));
  text("ID", d.id);
  text("Unit", d.isCelsius() ? "\xC2\xB0"
                               "C"
                             : "\xC2\xB0"
                               "F");
  number("Sample interval (s)", d.sampleInterval);
  dateTime("Start time", start);
  // The end is the time of the last record announced, as the file description box
  // has it (unsigned clock arithmetic, like the logger's); none while none is.
  if (d.announcedCount != 0) {
    const LoggerClock end =
        start + (static_cast<uint32_t>(d.announcedCount) - 1u) * static_cast<uint32_t>(d.sampleInterval);
    dateTime("End time", end);
  } else {
    label("End time");
    ++row;
  }
  number("Records announced", d.announcedCount);
  number("Records held", static_cast<double>(held));
}

}  // namespace

// The workbook under way: written into the scratch file, copied to the target at
// the end.
struct XlsxWriter::Book {
  ScratchFile scratch;
  lxw_workbook* workbook = nullptr;
  lxw_worksheet* records = nullptr;
  lxw_worksheet* description = nullptr;
  CellFormats formats{};
  FirstError check;
  std::string failure;  // why nothing can be written, found before the library ran
  LoggerDescription about;
  int64_t written = 0;
  int32_t firstClock = 0;

  ~Book() {
    if (workbook) workbook_close(workbook);  // frees it; the scratch file goes with Book
  }
};

XlsxWriter::XlsxWriter(std::string path, DateOrder dateOrder) : path_(std::move(path)), dateOrder_(dateOrder) {}

XlsxWriter::~XlsxWriter() = default;

void XlsxWriter::begin(const LoggerDescription& description) {
  book_ = std::make_unique<Book>();
  Book& b = *book_;
  b.about = description;
  std::string why;
  if (path_.empty()) return;
  if (!b.scratch.create(why)) {
    b.failure = "no temporary file: " + why;
    return;
  }
  // Constant memory: rows go to the library's temporary files as they are written,
  // not into a tree of cells, so that a workbook of any length stays small and quick.
  lxw_workbook_options options{};
  options.constant_memory = LXW_TRUE;
  b.workbook = workbook_new_opt(b.scratch.path().c_str(), &options);
  if (!b.workbook) {
    b.failure = "out of memory";
    return;
  }
  b.formats = addFormats(b.workbook, dateOrder_);
  b.records = workbook_add_worksheet(b.workbook, "Records");
  b.description = workbook_add_worksheet(b.workbook, "Description");
  if (!b.records || !b.description) b.check(LXW_ERROR_MEMORY_MALLOC_FAILED);
  if (b.check.error == LXW_NO_ERROR)
    writeRecordsHead(b.records, description.model, description.isCelsius(), b.formats, b.check);
}

void XlsxWriter::record(LoggerClock clock, const ChannelReadings& readings) {
  if (!book_) return;
  Book& b = *book_;
  if (b.written == 0) b.firstClock = clock;
  ++b.written;
  if (!b.workbook || b.check.error != LXW_NO_ERROR || b.written > kXlsxRecordsMax) return;
  writeRecordRow(b.records, static_cast<lxw_row_t>(b.written), clock, readings, b.about.model, b.about.isCelsius(),
                 b.formats, b.check);
}

bool XlsxWriter::finish(std::string* error) {
  // The scratch file goes with the book, whatever the outcome.
  const std::unique_ptr<Book> book = std::move(book_);
  const auto fail = [&](const std::string& why) {
    if (error) *error = "cannot write " + path_ + ": " + why;
    return false;
  };
  if (path_.empty()) {
    if (error) *error = "no file name given";
    return false;
  }
  if (!book) return fail("begun without a description");
  Book& b = *book;
  if (!b.failure.empty()) return fail(b.failure);
  if (b.written > kXlsxRecordsMax)
    return fail("a workbook takes up to " + std::to_string(kXlsxRecordsMax) + " records and this holds " +
                std::to_string(b.written));
  const int32_t start = b.written > 0 ? b.firstClock : b.about.startClock;
  if (b.check.error == LXW_NO_ERROR)
    writeDescriptionSheet(b.description, b.about, start, b.written, b.formats, b.check);
  // Closing writes the file and frees the workbook, whatever happened before.
  b.check(workbook_close(b.workbook));
  b.workbook = nullptr;
  if (b.check.error != LXW_NO_ERROR) return fail(lxw_strerror(b.check.error));

  std::string bytes, why;
  if (!readWholeFile(b.scratch.path(), bytes, &why)) return fail(why);
  return writeFileAtomically(path_, bytes, error);
}

bool saveXlsx(const std::string& path, const Recording& recording, DateOrder dateOrder, std::string* error) {
  XlsxWriter writer(path, dateOrder);
  return writeRecording(writer, recording, error);
}

}  // namespace dl
