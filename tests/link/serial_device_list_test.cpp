// The serial devices found in a device folder, here a scratch folder laid out as
// /dev would be.
#include "link/serial_device_list.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/scratch_files.h"

namespace dl {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> pathsOf(const std::vector<SerialDevice>& devices) {
  std::vector<std::string> paths;
  for (const SerialDevice& d : devices) paths.push_back(d.path);
  return paths;
}

TEST(SerialDeviceList, UsbAndAcmDevicesByNumberThenTheByIdNames) {
  test::ScratchDir dev;
  const std::string d = dev.path().string();
  // Only ttyUSB or ttyACM followed by digits alone counts, so "ttyUSB", "ttyUSBx" and "ttyUSB1a"
  // must drop out along with ttyS0, tty and null. With both 10 and 2 present, a plain text sort
  // would put ttyUSB10 first and fail the test.
  for (const char* name : {"ttyUSB10", "ttyUSB2", "ttyACM0", "ttyS0", "ttyUSB", "ttyUSBx", "ttyUSB1a", "tty", "null"})
    test::writeText(d + "/" + name, "");
  fs::create_directories(d + "/serial/by-id");
  // The targets are relative to the by-id folder, so "../../ttyUSB2" means ttyUSB2 directly under
  // the scratch folder. Adapter_B is made before Adapter_A, so creation order cannot pass for
  // sorted order.
  fs::create_symlink("../../ttyUSB2", d + "/serial/by-id/usb-Adapter_B-if00-port0");
  fs::create_symlink("../../ttyACM0", d + "/serial/by-id/usb-Adapter_A-if00");
  fs::create_symlink("../../gone", d + "/serial/by-id/usb-Unplugged-if00");

  const std::vector<SerialDevice> found = listSerialDevices(d);
  EXPECT_EQ(pathsOf(found), (std::vector<std::string>{
                                d + "/ttyUSB2",
                                d + "/ttyUSB10",
                                d + "/ttyACM0",
                                d + "/serial/by-id/usb-Adapter_A-if00",
                                d + "/serial/by-id/usb-Adapter_B-if00-port0",
                                d + "/serial/by-id/usb-Unplugged-if00",
                            }));
  // Stops the test on a wrong count, because the checks below index up to 5.
  ASSERT_EQ(found.size(), 6u);
  // A plain device node has no target; the links below give theirs as a full path.
  EXPECT_EQ(found[0].target, "");
  EXPECT_EQ(found[3].target, d + "/ttyACM0");
  EXPECT_EQ(found[4].target, d + "/ttyUSB2");
  // A link that leads nowhere is still listed; it says where it would lead.
  EXPECT_EQ(found[5].target, d + "/gone");
}

TEST(SerialDeviceList, AMissingFolderOrNoDevicesFindsNothing) {
  test::ScratchDir dev;
  EXPECT_TRUE(listSerialDevices(dev.file("absent")).empty());
  test::writeText(dev.file("ttyS0"), "");
  // The folder now exists but holds only a name that does not count, and is passed with a trailing
  // slash.
  EXPECT_TRUE(listSerialDevices(dev.path().string() + "/").empty());
}

}  // namespace
}  // namespace dl
