#include "files/settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "tests/files/recording_ui.h"
#include "tests/files/test_files.h"

namespace dl {
namespace {

using test::readText;
using test::writeText;

class SettingsTest : public ::testing::Test {
 protected:
  test::ScratchDir dir;
  test::RecordingUi ui;
  Settings settings;
  std::string path = dir.file("local.ini");

  SettingsTest() { settings.iniPathName = path; }

  void load(IniMode mode, bool quiet = false) {
    ui.calls.clear();
    load_iniFile(settings, mode, ui, quiet);
  }
  std::string popup(const std::string& text) const { return "popup [" + path + "] " + text; }
  ino_t inode() const {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
  }
};

TEST_F(SettingsTest, ReadsTheExampleAndLeavesAnUnchangedFileAlone) {
  const std::string example = readText(std::string(DL_FIXTURES) + "/local_example.ini");
  writeText(path, example);
  load(IniMode::Read);
  EXPECT_TRUE(ui.calls.empty());
  EXPECT_EQ(settings.portNo, 3);
  EXPECT_EQ(settings.lpSampleRate, 2);
  EXPECT_EQ(settings.sLocal.dateFormat, 2);
  EXPECT_EQ(settings.sLocal.savePath, "D:\\LoggerData");
  EXPECT_EQ(settings.sLocal.retrievePath, "D:\\LoggerData");

  const ino_t before = inode();
  load(IniMode::WriteBack);
  EXPECT_TRUE(ui.calls.empty());
  EXPECT_EQ(inode(), before);  // not rewritten
  EXPECT_EQ(readText(path), example);
}

TEST_F(SettingsTest, WritesBackAChangedPortAndSampleRateOnly) {
  writeText(path,
            "; hand-edited\n\n[General]\nDate Format = d-m-y\nFile Save Path = /home/me/data\n\n"
            "[COMPort]\nCOMPortNo = 20\nCOM5 = /dev/ttyUSB0\n\n[DataLoggerSET]\nSampleRate = 2\n\n[Extra]\nkeep = me\n");
  load(IniMode::Read);
  EXPECT_EQ(settings.portNo, 20);  // taken as read; start-up checks the range
  EXPECT_EQ(settings.sLocal.dateFormat, 1);
  EXPECT_EQ(settings.comPortDevice[5], "/dev/ttyUSB0");
  EXPECT_EQ(portDevicePath(settings, 5), "/dev/ttyUSB0");
  EXPECT_EQ(portDevicePath(settings, 6), "/dev/ttyS5");

  settings.portNo = 3;
  settings.lpSampleRate = 9;
  settings.sLocal.dateFormat = 2;  // changed during the run; [General] is never written
  load(IniMode::WriteBack);
  EXPECT_TRUE(ui.calls.empty());
  EXPECT_EQ(readText(path),
            "; hand-edited\n\n[COMPort]\nCOM5 = /dev/ttyUSB0\nCOMPortNo = 3\n\n[DataLoggerSET]\nSampleRate = 9\n\n"
            "[Extra]\nkeep = me\n\n[General]\nDate Format = d-m-y\nFile Save Path = /home/me/data\n");
  EXPECT_EQ(settings.sLocal.dateFormat, 1);  // the exit pass applies the file's order again
}

TEST_F(SettingsTest, FileProblemsShowTheirPopups) {
  struct Case {
    const char* name;
    const char* text;  // nullptr: no file
    std::vector<std::string> popups;
  };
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
    std::remove(path.c_str());
    if (c.text) writeText(path, c.text);
    for (IniMode mode : {IniMode::Read, IniMode::WriteBack}) {
      load(mode);
      std::vector<std::string> expected;
      for (const std::string& p : c.popups) expected.push_back(popup(p));
      EXPECT_EQ(ui.calls, expected);
      load(mode, /*quiet=*/true);
      EXPECT_TRUE(ui.calls.empty());
    }
    if (!c.text) EXPECT_FALSE(test::ScratchDir::exists(path));  // never created
  }
}

TEST_F(SettingsTest, OnlyCOMPortStillRemembersThePort) {
  writeText(path, "[COMPort]\nCOMPortNo = 4\n");
  load(IniMode::Read);
  EXPECT_EQ(settings.portNo, 4);
  EXPECT_EQ(settings.lpSampleRate, 2);
  settings.portNo = 6;
  settings.lpSampleRate = 5;  // no [DataLoggerSET] items: not written
  load(IniMode::WriteBack);
  EXPECT_EQ(readText(path), "[COMPort]\nCOMPortNo = 6\n");
}

TEST_F(SettingsTest, DateFormatTexts) {
  const std::pair<const char*, int> cases[] = {{"Y-M-D", 2}, {"y-m-d", 2}, {"D-M-Y", 1}, {"d-M-y", 1},
                                               {"M-D-Y", 0}, {"YYYY-MM-DD", 0}, {"", 0}};
  for (const auto& [text, order] : cases) {
    writeText(path, std::string("[General]\nDate Format = ") + text + "\n");
    settings.sLocal.dateFormat = 1;
    load(IniMode::Read, true);
    EXPECT_EQ(settings.sLocal.dateFormat, order) << text;
  }
}

TEST_F(SettingsTest, MissingOrUnreadableItemsKeepTheirValues) {
  writeText(path,
            "[General]\nDefault Unit = F\n[COMPort]\nCOMPortNo = three\n[DataLoggerSET]\nSampleRate=\n");
  settings.sLocal.dateFormat = 1;
  settings.sLocal.savePath = "/kept";
  load(IniMode::Read);
  EXPECT_TRUE(ui.calls.empty());
  EXPECT_EQ(settings.portNo, 0);
  EXPECT_EQ(settings.lpSampleRate, 2);
  EXPECT_EQ(settings.sLocal.dateFormat, 1);
  EXPECT_EQ(settings.sLocal.savePath, "/kept");
  // At exit the unreadable numbers are replaced by the values in use.
  settings.portNo = 3;
  load(IniMode::WriteBack);
  EXPECT_EQ(readText(path),
            "[COMPort]\nCOMPortNo = 3\n\n[DataLoggerSET]\nSampleRate = 2\n\n[General]\nDefault Unit = F\n");
}

TEST_F(SettingsTest, OverLongPathsAreCut) {
  const std::string longPath = "/" + std::string(300, 'a');
  // A two-byte character straddling the cut is left out whole.
  const std::string utf8Path = std::string(258, 'b') + "\xC3\xA9" + "tail";
  writeText(path, "[General]\nFile Save Path = " + longPath + "\nFile Retrieve Path = " + utf8Path +
                      "\n[COMPort]\nCOM1 = " + longPath + "\n");
  load(IniMode::Read);
  EXPECT_EQ(settings.sLocal.savePath, longPath.substr(0, kPathMax));
  EXPECT_EQ(settings.sLocal.retrievePath, std::string(258, 'b'));
  EXPECT_EQ(settings.comPortDevice[1].size(), kPathMax);
}

TEST_F(SettingsTest, ByteOrderMarkAndWindowsLineEnds) {
  writeText(path, "\xEF\xBB\xBF[General]\r\nDate Format=Y-M-D\r\n[COMPort]\r\nCOMPortNo=4\r\n");
  load(IniMode::Read);
  EXPECT_EQ(settings.portNo, 4);
  EXPECT_EQ(settings.sLocal.dateFormat, 2);
  settings.portNo = 5;
  load(IniMode::WriteBack);
  EXPECT_EQ(readText(path), "\xEF\xBB\xBF[COMPort]\r\nCOMPortNo = 5\r\n\r\n[General]\r\nDate Format=Y-M-D\r\n");
}

}  // namespace
}  // namespace dl
