// Fuzz target: the CSV and the workbook writers over any recording.
//
// The input is a recording (model, unit, ID, interval, records) and the CSV
// options. The CSV must have a row per record after its header row, each with as
// many fields as the header; the workbook must be written, and be a zip archive
// whose every member inflates to its recorded size and checksum, with XML that is
// UTF-8 and free of the control characters XML cannot carry (a stray byte of an ID
// would leave the whole workbook unreadable).
#include <unistd.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "files/csv_export.h"
#include "files/whole_file.h"
#include "files/xlsx_export.h"
#include "model/logger_models.h"

namespace {

// Aborting turns a broken rule into a crash, which the fuzzer reports together with the input that
// caused it; the message goes to stderr first.
void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "fuzz_export_writers: %s\n", what);
    std::abort();
  }
}

// Reading past the end gives zeros and never fails, so even an empty input makes a complete
// recording; left() is what ends the record loop.
class Bytes {
 public:
  Bytes(const uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
  // The first byte is the highest: 01 02 03 04 gives 0x01020304, and an input that ends after 01
  // gives 0x01000000.
  uint32_t u32() {
    uint32_t v = 0;
    for (int k = 0; k < 4; ++k) v = v << 8 | byte();
    return v;
  }
  int16_t s16() { return static_cast<int16_t>(byte() << 8 | byte()); }
  bool left() const { return at_ < size_; }

 private:
  const uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// The fields of each CSV row, quotes taken into account.
std::vector<int> fieldsPerRow(const std::string& csv, char delimiter) {
  std::vector<int> rows;
  // A row without any delimiter still has one field.
  int fields = 1;
  bool quoted = false;
  for (std::size_t i = 0; i < csv.size(); ++i) {
    const char c = csv[i];
    // A doubled quote inside a quoted field flips the state twice and so leaves it quoted.
    if (c == '"') {
      quoted = !quoted;
    } else if (!quoted && c == delimiter) {
      ++fields;
    } else if (!quoted && c == '\r' && i + 1 < csv.size() && csv[i + 1] == '\n') {
      // Only a CR LF outside quotes ends a row. A last row without one is not counted, so the row
      // count checked later also demands the closing line end.
      rows.push_back(fields);
      fields = 1;
      ++i;
    }
  }
  check(!quoted, "a quote left open");
  return rows;
}

// Each read checks its own bounds, so offsets taken from the archive can be passed in unchecked.
uint32_t le16(const std::string& s, std::size_t at) {
  check(at + 2 <= s.size(), "the zip archive is cut short");
  return static_cast<uint8_t>(s[at]) | static_cast<uint32_t>(static_cast<uint8_t>(s[at + 1])) << 8;
}
// Low half first: the bytes 50 4B 05 06 give 0x06054b50.
uint32_t le32(const std::string& s, std::size_t at) { return le16(s, at) | le16(s, at + 2) << 16; }

bool wellFormedXmlText(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') return false;
      ++i;
      continue;
    }
    // Zero marks a byte that cannot start a character: a continuation byte (80 to BF), or C0 and
    // C1, which could only begin overlong forms. E2 82 AC gives 3, so two continuation bytes must
    // follow.
    const std::size_t n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
    // The length test must come before the loop below, which indexes up to i + n - 1.
    if (n == 0 || c > 0xF4 || i + n > text.size()) return false;
    for (std::size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    i += n;
  }
  return true;
}

// Every member of the zip archive, inflated and checked.
void checkWorkbook(const std::string& zip) {
  check(zip.size() >= 22, "the workbook is too short for a zip archive");
  // The end record takes 22 bytes plus an optional comment, so the search starts at the last place
  // it fits and walks back.
  std::size_t eocd = zip.size() - 22;
  while (eocd > 0 && le32(zip, eocd) != 0x06054b50) --eocd;
  check(le32(zip, eocd) == 0x06054b50, "no end of the zip's central directory");
  const uint32_t entries = le16(zip, eocd + 10);
  std::size_t at = le32(zip, eocd + 16);
  check(entries > 0, "an empty zip archive");
  bool sheet = false;
  for (uint32_t e = 0; e < entries; ++e) {
    check(le32(zip, at) == 0x02014b50, "a broken central directory entry");
    // Sizes and checksum come from the central directory, because a local header may leave them
    // zero and put them after the data.
    const uint32_t method = le16(zip, at + 10), crc = le32(zip, at + 16);
    const uint32_t packed = le32(zip, at + 20), size = le32(zip, at + 24);
    const uint32_t nameLength = le16(zip, at + 28);
    const std::size_t local = le32(zip, at + 42);
    check(at + 46 + nameLength <= zip.size(), "a name beyond the archive");
    const std::string name = zip.substr(at + 46, nameLength);
    // The extra field and comment lengths are still read relative to the old position; the sum
    // then moves to the next entry.
    at += 46 + nameLength + le16(zip, at + 30) + le16(zip, at + 32);
    check(le32(zip, local) == 0x04034b50, "a member without its local header");
    // The local header has its own name and extra lengths, which may differ from the central ones.
    const std::size_t from = local + 30 + le16(zip, local + 26) + le16(zip, local + 28);
    check(from + packed <= zip.size(), "a member beyond the archive");
    std::string content(size, '\0');
    if (method == 0) {
      check(packed == size, "a stored member of the wrong size");
      content = zip.substr(from, size);
    } else {
      check(method == 8, "a member neither stored nor deflated");
      z_stream z{};
      // Negative window bits select raw deflate data, as zip members carry no zlib header.
      check(inflateInit2(&z, -MAX_WBITS) == Z_OK, "inflateInit2");
      z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zip.data() + from));
      z.avail_in = packed;
      z.next_out = reinterpret_cast<Bytef*>(content.data());
      z.avail_out = size;
      // The output buffer has exactly the recorded size, so one call must finish: longer data does
      // not reach Z_STREAM_END, shorter data leaves total_out too small.
      const int r = inflate(&z, Z_FINISH);
      inflateEnd(&z);
      check(r == Z_STREAM_END && z.total_out == size, "a member that does not inflate to its size");
    }
    check(crc32(0, reinterpret_cast<const Bytef*>(content.data()), static_cast<uInt>(content.size())) == crc,
          "a member whose checksum does not match");
    if (name.size() > 4 && (name.ends_with(".xml") || name.ends_with(".rels")))
      check(wellFormedXmlText(content), "XML that is not UTF-8 or holds a control character");
    sheet = sheet || name.starts_with("xl/worksheets/");
  }
  check(sheet, "a workbook without a sheet");
}

