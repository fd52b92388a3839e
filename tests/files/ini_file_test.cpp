/*
 * Checks that IniFile finds values by section and key and writes its content back in a settled
 * layout. Text enters through parse or readFile, is queried with value and intValue, may be
 * changed with setInt, and leaves through text(), whose result is compared byte for byte. Each
 * test builds its own IniFile, so the tests can run in any order.
 */
#include "files/ini_file.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/scratch_files.h"

namespace dl {
namespace {

const std::string kExample = test::readText(std::string(DL_FIXTURES) + "/local_example.ini");

IniFile parsed(const std::string& text) {
  IniFile ini;
  ini.parse(text);
  return ini;
}

TEST(IniFile, ReadsTheExampleAndWritesItBackUnchanged) {
  // An empty example would make the closing comparison with text() prove nothing, so the test
  // stops here.
  ASSERT_FALSE(kExample.empty());
  IniFile ini;
  ASSERT_TRUE(ini.readFile(std::string(DL_FIXTURES) + "/local_example.ini"));
  EXPECT_EQ(ini.sectionCount(), 3);
  EXPECT_EQ(ini.itemCount("General"), 3);
  EXPECT_EQ(ini.itemCount("COMPort"), 1);
  EXPECT_EQ(ini.itemCount("Nowhere"), 0);
  // The fatal form is needed because the next line dereferences the pointer, which is null for an
  // absent key.
  ASSERT_NE(ini.value("General", "File Save Path"), nullptr);
  EXPECT_EQ(*ini.value("General", "File Save Path"), "D:\\LoggerData");  // raw: no escapes
  EXPECT_EQ(ini.value("General", "Default Unit"), nullptr);
  int32_t port = 0;
  EXPECT_TRUE(ini.intValue("COMPort", "COMPortNo", port));
  EXPECT_EQ(port, 3);
  EXPECT_EQ(ini.text(), kExample);
}

TEST(IniFile, NamesIgnoreLetterCaseAndValuesStayRaw) {
  const IniFile ini = parsed("[comport]\r\n  comportno=5  \r\n[General]\r\nFile Save Path = \"C:\\a b\" ; x\r\n");
  int32_t port = 0;
  EXPECT_TRUE(ini.intValue("COMPort", "COMPortNo", port));
  EXPECT_EQ(port, 5);
  // Only the blanks around the value go; the quotes and the trailing "; x" belong to it and are
  // not taken for a comment.
  EXPECT_EQ(*ini.value("GENERAL", "file save path"), "\"C:\\a b\" ; x");
}

TEST(IniFile, IntegerItems) {
  struct Case {
    const char* value;
    bool ok;
    int32_t result;
  };
  // Blanks around one optional sign and decimal digits are accepted, so " +7 " gives 7. Trailing
  // text or a value beyond int32_t, such as 99999999999, fails as a whole instead of being cut
  // short.
  const Case cases[] = {{"3", true, 3},     {" +7 ", true, 7},  {"-2", true, -2}, {"2147483647", true, INT32_MAX},
                        {"abc", false, 0},  {"3abc", false, 0}, {"", false, 0},   {"99999999999", false, 0},
                        {"0x10", false, 0}, {"+-1", false, 0},  {"1 2", false, 0}};
  for (const Case& c : cases) {
    const IniFile ini = parsed(std::string("[S]\nk = ") + c.value + "\n");
    // No case yields -99, so finding it afterwards shows that a failed read left the caller's
    // variable untouched.
    int32_t v = -99;
    EXPECT_EQ(ini.intValue("S", "k", v), c.ok) << c.value;
    EXPECT_EQ(v, c.ok ? c.result : -99) << c.value;
  }
  int32_t v = -99;
  EXPECT_FALSE(parsed("[S]\n").intValue("S", "k", v));
  EXPECT_EQ(v, -99);
}

// Sections and items come out sorted, and a comment moves with what follows it: "; ports" goes up
// with [COMPort]. The opening comment, set off by a blank line, stays on top, and non-item lines
// stay in their section. Only the item that was set gets new spacing, "COMPortNo = 7", while COM3
// keeps its own. Setting an item in an absent section creates that section.
TEST(IniFile, WritesSortedAndKeepsEverythingElse) {
  const std::string in =
      "\xEF\xBB\xBF; settings of the logger program\r\n"
      "\r\n"
      "[General]\r\n"
      "File Save Path=D:\\Data\r\n"
      "; the order of dates\r\n"
      "Date Format = D-M-Y\r\n"
      "Mystery=1\r\n"
      "this line is no item\r\n"
      "\r\n"
      "; ports\r\n"
      "[COMPort]\r\n"
      "COM3=/dev/ttyUSB0\r\n"
      "COMPortNo=3\r\n"
      "\r\n"
      "[Unknown]\r\n"
      "b = 2\r\n"
      "a = 1\r\n"
      "; last words\r\n";
  IniFile ini = parsed(in);
  ini.setInt("COMPort", "COMPortNo", 7);
  ini.setInt("DataLoggerSET", "SampleRate", 2);
  const std::string expected =
      "\xEF\xBB\xBF; settings of the logger program\r\n"
      "\r\n"
      "; ports\r\n"
      "[COMPort]\r\n"
      "COM3=/dev/ttyUSB0\r\n"
      "COMPortNo = 7\r\n"
      "\r\n"
      "[DataLoggerSET]\r\n"
      "SampleRate = 2\r\n"
      "\r\n"
      "[General]\r\n"
      "; the order of dates\r\n"
      "Date Format = D-M-Y\r\n"
      "File Save Path=D:\\Data\r\n"
      "Mystery=1\r\n"
      "this line is no item\r\n"
      "\r\n"
      "[Unknown]\r\n"
      "a = 1\r\n"
      "b = 2\r\n"
      "; last words\r\n";
  EXPECT_EQ(ini.text(), expected);
}

TEST(IniFile, SectionNamedTwiceIsOneSection) {
  IniFile ini = parsed("[A]\nx=1\n[B]\ny=2\n[a]\nz=3\n");
  EXPECT_EQ(ini.sectionCount(), 2);
  EXPECT_EQ(ini.itemCount("A"), 2);
  EXPECT_EQ(*ini.value("A", "z"), "3");
  // z joins x under the first spelling of the name, and a blank line now separates the sections.
  EXPECT_EQ(ini.text(), "[A]\nx=1\nz=3\n\n[B]\ny=2\n");
}

// Writing what was read and written is a fixed point: nothing drifts from one
// write-back to the next, whatever the file held.
TEST(IniFile, WritingIsStable) {
  const char* inputs[] = {
      "",
      "\xEF\xBB\xBF",
      "no sections at all\nx=1\n\n",
      "x=1\n[S]\na=1\n",
      "; top\n[B]\nb=1\n\n\n; about A\n[A]\na=1\n; tail\n\n; more\n",
      "[S]\r\n[T]\r\n\r\n",
      "[S]\rk=1\r\r\n",
      "[ ]\n[]\n[x\n=5\n[S]\n=6\n k = \n",
      "[B]\n; lead\n\n; lead2\nb=1\n[A]\nz=1\ny=1\nz=2\n",
      "head\n\n[Z]\n; z\n[A]\n",
      "\n\xEF\xBB\xBF; comment that starts with a byte-order mark\n[S]\n",
  };
  for (const char* in : inputs) {
    // The first write may reorder the input, so the second write is compared with the first, not
    // with the input.
    const std::string once = parsed(in).text();
    EXPECT_EQ(parsed(once).text(), once) << in;
  }
}

TEST(IniFile, ReadFailures) {
  test::ScratchDir dir;
  IniFile ini;
  EXPECT_FALSE(ini.readFile(dir.file("missing.ini")));
  EXPECT_FALSE(ini.readFile(dir.path().string()));  // a folder
  // One byte over the limit is the smallest size that must be refused.
  test::writeText(dir.file("big.ini"), std::string(kIniFileMaxBytes + 1, ';'));
  EXPECT_FALSE(ini.readFile(dir.file("big.ini")));
  test::writeText(dir.file("empty.ini"), "");
  EXPECT_TRUE(ini.readFile(dir.file("empty.ini")));
  EXPECT_EQ(ini.sectionCount(), 0);
}

}  // namespace
}  // namespace dl
