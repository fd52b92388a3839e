/*
 * Checks the data file reader and writer against each other, against literal text and against
 * printf. Most tests build a text or a recording in memory, pass it through readDataFile or
 * writeDataFile by way of the short helpers read and write, and compare the outcome, the reason
 * text, the readings and the bytes written again. The tests of single words and fields call the
 * value functions directly, and those of paths and saving work in a scratch folder on disk.
 * Readings are integers, tenths for most channels, with temperatures held in Fahrenheit even when
 * the file is in Celsius, so many expected numbers are converted ones. The tests share only
 * constants and helpers; one lowers a limit of the whole process and must put it back before it
 * ends.
 */
#include "files/data_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <csignal>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "files/csv_export.h"
#include "model/logger_clock.h"
#include "model/units.h"
#include "tests/support/scratch_files.h"
#include "tests/support/recordings.h"

namespace dl {
namespace {

using test::readText;
using test::ScratchDir;
using test::writeText;

// DL_FIXTURES has to be a string literal that the build defines, the folder of the fixture files.
const std::string kExamplePath = std::string(DL_FIXTURES) + "/example_97_celsius.txt";

// Announces three records, so a test that adds one line or four gets a count that does not match.
// Model 97 takes six values after the date and time.
const char* kExampleHeader =
    "   #97\r\nDate: 2024-03-15\r\nID= ROOM-12\r\nSample_Rate= 00:00:30\r\nTotal_Records= 3\r\nUnit: C\r\n";

// Starts from the largest clock value and not from 0, because 0 is what the reader stores for a
// date or time it cannot read. Should the parse fail and leave the value alone, the result cannot
// be mistaken for such a record. The failed EXPECT is reported, but the calling test goes on.
LoggerClock clockOf(const char* date, const char* time, DateOrder order) {
  LoggerClock v = UINT32_MAX;
  EXPECT_EQ(parseClockText(date, time, order, v), 0) << date << " " << time;
  return v;
}

std::string write(const Recording& recording, DateOrder dateOrder = DateOrder::YearMonthDay,
                  const std::string& today = "2024-03-15") {
  std::string out;
  writeDataFile(out, recording, dateOrder, today);
  return out;
}

// The date order given here counts only when the dates in the text leave their order open, so most
// tests can use the default.
DataFileRead read(const std::string& text, DateOrder dateOrder = DateOrder::YearMonthDay) {
  return readDataFile(text, dateOrder);
}

// The record lines of a data file text, after its six header lines.
std::vector<std::string> recordLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t pos = 0;
  // Steps over one CR LF per header line. This relies on text as the writer makes it, with every
  // line ended by CR LF, the last one too; it is not meant for the LF or CR texts that some reader
  // tests build.
  for (int line = 0; line < 6; ++line) pos = text.find("\r\n", pos) + 2;
  while (pos < text.size()) {
    const std::size_t end = text.find("\r\n", pos);
    lines.push_back(text.substr(pos, end - pos));
    pos = end + 2;
  }
  return lines;
}

TEST(DataFileRead, ExampleFileReadsAndWritesBackByteForByte) {
  const std::string original = readText(kExamplePath);
  // Stops at once when the fixture is missing or empty, before the later checks fail for a less
  // obvious reason.
  ASSERT_FALSE(original.empty());
  const DataFileRead r = readDataFileAt(kExamplePath, DateOrder::YearMonthDay);
  ASSERT_EQ(r.outcome, DataFileOutcome::Ok);
  EXPECT_TRUE(r.hasRecording());
  EXPECT_EQ(r.reason, "");

  const Recording& rec = r.recording;
  EXPECT_EQ(rec.model(), 97);
  EXPECT_EQ(rec.description().id, "ROOM-12");
  EXPECT_EQ(rec.description().sampleInterval, 30);
  EXPECT_EQ(rec.description().announcedCount, 3);
  EXPECT_EQ(rec.description().unit, 'C');
  EXPECT_EQ(rec.description().version, "");
  ASSERT_EQ(rec.size(), 3);
  EXPECT_EQ(rec.clock(0), clockOf("2024-03-14", "09:00:00", DateOrder::YearMonthDay));
  // Three records 30 seconds apart: the third is at 09:01:00.
  EXPECT_EQ(rec.clock(2), clockOf("2024-03-14", "09:01:00", DateOrder::YearMonthDay));
  // The header carries no start; the records start at the first record's clock.
  EXPECT_EQ(rec.description().startClock, 0);
  EXPECT_EQ(rec.startClock(), rec.clock(0));
  EXPECT_EQ(rec.reading(AirTemp, 0), 705);   // 21.4 °C = 70.52 °F
  EXPECT_EQ(rec.reading(Humidity, 0), 482);  // humidity is not converted
  EXPECT_EQ(rec.reading(CarbonMonoxide, 2), 1);
  EXPECT_EQ(rec.reading(CarbonDioxide, 2), 32765);  // E02
  EXPECT_EQ(rec.reading(DuctTemp, 0), 0);           // a channel the model lacks
  EXPECT_EQ(rec.highest(CarbonDioxide), 615);       // the error reading is left out
  EXPECT_EQ(rec.lowest(CarbonDioxide), 612);

  EXPECT_EQ(write(rec, DateOrder::YearMonthDay, "2024-03-15"), original);
  // The bytes alone give the same.
  const DataFileRead fromBytes = readDataFile(original, DateOrder::YearMonthDay);
  EXPECT_EQ(fromBytes.outcome, DataFileOutcome::Ok);
  EXPECT_EQ(write(fromBytes.recording), original);
}

// A wrong count is no reason to drop records. The reader keeps the lines it found, and the
// description keeps the announced number as the file gave it, 3, so both figures stay available.
TEST(DataFileRead, CountMismatchKeepsTheRecordsAndSaysWhy) {
  const std::string rec1 = "    1  2024-03-14 09:00:00   21.4   48.2   10.1   14.8      0    612 \r\n";
  const DataFileRead fewer = read(std::string(kExampleHeader) + rec1);
  ASSERT_EQ(fewer.outcome, DataFileOutcome::CountMismatch);
  EXPECT_TRUE(fewer.hasRecording());
  EXPECT_EQ(fewer.reason, "1 of 3 announced records");
  ASSERT_EQ(fewer.recording.size(), 1);
  EXPECT_EQ(fewer.recording.reading(CarbonDioxide, 0), 612);
  EXPECT_EQ(fewer.recording.description().announcedCount, 3);

  // The same line four times: equal record numbers and equal clocks are neither merged nor
  // refused, and the lines beyond the announced three are kept.
  const DataFileRead more = read(std::string(kExampleHeader) + rec1 + rec1 + rec1 + rec1);
  ASSERT_EQ(more.outcome, DataFileOutcome::CountMismatch);
  EXPECT_EQ(more.reason, "4 of 3 announced records");
  EXPECT_EQ(more.recording.size(), 4);
}

// Recordings of every model, with ordinary, negative, boundary and error readings.
Recording sampleRecording(int32_t model, char unit) {
  // The values sit on the edges of the format: 32666 is the last ordinary reading, 32667 the first
  // error reading (E100), 32668 the first that a Fahrenheit file writes as a code (E99), 32767 is
  // E00, and -32768 is the lowest 16-bit value.
  const int32_t samples[] = {0, 215, -400, 989, 32666, 32667, 32668, 32731, 32763, 32767, -32768, 1};
  const int n = static_cast<int>(std::size(samples));
  LoggerDescription d;
  d.model = model;
  d.unit = unit;
  d.id = "LAB 7";
  d.sampleInterval = 3725;
  // Must equal the number of records made below, or reading the written file back would end in
  // CountMismatch instead of Ok.
  d.announcedCount = n;
  std::vector<test::TestRecord> records;
  for (int i = 0; i < n; ++i) {
    test::TestRecord r;
    // The records are 3725 seconds apart, 1:02:05, the same as the sample interval, so hours,
    // minutes and seconds all change from line to line.
    r.clock = static_cast<int32_t>(766'000'000u + static_cast<uint32_t>(i) * 3725u);
    // Shifts the samples by one per channel, so that each channel goes through all twelve in
    // twelve records and neighbouring columns differ. Channel 2 starts at -400 and wraps to 0 at
    // record 10. Two columns exchanged in the file would therefore show.
    for (int ch = 0; ch < kChannelCount; ++ch) r.readings[static_cast<std::size_t>(ch)] = samples[(i + ch) % n];
    records.push_back(r);
  }
  return test::recordingFromRecords(d, records);
}

// Lower-case 'c' is a unit of its own here: it converts as 'C' does, but must come back as the
// letter that was written.
TEST(DataFileRead, RoundTripsInEveryModelUnitAndDateOrder) {
  for (int32_t model = 96; model <= 99; ++model) {
    for (char unit : {'C', 'F', 'c'}) {
      for (DateOrder order : {DateOrder::MonthDayYear, DateOrder::DayMonthYear, DateOrder::YearMonthDay}) {
        SCOPED_TRACE(testing::Message() << "model " << model << " unit " << unit << " order " << dateOrderText(order));
        const Recording original = sampleRecording(model, unit);
        const std::string first = write(original, order, "01-02-2024");

        const DataFileRead r = read(first, order);
        ASSERT_EQ(r.outcome, DataFileOutcome::Ok) << r.reason;
        const Recording& back = r.recording;
        EXPECT_EQ(back.description().id, "LAB 7");
        EXPECT_EQ(back.description().sampleInterval, 3725);
        EXPECT_EQ(back.description().unit, unit);
        ASSERT_EQ(back.size(), original.size());
        for (int i = 0; i < back.size(); ++i) {
          ASSERT_EQ(back.clock(i), original.clock(i)) << i;
          for (int ch = 0; ch < kChannelCount; ++ch) {
            // The sample recording holds values in the channels its model lacks too. The file has
            // no column for them, so they are lost in writing and come back as 0.
            if (!modelHasChannel(model, ch)) {
              EXPECT_EQ(back.reading(ch, i), 0) << "record " << i << " channel " << ch;
              continue;
            }
            const int32_t raw = original.reading(ch, i);
            const bool temperature = ch == AirTemp || ch == DewPoint || ch == WetBulb;
            // Fahrenheit and all non-temperature values come back exactly, error
            // readings (32667 on) in every unit; a Celsius temperature to within a tenth °F.
            if (raw >= 32667 || unit == 'F' || !temperature)
              EXPECT_EQ(back.reading(ch, i), raw) << "record " << i << " channel " << ch;
            else
              EXPECT_NEAR(back.reading(ch, i), raw, 1) << "record " << i << " channel " << ch;
          }
        }
        // Written again, the text is the same even where a Celsius reading moved by a tenth. A
        // reading of 215 is 21.5 °F, written as -5.8; that is 21.56 °F, read back as 216, and 21.6
        // °F is written as -5.8 once more. A tenth of a degree Celsius is 0.18 °F, wider than the
        // rounding to a tenth °F can shift.
        EXPECT_EQ(write(back, order, "01-02-2024"), first);
      }
    }
  }
}

// A word E with a number stands for 32767 minus that number: E02 gives 32765, E100 gives 32667 and
// E65535 gives -32768. Results below that, as for E70000, become 32767. Digits count up to the
// first other character, so E5x is 5, and no digits count as 0.
TEST(DataFileValues, ReadingFromWord) {
  struct Case {
    const char* word;
    int32_t divisor;
    int channel;
    char unit;
    int32_t raw;
  };
  // Other words are multiplied by the divisor and rounded, halves away from zero: 0.25 in tenths
  // is 2.5 and gives 3, -0.25 gives -3. In a Celsius file only the temperature channels are
  // converted first, as 10.1 to 50.18 °F and then 502, while humidity and gas values are taken as
  // they stand.
  const Case cases[] = {
      {"E02", 1, CarbonDioxide, 'C', 32765},
      {"E00", 10, AirTemp, 'C', 32767},
      {"E99", 10, Humidity, 'F', 32668},
      {"E", 10, Humidity, 'F', 32767},
      {"E5x", 10, Humidity, 'F', 32762},
      {"E100", 10, Humidity, 'F', 32667},
      {"E65535", 10, Humidity, 'F', -32768},
      {"E70000", 10, Humidity, 'F', 32767},
      {"E999999999999", 1, CarbonMonoxide, 'F', 32767},
      {"21.4", 10, AirTemp, 'C', 705},
      {"21.4", 10, AirTemp, 'F', 214},
      {"21.4", 10, AirTemp, 'c', 705},
      {"48.2", 10, Humidity, 'C', 482},
      {"10.1", 10, DewPoint, 'C', 502},
      {"14.8", 10, WetBulb, 'C', 586},
      {"-40.0", 10, AirTemp, 'C', -400},
      {"612", 1, CarbonDioxide, 'C', 612},
      {"+5", 10, Humidity, 'F', 50},
      {"0.25", 10, Humidity, 'F', 3},
      {"-0.25", 10, Humidity, 'F', -3},
      {".5", 10, Humidity, 'F', 5},
      {"5.", 10, Humidity, 'F', 50},
      {"1e1", 10, Humidity, 'F', 100},
      {"+2.5e-1", 10, Humidity, 'F', 3},
      {"3276.7", 10, Humidity, 'F', 32767},
      {"-3276.8", 10, Humidity, 'F', -32768},
      // Readings a raw reading cannot hold become the error reading 32767.
      {"3276.8", 10, Humidity, 'F', 32767},
      {"-3276.9", 10, Humidity, 'F', 32767},
      {"nan", 10, Humidity, 'F', 32767},
      {"inf", 10, AirTemp, 'C', 32767},
      {"-inf", 1, CarbonMonoxide, 'F', 32767},
      {"1e99", 10, Humidity, 'F', 32767},
      {"-1e99", 10, Humidity, 'F', 32767},
      {"1e-99", 10, Humidity, 'F', 0},
      {"1e30", 1, CarbonDioxide, 'F', 32767},
      {"99999999999999999999999", 1, CarbonDioxide, 'F', 32767},
  };
  for (const Case& c : cases) {
    const ValueWordReading v = readValueWord(c.word, c.divisor, c.channel, c.unit);
    EXPECT_EQ(v.reading, c.raw) << c.word << " divisor " << c.divisor << " channel " << c.channel << " unit " << c.unit;
    // readingFromWord must agree with the reading that readValueWord gives for the same word; it
    // leaves out only whether the word was a number.
    EXPECT_EQ(readingFromWord(c.word, c.divisor, c.channel, c.unit), c.raw) << c.word;
  }
}

// A word that is not a number is an error reading, never a reading of zero (a
// spike to zero in the chart), and is told apart from a number.
TEST(DataFileValues, WordsThatAreNotNumbersAreErrorReadings) {
  // Near misses of a number: a tail after the digits, an exponent without digits, doubled signs, a
  // decimal comma, hexadecimal, and the names of values that are not finite, which a general float
  // parser would accept.
  for (const char* word : {"abc", "12.5abc", "1e", "-", "+", "+-5", "-+5", ".", "--1", "1.2.3", "0x10", "nan", "NaN",
                           "inf", "-inf", "infinity", "1,5", "\x01"}) {
    // One converted temperature, one value in tenths and one in whole units. In all three the
    // error reading must come out as exactly 32767, with no conversion or scaling applied to it.
    for (const auto& [channel, unit] :
         {std::pair{AirTemp, 'C'}, std::pair{Humidity, 'F'}, std::pair{CarbonDioxide, 'C'}}) {
      const ValueWordReading v = readValueWord(word, kReadingDivisor[channel], channel, unit);
      EXPECT_FALSE(v.isNumber) << word;
      EXPECT_EQ(v.reading, 32767) << word;
    }
  }
  // Error codes and numbers too large for a reading do count as numbers. 1e99 gives the reading
  // 32767 just as abc does, so isNumber is the only way to tell a word out of range from one that
  // is unreadable.
  for (const char* word : {"0", "-0", "+5", "21.4", "E02", "E", "E5x", "1e99", "99999999999999999999999"})
    EXPECT_TRUE(readValueWord(word, 10, AirTemp, 'C').isNumber) << word;
}

// Numbers are set right in five characters with a blank on each side, and longer ones widen the
// field instead of being cut. Codes get the two blanks but no padding, so the columns need not
// line up.
TEST(DataFileValues, AppendValueField) {
  struct Case {
    int32_t reading, divisor;
    const char* text;
  };
  // The change from number to code lies between 32667, written as 3266.7, and 32668, written as
  // E99. A divisor other than 1, 10, 100 and 1000, such as 7, appends nothing at all.
  const Case cases[] = {
      {214, 10, "  21.4 "},      {-58, 10, "  -5.8 "}, {32667, 10, " 3266.7 "}, {32668, 10, " E99 "},
      {32765, 1, " E02 "},       {32767, 10, " E00 "}, {612, 1, "   612 "},     {0, 1, "     0 "},
      {-32768, 10, " -3276.8 "}, {5, 100, "  0.05 "},  {5, 1000, " 0.005 "},    {5, 7, ""},
  };
  for (const Case& c : cases) {
    std::string out;
    appendValueField(out, c.reading, c.divisor);
    EXPECT_EQ(out, c.text) << c.reading << " / " << c.divisor;
  }
}

// Plain decimal words take a shortcut past the general number conversion; both
// must give the same reading.
TEST(DataFileValues, PlainDecimalsReadAsAnyNumber) {
  std::vector<std::string> words;
  // Puts the decimal point at each possible place: 1407 gives 1.407, 14.07, 140.7 and 1407, each
  // with a minus sign too. Going to 40000 takes the words past the 16-bit range, so the error
  // reading is covered as well.
  for (int m = 0; m <= 40000; m += 7) {
    const std::string digits = std::to_string(m);
    for (std::size_t point = 1; point <= digits.size(); ++point) {
      const std::string w = digits.substr(0, point) + (point < digits.size() ? "." + digits.substr(point) : "");
      words.push_back(w);
      words.push_back("-" + w);
    }
  }
  // The loop above makes no word with more than five digits and none with a leading zero; these
  // add both.
  for (const char* w : {"9999999", "999999.9", "0.0000001", "1234567.1", "12345678", "0.5", "-0.05", "00012.50"})
    words.push_back(w);
  for (const std::string& w : words) {
    // std::from_chars takes a minus sign but no plus, so no word in the list may begin with one.
    float reference = 0.0f;
    std::from_chars(w.data(), w.data() + w.size(), reference);
    for (const auto& [divisor, channel] :
         {std::pair{10, Humidity}, std::pair{1, CarbonDioxide}, std::pair{1000, Humidity}}) {
      // scaledReading can give a value that does not fit 16 bits, and the test then applies the
      // reader's rule. 140.7 with divisor 1000 is 140700, so 32767 is expected.
      int32_t expected = scaledReading(reference, divisor);
      if (expected < -32768 || expected > 32767) expected = 32767;
      ASSERT_EQ(readingFromWord(w, divisor, channel, 'F'), expected) << w << " divisor " << divisor;
    }
    // The conversion comes before the scaling, and the range is checked after both. 1830 °C would
    // fit as 18300 tenths, but it is 3326 °F, 33260 tenths, and so becomes the error reading. The
    // cast to float keeps the comparison in single precision.
    int32_t celsius = scaledReading(static_cast<float>(celsiusToFahrenheit(reference)), 10);
    if (celsius < -32768 || celsius > 32767) celsius = 32767;
    ASSERT_EQ(readingFromWord(w, 10, AirTemp, 'C'), celsius) << w;
  }
}

// Words in the writer's own shape ("-12.5" in tenths, "612" in whole units, up to
// five digits) are read with integer arithmetic. For every one of them, in every
// unit, the reading and the outcome must be those of the general float conversion,
// which the same number with an exponent goes through.
TEST(DataFileValues, EveryWordInTheWritersShapeReadsAsTheGeneralConversion) {
  // Goes through the whole shape instead of samples, since a difference in rounding may show for a
  // few words only.
  struct Column {
    int32_t divisor;
    int channel;
    char unit;
  };
  // Includes both units for air temperature and both spellings of Celsius, because the unit
  // decides whether the integer path has to convert.
  const Column columns[] = {{10, Humidity, 'F'}, {10, AirTemp, 'F'},      {10, AirTemp, 'C'},
                            {10, DewPoint, 'c'}, {1, CarbonDioxide, 'C'}, {1, CarbonMonoxide, 'F'}};
  for (const Column& c : columns) {
    SCOPED_TRACE(testing::Message() << "divisor " << c.divisor << " channel " << c.channel << " unit " << c.unit);
    for (int32_t m = -99999; m <= 99999; ++m) {
      // The sign is written apart from the digits. Dividing -5 by 10 gives 0, and the minus sign
      // of -0.5 would be lost.
      const uint32_t magnitude = static_cast<uint32_t>(m < 0 ? -m : m);
      std::string word = m < 0 ? "-" : "";
      word += c.divisor == 10 ? std::to_string(magnitude / 10) + "." + std::to_string(magnitude % 10)
                              : std::to_string(magnitude);
      const ValueWordReading plain = readValueWord(word, c.divisor, c.channel, c.unit);
      // The suffix e0 multiplies by one: the value stays the same, but the word no longer has the
      // plain shape.
      const ValueWordReading general = readValueWord(word + "e0", c.divisor, c.channel, c.unit);
      ASSERT_EQ(plain.reading, general.reading) << word;
      ASSERT_EQ(plain.isNumber, general.isNumber) << word;
    }
  }
  // Near that shape, but not in it: read by the general conversion alone.
  struct Case {
    const char* word;
    int32_t divisor;
    int32_t reading;
    bool isNumber;
  };
  // Some are readable but lack a digit before or after the point, have a point where the divisor
  // is 1, or lack one where it is 10: 12.5 in whole units rounds to 13, and 612 in tenths is 6120.
  // Others have a digit too many and are numbers out of range. The rest have a sign or letter in
  // the wrong place and are no numbers.
  const Case near[] = {
      {"12.", 10, 120, true},       {".5", 10, 5, true},         {"-.5", 10, -5, true},
      {"-0.0", 10, 0, true},        {"0.05", 10, 1, true},       {"12345.6", 10, 32767, true},
      {"3276.7", 10, 32767, true},  {"3276.8", 10, 32767, true}, {"-3276.8", 10, -32768, true},
      {"-3276.9", 10, 32767, true}, {"12.5", 1, 13, true},       {"612", 10, 6120, true},
      {"00012", 1, 12, true},       {"123456", 1, 32767, true},  {"-", 10, 32767, false},
      {"-", 1, 32767, false},       {"1.2.3", 10, 32767, false}, {"1-2", 1, 32767, false},
      {"--1", 1, 32767, false},     {"1.x", 10, 32767, false},   {"x.5", 10, 32767, false},
  };
  for (const Case& c : near) {
    const ValueWordReading r = readValueWord(c.word, c.divisor, Humidity, 'F');
    EXPECT_EQ(r.reading, c.reading) << c.word << " / " << c.divisor;
    EXPECT_EQ(r.isNumber, c.isNumber) << c.word << " / " << c.divisor;
  }
}

// Every kind of blank, any run of them, and a word that ends where the line, its
// cut or the text ends must give the words that single spaces give (a record line
// is split in place up to the line end after it, or in a copy where there is none).
TEST(DataFileRead, RecordWordsAreFoundWhateverTheBlanks) {
  const std::string header = "   #97\r\nDate: x\r\nID= A\r\nSample_Rate= 00:00:30\r\nTotal_Records= 1\r\nUnit: F\r\n";
  const std::string plain = "1 2024-03-14 09:00:00 21.4 48.2 -10.1 14.8 0 612";
  const DataFileRead reference = read(header + plain + "\r\n");
  ASSERT_EQ(reference.outcome, DataFileOutcome::Ok) << reference.reason;
  std::string cutAtTheEnd = "1 2024-03-14 09:00:00 21.4 48.2 -10.1 14.8 0";
  // Fills up with blanks so that the last digit of 612 is the last character the reader keeps of a
  // line. In the last case a 9 follows directly: cut one character too late, the word would be
  // 6129, a valid reading that the comparison below would catch.
  cutAtTheEnd += std::string(kFileLineMax - cutAtTheEnd.size() - 3, ' ') + "612";
  ASSERT_EQ(cutAtTheEnd.size(), kFileLineMax);
  const std::string cases[] = {
      "    1  2024-03-14 09:00:00   21.4   48.2  -10.1   14.8      0    612 ",
      "1\t2024-03-14\t09:00:00\t21.4\t48.2\t-10.1\t14.8\t0\t612\t",
      "1\v2024-03-14\f09:00:00 \t\v\f 21.4\t \t48.2 -10.1 14.8 0 612",
      "1" + std::string(17, ' ') + "2024-03-14" + std::string(9, '\t') + "09:00:00 21.4 48.2 -10.1 14.8 0 612",
      "        1        2024-03-14        09:00:00        21.4 48.2 -10.1 14.8 0        612",
      cutAtTheEnd,
      cutAtTheEnd + "9 more words beyond the cut",
  };
  for (const std::string& line : cases) {
    // With the empty line end the last word runs up to the end of the text, so nothing after it
    // marks where it stops.
    for (const char* lineEnd : {"\r\n", "\n", "\r", ""}) {
      SCOPED_TRACE(line + " ended by " + std::to_string(std::string(lineEnd).size()) + " characters");
      const DataFileRead r = read(header + line + lineEnd);
      ASSERT_EQ(r.outcome, DataFileOutcome::Ok) << r.reason;
      ASSERT_EQ(r.recording.size(), 1);
      EXPECT_EQ(r.recording.clock(0), reference.recording.clock(0));
      for (int ch = 0; ch < kChannelCount; ++ch)
        EXPECT_EQ(r.recording.reading(ch, 0), reference.recording.reading(ch, 0)) << ch;
    }
  }
  // A control character that is no blank belongs to its word.
  const DataFileRead control = read(header +
                                    "1 2024-03-14 09:00:00 21.4\x01 48.2 -10.1 14.8 0 6\x1f"
                                    "12\r\n");
  // Both words with a control character inside are reported, though each holds digits. The literal
  // above is split after \x1f because a hexadecimal escape takes in every hex digit that follows,
  // and the 12 would become part of it.
  EXPECT_EQ(control.outcome, DataFileOutcome::PartlyUnreadable);
  EXPECT_EQ(control.reason, "2 values are not numbers, the first on line 7");
  ASSERT_EQ(control.recording.size(), 1);
  EXPECT_EQ(control.recording.reading(AirTemp, 0), 32767);
  EXPECT_EQ(control.recording.reading(Humidity, 0), 482);
  EXPECT_EQ(control.recording.reading(CarbonDioxide, 0), 32767);
}

// The writer formats numbers without printf; it must give what printf gives for
// the single-precision quotient, for every reading.
TEST(DataFileValues, NumberFieldsAreThoseOfPrintf) {
  // The divisor sets the number of decimals: none for 1, one for 10, two for 100, three for 1000.
  const std::pair<int32_t, const char*> formats[] = {
      {1, " %5.0f "}, {10, " %5.1f "}, {100, " %5.2f "}, {1000, " %5.3f "}};
  std::vector<int32_t> readings;
  // Stops at 32667, the last reading written as a number; from 32668 on the writer gives a code,
  // which printf would not. It starts well below the 16-bit range, as the function takes any
  // 32-bit value.
  for (int32_t r = -70000; r <= 32667; ++r) readings.push_back(r);
  // Numbers around seven digits and beyond what a float holds exactly. -16777217 has no float of
  // its own and becomes -16777216, and the writer must print that rounded value too.
  for (int32_t r : {-999999, -1000000, -1000001, -16777217, -123456789, INT32_MIN}) readings.push_back(r);
  for (const auto& [divisor, format] : formats) {
    for (int32_t r : readings) {
      char expected[64];
      // The quotient is taken in float and only then widened for printf. Dividing in double could
      // round the last decimal another way.
      std::snprintf(expected, sizeof expected, format,
                    static_cast<double>(static_cast<float>(r) / static_cast<float>(divisor)));
      std::string out;
      appendValueField(out, r, divisor);
      ASSERT_EQ(out, expected) << r << " / " << divisor;
    }
  }
}

TEST(DataFileWrite, RecordDatesAndTimesAreThoseOfTheClock) {
  // Each side of midnight, both for the first day and for 3187296000, which is 36890 whole days of
  // 86400 seconds, and the largest 32-bit value. After that the values jump back, so a date
  // wrongly carried over from the line before would show.
  const uint32_t values[] = {0, 86399, 86400, 86401, 3187295999u, 3187296000u, 4294967295u, 766'000'000u, 766'000'001u};
  LoggerDescription d;
  d.model = 96;
  std::vector<test::TestRecord> records;
  for (uint32_t v : values) records.push_back({v, {}});
  const Recording rec = test::recordingFromRecords(d, records);
  for (DateOrder order : {DateOrder::MonthDayYear, DateOrder::DayMonthYear, DateOrder::YearMonthDay}) {
    const std::vector<std::string> lines = recordLines(write(rec, order));
    ASSERT_EQ(lines.size(), std::size(values));
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const ClockText t = formatClockValue(values[i], order);
      // The record number takes five characters and two blanks, so the date starts at 7. Ten
      // characters of date, a blank and eight of time make 19.
      EXPECT_EQ(lines[i].substr(7, 19), std::string(t.date) + " " + t.time)
          << values[i] << " order " << dateOrderText(order);
    }
  }
}

