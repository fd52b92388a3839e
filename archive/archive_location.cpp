/*
 * Turns the text a user gives for an archive into an ArchiveLocation and back into text for
 * messages. Text starting with either PostgreSQL scheme goes to a parser that cuts it at the first
 * slash into authority and database, then the authority into user, host and port. Other text
 * holding "://" is refused, and whatever remains is taken as a file path as it stands. A refusal
 * puts its reason in *why and yields no location, so a half-filled one never leaves parse.
 */
#include "archive/archive_location.h"

#include <QStandardPaths>
#include <QString>
#include <cctype>
#include <optional>
#include <string_view>

#include "archive/archive.h"

namespace dl {

namespace {

constexpr int kDefaultPostgresPort = 5432;

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "%XX" escapes of a URL part; nothing for a broken escape.
std::optional<std::string> percentDecoded(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out.push_back(text[i]);
      continue;
    }
    // Both digits must lie inside the text: "%4" has size 2, and 0 + 2 >= 2 refuses it before
    // text[i + 2] is read.
    if (i + 2 >= text.size()) return std::nullopt;
    const int hi = hexDigit(text[i + 1]), lo = hexDigit(text[i + 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    // "%3A" gives 3 * 16 + 10 = 58, a colon. The loop's own ++i steps over one character of the
    // escape, the i += 2 below over the other two.
    out.push_back(static_cast<char>(hi * 16 + lo));
    i += 2;
  }
  return out;
}

// Returns false whatever happens, so a bool parser can refuse in one return statement; a null why
// just drops the reason.
bool fail(std::string* why, const std::string& reason) {
  if (why) *why = reason;
  return false;
}

// Expects the text after the scheme. Fills loc piece by piece, so after a false return its fields
// may be partly set and must not be used.
bool parsePostgresUrl(std::string_view rest, ArchiveLocation& loc, std::string* why) {
  const std::string_view kForm = "postgresql://[user@]host[:port]/database";
  const std::size_t slash = rest.find('/');
  if (slash == std::string_view::npos || slash + 1 >= rest.size())
    return fail(why, "the archive URL names no database (" + std::string(kForm) + ")");
  std::string_view authority = rest.substr(0, slash);
  const std::string_view database = rest.substr(slash + 1);
  // Looked for before decoding, so only separators written out are refused; a database name may
  // still hold them as escapes.
  if (database.find_first_of("?#/") != std::string_view::npos)
    return fail(why, "the archive URL takes no options or paths after the database name (" + std::string(kForm) + ")");
  // The last @ splits user from host, so an earlier one written out stays in the user name.
  const std::size_t at = authority.rfind('@');
  if (at != std::string_view::npos) {
    const std::string_view user = authority.substr(0, at);
    const auto decoded = percentDecoded(user);
    // A colon, written out or encoded (%3A), starts a password; neither is kept or shown.
    if (user.find(':') != std::string_view::npos || (decoded && decoded->find(':') != std::string::npos))
      return fail(why,
                  "the archive URL holds a password; it is never kept: leave it out and give it through "
                  "PGPASSWORD or ~/.pgpass");
    // An empty user ("@host") is refused here; leaving the user out altogether means leaving out
    // the @ too, and loc.user then stays empty.
    if (!decoded || decoded->empty()) return fail(why, "the archive URL's user name cannot be read");
    loc.user = *decoded;
    authority = authority.substr(at + 1);
  }
  std::string_view host = authority, port;
  // Inside brackets colons belong to the address, so the port is looked for only after the closing
  // one: "[::1]:5433" gives host "::1" and port "5433".
  if (!authority.empty() && authority.front() == '[') {  // [IPv6 address]
    const std::size_t close = authority.find(']');
    if (close == std::string_view::npos) return fail(why, "the archive URL's host cannot be read");
    host = authority.substr(1, close - 1);
    const std::string_view after = authority.substr(close + 1);
    if (!after.empty() && after.front() != ':') return fail(why, "the archive URL's host cannot be read");
    if (!after.empty()) port = after.substr(1);
  } else if (const std::size_t colon = authority.rfind(':'); colon != std::string_view::npos) {
    host = authority.substr(0, colon);
    port = authority.substr(colon + 1);
  }
  if (host.empty()) return fail(why, "the archive URL names no host (" + std::string(kForm) + ")");
  loc.host = std::string(host);
  loc.port = kDefaultPostgresPort;
  // A bare colon with no digits ("host:") leaves port empty but must not pass as the default,
  // hence the look at the last character. The host check above has already ruled out an empty
  // authority, for which back() would be undefined.
  if (!port.empty() || authority.back() == ':') {
    int value = 0;
    bool ok = !port.empty() && port.size() <= 5;
    // At most five digits are added up: a longer port would overflow the sum.
    for (std::size_t i = 0; ok && i < port.size(); ++i) {
      if (!std::isdigit(static_cast<unsigned char>(port[i]))) ok = false;
      value = value * 10 + (port[i] - '0');
    }
    if (!ok || value < 1 || value > 65535) return fail(why, "the archive URL's port must be a number from 1 to 65535");
    loc.port = value;
  }
  const auto db = percentDecoded(database);
  if (!db || db->empty()) return fail(why, "the archive URL's database name cannot be read");
  loc.database = *db;
  return true;
}

}  // namespace

std::optional<ArchiveLocation> ArchiveLocation::parse(std::string_view text, std::string* why) {
  ArchiveLocation loc;
  if (text.empty()) {
    fail(why, "no archive given");
    return std::nullopt;
  }
  // Schemes are compared case by case as written; one in capitals falls through to the "://"
  // refusal below rather than becoming a file name.
  for (const std::string_view scheme : {std::string_view("postgresql://"), std::string_view("postgres://")}) {
    if (text.substr(0, scheme.size()) != scheme) continue;
    loc.kind = Kind::Postgres;
    if (!parsePostgresUrl(text.substr(scheme.size()), loc, why)) return std::nullopt;
    return loc;
  }
  if (text.find("://") != std::string_view::npos) {
    fail(why, "an archive is a file or a postgresql:// URL");
    return std::nullopt;
  }
  loc.kind = Kind::SqliteFile;
  loc.path = std::string(text);
  return loc;
}

std::string ArchiveLocation::displayText() const {
  if (kind == Kind::SqliteFile) return path;
  std::string text = "postgresql://";
  if (!user.empty()) text += user + "@";
  // A host with colons gets its brackets back, without which its last group would read as a port.
  // The port is shown only when it differs from the default.
  text += host.find(':') != std::string::npos ? "[" + host + "]" : host;
  if (port != kDefaultPostgresPort) text += ":" + std::to_string(port);
  return text + "/" + database;
}

// The same folder whatever name the running program has given itself (the window
// and both command-line programs share one archive).
std::string defaultArchivePath() {
  const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  return (data + QStringLiteral("/datalogger/archive.sqlite")).toStdString();
}

}  // namespace dl
