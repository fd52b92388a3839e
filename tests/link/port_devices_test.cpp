/*
 * One table checks that a device named for a port wins over the platform's default, which off
 * Windows counts from zero (port 6 is ttyS5), and that 0, 17 and -1 give an empty path.
 */
#include <gtest/gtest.h>

#include "link/port_devices.h"

namespace dl {
namespace {

TEST(PortDevicePath, ANamedDeviceElseThePlatformDefaultAndNothingOutsideTheRange) {
  PortDevices devices;
  devices[5] = "/dev/ttyUSB0";
  devices[16] = "/dev/serial/by-id/usb-logger";
  const struct {
    int port;
    const char* path;
  } cases[] = {
      {5, "/dev/ttyUSB0"},
      {16, "/dev/serial/by-id/usb-logger"},
#ifdef _WIN32
      {1, "COM1"},
      {6, "COM6"},
#else
      {1, "/dev/ttyS0"},
      {6, "/dev/ttyS5"},
#endif
      {0, ""},
      {17, ""},
      {-1, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(portDevicePath(devices, c.port), c.path) << c.port;
}

}  // namespace
}  // namespace dl