// Files the reader must get through with a defined outcome.
TEST(DataFileRead, BadAndOddInputs) {
  const std::string rec1 = "    1  2024-03-14 09:00:00   21.4   48.2   10.1   14.8      0    612 ";
  const std::string rec2 = "    2  2024-03-14 09:00:30   21.5   48.0   10.1   14.9      0    615 ";
  const std::string rec3 = "    3  2024-03-14 09:01:00   21.5   47.9   10.0   14.8      1  E02 ";
  auto header = [](int total, const char* eol = "\r\n") {
    return "   #97" + std::string(eol) + "Date: x" + eol + "ID= ROOM-12" + eol + "Sample_Rate= 00:00:30" + eol +
           "Total_Records= " + std::to_string(total) + eol + "Unit: C" + eol;
  };
  struct Case {
    const char* name;
    std::string text;
    DataFileOutcome outcome;
    int records;
  };
  // 200 digits are far too large for a reading but still a number, so one such word gives an error
  // reading with outcome Ok. Two of them make the line longer than what is kept of it, and the
  // fields after them are lost.
  const std::string longWord(200, '7');
  // CR LF, LF, CR alone, and a run of CRs before an LF are one line end each. CR CR without an LF
  // and LF CR are two, which leaves an empty line between them. An empty line, or one with too few
  // fields, ends the records: the lines after it are not read, even if they are good, and the
  // count then falls short.
  const Case cases[] = {
      {"bare LF", header(3, "\n") + rec1 + "\n" + rec2 + "\n" + rec3 + "\n", DataFileOutcome::Ok, 3},
      {"CR only", header(3, "\r") + rec1 + "\r" + rec2 + "\r" + rec3 + "\r", DataFileOutcome::Ok, 3},
      {"no line end at the end", header(2) + rec1 + "\r\n" + rec2, DataFileOutcome::Ok, 2},
      {"empty line ends the records", header(3) + rec1 + "\r\n\r\n" + rec2 + "\r\n" + rec3 + "\r\n",
       DataFileOutcome::CountMismatch, 1},
      {"LF CR is two line ends", header(3) + rec1 + "\n\r" + rec2 + "\r\n" + rec3 + "\r\n",
       DataFileOutcome::CountMismatch, 1},
      {"short line ends the records", header(3) + rec1 + "\r\n    2  2024-03-14 09:00:30   21.5\r\n" + rec3 + "\r\n",
       DataFileOutcome::CountMismatch, 1},
      {"more lines than announced", header(2) + rec1 + "\r\n" + rec2 + "\r\n" + rec3 + "\r\n",
       DataFileOutcome::CountMismatch, 3},
      {"record number not a number", header(1) + "    x  2024-03-14 09:00:00 1 2 3 4 5 6\r\n",
       DataFileOutcome::CountMismatch, 0},
      {"CR CR LF, a CR LF file converted once more",
       header(3, "\r\r\n") + rec1 + "\r\r\n" + rec2 + "\r\r\n" + rec3 + "\r\r\n", DataFileOutcome::Ok, 3},
      {"CR CR CR LF", header(2, "\r\r\r\n") + rec1 + "\r\r\r\n" + rec2, DataFileOutcome::Ok, 2},
      {"CR CR alone is an empty line", header(3, "\r") + rec1 + "\r\r" + rec2 + "\r" + rec3 + "\r",
       DataFileOutcome::CountMismatch, 1},
      {"header only", header(0), DataFileOutcome::Ok, 0},
      {"header only, records announced", header(3), DataFileOutcome::CountMismatch, 0},
      {"header cut short", "   #97\r\nDate: x\r\nID= A\r\n", DataFileOutcome::CountMismatch, 0},
      {"over-long line", header(1) + rec1 + std::string(300, ' ') + "junk\r\n", DataFileOutcome::Ok, 1},
      {"over-long value word", header(1) + "1 2024-03-14 09:00:00 " + longWord + " 1 1 1 1 1\r\n", DataFileOutcome::Ok,
       1},
      // Cut at 278 characters, the line keeps too few fields.
      {"fields beyond the line length", header(1) + "1 2024-03-14 09:00:00 " + longWord + longWord + " 1 1 1 1 1\r\n",
       DataFileOutcome::CountMismatch, 0},
      {"values out of range", header(1) + "1 2024-03-14 09:00:00 1e99 -1e99 1e-99 1e30 E 99999999\r\n",
       DataFileOutcome::Ok, 1},
      {"values nan inf", header(1) + "1 2024-03-14 09:00:00 nan inf -inf 1e99 NaN 1e-99\r\n",
       DataFileOutcome::PartlyUnreadable, 1},
      {"binary in a record", header(1) + "1 2024-03-14 09:00:00 \x01\x02 \xff\xfe 1 1 1 1\r\n",
       DataFileOutcome::PartlyUnreadable, 1},
      {"NUL bytes", header(1) + std::string("1 2024-03-14 09:00:00 1\0 1 1 1 1 1\r\n", 37),
       DataFileOutcome::PartlyUnreadable, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const DataFileRead r = read(c.text);
    EXPECT_EQ(r.outcome, c.outcome) << r.reason;
    // The reason is empty exactly when the outcome is Ok.
    EXPECT_EQ(r.reason.empty(), c.outcome == DataFileOutcome::Ok) << r.reason;
    EXPECT_TRUE(r.hasRecording());
    EXPECT_EQ(r.recording.size(), c.records);
    EXPECT_EQ(r.recording.model(), 97);
  }
}

TEST(DataFileRead, OddFieldsGetDefinedValues) {
  // The record numbers 17 and 9 are out of order, the first date runs on into letters, the first
  // hour is good and the second is not, and the interval has three digits of hours.
  const std::string text =
      "   #97\r\nDate: x\r\nID= ABCDEFGHIJKLMNOP\r\nSample_Rate= 100:00:05\r\nTotal_Records= 2\r\nUnit:    F\r\n"
      "  17  2024-03-14XXXX 09:00:00 nan inf 1e99 -1e99 E 1e-99\r\n"
      "   9  14-03-2024 25:00:00 3276.8 0 0 0 0 0\r\n";
  const DataFileRead r = read(text);
  ASSERT_EQ(r.outcome, DataFileOutcome::PartlyUnreadable);
  // Each record counts once for its date and time together. Only nan and inf count as values that
  // are not numbers: 1e99, -1e99 and 3276.8 are out of range and E is an error code, so they turn
  // into error readings without being reported.
  EXPECT_EQ(r.reason,
            "2 dates or times could not be read, the first on line 7; 2 values are not numbers, the first on line 7");
  EXPECT_TRUE(r.hasRecording());
  const Recording& rec = r.recording;
  EXPECT_EQ(rec.description().id, "ABCDEFGHIJK");  // cut to 11 characters
  // 100 hours are 360000 seconds, plus 5. Hours are not limited to two digits or to a day.
  EXPECT_EQ(rec.description().sampleInterval, 360005);
  EXPECT_EQ(rec.description().unit, 'F');
  EXPECT_EQ(rec.clock(0), 0);  // the over-long date word does not parse
  EXPECT_EQ(rec.clock(1), 0);  // a bad hour
  for (int ch : {AirTemp, Humidity, DewPoint, WetBulb}) EXPECT_EQ(rec.reading(ch, 0), 32767) << ch;
  EXPECT_EQ(rec.reading(CarbonMonoxide, 0), 32767);
  EXPECT_EQ(rec.reading(CarbonDioxide, 0), 0);
  EXPECT_EQ(rec.reading(AirTemp, 1), 32767);
  const std::string again = write(rec);
  // Numbered by position, not by the file's number.
  const std::vector<std::string> lines = recordLines(again);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].substr(0, 7), "    1  ");
  EXPECT_EQ(lines[1].substr(0, 7), "    2  ");
  // The long interval keeps its hours when written again.
  EXPECT_NE(again.find("Sample_Rate= 100:00:05\r\n"), std::string::npos);
}

