// Fuzz target: the archive location as the user gives it (--archive, the settings,
// the Archive window), a path or a postgresql:// URL.
//
// Whatever the text: a refusal has a reason of one line; a path is taken as it is;
// a URL gives a host, a database and a port in range, and never keeps a password
// (a user name with a colon); a location of plain names reads back from its own
// display text.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "archive/archive.h"

namespace {

void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "fuzz_archive_location: %s\n", what);
    std::abort();
  }
}

bool plainName(const std::string& s) {
  for (const char c : s)
    if (static_cast<unsigned char>(c) < 0x21 || std::string_view("%/?#@:[]").find(c) != std::string_view::npos)
      return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string why;
  const auto loc = dl::ArchiveLocation::parse(text, &why);
  if (!loc) {
    check(!why.empty(), "refused without a reason");
    check(why.find_first_of("\r\n") == std::string::npos, "a reason of more than one line");
    return 0;
  }
  if (loc->kind == dl::ArchiveLocation::Kind::SqliteFile) {
    check(loc->path == text, "a path not taken as given");
    return 0;
  }
  check(!loc->host.empty() && !loc->database.empty(), "a URL without a host or a database");
  check(loc->port >= 1 && loc->port <= 65535, "a port out of range");
  check(loc->user.find(':') == std::string::npos, "a password kept");
  if (plainName(loc->user) && plainName(loc->host) && plainName(loc->database)) {
    const auto again = dl::ArchiveLocation::parse(loc->displayText());
    check(again && again->user == loc->user && again->host == loc->host && again->database == loc->database &&
              again->port == loc->port,
          "the display text names another location");
  }
  return 0;
}
