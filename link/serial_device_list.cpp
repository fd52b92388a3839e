/*
 * Lists candidate devices by reading folder entries and links only. The numbered adapters come
 * first, then the by-id names, each group sorted because a directory is read in no particular
 * order. An adapter that also has a by-id link appears twice, once under each name.
 */
#include "link/serial_device_list.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace dl {
namespace {

namespace fs = std::filesystem;

// The number after `prefix` in a name such as "ttyUSB12"; -1 when the name is not
// the prefix followed by digits alone.
long deviceNumber(const std::string& name, const std::string& prefix) {
  if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return -1;
  long n = 0;
  for (std::size_t i = prefix.size(); i < name.size(); ++i) {
    const char c = name[i];
    // The limit is tested before the multiplication, so n never passes 1000009 and cannot
    // overflow; a number that would grow further is refused.
    if (c < '0' || c > '9' || n > 100000) return -1;
    n = n * 10 + (c - '0');
  }
  return n;
}

std::string joined(const std::string& folder, const std::string& name) {
  return folder + (!folder.empty() && folder.back() == '/' ? "" : "/") + name;
}

void addNumbered(const std::string& devFolder, std::vector<SerialDevice>& out) {
  // Pairs compare from left to right: ttyUSB entries precede ttyACM ones, and ttyUSB2 precedes
  // ttyUSB10, which sorting by name would reverse.
  std::vector<std::pair<int, std::pair<long, std::string>>> found;  // (prefix, number, name)
  static const std::string kPrefixes[] = {"ttyUSB", "ttyACM"};
  std::error_code ec;
  // With the error code passed in, a folder that cannot be read ends the loop instead of throwing.
  for (fs::directory_iterator it(devFolder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    for (int p = 0; p < 2; ++p) {
      const long n = deviceNumber(name, kPrefixes[p]);
      if (n >= 0) found.push_back({p, {n, name}});
    }
  }
  std::sort(found.begin(), found.end());
  for (const auto& f : found) out.push_back({joined(devFolder, f.second.second), {}});
}

void addById(const std::string& devFolder, std::vector<SerialDevice>& out) {
  const std::string byId = joined(devFolder, "serial/by-id");
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(byId, ec), end; !ec && it != end; it.increment(ec))
    names.push_back(it->path().filename().string());
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    const std::string path = joined(byId, name);
    // udev's names are relative links ("../../ttyUSB0"); one that leads nowhere
    // still says where it would lead.
    std::error_code linkError;
    fs::path target = fs::read_symlink(path, linkError);
    // A relative link counts from the folder that holds it: /dev/serial/by-id/../../ttyUSB0
    // becomes /dev/ttyUSB0 once normalised.
    if (!linkError && target.is_relative()) target = fs::path(byId) / target;
    // Normalising works on the text alone, so the target need not exist. An entry that is not a
    // link keeps its path with an empty target.
    out.push_back({path, linkError ? std::string() : target.lexically_normal().string()});
  }
}

}  // namespace

std::vector<SerialDevice> listSerialDevices(const std::string& devFolder) {
  std::vector<SerialDevice> devices;
  addNumbered(devFolder, devices);
  addById(devFolder, devices);
  return devices;
}

}  // namespace dl
