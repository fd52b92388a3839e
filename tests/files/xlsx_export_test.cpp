/*
 * Saves workbooks and reads them back as cells, checking kind, value, format and colours on the
 * two sheets. Several tests share the fixture recording of exampleFile(), three records 30 s
 * apart, and compare its date-times as serial day numbers. The column heads are held against those
 * of the CSV writer. Two tests point TMPDIR at a folder of their own to see what happens to
 * temporary files, and put it back before they check results, since a failed ASSERT leaves the
 * test at once.
 */
#include "files/xlsx_export.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <vector>

#include "files/csv_export.h"
#include "files/data_file.h"
#include "model/logger_clock.h"
#include "tests/support/scratch_files.h"
#include "tests/support/workbook_reader.h"
#include "tests/support/recordings.h"

namespace dl {
namespace {

using test::Cell;
using test::readWorkbook;
using test::Workbook;

// Uses EXPECT because gtest's ASSERT macros return from the function without a value, which one
// returning a Recording cannot do. A failed read is reported, and the test goes on with whatever
// was read.
Recording exampleFile() {
  const DataFileRead r = readDataFileAt(std::string(DL_FIXTURES) + "/example_97_celsius.txt", DateOrder::YearMonthDay);
  EXPECT_EQ(r.outcome, DataFileOutcome::Ok);
  return r.recording;
}

// Serial date numbers of the example's first and last record: 2024-03-14 is day
// 45365 of the 1900 date system, 09:00:00 is 0.375 of a day.
constexpr double kFirstRecord = 45365.375;
// Two intervals of 30 s after the first, about 0.000694 of a day. The operands are doubles because
// 60 / 86400 in integers is 0.
constexpr double kLastRecord = 45365.375 + 60.0 / 86400.0;

TEST(XlsxExport, RecordsSheet) {
  test::ScratchDir dir;
  const std::string path = dir.file("example.xlsx");
  std::string error;
  ASSERT_TRUE(saveXlsx(path, exampleFile(), DateOrder::YearMonthDay, &error)) << error;
  const Workbook wb = readWorkbook(dir, path);
  EXPECT_EQ(wb.sheets, (std::vector<std::string>{"Records", "Description"}));

  // The degree sign and the C are separate literals because C is a hex digit: "\xB0C" would be
  // read as one escape.
  const char* heads[] = {"Record",
                         "Date time",
                         "Tair (\xC2\xB0"
                         "C)",
                         "RH (%)",
                         "DP (\xC2\xB0"
                         "C)",
                         "WBT (\xC2\xB0"
                         "C)",
                         "CO (ppm)",
                         "CO2 (ppm)"};
  char col = 'A';
  for (const char* head : heads) {
    // col moves on with each head, from A1 to H1, which makes I1 the first cell that has to be
    // missing.
    const Cell& c = wb.at(std::string("Records!") + col++ + "1");
    EXPECT_EQ(c.kind, "string") << head;
    EXPECT_EQ(c.value, head);
    EXPECT_TRUE(c.bold) << head;
  }
  EXPECT_FALSE(wb.has("Records!I1")) << "no flags column in the workbook";
  EXPECT_EQ(wb.panes.at("Records"), "1 0 frozen");

  // Record numbers and date-times are numbers.
  EXPECT_EQ(wb.at("Records!A4").kind, "number");
  // Row 1 holds the heads, so record n is in row n + 1.
  EXPECT_EQ(wb.at("Records!A4").value, "3");
  const Cell& first = wb.at("Records!B2");
  ASSERT_EQ(first.kind, "number");
  // The tolerance of 1e-9 day is under a tenth of a millisecond.
  EXPECT_NEAR(first.number(), kFirstRecord, 1e-9);
  EXPECT_EQ(first.format, "yyyy-mm-dd hh:mm:ss");
  ASSERT_EQ(wb.at("Records!B4").kind, "number");
  EXPECT_NEAR(wb.at("Records!B4").number(), kLastRecord, 1e-9);

  // Measurements: numbers with the table's decimals, Celsius as the file has them.
  struct Value {
    const char* ref;
    double value;
    const char* format;
  };
  // Cells from different rows and columns; temperatures and humidity show one decimal, the two gas
  // channels none.
  const Value values[] = {{"Records!C2", 21.4, "0.0"},
                          {"Records!D3", 48.0, "0.0"},
                          {"Records!F4", 14.8, "0.0"},
                          {"Records!G4", 1, "0"},
                          {"Records!H2", 612, "0"}};
  for (const Value& v : values) {
    const Cell& c = wb.at(v.ref);
    EXPECT_EQ(c.kind, "number") << v.ref;
    // The text of a cell that is not a number is not converted; the kind check above has already
    // reported it, and the loop goes on to the other cells.
    if (c.kind == "number") {
      EXPECT_NEAR(c.number(), v.value, 1e-9) << v.ref;
    }
    EXPECT_EQ(c.format, v.format) << v.ref;
    // Ordinary readings have no fill, so the red of an error reading stands out.
    EXPECT_EQ(c.fill, "-") << v.ref;
  }

  // CO2's error reading: its E-code as text, white bold on red.
  const Cell& e = wb.at("Records!H4");
  EXPECT_EQ(e.kind, "string");
  EXPECT_EQ(e.value, "E02");
  EXPECT_TRUE(e.bold);
  // Colours are written with the alpha byte first, so FF at the front means opaque.
  EXPECT_EQ(e.font, "FFFFFFFF");
  EXPECT_EQ(e.fill, "FFFF0000");
  // Three records end at row 4.
  EXPECT_FALSE(wb.has("Records!A5"));
}

TEST(XlsxExport, DescriptionSheet) {
  test::ScratchDir dir;
  const std::string path = dir.file("example.xlsx");
  std::string error;
  // Saved day first although the file was read year first, so the formats below can come only from
  // the order given here.
  ASSERT_TRUE(saveXlsx(path, exampleFile(), DateOrder::DayMonthYear, &error)) << error;
  const Workbook wb = readWorkbook(dir, path);
  struct Row {
    const char* label;
    const char* kind;
    std::string value;
  };
  // In sheet order from row 1, as this sheet has no head row. An empty value leaves the cell's
  // content unchecked in the loop; the two times are compared as numbers after it.
  const Row rows[] = {
      {"Model", "string", "40362 (97)"},
      {"ID", "string", "ROOM-12"},
      {"Unit", "string",
       "\xC2\xB0"
       "C"},
      {"Sample interval (s)", "number", "30"},
      {"Start time", "number", ""},
      {"End time", "number", ""},
      {"Records announced", "number", "3"},
      {"Records held", "number", "3"},
  };
  int n = 1;
  for (const Row& r : rows) {
    const std::string at = std::to_string(n++);
    EXPECT_EQ(wb.at("Description!A" + at).value, r.label) << at;
    const Cell& c = wb.at("Description!B" + at);
    EXPECT_EQ(c.kind, r.kind) << r.label;
    if (!r.value.empty()) {
      EXPECT_EQ(c.value, r.value) << r.label;
    }
  }
  // Start and end as date cells in the date order given; the end is the last
  // record announced (three records 30 s apart).
  EXPECT_NEAR(wb.at("Description!B5").number(), kFirstRecord, 1e-9);
  // Start plus (3 - 1) times 30 s, which here is also the time of the last record held.
  EXPECT_NEAR(wb.at("Description!B6").number(), kLastRecord, 1e-9);
  EXPECT_EQ(wb.at("Description!B5").format, "dd-mm-yyyy hh:mm:ss");
  EXPECT_EQ(wb.at("Description!B6").format, "dd-mm-yyyy hh:mm:ss");
}

TEST(XlsxExport, DateTimeFormatFollowsTheDateOrder) {
  struct Case {
    DateOrder dateOrder;
    const char* format;
  };
  const Case cases[] = {{DateOrder::MonthDayYear, "mm-dd-yyyy hh:mm:ss"},
                        {DateOrder::DayMonthYear, "dd-mm-yyyy hh:mm:ss"},
                        {DateOrder::YearMonthDay, "yyyy-mm-dd hh:mm:ss"},
                        {static_cast<DateOrder>(7), "mm-dd-yyyy hh:mm:ss"}};  // unknown orders read as month first
  test::ScratchDir dir;
  const Recording recording = exampleFile();
  for (const Case& c : cases) {
    // Named by the index of the case, so that each order has a workbook of its own.
    const std::string path = dir.file("order" + std::to_string(&c - cases) + ".xlsx");
    std::string error;
    ASSERT_TRUE(saveXlsx(path, recording, c.dateOrder, &error)) << error;
    const Workbook wb = readWorkbook(dir, path);
    EXPECT_EQ(wb.at("Records!B3").format, c.format) << dateOrderText(c.dateOrder);
    // The second record, 30 s after the first. The value has to be the same for every order, as
    // only the format may differ.
    EXPECT_NEAR(wb.at("Records!B3").number(), kFirstRecord + 30.0 / 86400.0, 1e-9) << dateOrderText(c.dateOrder);
  }
}

// The CSV's header fields without its last, "Flags".
std::vector<std::string> csvHeads(const Recording& recording) {
  // Splits the first line at plain commas, so it holds only while no head contains a comma or
  // quotes.
  std::string csv;
  writeCsv(csv, recording, DateOrder::YearMonthDay);
  std::vector<std::string> heads;
  std::size_t start = 0;
  const std::size_t end = csv.find("\r\n");
  // Stops at the first comma beyond the header line, or when none is found, since npos is larger
  // than any position. start is then at the last field.
  for (std::size_t comma; (comma = csv.find(',', start)) < end; start = comma + 1)
    heads.push_back(csv.substr(start, comma - start));
  EXPECT_EQ(csv.substr(start, end - start), "Flags");
  return heads;
}

TEST(XlsxExport, EveryModelHasTheCsvColumnHeads) {
  test::ScratchDir dir;
  // Each model is taken in both units, because the unit is part of the temperature heads. 42 is no
  // known model but still has to get the CSV's heads.
  for (int32_t model : {96, 97, 98, 99, 42}) {
    for (char unit : {'C', 'F'}) {
      LoggerDescription d;
      d.model = model;
      d.unit = unit;
      test::TestRecord record;
      // The one record holds an error reading in place of an air temperature, which a known model
      // shows as "E36" in its first channel column.
      record.readings[AirTemp] = kErrorNoAirTemp;
      const Recording recording = test::recordingFromRecords(d, {record});
      const std::string path = dir.file("model.xlsx");
      std::string error;
      ASSERT_TRUE(saveXlsx(path, recording, DateOrder::YearMonthDay, &error)) << error;
      const Workbook wb = readWorkbook(dir, path);
      const std::vector<std::string> heads = csvHeads(recording);
      char col = 'A';
      for (const std::string& head : heads)
        EXPECT_EQ(wb.at(std::string("Records!") + col++ + "1").value, head) << model << unit;
      // After the loop col is one past the last head, so a column the CSV does not have would be
      // found here.
      EXPECT_FALSE(wb.has(std::string("Records!") + col + "1")) << model << unit;
      if (isValidModel(model)) {
        EXPECT_EQ(wb.at("Records!C2").value, "E36") << model << unit;
      }
    }
  }
}

TEST(XlsxExport, TextThatIsNotUtf8StillMakesAWorkbook) {
  // An ID is bytes from the logger or a data file: Latin-1, a UTF-8 character cut
  // in two, a control character.
  struct Case {
    const char* id;
    const char* shown;
  };
  // An ID that is valid UTF-8 passes unchanged. Otherwise each byte is taken as a Latin-1
  // character: in "CUT-" the bytes E2 and 82 become C3 A2 and C2 82, two characters instead of
  // half of one. A control character turns into a question mark.
  const Case cases[] = {
      {"Salle-\xE9t\xE9", "Salle-\xC3\xA9t\xC3\xA9"},
      {"ROOM-\xC2\xB0", "ROOM-\xC2\xB0"},
      {"CUT-\xE2\x82", "CUT-\xC3\xA2\xC2\x82"},
      {"BEL\x07-1", "BEL?-1"},
  };
  test::ScratchDir dir;
  for (const Case& c : cases) {
    LoggerDescription d;
    d.id = c.id;
    const std::string path = dir.file("id.xlsx");
    std::string error;
    ASSERT_TRUE(saveXlsx(path, test::recordingFromRecords(d, {}), DateOrder::YearMonthDay, &error)) << error;
    EXPECT_EQ(readWorkbook(dir, path).at("Description!B2").value, c.shown);
  }
}

TEST(XlsxExport, EmptyRecordingAndUnknownModel) {
  LoggerDescription d;
  d.model = 42;
  d.unit = 'F';
  d.startClock = 86400;  // 2000-01-02
  test::ScratchDir dir;
  const std::string path = dir.file("empty.xlsx");
  std::string error;
  ASSERT_TRUE(saveXlsx(path, test::recordingFromRecords(d, {}), DateOrder::YearMonthDay, &error)) << error;
  const Workbook wb = readWorkbook(dir, path);
  // Without records the sheet has no row below the heads.
  EXPECT_FALSE(wb.has("Records!A2"));
  EXPECT_EQ(wb.at("Description!B1").value, "unknown (code 42)");
  EXPECT_EQ(wb.at("Description!B3").value,
            "\xC2\xB0"
            "F");
  // The clock counts seconds from 2000-01-01, serial day 36526, so 86400 s is one day later.
  EXPECT_NEAR(wb.at("Description!B5").number(), 36527.0, 1e-9);
  EXPECT_EQ(wb.at("Description!A6").value, "End time");
  // The label is still written, so the rows below it keep their places.
  EXPECT_FALSE(wb.has("Description!B6")) << "no end while no record is announced";
  EXPECT_EQ(wb.at("Description!B8").value, "0");
}

TEST(XlsxExport, ReplacesAnOldFileOrLeavesItOnFailure) {
  test::ScratchDir dir;
  const Recording recording = exampleFile();
  std::string error;

  // A folder where the file should go: refused with a reason; the folder and what
  // it holds stay, and nothing is left beside it.
  const std::string folder = dir.file("taken.xlsx");
  std::filesystem::create_directory(folder);
  test::writeText(folder + "/inside.txt", "inside");
  EXPECT_FALSE(saveXlsx(folder, recording, DateOrder::YearMonthDay, &error));
  EXPECT_NE(error.find(folder), std::string::npos) << error;
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  EXPECT_EQ(test::readText(folder + "/inside.txt"), "inside");
  // The one entry is the folder itself; a temporary file left beside it would make two.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);

  // No temporary folder to build the workbook in: the old file stays.
  const std::string path = dir.file("old.xlsx");
  test::writeText(path, "old content");
  const char* tmpdir = std::getenv("TMPDIR");
  // Copied because setenv may invalidate the text that getenv pointed to. After that tmpdir is
  // used only to tell whether the variable was set.
  const std::string saved = tmpdir ? tmpdir : "";
  ::setenv("TMPDIR", dir.file("no-such-folder").c_str(), 1);
  // The failed save above left its text here; the check below must see the one from this save.
  error.clear();
  // The result is kept and checked only once TMPDIR is back, so the rest of the test and later
  // ones have their usual folder.
  const bool saved_ok = saveXlsx(path, recording, DateOrder::YearMonthDay, &error);
  if (tmpdir)
    ::setenv("TMPDIR", saved.c_str(), 1);
  else
    ::unsetenv("TMPDIR");
  EXPECT_FALSE(saved_ok);
  // The message names the file being saved, although it is the temporary folder that is missing.
  EXPECT_NE(error.find(path), std::string::npos) << error;
  EXPECT_EQ(test::readText(path), "old content");

  // An old file is replaced as a whole.
  ASSERT_TRUE(saveXlsx(path, recording, DateOrder::YearMonthDay, &error)) << error;
  EXPECT_EQ(readWorkbook(dir, path).at("Records!H4").value, "E02");
  // An empty path is refused with a reason too.
  EXPECT_FALSE(saveXlsx("", recording, DateOrder::YearMonthDay, &error));
  EXPECT_FALSE(error.empty());
}

// A source that hands out records one at a time (an archive's history) may give
// more than one recording holds: the workbook takes them all, row by row. A writer
// dropped before it finishes leaves nothing, not even its scratch file.
TEST(XlsxExport, TheWriterTakesMoreRecordsThanARecordingHolds) {
  test::ScratchDir dir;
  // A temporary folder of the test's own, so whatever a writer leaves behind can be found at the
  // end.
  const std::string scratch = dir.file("tmp");
  std::filesystem::create_directory(scratch);
  const char* tmpdir = std::getenv("TMPDIR");
  const std::string saved = tmpdir ? tmpdir : "";
  ::setenv("TMPDIR", scratch.c_str(), 1);

  LoggerDescription d = test::describe(97);
  d.id = "LONG-1";
  d.sampleInterval = 60;
  // Past kMaxRecords on purpose: the records go straight to the writer, without a Recording in
  // between.
  constexpr int kRecords = kMaxRecords + 100;
  d.announcedCount = kRecords;
  constexpr int32_t kFirst = 100000;
  d.startClock = kFirst;
  const std::string path = dir.file("long.xlsx");
  {
    // Begun and given a record but never finished; the inner block destroys it while TMPDIR still
    // points at the scratch folder.
    XlsxWriter abandoned(dir.file("abandoned.xlsx"), DateOrder::YearMonthDay);
    abandoned.begin(d);
    abandoned.record(kFirst, ChannelReadings{});
  }
  XlsxWriter writer(path, DateOrder::YearMonthDay);
  writer.begin(d);
  for (int n = 0; n < kRecords; ++n) {
    ChannelReadings readings{};
    readings[AirTemp] = n % 1000;
    writer.record(kFirst + 60 * n, readings);
  }
  std::string error;
  const bool finished = writer.finish(&error);
  if (tmpdir)
    ::setenv("TMPDIR", saved.c_str(), 1);
  else
    ::unsetenv("TMPDIR");
  ASSERT_TRUE(finished) << error;
  EXPECT_FALSE(std::filesystem::exists(dir.file("abandoned.xlsx")));

  const Workbook wb = readWorkbook(dir, path);
  // One more than the number of records, because of the head row.
  const std::string last = std::to_string(kRecords + 1);
  EXPECT_EQ(wb.at("Records!A" + last).value, std::to_string(kRecords));
  // The last record is kRecords - 1 intervals after the first. 60.0 makes the sum a double before
  // it is divided into days.
  EXPECT_DOUBLE_EQ(wb.at("Records!B" + last).number(), 36526.0 + (kFirst + 60.0 * (kRecords - 1)) / 86400.0);
  EXPECT_DOUBLE_EQ(wb.at("Records!C" + last).number(), exportedValue(AirTemp, (kRecords - 1) % 1000, true));
  EXPECT_FALSE(wb.has("Records!A" + std::to_string(kRecords + 2)));
  EXPECT_EQ(wb.at("Description!B2").value, "LONG-1");
  EXPECT_DOUBLE_EQ(wb.at("Description!B5").number(), 36526.0 + kFirst / 86400.0);
  // The count held is that of the records written, not limited to kMaxRecords.
  EXPECT_EQ(wb.at("Description!B8").value, std::to_string(kRecords));
  // writer is still in scope here, so its temporary file has to be gone after finish() and not
  // just after its destruction.
  for (const auto& e : std::filesystem::directory_iterator(scratch)) ADD_FAILURE() << "left behind: " << e.path();
}

}  // namespace
}  // namespace dl