// An empty date or ID is accepted silently, while the interval, the total and the unit must each
// be readable. An interval needs all three of its parts, so 1:2 is refused as a whole.
TEST(DataFileRead, UnreadableHeaderValuesKeepTheirDefaults) {
  const std::string text = "   #98\r\nDate:\r\nID=\r\nSample_Rate= 1:2\r\nTotal_Records= many\r\nUnit:\r\n";
  const DataFileRead r = read(text);
  // Never a plain success: the header no longer says what the records are.
  ASSERT_EQ(r.outcome, DataFileOutcome::PartlyUnreadable);
  EXPECT_EQ(r.reason,
            "header line 4 (Sample_Rate=) cannot be read; header line 5 (Total_Records=) cannot be read; "
            "header line 6 (Unit:) cannot be read");
  LoggerDescription expected;
  expected.model = 98;
  // Compares the whole description with a default one in which only the model is set. The
  // announced count stays 0, which fits a file without records, so the reason says nothing about
  // the count.
  EXPECT_EQ(r.recording.description(), expected);
  // Spells the defaults out: the comparison above would pass just as well if they were changed.
  EXPECT_EQ(expected.id, "---------");
  EXPECT_EQ(expected.sampleInterval, 1);
  EXPECT_EQ(expected.announcedCount, 0);
  EXPECT_EQ(expected.unit, 'C');
  // Hours too large in either direction must be refused. Wrapping around in 32 bits would give a
  // believable but wrong interval.
  for (const char* rate : {"999999999999:00:00", "-999999999999:00:00", "aa:bb:cc"}) {
    const DataFileRead withRate =
        read(std::string("   #98\r\nx\r\nx\r\nSample_Rate= ") + rate + "\r\nTotal_Records= 0\r\nUnit: C\r\n");
    ASSERT_EQ(withRate.outcome, DataFileOutcome::PartlyUnreadable);
    EXPECT_EQ(withRate.reason, "header line 4 (Sample_Rate=) cannot be read");
    EXPECT_EQ(withRate.recording.description().sampleInterval, 1) << rate;
  }
}

