// Which settings file is used when none is named, and the ports' devices written
// back into the file that was read.
#include "files/settings_location.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "files/ini_file.h"
#include "files/port_device_write_back.h"
#include "files/settings.h"
#include "tests/support/scratch_files.h"

namespace dl {
namespace {

using test::readText;
using test::writeText;

// A home folder, a configuration folder and a program folder, all in one scratch
// folder; each local.ini is created only when a case asks for it.
class SettingsLookup : public ::testing::Test {
 protected:
  test::ScratchDir dir;
  std::string home = dir.file("home");
  std::string config = dir.file("config");
  std::string program = dir.file("bin");
  std::string userFile = config + "/datalogger/local.ini";
  std::string homeFile = home + "/.config/datalogger/local.ini";
  std::string besideFile = program + "/local.ini";

  void SetUp() override {
    for (const std::string& d : {home + "/.config/datalogger", config + "/datalogger", program})
      std::filesystem::create_directories(d);
  }
  SettingsEnvironment env() const { return {config.c_str(), home.c_str()}; }
};

TEST(UserSettingsPath, FromXdgConfigHomeElseHome) {
  struct Case {
    const char* xdg;
    const char* home;
    std::string expected;
  };
  const Case cases[] = {
      {"/x/conf", "/home/u", "/x/conf/datalogger/local.ini"},
      {"/x/conf/", "/home/u", "/x/conf/datalogger/local.ini"},
      {nullptr, "/home/u", "/home/u/.config/datalogger/local.ini"},
      {"", "/home/u/", "/home/u/.config/datalogger/local.ini"},
      // A relative XDG_CONFIG_HOME is not to be used.
      {"conf", "/home/u", "/home/u/.config/datalogger/local.ini"},
      {"conf", nullptr, ""},
      {nullptr, "", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(userSettingsPath({c.xdg, c.home}), c.expected) << (c.xdg ? c.xdg : "(unset)");
}

TEST_F(SettingsLookup, NamedThenUserThenBesideTheProgram) {
  // Neither file yet: the user's, where the user would create it.
  EXPECT_EQ(chooseSettingsPath({}, program, env()), userFile);
  writeText(besideFile, "[General]\n");
  EXPECT_EQ(chooseSettingsPath({}, program, env()), besideFile);
  EXPECT_EQ(chooseSettingsPath({}, program + "/", env()), besideFile);
  writeText(userFile, "[General]\n");
  EXPECT_EQ(chooseSettingsPath({}, program, env()), userFile);
  // A named file wins even when it does not exist.
  EXPECT_EQ(chooseSettingsPath(dir.file("named.ini"), program, env()), dir.file("named.ini"));
  // Without XDG_CONFIG_HOME the folder is ~/.config; its file is not there, so the
  // one beside the program is used.
  EXPECT_EQ(chooseSettingsPath({}, program, {nullptr, home.c_str()}), besideFile);
  writeText(homeFile, "[General]\n");
  EXPECT_EQ(chooseSettingsPath({}, program, {nullptr, home.c_str()}), homeFile);
  // No user folder at all: beside the program.
  EXPECT_EQ(chooseSettingsPath({}, program, {}), besideFile);
}

TEST_F(SettingsLookup, AUserFileThatCannotBeReadIsStillTheOneUsed) {
  writeText(besideFile, "[General]\n");
  // A folder where the file should be: the reader says why it is not used, rather
  // than the file beside the program being taken in its place.
  std::filesystem::create_directories(userFile);
  EXPECT_EQ(chooseSettingsPath({}, program, env()), userFile);
  std::filesystem::remove(userFile);
  std::filesystem::create_symlink(dir.file("nowhere"), userFile);
  EXPECT_EQ(chooseSettingsPath({}, program, env()), userFile);
}

TEST_F(SettingsLookup, TheFoundFileIsReadAndThePortWrittenBackIntoIt) {
  writeText(besideFile, "[COMPort]\nCOMPortNo = 2\n[DataLoggerSET]\nSampleRate = 2\n[General]\nDate Format = Y-M-D\n");
  writeText(userFile, "[COMPort]\nCOMPortNo = 5\n[DataLoggerSET]\nSampleRate = 2\n[General]\nDate Format = D-M-Y\n");
  const std::string besideBefore = readText(besideFile);
  const std::string path = chooseSettingsPath({}, program, env());
  Settings s;
  ASSERT_TRUE(readSettingsFile(path, s).fileRead);
  EXPECT_EQ(s.portNumber, 5);
  EXPECT_EQ(s.dateOrder, DateOrder::DayMonthYear);
  s.portNumber = 7;
  writeBackSettingsAndDevicesFile(path, s);
  EXPECT_NE(readText(userFile).find("COMPortNo = 7"), std::string::npos) << readText(userFile);
  EXPECT_EQ(readText(besideFile), besideBefore);
}

// The ports' devices go into [COMPort] like items written by hand.
class DeviceWriteBack : public ::testing::Test {
 protected:
  test::ScratchDir dir;
  std::string path = dir.file("local.ini");

  Settings readBack() const {
    Settings s;
    readSettingsFile(path, s);
    return s;
  }
};

TEST_F(DeviceWriteBack, AMappedDeviceIsAddedOrReplacedAndKeptOnTheNextRead) {
  const std::string text =
      "; my ports\n[COMPort]\nCOMPortNo = 3\nCOM2 = /dev/ttyS9\n\n[DataLoggerSET]\nSampleRate = 2\n\n"
      "[General]\nDate Format = Y-M-D\n";
  writeText(path, text);
  Settings s = readBack();
  // Unchanged settings leave the file exactly as it is.
  EXPECT_TRUE(writeBackSettingsAndDevicesFile(path, s).problems.empty());
  EXPECT_EQ(readText(path), text);

  s.portDevices[2] = "/dev/ttyUSB0";
  s.portDevices[5] = "/dev/serial/by-id/usb-Adapter_1234-if00-port0";
  writeBackSettingsAndDevicesFile(path, s);
  const std::string after = readText(path);
  EXPECT_NE(after.find("; my ports\n"), std::string::npos) << after;
  EXPECT_NE(after.find("COM2 = /dev/ttyUSB0\n"), std::string::npos) << after;
  EXPECT_NE(after.find("COM5 = /dev/serial/by-id/usb-Adapter_1234-if00-port0\n"), std::string::npos) << after;
  EXPECT_EQ(readBack(), s);
}

TEST_F(DeviceWriteBack, ThePortNumberAndTheDevicesInOneWrite) {
  writeText(path, "[COMPort]\nCOMPortNo = 3\n[DataLoggerSET]\nSampleRate = 2\n[General]\nDate Format = Y-M-D\n");
  Settings s = readBack();
  s.portNumber = 4;
  s.portDevices[4] = "/dev/ttyACM0";
  EXPECT_TRUE(writeBackSettingsAndDevicesFile(path, s).fileRead);
  const Settings back = readBack();
  EXPECT_EQ(back.portNumber, 4);
  EXPECT_EQ(back.portDevices[4], "/dev/ttyACM0");
}

TEST_F(DeviceWriteBack, ALongItemCutWhenReadIsLeftAsWritten) {
  const std::string longPath = "/dev/serial/by-id/" + std::string(400, 'x');
  const std::string text = "[COMPort]\nCOMPortNo = 3\nCOM1 = " + longPath + "\n[DataLoggerSET]\nSampleRate = 2\n";
  writeText(path, text);
  const Settings s = readBack();
  ASSERT_EQ(s.portDevices[1].size(), kPathMax);
  writeBackSettingsAndDevicesFile(path, s);
  EXPECT_EQ(readText(path), text);
}

TEST_F(DeviceWriteBack, OnlyAFileThatWasReadIsWritten) {
  Settings s;
  s.portDevices[1] = "/dev/ttyUSB0";
  // Missing: nothing is created, and the problem is the plain write-back's.
  SettingsFileResult r = writeBackSettingsAndDevicesFile(path, s);
  EXPECT_FALSE(r.fileRead);
  ASSERT_EQ(r.problems.size(), 1u);
  EXPECT_EQ(r.problems[0], "ERROR 601: Error reading ini file !");
  EXPECT_FALSE(test::ScratchDir::exists(path));
  // A file without sections is left as it is.
  writeText(path, "just text\n");
  r = writeBackSettingsAndDevicesFile(path, s);
  EXPECT_EQ(readText(path), "just text\n");
  EXPECT_EQ(r.problems, writeBackSettingsFile(path, s).problems);
}

}  // namespace
}  // namespace dl
