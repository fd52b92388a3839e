// The window on a screen smaller than the window it would like to be: 1280x720
// (the offscreen platform, told its screen's size). The first window and a window
// saved on a larger screen, or on one that is gone, open inside the screen.
//
// Built by tests/gui/CMakeLists.txt (its own main: the screen is set before the
// application starts):
//   dl_add_gtest(gui_screen_tests
//     SOURCES screen_fit_test.cpp
//     LIBS dl_gui_app dl_test_support Qt6::Test)
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QScreen>
#include <QSettings>
#include <QSplitter>
#include <QTemporaryDir>

#include "app/gui/datalogger_app.h"
#include "gui_test_support.h"
#include "ui/window/main_window.h"
#include "ui/window/window_placement.h"

namespace dl {
namespace {

QRect freeArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }

class ScreenFitTest : public ::testing::Test {
 protected:
  ScreenFitTest() {
    for (QSettings::Format f : {QSettings::NativeFormat, QSettings::IniFormat})
      QSettings::setPath(f, QSettings::UserScope, dir.filePath("preferences"));
    ini = test::writeSettings(dir.filePath("local.ini"), 3, {});
  }
  // The program as it starts, its window shown.
  QRect shownWindow() {
    test::ScriptedDialogs dialogs;
    DataloggerApp app(ini.toStdString(), dialogs);
    app.startUp();
    app.show();
    return app.window().frameGeometry();
  }

  QTemporaryDir dir;
  QString ini;
};

TEST_F(ScreenFitTest, TheScreenIsTheOneAskedFor) { EXPECT_EQ(freeArea(), QRect(0, 0, 1280, 720)); }

TEST_F(ScreenFitTest, TheFirstWindowOpensInsideTheScreen) {
  const QRect window = shownWindow();
  EXPECT_TRUE(freeArea().contains(window)) << window.width() << "x" << window.height();
  // As much of its first size as there is room for.
  EXPECT_EQ(window.width(), 1280);
  EXPECT_GE(window.height(), 600);
}

TEST_F(ScreenFitTest, ASavedWindowComesBackInside) {
  const QRect saved[] = {
      {100, 80, 1900, 1150},  // saved on a larger screen
      {2400, 300, 900, 500},  // on a screen to the right that is gone
      {-600, -300, 900, 500},
  };
  for (const QRect& r : saved) {
    QWidget other;
    other.setGeometry(r);
    QSettings().setValue("window/geometry", other.saveGeometry());
    const QRect window = shownWindow();
    EXPECT_TRUE(freeArea().contains(window)) << r.x() << "," << r.y() << ": " << window.x() << "," << window.y() << " "
                                             << window.width() << "x" << window.height();
    EXPECT_LE(window.width(), 1280);
  }
  // One that fits keeps its place and size.
  QWidget fits;
  fits.setGeometry(120, 90, 900, 500);
  QWidget placed;
  placeWindow(placed, fits.saveGeometry(), QSize(1280, 800));
  EXPECT_EQ(placed.geometry(), QRect(120, 90, 900, 500));
}

// A window that fits keeps its size and split from one run to the next.
TEST(StartUp, TheWindowsPlaceAndSplitAreKeptBetweenRuns) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  for (QSettings::Format f : {QSettings::NativeFormat, QSettings::IniFormat})
    QSettings::setPath(f, QSettings::UserScope, dir.filePath("preferences"));
  const QString ini = test::writeSettings(dir.filePath("local.ini"), 3, {});
  QList<int> split;
  {
    test::ScriptedDialogs dialogs;
    DataloggerApp app(ini.toStdString(), dialogs);
    app.startUp();
    app.show();
    app.window().resize(1010, 650);
    auto* splitter = app.window().findChild<QSplitter*>("splitter");
    ASSERT_NE(splitter, nullptr);
    splitter->setSizes({300, 300});
    split = splitter->sizes();
    app.shutDown();
  }
  test::ScriptedDialogs dialogs;
  DataloggerApp again(ini.toStdString(), dialogs);
  again.startUp();
  again.show();
  EXPECT_EQ(again.window().size(), QSize(1010, 650));
  EXPECT_EQ(again.window().findChild<QSplitter*>("splitter")->sizes(), split);
}

}  // namespace
}  // namespace dl

int main(int argc, char** argv) {
  QTemporaryDir dir;
  const QString config = dir.filePath("screen.json");
  QFile f(config);
  if (!f.open(QIODevice::WriteOnly)) return 1;
  f.write(R"({"screens": [{"name": "small", "x": 0, "y": 0, "width": 1280, "height": 720,
                           "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
  f.close();
  qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toLocal8Bit());
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