// Every error reading keeps its code in a Celsius file: the temperature columns,
// whose numbers are converted, write the code itself (32667 is "E100", where
// converting it gave "1797.1", read back as E99). Fahrenheit files write 32667 as
// the number "3266.7", as they always have.
TEST(DataFileWrite, ErrorReadingsKeepTheirCodeInEveryUnit) {
  for (char unit : {'C', 'c', 'F'}) {
    SCOPED_TRACE(testing::Message() << "unit " << unit);
    LoggerDescription d;
    d.model = 97;
    d.unit = unit;
    std::vector<test::TestRecord> records;
    // All 101 error readings, from E100 at 32667 to E00 at 32767.
    for (int32_t raw = kErrorReadingFrom; raw <= 32767; ++raw) {
      test::TestRecord r;
      r.clock = static_cast<int32_t>(766'000'000 + records.size() * 30);
      r.readings.fill(raw);
      records.push_back(r);
    }
    d.announcedCount = static_cast<int32_t>(records.size());
    const Recording original = test::recordingFromRecords(d, records);
    const std::string text = write(original);
    const std::vector<std::string> lines = recordLines(text);
    ASSERT_EQ(lines.size(), records.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
      // Every channel of a record was filled with the same value, so the first one stands for the
      // whole line.
      const int32_t raw = records[i].readings[0];
      char code[16];
      // At least two digits: 32765 gives E02, and 32667 gives E100 with three.
      std::snprintf(code, sizeof code, "E%02d", static_cast<int>(32767 - raw));
      // Tair, RH, DP, WBT, CO, CO2.
      std::vector<std::string> expected(6, code);
      // The first error reading is the one exception. A Fahrenheit file writes it as a number in
      // every column, a Celsius file only in humidity and the two gas columns, which are not
      // converted.
      if (raw == kErrorReadingFrom && unit == 'F')
        expected = {"3266.7", "3266.7", "3266.7", "3266.7", "32667", "32667"};
      if (raw == kErrorReadingFrom && unit != 'F') expected = {"E100", "3266.7", "E100", "E100", "32667", "32667"};
      std::string fields;
      // No padding is needed here: each expected word is a code, which gets none, or fills the
      // five characters by itself.
      for (const std::string& e : expected) fields += " " + e + " ";
      // The values begin after the number field of 7 characters, the 19 of date and time, and one
      // blank.
      EXPECT_EQ(lines[i].substr(27), fields) << raw;
    }
    const DataFileRead back = read(text);
    ASSERT_EQ(back.outcome, DataFileOutcome::Ok) << back.reason;
    ASSERT_EQ(back.recording.size(), original.size());
    for (int i = 0; i < original.size(); ++i)
      for (int ch : {AirTemp, Humidity, DewPoint, WetBulb, CarbonMonoxide, CarbonDioxide})
        ASSERT_EQ(back.recording.reading(ch, i), original.reading(ch, i)) << "record " << i << " channel " << ch;
    EXPECT_EQ(write(back.recording), text);
    // The CSV shows the same codes, in every unit.
    std::string csv;
    ASSERT_TRUE(writeCsv(csv, original, DateOrder::YearMonthDay));
    // The CSV differs from the data file for 32667: it shows E100 for each channel, also in
    // Fahrenheit and in the columns that are not temperatures.
    EXPECT_NE(csv.find(",Tair E100; RH E100; DP E100; WBT E100; CO E100; CO2 E100\r\n"), std::string::npos) << csv;
  }
}

