// The program's start-up: the port number it settles on, and the hint it gives when
// the ports are refused.
#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>
#include <array>
#include <string>

#include "app/gui/datalogger_app.h"
#include "ui/window/main_window.h"
#include "app/gui/port_permission_hint.h"
#include "gui_test_support.h"
#include "link/link.h"
#include "session/session.h"

namespace dl {
namespace {

TEST(StartUp, PortNumberOutsideOneToSixteenBecomesThree) {
  for (int configured : {0, 17, -1, 16, 1}) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString ini = test::writeSettings(dir.filePath("local.ini"), configured, {});
    ASSERT_FALSE(ini.isEmpty());
    test::ScriptedDialogs dialogs;
    DataloggerApp app(ini.toStdString(), dialogs);
    app.startUp();
    const int expected = configured >= 1 && configured <= 16 ? configured : 3;
    EXPECT_EQ(app.settings().portNumber, expected) << configured;
    EXPECT_EQ(app.link().currentPort(), expected) << configured;
    // Start-up leaves the cleared state behind it.
    EXPECT_EQ(app.session().recording().model(), 99) << configured;
    EXPECT_EQ(app.session().source(), RecordingSource::None) << configured;
    EXPECT_EQ(app.link().state().phase, LinkPhase::Idle) << configured;
  }
}

TEST(StartUp, ASettingsFileThatCannotBeUsedIsSaidOnTheStatusLine) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  test::ScriptedDialogs dialogs;
  DataloggerApp app(dir.path().toStdString(), dialogs);  // a folder, not a file
  app.startUp();
  EXPECT_TRUE(app.window().statusText().startsWith("Settings file " + dir.path() + " not used"))
      << app.window().statusText().toStdString();
  EXPECT_EQ(app.window().statusColour(), kColourRed);
  // The defaults apply (no search here: the default ports are the machine's own).
  EXPECT_EQ(app.settings().portNumber, 3);
  EXPECT_EQ(app.settings().dateOrder, DateOrder::MonthDayYear);
}

class FakePort : public SerialPort {
 public:
  std::array<OpenFailure, 17> failure{};
  bool open(int) override { return false; }
  void close(int) override {}
  void flushInput(int) override {}
  void flushOutput(int) override {}
  bool usable(int) override { return false; }
  int write(int, const uint8_t*, int) override { return -1; }
  int bytesWaiting(int) override { return 0; }
  int read(int, uint8_t*, int) override { return 0; }
  std::string deviceName(int port) const override { return "/dev/ttyS" + std::to_string(port - 1); }
  OpenFailure lastOpenFailure(int port) const override { return failure[port]; }
  std::string lastOpenError(int) const override { return {}; }
};

TEST(PortPermissionHint, NamesTheFirstRefusedPortAndTheRemedy) {
  FakePort port;
  EXPECT_EQ(portPermissionHint(port), "");
  port.failure[2] = OpenFailure::NoSuchDevice;
  port.failure[4] = OpenFailure::Busy;
  EXPECT_EQ(portPermissionHint(port), "");
  port.failure[5] = OpenFailure::Permission;
  port.failure[9] = OpenFailure::Permission;
  const std::string hint = portPermissionHint(port);
  EXPECT_EQ(hint.rfind("COM5 (/dev/ttyS4): ", 0), 0u) << hint;
  EXPECT_NE(hint.find("dialout"), std::string::npos);
}

}  // namespace
}  // namespace dl
