/*
 * Reads ini files into a Settings and writes changed values back, comparing the fields, the
 * reported problems and the whole text of the file. The fixture's tests share one pattern: write a
 * file, read it, change fields, write back, read the text again. Reading fills an existing
 * Settings and leaves fields without a usable item alone, so what a test sets beforehand is part
 * of the case. The parsed-file functions are also tested on an IniFile in memory, without a disk
 * file.
 */
#include "files/settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "files/ini_file.h"
#include "tests/support/scratch_files.h"

namespace dl {
namespace {

using test::readText;
using test::writeText;

// Holds one file path and one Settings for a whole test. read() and writeBack() both work on that
// pair and return just the problems; tests that also need fileRead or unusable call the functions
// directly.
class SettingsTest : public ::testing::Test {
 protected:
  // Has to stay above path, whose initialiser uses it: members are initialised in order of
  // declaration.
  test::ScratchDir dir;
  Settings settings;
  std::string path = dir.file("local.ini");

  std::vector<std::string> read() { return readSettingsFile(path, settings).problems; }
  std::vector<std::string> writeBack() { return writeBackSettingsFile(path, settings).problems; }
  // Gives 0 when the file cannot be looked up.
  ino_t inode() const {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
  }
};

TEST_F(SettingsTest, ReadsTheExampleAndLeavesAnUnchangedFileAlone) {
  const std::string example = readText(std::string(DL_FIXTURES) + "/local_example.ini");
  writeText(path, example);
  const SettingsFileResult r = readSettingsFile(path, settings);
  EXPECT_TRUE(r.fileRead);
  EXPECT_TRUE(r.problems.empty());
  EXPECT_EQ(settings.portNumber, 3);
  EXPECT_EQ(settings.sampleRate, 2);
  EXPECT_EQ(settings.dateOrder, DateOrder::YearMonthDay);
  // Backslashes are kept as they are written, not taken as escapes.
  EXPECT_EQ(settings.saveFolder, "D:\\LoggerData");
  EXPECT_EQ(settings.openFolder, "D:\\LoggerData");

  // A file replaced by a new one with the same text would pass the text comparison; its inode
  // number would give it away.
  const ino_t before = inode();
  const SettingsFileResult w = writeBackSettingsFile(path, settings);
  EXPECT_TRUE(w.fileRead);
  EXPECT_TRUE(w.problems.empty());
  EXPECT_EQ(inode(), before);  // not rewritten
  EXPECT_EQ(readText(path), example);
}

TEST_F(SettingsTest, WritesBackAChangedPortAndSampleRateOnly) {
  writeText(
      path,
      "; hand-edited\n\n[General]\nDate Format = d-m-y\nFile Save Path = /home/me/data\n\n"
      "[COMPort]\nCOMPortNo = 20\nCOM5 = /dev/ttyUSB0\n\n[DataLoggerSET]\nSampleRate = 2\n\n[Extra]\nkeep = me\n");
  EXPECT_TRUE(read().empty());
  EXPECT_EQ(settings.portNumber, 20);  // taken as read; start-up checks the range
  EXPECT_EQ(settings.dateOrder, DateOrder::DayMonthYear);
  EXPECT_EQ(settings.portDevices[5], "/dev/ttyUSB0");
  EXPECT_EQ(settings.portDevices[6], "");  // the platform's default device

  settings.portNumber = 3;
  settings.sampleRate = 9;
  settings.dateOrder = DateOrder::YearMonthDay;  // changed during the run; [General] is never written
  EXPECT_TRUE(writeBack().empty());
  // A rewritten file has its sections in order of name, so [General] moves from first to last, and
  // COMPortNo now follows COM5. The comment at the top, the COM5 item and the unrelated [Extra]
  // section survive.
  EXPECT_EQ(readText(path),
            "; hand-edited\n\n[COMPort]\nCOM5 = /dev/ttyUSB0\nCOMPortNo = 3\n\n[DataLoggerSET]\nSampleRate = 9\n\n"
            "[Extra]\nkeep = me\n\n[General]\nDate Format = d-m-y\nFile Save Path = /home/me/data\n");
}

TEST_F(SettingsTest, FileProblemsAreReportedInOrder) {
  struct Case {
    const char* name;
    const char* text;  // nullptr: no file
    std::vector<std::string> problems;
  };
  // A missing file or one without sections gives a single problem. Otherwise there is one problem
  // for each section without items, in the order General, COMPort, DataLoggerSET whatever the
  // order in the file; an absent section and an empty one are reported alike. An item outside any
  // section, like "x = 1", does not count.
  const Case cases[] = {
      {"no file", nullptr, {"ERROR 601: Error reading ini file !"}},
      {"empty file", "", {"ERROR 603: Error reading ini sections !"}},
      {"only comments", "; nothing\nx = 1\n", {"ERROR 603: Error reading ini sections !"}},
      {"only COMPort",
       "[COMPort]\nCOMPortNo = 4\n",
       {"ERROR 602: Error reading [General] items !", "ERROR 602: Error reading [DataLoggerSET] items !"}},
      {"empty sections",
       "[General]\n[COMPort]\n; none\n[DataLoggerSET]\n",
       {"ERROR 602: Error reading [General] items !", "ERROR 602: Error reading [COMPort] items !",
        "ERROR 602: Error reading [DataLoggerSET] items !"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears away the file of the case before, so that a case with a null text really starts
    // without one.
    std::remove(path.c_str());
    if (c.text) writeText(path, c.text);
    const SettingsFileResult r = readSettingsFile(path, settings);
    EXPECT_EQ(r.fileRead, c.text != nullptr);
    EXPECT_EQ(r.problems, c.problems);
    // The write-back has to report the same problems as the read did.
    const SettingsFileResult w = writeBackSettingsFile(path, settings);
    EXPECT_EQ(w.fileRead, c.text != nullptr);
    EXPECT_EQ(w.problems, c.problems);
    if (!c.text) {
      EXPECT_FALSE(test::ScratchDir::exists(path));  // never created
    }
  }
}

// A settings file that is there but cannot be used is told apart from a missing
// one; either way the defaults apply and nothing is written.
TEST_F(SettingsTest, AFileThatCannotBeUsedSaysWhy) {
  // Opening a pipe without a writer normally blocks, so a reader that does not check the kind of
  // file first would hang here.
  const std::string fifo = dir.file("pipe.ini");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string folder = dir.file("folder.ini");
  ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
  const std::string big = dir.file("big.ini");
  // The filler alone is as long as the limit, so the two lines before it put the file 24 bytes
  // over. They hold a valid port, which must not be picked up.
  writeText(big, "[COMPort]\nCOMPortNo = 4\n" + std::string(kIniFileMaxBytes, ';'));
  struct Case {
    std::string path;
    std::string unusable;
  };
  // An empty text stands for a missing file; that is the one difference between it and the others,
  // as all five report error 601.
  const Case cases[] = {
      {dir.file("missing.ini"), ""},
      {fifo, "not a regular file (a named pipe)"},
      {folder, "Is a directory"},
      {"/dev/zero", "not a regular file (a character device)"},
      {big, "File too large (over 1048576 bytes)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    Settings s;
    const SettingsFileResult r = readSettingsFile(c.path, s);
    EXPECT_FALSE(r.fileRead);
    EXPECT_EQ(r.problems, std::vector<std::string>{"ERROR 601: Error reading ini file !"});
    EXPECT_EQ(r.unusable, c.unusable);
    EXPECT_EQ(s, Settings{});
    // Gives the write-back something to change, so that leaving the file alone is not just the
    // result of equal settings.
    s.portNumber = 9;
    const SettingsFileResult w = writeBackSettingsFile(c.path, s);
    EXPECT_FALSE(w.fileRead);
    EXPECT_EQ(w.problems, r.problems);
    EXPECT_EQ(w.unusable, c.unusable);
  }
  EXPECT_TRUE(test::ScratchDir::exists(fifo));
  EXPECT_FALSE(test::ScratchDir::exists(dir.file("missing.ini")));
  writeText(path, "[COMPort]\nCOMPortNo = 4\n");
  EXPECT_EQ(readSettingsFile(path, settings).unusable, "");
}

TEST_F(SettingsTest, OnlyCOMPortStillRemembersThePort) {
  writeText(path, "[COMPort]\nCOMPortNo = 4\n");
  read();
  EXPECT_EQ(settings.portNumber, 4);
  // No item was read for the rate, so this is the default.
  EXPECT_EQ(settings.sampleRate, 2);
  settings.portNumber = 6;
  settings.sampleRate = 5;  // no [DataLoggerSET] items: not written
  writeBack();
  EXPECT_EQ(readText(path), "[COMPort]\nCOMPortNo = 6\n");
}

// Letter case does not matter, but the whole text has to match: "YYYY-MM-DD" is not "Y-M-D" and
// falls to month first, as does an empty value.
TEST_F(SettingsTest, DateFormatTexts) {
  const std::pair<const char*, DateOrder> cases[] = {
      {"Y-M-D", DateOrder::YearMonthDay}, {"y-m-d", DateOrder::YearMonthDay}, {"D-M-Y", DateOrder::DayMonthYear},
      {"d-M-y", DateOrder::DayMonthYear}, {"M-D-Y", DateOrder::MonthDayYear}, {"YYYY-MM-DD", DateOrder::MonthDayYear},
      {"", DateOrder::MonthDayYear}};
  for (const auto& [text, order] : cases) {
    writeText(path, std::string("[General]\nDate Format = ") + text + "\n");
    // Set to a value other than month first, so the last rows show that an unknown text changes
    // the order rather than leaving it.
    settings.dateOrder = DateOrder::DayMonthYear;
    read();
    EXPECT_EQ(settings.dateOrder, order) << text;
  }
}

// An item that is missing, is not a number or has no value leaves its field alone and is no
// problem, as long as its section has items. The fields set before the read differ from what the
// file could give, so keeping them is visible.
TEST_F(SettingsTest, MissingOrUnreadableItemsKeepTheirValues) {
  writeText(path, "[General]\nDefault Unit = F\n[COMPort]\nCOMPortNo = three\n[DataLoggerSET]\nSampleRate=\n");
  settings.dateOrder = DateOrder::DayMonthYear;
  settings.saveFolder = "/kept";
  EXPECT_TRUE(read().empty());
  EXPECT_EQ(settings.portNumber, 0);
  EXPECT_EQ(settings.sampleRate, 2);
  EXPECT_EQ(settings.dateOrder, DateOrder::DayMonthYear);
  EXPECT_EQ(settings.saveFolder, "/kept");
  // At exit the unreadable numbers are replaced by the values in use.
  settings.portNumber = 3;
  EXPECT_TRUE(writeBack().empty());
  EXPECT_EQ(readText(path),
            "[COMPort]\nCOMPortNo = 3\n\n[DataLoggerSET]\nSampleRate = 2\n\n[General]\nDefault Unit = F\n");
}

TEST_F(SettingsTest, OverLongPathsAreCut) {
  const std::string longPath = "/" + std::string(300, 'a');
  // A two-byte character straddling the cut is left out whole.
  const std::string utf8Path = std::string(258, 'b') + "\xC3\xA9" + "tail";
  // Both [General] paths and a port's device are cut to kPathMax bytes. In the second path, 258
  // b's leave room for only one byte of the two-byte character; keeping that byte would end the
  // path in broken UTF-8.
  writeText(path, "[General]\nFile Save Path = " + longPath + "\nFile Retrieve Path = " + utf8Path +
                      "\n[COMPort]\nCOM1 = " + longPath + "\n");
  read();
  EXPECT_EQ(settings.saveFolder, longPath.substr(0, kPathMax));
  EXPECT_EQ(settings.openFolder, std::string(258, 'b'));
  EXPECT_EQ(settings.portDevices[1].size(), kPathMax);
}

TEST_F(SettingsTest, ByteOrderMarkAndWindowsLineEnds) {
  writeText(path, "\xEF\xBB\xBF[General]\r\nDate Format=Y-M-D\r\n[COMPort]\r\nCOMPortNo=4\r\n");
  read();
  EXPECT_EQ(settings.portNumber, 4);
  EXPECT_EQ(settings.dateOrder, DateOrder::YearMonthDay);
  settings.portNumber = 5;
  writeBack();
  // The byte order mark stays in front and the added blank line ends in CR LF like the rest. Only
  // the changed item takes the " = " spacing; "Date Format=Y-M-D" stays as typed.
  EXPECT_EQ(readText(path), "\xEF\xBB\xBF[COMPort]\r\nCOMPortNo = 5\r\n\r\n[General]\r\nDate Format=Y-M-D\r\n");
}

// The parsed-file halves: the write-back changes only what differs, and says so.
TEST(SettingsIni, WriteBackTellsWhetherItChangedTheFile) {
  IniFile ini;
  ini.parse("[General]\nDate Format = Y-M-D\n[COMPort]\nCOMPortNo = 4\n[DataLoggerSET]\nSampleRate = 2\n");
  Settings s;
  std::vector<std::string> problems;
  readSettingsIni(ini, s, &problems);
  EXPECT_TRUE(problems.empty());
  // The settings just read from this IniFile have nothing to change in it.
  EXPECT_FALSE(writeBackSettingsIni(ini, s, &problems));
  s.sampleRate = 7;
  EXPECT_TRUE(writeBackSettingsIni(ini, s, &problems));
  int32_t rate = 0;
  EXPECT_TRUE(ini.intValue("DataLoggerSET", "SampleRate", rate));
  EXPECT_EQ(rate, 7);
  // The rate of 7 is already in the IniFile from the call before, so a second write-back with the
  // same settings reports no change.
  EXPECT_FALSE(writeBackSettingsIni(ini, s, nullptr));  // problems may go unheard
  EXPECT_TRUE(problems.empty());
}

}  // namespace
}  // namespace dl