// An ID is the logger's bytes and comes back whole: blanks inside it, and control
// characters written as escapes so that line 3 stays one line.
TEST(DataFileId, EveryIdReadsBackWithItsRecords) {
  struct Case {
    std::string id;
    const char* line;  // line 3 as written
  };
  // Control characters become \x and two hex digits; so do blanks at either end, which the reader
  // would otherwise strip. A backslash is written as \x5C only where it would itself start such an
  // escape: \x41 needs it, \x4 does not. In \\x0d only the second backslash does. Bytes above 7F
  // are written as they are.
  const Case cases[] = {
      {"ROOM-12", "ID= ROOM-12"},
      {"LAB 3", "ID= LAB 3"},
      {"A B  C", "ID= A B  C"},
      {"x\ry", "ID= x\\x0Dy"},
      {"\n", "ID= \\x0A"},
      {"a\tb\x7f", "ID= a\\x09b\\x7F"},
      {std::string("\0z", 2), "ID= \\x00z"},
      {" lead", "ID= \\x20lead"},
      {"trail  ", "ID= trail\\x20\\x20"},
      {"   ", "ID= \\x20\\x20\\x20"},
      {"back\\slash", "ID= back\\slash"},
      {"\\x41", "ID= \\x5Cx41"},
      {"\\x4", "ID= \\x4"},
      {"\\x4\r", "ID= \\x4\\x0D"},
      {"\\\\x0d", "ID= \\\\x5Cx0d"},
      {"CAF\xe9", "ID= CAF\xe9"},
      {"ABCDEFGHIJK", "ID= ABCDEFGHIJK"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    LoggerDescription d;
    d.model = 96;
    d.unit = 'F';
    d.id = c.id;
    d.announcedCount = 3;
    // Fahrenheit keeps the readings free of rounding, so the text written again can be compared
    // byte for byte. In the last record the readings not given are 0.
    const Recording original = test::recordingFromRecords(
        d,
        {{766'000'000, {10, 0, 0, 0, 0, 1, 400, 0}}, {766'000'030, {11, 0, 0, 0, 0, 2, 401, 0}}, {766'000'060, {12}}});
    const std::string text = write(original);
    // Looking for the line together with the line ends on both sides shows that the ID neither
    // broke its line nor left anything behind it.
    EXPECT_NE(text.find(std::string("\r\n") + c.line + "\r\n"), std::string::npos) << text;
    const DataFileRead back = read(text);
    ASSERT_EQ(back.outcome, DataFileOutcome::Ok) << back.reason;
    EXPECT_EQ(back.recording.description(), original.description());
    ASSERT_EQ(back.recording.size(), 3);
    EXPECT_EQ(back.recording.reading(CarbonDioxide, 1), 401);
    EXPECT_EQ(write(back.recording), text);
  }
  // Read to the end of the line, blanks at either end aside, and cut to its length.
  const std::string rest = "\r\nSample_Rate= 00:00:30\r\nTotal_Records= 0\r\nUnit: F\r\n";
  // The limit of 11 characters counts the blanks inside: A B C D E F is exactly that long, and the
  // G is dropped. An ID of blanks alone counts as none and leaves the default.
  for (const auto& [line, id] : {std::pair{"ID= LAB 3  \t", "LAB 3"}, std::pair{"ID=\t  LAB 3", "LAB 3"},
                                 std::pair{"ID= A B C D E F G", "A B C D E F"}, std::pair{"ID=   ", "---------"}}) {
    const DataFileRead r = read(std::string("   #96\r\nDate: x\r\n") + line + rest);
    EXPECT_EQ(r.outcome, DataFileOutcome::Ok) << line;
    EXPECT_EQ(r.recording.description().id, id) << line;
  }
}

// A file written before IDs were escaped: the CR in its ID ends line 3, and every
// header line after it is one line off. It is no data file read "Ok" with none of
// its records: the header is named as unreadable.
TEST(DataFileRead, AHeaderShiftedByALineEndInTheIdIsNoSuccess) {
  const std::string text =
      "   #97\r\nDate: 2024-03-15\r\nID= x\ry\r\nSample_Rate= 00:00:30\r\nTotal_Records= 2\r\nUnit: C\r\n"
      "    1  2024-03-14 09:00:00   21.4   48.2   10.1   14.8      0    612 \r\n"
      "    2  2024-03-14 09:00:30   21.5   48.0   10.1   14.9      0    615 \r\n";
  const DataFileRead r = read(text);
  EXPECT_EQ(r.outcome, DataFileOutcome::PartlyUnreadable);
  EXPECT_EQ(r.reason, "header line 4 (Sample_Rate=) cannot be read; header line 5 (Total_Records=) cannot be read");
  EXPECT_TRUE(r.hasRecording());
  // With a count that does not match as well, both are said, the header first.
  const DataFileRead counted =
      read("   #96\r\nDate: x\r\nID= A\r\nSample_Rate= 00:00:30\r\nTotal_Records= 2x\r\nUnit: F\r\n");
  EXPECT_EQ(counted.outcome, DataFileOutcome::PartlyUnreadable);
  // 2x is reported as unreadable, yet its leading 2 is still held against the records found. An
  // unreadable header decides the outcome even when the count is wrong too.
  EXPECT_EQ(counted.reason, "header line 5 (Total_Records=) cannot be read; 0 of 2 announced records");
}

// The status reply's interval is a signed 16-bit number; whatever the recording
// holds, the header line brings it back.
TEST(DataFileRead, EveryIntervalComesBack) {
  struct Case {
    int32_t rate;
    const char* line;
  };
  // The seconds are split by division that cuts toward zero, so each part carries the sign: -3725
  // is -1 hour, -2 minutes and -5 seconds. The reader adds the parts up again, which must also
  // work at both ends of the 32-bit range.
  const Case cases[] = {
      {0, "Sample_Rate= 00:00:00"},
      {-1, "Sample_Rate= 00:00:-1"},
      {-3725, "Sample_Rate= -1:-2:-5"},
      {-32768, "Sample_Rate= -9:-6:-8"},
      {360000, "Sample_Rate= 100:00:00"},
      {INT32_MAX, "Sample_Rate= 596523:14:07"},
      {INT32_MIN, "Sample_Rate= -596523:-14:-8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rate);
    LoggerDescription d;
    d.sampleInterval = c.rate;
    // Without records the default announced count of 0 is right, so the outcome depends on the
    // header lines alone.
    const std::string first = write(test::recordingFromRecords(d, {}));
    EXPECT_NE(first.find(std::string("\r\n") + c.line + "\r\n"), std::string::npos) << first;
    const DataFileRead r = read(first);
    ASSERT_EQ(r.outcome, DataFileOutcome::Ok);
    EXPECT_EQ(r.recording.description().sampleInterval, c.rate);
    EXPECT_EQ(write(r.recording), first);
  }
}

// A file is read in the date order its own dates show; the given order decides
// only what they leave open.
TEST(DataFileRead, DatesAreReadInTheOrderTheFileShows) {
  // Announces as many records as there are dates, so that a date read wrongly is the only thing
  // that can spoil the outcome.
  auto fileWith = [](const char* saved, std::vector<const char*> dates) {
    std::string t = std::string("   #96\r\nDate: ") + saved +
                    "\r\nID= x\r\nSample_Rate= 00:00:30\r\nTotal_Records= " + std::to_string(dates.size()) +
                    "\r\nUnit: F\r\n";
    for (std::size_t i = 0; i < dates.size(); ++i) t += std::to_string(i + 1) + " " + dates[i] + " 10:00:00 1 1 1\r\n";
    return t;
  };
  const int32_t mar5 = clockOf("2024-03-05", "10:00:00", DateOrder::YearMonthDay);
  const int32_t may3 = clockOf("2024-05-03", "10:00:00", DateOrder::YearMonthDay);
  const int32_t mar25 = clockOf("2024-03-25", "10:00:00", DateOrder::YearMonthDay);
  struct Case {
    const char* name;
    std::string text;
    DateOrder given;
    std::vector<int32_t> clocks;
  };
  const Case cases[] = {
      {"year first, read as day first",
       fileWith("x", {"2024-03-05", "2024-03-25"}),
       DateOrder::DayMonthYear,
       {mar5, mar25}},
      {"year first, read as month first", fileWith("x", {"2024-03-05"}), DateOrder::MonthDayYear, {mar5}},
      {"day first shown by a later record",
       fileWith("x", {"05-03-2024", "25-03-2024"}),
       DateOrder::MonthDayYear,
       {mar5, mar25}},
      {"month first shown by a later record",
       fileWith("x", {"03-05-2024", "03-25-2024"}),
       DateOrder::DayMonthYear,
       {mar5, mar25}},
      {"day first shown by line 2", fileWith("15-03-2024", {"05-03-2024"}), DateOrder::MonthDayYear, {mar5}},
      {"month first shown by line 2", fileWith("03-15-2024", {"05-03-2024"}), DateOrder::DayMonthYear, {may3}},
      {"the records go before line 2",
       fileWith("2024-03-15", {"05-03-2024", "25-03-2024"}),
       DateOrder::YearMonthDay,
       {mar5, mar25}},
      {"left open: the given order", fileWith("x", {"05-03-2024"}), DateOrder::DayMonthYear, {mar5}},
      {"left open: the given order, month first",
       fileWith("01-02-2024", {"05-03-2024"}),
       DateOrder::MonthDayYear,
       {may3}},
      // The year is last, but the setting has it first: month first, the default.
      {"year last, the setting year first", fileWith("x", {"05-03-2024"}), DateOrder::YearMonthDay, {may3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const DataFileRead r = read(c.text, c.given);
    EXPECT_EQ(r.outcome, DataFileOutcome::Ok) << r.reason;
    ASSERT_EQ(r.recording.size(), static_cast<int>(c.clocks.size()));
    for (int i = 0; i < r.recording.size(); ++i)
      EXPECT_EQ(r.recording.clock(i), c.clocks[static_cast<std::size_t>(i)]) << i;
  }

  // Dates of mixed orders: the first that decides wins, the others are reported.
  const DataFileRead mixed =
      read(fileWith("x", {"05-03-2024", "25-03-2024", "2024-03-05", "03-25-2024"}), DateOrder::YearMonthDay);
  EXPECT_EQ(mixed.outcome, DataFileOutcome::PartlyUnreadable);
  EXPECT_TRUE(mixed.hasRecording());
  EXPECT_EQ(mixed.reason, "2 dates or times could not be read, the first on line 9");
  ASSERT_EQ(mixed.recording.size(), 4);
  EXPECT_EQ(mixed.recording.clock(1), mar25);
  EXPECT_EQ(mixed.recording.clock(2), 0);
  EXPECT_EQ(mixed.recording.clock(3), 0);
}

// What cannot be read is counted, its first line named, and the read is no plain
// success; records keep their places.
TEST(DataFileRead, UnreadableDatesTimesAndValuesAreReported) {
  const std::string header =
      "   #96\r\nDate: 2024-03-15\r\nID= A\r\nSample_Rate= 00:00:30\r\nTotal_Records= 4\r\nUnit: F\r\n";
  // Begins with a blank and ends with CR LF, so a record number put in front makes it a complete
  // line.
  const std::string good = " 2024-03-14 09:00:00 70.1 612 1\r\n";
  struct Case {
    const char* name;
    std::string records;
    DataFileOutcome outcome;
    const char* reason;
  };
  const Case cases[] = {
      {"a value that is not a number",
       "1" + good + "2 2024-03-14 09:00:30 abc 612 1\r\n3" + good + "4 2024-03-14 09:01:30 70.1 6x2 1\r\n",
       DataFileOutcome::PartlyUnreadable, "2 values are not numbers, the first on line 8"},
      {"one value", "1" + good + "2" + good + "3" + good + "4 2024-03-14 09:01:30 70.1 612 --\r\n",
       DataFileOutcome::PartlyUnreadable, "1 value is not a number, the first on line 10"},
      {"dates and times",
       "1 2024-02-30 09:00:00 70.1 612 1\r\n2" + good + "3 2024-03-14 9h 70.1 612 1\r\n4 2024-13-01 09:00:00 1 1 1\r\n",
       DataFileOutcome::PartlyUnreadable, "3 dates or times could not be read, the first on line 7"},
      {"both", "1 2024-03-14 24:00:00 x 612 1\r\n2" + good + "3" + good + "4" + good, DataFileOutcome::PartlyUnreadable,
       "1 date or time could not be read, the first on line 7; 1 value is not a number, the first on line 7"},
      {"with a count that does not match", "1 2024-03-14 09:00:00 x 612 1\r\n", DataFileOutcome::CountMismatch,
       "1 of 4 announced records; 1 value is not a number, the first on line 7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const DataFileRead r = read(header + c.records);
    EXPECT_EQ(r.outcome, c.outcome);
    EXPECT_EQ(r.reason, c.reason);
    EXPECT_TRUE(r.hasRecording());
  }
  // The first case again, now for what was stored: its faulty values are in records 2 and 4, and
  // the records around them keep their places.
  const DataFileRead r = read(header + cases[0].records);
  ASSERT_EQ(r.recording.size(), 4);
  EXPECT_EQ(r.recording.reading(AirTemp, 1), 32767);  // an error reading, not 0
  // The highest and lowest values pass over the error reading, so the unreadable word does not
  // show as a peak of 3276.7.
  EXPECT_EQ(r.recording.highest(AirTemp), 701);
  EXPECT_EQ(r.recording.lowest(AirTemp), 701);
  EXPECT_EQ(r.recording.reading(CarbonMonoxide, 3), 32767);
  EXPECT_EQ(recordLines(write(r.recording))[1].substr(27, 5), " E00 ");  // written back as E00
}

// A file that ends inside its header is cut short: never a plain success.
TEST(DataFileRead, AMissingHeaderLineIsNamed) {
  const std::string lines[] = {"   #97", "Date: 2024-03-15", "ID= ROOM-12", "Sample_Rate= 00:00:30",
                               "Total_Records= 0"};
  // Entry n - 1 names line n + 1, the first one missing when n lines are there.
  const char* reasons[] = {"header line 2 (Date:) missing", "header line 3 (ID=) missing",
                           "header line 4 (Sample_Rate=) missing", "header line 5 (Total_Records=) missing",
                           "header line 6 (Unit:) missing"};
  std::string text;
  for (int n = 1; n <= 5; ++n) {
    text += lines[n - 1];
    // With or without a line end after the last line there the result is the same: a closing line
    // end does not count as the start of another, empty line.
    for (const char* end : {"", "\r\n"}) {
      SCOPED_TRACE(text + end);
      const DataFileRead r = read(text + end);
      // Holds for five lines too, although the announced 0 records match those found: the missing
      // line alone rules out Ok.
      EXPECT_EQ(r.outcome, DataFileOutcome::CountMismatch);
      EXPECT_EQ(r.reason, reasons[n - 1]);
      EXPECT_EQ(r.recording.model(), 97);
      EXPECT_TRUE(r.recording.empty());
    }
    text += "\r\n";
  }
  // Present but empty or unreadable lines are not missing (their values keep defaults).
  const DataFileRead noUnit = read(text + "\r\n");
  EXPECT_EQ(noUnit.outcome, DataFileOutcome::PartlyUnreadable);
  EXPECT_EQ(noUnit.reason, "header line 6 (Unit:) cannot be read");
}

TEST(DataFileRead, NotDataFilesGiveNoRecording) {
  struct Case {
    const char* name;
    std::string text;
  };
  const Case cases[] = {
      {"model 95", "   #95\r\nDate: x\r\n"},
      {"model 100", "   #100\r\n"},
      {"huge model", "   #99999999999999999999\r\n"},
      {"negative model", "   #-97\r\n"},
      {"no number", "   #\r\n"},
      {"not a data file", "hello world\r\n"},
      {"binary", std::string("\x00\x01\x02\xff\xfe\r\n\x80", 9)},
      {"empty first line", "\r\n   #97\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const DataFileRead r = read(c.text);
    EXPECT_EQ(r.outcome, DataFileOutcome::NotDataFile);
    EXPECT_FALSE(r.hasRecording());
    EXPECT_EQ(r.reason, "not a data file: line 1 carries no model code");
    EXPECT_TRUE(r.recording.empty());
    EXPECT_EQ(r.recording.description(), LoggerDescription{});
  }
  const DataFileRead empty = read("");
  EXPECT_EQ(empty.outcome, DataFileOutcome::NotDataFile);
  EXPECT_EQ(empty.reason, "not a data file: the file is empty");
  EXPECT_TRUE(empty.recording.empty());
}

// Paths that are no regular file are refused at once: a named pipe without a
// writer would block the open, a device like /dev/zero would never end.
TEST(DataFileRead, FilesThatCannotBeReadSayWhy) {
  ScratchDir dir;
  const std::string missing = dir.file("missing.txt");
  const std::string fifo = dir.file("pipe.txt");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string linkToFifo = dir.file("link.txt");
  // A link is judged by what it leads to, so a link to the pipe must be refused as the pipe is.
  std::filesystem::create_symlink(fifo, linkToFifo);
  struct Case {
    std::string path;
    std::string reason;
  };
  // The system's messages are fetched and not written out, as their wording differs between C
  // libraries.
  const Case cases[] = {
      {missing, std::generic_category().message(ENOENT)},
      {dir.path().string(), std::generic_category().message(EISDIR)},
      {fifo, "not a regular file (a named pipe)"},
      {linkToFifo, "not a regular file (a named pipe)"},
      {"/dev/zero", "not a regular file (a character device)"},
      {"/dev/null", "not a regular file (a character device)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const DataFileRead r = readDataFileAt(c.path, DateOrder::YearMonthDay);
    EXPECT_EQ(r.outcome, DataFileOutcome::CannotRead);
    EXPECT_FALSE(r.hasRecording());
    EXPECT_EQ(r.reason, c.reason);
    EXPECT_TRUE(r.recording.empty());
  }
  EXPECT_FALSE(ScratchDir::exists(missing));  // never created
}

TEST(DataFileWrite, EmptyRecordingGivesSixHeaderLinesThatOpenCleanly) {
  // A default recording has model 99, an ID of nine dashes, an interval of one second and unit C,
  // which fixes the defaults in the text as well.
  const std::string text = write(Recording{}, DateOrder::DayMonthYear, "15-03-2024");
  EXPECT_EQ(text,
            "   #99\r\nDate: 15-03-2024\r\nID= ---------\r\nSample_Rate= 00:00:01\r\nTotal_Records= 0\r\nUnit: C\r\n");
  const DataFileRead r = read(text);
  EXPECT_EQ(r.outcome, DataFileOutcome::Ok);
  EXPECT_EQ(r.recording.size(), 0);
}

// A file holds as many records as its lines, more than a logger's memory too (an
// archive's history written out); the count it announces is held to them.
TEST(DataFileRead, ReadsEveryRecordHoweverMany) {
  // The total is 64 bits wide and apart from the number of lines, so a file can announce far more
  // than it holds.
  auto fileWith = [](int64_t total, int lines) {
    std::string t = "   #96\r\nDate: x\r\nID= x\r\nSample_Rate= 00:00:01\r\nTotal_Records= " + std::to_string(total) +
                    "\r\nUnit: F\r\n";
    for (int i = 0; i < lines; ++i)
      t += std::to_string(i + 1) + " 2024-03-14 09:00:00 1.0 2 " + std::to_string(i % 30000) + "\r\n";
    return t;
  };
  struct Case {
    int64_t announced;
    int lines;
    DataFileOutcome outcome;
    const char* reason;
  };
  // kMaxRecords is 32000, the size of a logger's memory. Neither one record more nor 43200 is an
  // error, as long as the announced count agrees.
  const Case cases[] = {
      {kMaxRecords, kMaxRecords, DataFileOutcome::Ok, ""},
      {kMaxRecords + 1, kMaxRecords + 1, DataFileOutcome::Ok, ""},
      {43200, 43200, DataFileOutcome::Ok, ""},
      {kMaxRecords, kMaxRecords + 5, DataFileOutcome::CountMismatch, "32005 of 32000 announced records"},
      {43200, 43199, DataFileOutcome::CountMismatch, "43199 of 43200 announced records"},
      // A count no file of these bytes can hold reserves no memory for it.
      {2'000'000'000, 3, DataFileOutcome::CountMismatch, "3 of 2000000000 announced records"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.announced) + " announced, " + std::to_string(c.lines) + " lines");
    const DataFileRead r = read(fileWith(c.announced, c.lines));
    EXPECT_EQ(r.outcome, c.outcome);
    EXPECT_EQ(r.reason, c.reason);
    ASSERT_EQ(r.recording.size(), c.lines);
    // The last value is the position modulo 30000, which stays below the error readings. For 43200
    // lines it is 43199 - 30000 = 13199, so a record lost or out of place shows here.
    EXPECT_EQ(r.recording.reading(CarbonDioxide, c.lines - 1), (c.lines - 1) % 30000);
  }
}

TEST(DataFileRead, AMonthOfRecordsRoundTripsByteForByte) {
  // 43200 records a minute apart, every channel of model 99 moving, a few errors;
  // in Fahrenheit, which the file holds as the logger's readings.
  constexpr int kMonth = 43200;
  LoggerDescription d = test::describe(99, 'F', 60);
  d.id = "MONTH-1";
  d.announcedCount = kMonth;
  RecordingBuilder b(d);
  for (int i = 0; i < kMonth; ++i) {
    ChannelReadings r{};
    // Every 997th record, the first among them, holds 32767, which is written as E00. The others
    // run from 15.0 to 54.9.
    r[AirTemp] = i % 997 == 0 ? kErrorReadingFrom + 100 : 150 + i % 400;
    r[Humidity] = 300 + i % 600;
    r[CarbonMonoxide] = i % 50;
    r[CarbonDioxide] = 400 + i % 1200;
    b.append(clockOf("2024-01-01", "00:00:00", DateOrder::YearMonthDay) + 60 * i, r);
  }
  const Recording month = b.finish();
  const std::string text = write(month);
  const DataFileRead r = read(text);
  ASSERT_EQ(r.outcome, DataFileOutcome::Ok) << r.reason;
  ASSERT_EQ(r.recording.size(), kMonth);
  EXPECT_EQ(r.recording.description(), month.description());
  // The first and the last record, and the two on either side of a logger's 32000. The comparison
  // of the whole text below covers the rest.
  for (int i : {0, kMaxRecords - 1, kMaxRecords, kMonth - 1}) {
    EXPECT_EQ(r.recording.clock(i), month.clock(i)) << i;
    for (int ch = 0; ch < kChannelCount; ++ch) EXPECT_EQ(r.recording.reading(ch, i), month.reading(ch, i)) << i;
  }
  EXPECT_EQ(write(r.recording), text);
}

TEST(DataFileRead, TheDateOrderIsJudgedFromRecordsBeyondALoggersMemory) {
  // Day-first dates that only a record past the 32000th tells apart from month-first.
  std::string t = "   #96\r\nDate: x\r\nID= x\r\nSample_Rate= 00:00:01\r\nTotal_Records= 40001\r\nUnit: F\r\n";
  // 5 March and 3 May are both possible for these dates, and the order given to the reader would
  // make them 3 May.
  for (int i = 0; i < 40000; ++i) t += std::to_string(i + 1) + " 05-03-2024 10:00:00 1 1 1\r\n";
  t += "40001 25-03-2024 10:00:00 1 1 1\r\n";
  const DataFileRead r = read(t, DateOrder::MonthDayYear);
  ASSERT_EQ(r.outcome, DataFileOutcome::Ok) << r.reason;
  // Record 40001 has a 25 in front and so turns the first 40000 into 5 March.
  EXPECT_EQ(r.recording.clock(0), clockOf("2024-03-05", "10:00:00", DateOrder::YearMonthDay));
  EXPECT_EQ(r.recording.clock(40000), clockOf("2024-03-25", "10:00:00", DateOrder::YearMonthDay));
}

TEST(DataFileWrite, SaveReplacesTheFileAndKeepsItsPermissions) {
  ScratchDir dir;
  const DataFileRead r = readDataFileAt(kExamplePath, DateOrder::YearMonthDay);
  ASSERT_EQ(r.outcome, DataFileOutcome::Ok);
  const std::string path = dir.file("out.txt");
  writeText(path, "old content");
  // Neither the 0644 a new file commonly gets nor the 0600 of a temporary file made by mkstemp, so
  // the check below shows that the old mode was carried over.
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  std::string error;
  ASSERT_TRUE(saveDataFile(path, r.recording, DateOrder::YearMonthDay, &error)) << error;
  EXPECT_EQ(readText(path), write(r.recording, DateOrder::YearMonthDay, todayDateText(DateOrder::YearMonthDay)));
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  // Nothing but the file is left in the folder.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(DataFileWrite, FailedSaveIsReportedAndLeavesTheOldFile) {
  ScratchDir dir;
  const Recording empty;
  std::string error;
  // A folder in the way, and a folder that does not exist: root cannot get past either.
  const std::string folder = dir.file("folder");
  std::filesystem::create_directory(folder);
  EXPECT_FALSE(saveDataFile(folder, empty, DateOrder::YearMonthDay, &error));
  // The error names the path that could not be written.
  EXPECT_NE(error.find(folder), std::string::npos) << error;
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  error.clear();
  EXPECT_FALSE(saveDataFile(dir.file("no/such/dir/out.txt"), empty, DateOrder::YearMonthDay, &error));
  EXPECT_FALSE(error.empty());

  // A write that runs out of room part way (as on a full disk).
  const std::string path = dir.file("kept.txt");
  writeText(path, "the old file");
  const DataFileRead r = readDataFileAt(kExamplePath, DateOrder::YearMonthDay);
  ASSERT_EQ(r.outcome, DataFileOutcome::Ok);
  rlimit old{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  // Going over the size limit raises SIGXFSZ, which ends the process by default. Ignored, it lets
  // the write fail with EFBIG, an error that saveDataFile can report. This must be in place before
  // the limit is lowered.
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  // Only the soft limit is lowered, since a process without privileges could not raise the hard
  // one again. The header takes 89 bytes and a record line about 70, so 100 bytes end inside the
  // first record.
  small.rlim_cur = 100;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  error.clear();
  // The result is kept, and the limit and the signal handler are put back before anything is
  // checked: the limit holds for every file the process writes, also one that takes the test
  // output.
  const bool saved = saveDataFile(path, r.recording, DateOrder::YearMonthDay, &error);
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(saved);
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(readText(path), "the old file");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}),
            2);  // the folder and the file: no temporary left
}

}  // namespace
}  // namespace dl
