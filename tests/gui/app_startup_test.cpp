// The program's start-up: the port number it settles on, and the hint it gives when
// the ports are refused.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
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

// The menu bar as a user reads it: each menu's title, then its items in order with
// their shortcuts ("-" a separator, "> " a submenu); what the controllers add
// stands among the window's own items.
QStringList menuLines(const QMenu& menu, const QString& indent) {
  QStringList lines;
  for (const QAction* a : menu.actions()) {
    if (a->isSeparator()) {
      lines << indent + "-";
      continue;
    }
    QString line = indent + (a->menu() ? "> " : "") + a->text();
    if (!a->shortcut().isEmpty()) line += " [" + a->shortcut().toString() + "]";
    lines << line;
    if (a->menu() && a->menu()->objectName() != "menuPort") lines << menuLines(*a->menu(), indent + "  ");
  }
  return lines;
}

TEST(StartUp, TheMenusHoldEveryCommandInItsPlace) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString ini = test::writeSettings(dir.filePath("local.ini"), 3, {});
  test::ScriptedDialogs dialogs;
  DataloggerApp app(ini.toStdString(), dialogs);
  app.startUp();
  QStringList lines;
  for (const QAction* m : app.window().menuBar()->actions()) {
    lines << m->text();
    // The Port menu's sixteen ports are the port tests' concern; its own items are here.
    if (m->menu()->objectName() == "menuPort") {
      for (const QAction* a : m->menu()->actions())
        if (!a->text().startsWith("COM")) lines << "  " + (a->isSeparator() ? QString("-") : a->text());
      continue;
    }
    lines << menuLines(*m->menu(), "  ");
  }
  const QStringList expected = {
      "&File",
      "  &Open... [Ctrl+O]",
      "  > Open &Recent",
      "  &Add to chart... [Ctrl+Shift+O]",
      "  &Save... [Ctrl+S]",
      "  -",
      "  Export &CSV...",
      "  Export &Excel workbook...",
      "  Export chart &image...",
      "  -",
      "  &Print... [Ctrl+P]",
      "  &Report (PDF)...",
      "  -",
      "  E&xit [Ctrl+Q]",
      "&View",
      "  &Redraw [F5]",
      "  &Full view [Home]",
      "  &Back [Alt+Left]",
      "  &Forward [Alt+Right]",
      "  -",
      "  Zoom: drag a &rectangle",
      "  Zoom: drag along &x only",
      "  Zoom: drag along &y only",
      "  &Pan by dragging, wheel zooms at the pointer",
      "  -",
      "  > &Compare recordings",
      "    &Add to chart... [Ctrl+Shift+O]",
      "    A&lign starts",
      "    -",
      "    No recordings added",
      "  -",
      "  Statistics panel [Ctrl+Shift+S]",
      "&Port",
      "  -",
      "  &Map Serial Device",
      "  &Search every port for the logger",
      "&Logger",
      "  &Connect [Ctrl+L]",
      "  &Download [Ctrl+D]",
      "  -",
      "  &Settings...",
      "&Analysis",
      "  &Limits\u2026",
      "  &Ventilation from CO2 decay",
      "  Daily &summary\u2026",
      "  Daily &pattern\u2026",
      "  -",
      "  Statistics panel [Ctrl+Shift+S]",
      "&Archive",
      "  &Browse\u2026",
      "  Sur&vey\u2026",
      "  &Store in archive",
      "  &Import data files\u2026",
      "  &Check",
      "  -",
      "  &Location\u2026",
      "&Help",
      "  &Keyboard shortcuts",
      "  &About datalogger",
  };
  EXPECT_EQ(lines.join('\n').toStdString(), expected.join('\n').toStdString());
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