// A folder of this run's own for the workbook, removed at exit.
struct ScratchFolder {
  std::string dir, path;
  ScratchFolder() {
    // mkdtemp writes the final name over the X's, so this must be a writable array.
    char name[] = "/tmp/fuzz_export_writers.XXXXXX";
    check(mkdtemp(name) != nullptr, "no scratch folder");
    dir = name;
    path = dir + "/records.xlsx";
  }
  ~ScratchFolder() {
    // The file goes first, since rmdir removes only an empty folder.
    std::remove(path.c_str());
    rmdir(dir.c_str());
  }
};

// The folder is made on the first call and shared by all later inputs of the process, which write
// to the same path.
const std::string& scratchPath() {
  static const ScratchFolder folder;
  return folder.path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  Bytes in(data, size);
  dl::LoggerDescription d;
  d.model = dl::loggerModels()[in.byte() % dl::loggerModels().size()].code;
  d.unit = static_cast<char>(in.byte());
  d.id.clear();
  // The length runs from 0 to kIdMaxLength, and the bytes are unrestricted: quotes, delimiters,
  // line ends and broken UTF-8 all reach the writers.
  for (std::size_t n = in.byte() % (dl::kIdMaxLength + 1); n > 0; --n) d.id.push_back(static_cast<char>(in.byte()));
  d.sampleInterval = static_cast<int32_t>(in.u32());
  d.startClock = static_cast<int32_t>(in.u32());
  // Bits 0 and 1 pick the delimiter, bit 2 the decimal comma, the rest the date order: 13 gives
  // ';', a decimal comma and kDateOrders[1].
  const uint8_t options = in.byte();
  static constexpr char kDelimiters[] = {',', ';', '\t', '|'};
  dl::CsvOptions csv;
  csv.delimiter = kDelimiters[options % 4];
  // A decimal comma is dropped when the comma already separates fields, as the options must be
  // accepted below.
  csv.decimalComma = (options & 4) != 0 && csv.delimiter != ',';
  const dl::DateOrder dateOrder = dl::kDateOrders[(options >> 3) % 3];

  dl::RecordingBuilder builder(d);
  // Input is tested only between records, so a last record cut short is filled up with zeros.
  while (in.left() && !builder.full()) {
    const dl::LoggerClock clock = in.u32();
    dl::ChannelReadings readings{};
    for (int ch = 0; ch < dl::kChannelCount; ++ch) readings[static_cast<std::size_t>(ch)] = in.s16();
    builder.append(clock, readings);
  }
  // Bytes remain here only if the builder filled up first; otherwise the count is 0.
  builder.description().announcedCount = static_cast<int32_t>(in.u32());
  const dl::Recording recording = builder.finish();

  std::string text, why;
  check(dl::writeCsv(text, recording, dateOrder, csv, &why), "CSV options refused");
  const std::vector<int> rows = fieldsPerRow(text, csv.delimiter);
  // Three records must give four rows. This also ensures that rows[0] exists for the next check.
  check(rows.size() == static_cast<std::size_t>(recording.size()) + 1, "not a CSV row per record");
  for (const int fields : rows) check(fields == rows[0], "a CSV row with more or fewer fields than the header");

  const std::string& path = scratchPath();
  check(dl::saveXlsx(path, recording, dateOrder, &why), "the workbook was not written");
  std::string zip;
  dl::FileReadError error;
  check(dl::readWholeFile(path, zip, &error), "the workbook cannot be read");
  checkWorkbook(zip);
  return 0;
}
