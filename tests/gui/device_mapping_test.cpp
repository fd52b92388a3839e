// Port > Map Serial Device: the devices found are offered, a choice maps one to a
// port at once, and the mapping lands in the settings file that was read.
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <filesystem>
#include <string>

#include "app/gui/datalogger_app.h"
#include "gui_test_support.h"
#include "link/qt_serial_port.h"
#include "ui/window/device_map_menu.h"
#include "ui/window/main_window.h"

namespace dl {
namespace {

// Runs the whole application against a made-up device folder, so no real serial hardware is
// needed. Each test sets that folder before start-up, emits the signal for the Port menu opening,
// and only then reads the device menu. Triggering a port's item is followed through the settings,
// the port, the menu text and the status line. The settings file is examined after shutdown, where
// a file that cannot be opened reads as empty text.
QString readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The item "COM<port>" under the device at `index` of the menu.
QAction* mapItem(DeviceMapMenu* menu, int index, int port) {
  // Each device is a top-level entry whose submenu holds its ports. An entry without a submenu,
  // such as a plain notice, gives null, as does an index past the end.
  const QList<QAction*> devices = menu->actions();
  if (index >= devices.size() || !devices[index]->menu()) return nullptr;
  const QList<QAction*> ports = devices[index]->menu()->actions();
  // Ports count from 1 and the list from 0, so COM5 is ports[4].
  return port >= 1 && port <= ports.size() ? ports[port - 1] : nullptr;
}

TEST(DeviceMapping, AFoundDeviceMappedFromTheMenuIsUsedAndWrittenBack) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string dev = dir.filePath("dev").toStdString();
  std::filesystem::create_directories(dev + "/serial/by-id");
  // Opening for writing creates an empty file, and the temporary closes it at the end of the
  // statement. An ordinary file is enough to be found as a device here.
  QFile(QString::fromStdString(dev + "/ttyUSB0")).open(QIODevice::WriteOnly);
  // The target is relative to the link's own folder: two levels up from serial/by-id is the device
  // folder, where ttyUSB0 lies.
  std::filesystem::create_symlink("../../ttyUSB0", dev + "/serial/by-id/usb-Adapter-if00-port0");
  const QString ini = test::writeSettings(dir.filePath("local.ini"), 3, {});
  ASSERT_FALSE(ini.isEmpty());

  test::ScriptedDialogs dialogs;
  DataloggerApp app(ini.toStdString(), dialogs);
  app.setDevFolder(dev);
  app.startUp();
  DeviceMapMenu* menu = app.window().deviceMapMenu();
  ASSERT_NE(menu, nullptr);
  emit app.window().portMenuOpening();
  ASSERT_EQ(menu->devices(), (QStringList{QString::fromStdString(dev + "/ttyUSB0"),
                                          QString::fromStdString(dev + "/serial/by-id/usb-Adapter-if00-port0")}));
  // The entry for the link also names the device it leads to, in brackets.
  EXPECT_TRUE(menu->actions()[1]->text().endsWith("(" + QString::fromStdString(dev) + "/ttyUSB0)"))
      << menu->actions()[1]->text().toStdString();

  const std::string byId = dev + "/serial/by-id/usb-Adapter-if00-port0";
  QAction* item = mapItem(menu, 1, 5);
  ASSERT_NE(item, nullptr);
  EXPECT_FALSE(item->isChecked());
  item->trigger();
  // At once: the settings, the port that opens it, the Port menu and its mark.
  EXPECT_EQ(app.settings().portDevices[5], byId);
  EXPECT_EQ(app.port().deviceName(5), byId);
  EXPECT_EQ(app.window().portAction(5)->text(), "COM5\t" + QString::fromStdString(byId));
  // The item is looked up again instead of reusing the earlier pointer, which would dangle if the
  // menu had been rebuilt.
  EXPECT_TRUE(mapItem(menu, 1, 5)->isChecked());
  // Both entries lead to the same device, yet only the path that was chosen carries the mark.
  EXPECT_FALSE(mapItem(menu, 0, 5)->isChecked());
  EXPECT_TRUE(app.window().statusText().contains("kept in " + ini)) << app.window().statusText().toStdString();
  // Triggering it again changes nothing, and leaves the mark on.
  mapItem(menu, 1, 5)->trigger();
  EXPECT_TRUE(mapItem(menu, 1, 5)->isChecked());

  app.shutDown();
  const QString text = readAll(ini);
  // The link's path is kept, not the ttyUSB0 it resolves to. The COM4 line checked next shows that
  // the other mappings survive the write.
  EXPECT_TRUE(text.contains("COM5 = " + QString::fromStdString(byId) + "\n")) << text.toStdString();
  EXPECT_TRUE(text.contains("COM4 = /nonexistent/datalogger-test/COM4\n")) << text.toStdString();
  EXPECT_TRUE(dialogs.messages.empty());
}

TEST(DeviceMapping, WithoutASettingsFileTheMappingLastsForTheRunAndNoFileIsMade) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string dev = dir.filePath("dev").toStdString();
  std::filesystem::create_directories(dev);
  QFile(QString::fromStdString(dev + "/ttyACM0")).open(QIODevice::WriteOnly);
  // Only the name is made here; no file is created, so start-up finds no settings to read.
  const QString ini = dir.filePath("local.ini");

  test::ScriptedDialogs dialogs;
  DataloggerApp app(ini.toStdString(), dialogs);
  app.setDevFolder(dev);
  app.startUp();
  emit app.window().portMenuOpening();
  QAction* item = mapItem(app.window().deviceMapMenu(), 0, 2);
  ASSERT_NE(item, nullptr);
  item->trigger();
  EXPECT_EQ(app.port().deviceName(2), dev + "/ttyACM0");
  EXPECT_TRUE(app.window().statusText().contains("no settings file " + ini)) << app.window().statusText().toStdString();
  // Shutting down first means that a file written on the way out would be caught too.
  app.shutDown();
  EXPECT_FALSE(QFile::exists(ini));
}

TEST(DeviceMapping, NoDeviceFoundIsSaid) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  test::ScriptedDialogs dialogs;
  DataloggerApp app(dir.filePath("local.ini").toStdString(), dialogs);
  // This folder is never created, so a missing device folder must give the notice and not an
  // error.
  app.setDevFolder(dir.filePath("empty").toStdString());
  app.startUp();
  emit app.window().portMenuOpening();
  const QList<QAction*> items = app.window().deviceMapMenu()->actions();
  // The notice is the menu's sole entry, and it is disabled so that it cannot be chosen as a
  // device.
  ASSERT_EQ(items.size(), 1);
  EXPECT_FALSE(items[0]->isEnabled());
  EXPECT_EQ(items[0]->text(), "No USB serial device found");
}

}  // namespace
}  // namespace dl
