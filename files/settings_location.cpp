/*
 * Works out the path of the settings file from a named path, two environment variables and the
 * program's folder. chooseSettingsPath returns a named path unchecked; otherwise it builds its
 * candidates with besideProgram and userSettingsPath, and off Windows asks somethingAt which of
 * them is there. The variables arrive in a struct, so the path functions never read the
 * environment themselves.
 */
#include "files/settings_location.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace dl {
namespace {

bool given(const char* v) { return v && *v; }

#ifndef _WIN32
// Anything at the path counts, even a file that cannot be read: the reader then
// says why it is not used rather than another file being taken silently.
bool somethingAt(const std::string& path) {
  std::error_code ec;
  // The link itself is looked at, not its target, so a dangling link counts; a lookup that fails
  // counts as nothing there.
  return std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::not_found && !ec;
}
#endif

std::string besideProgram(const std::string& folder) {
  if (folder.empty()) return kSettingsFileName;
  const char last = folder.back();
  return folder + (last == '/' || last == '\\' ? "" : "/") + kSettingsFileName;
}

}  // namespace

SettingsEnvironment currentSettingsEnvironment() {
  return SettingsEnvironment{std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME")};
}

std::string userSettingsPath(const SettingsEnvironment& env) {
  std::string config;
  if (given(env.xdgConfigHome) && env.xdgConfigHome[0] == '/')
    config = env.xdgConfigHome;
  else if (given(env.home))
    config = std::string(env.home) + (std::string(env.home).back() == '/' ? "" : "/") + ".config";
  else
    return {};
  // Never empty here, so back() is defined; "/" gives "/datalogger/local.ini".
  if (config.back() != '/') config += '/';
  return config + "datalogger/" + kSettingsFileName;
}

std::string chooseSettingsPath(const std::string& named, const std::string& programFolder,
                               const SettingsEnvironment& env) {
  if (!named.empty()) return named;
  const std::string beside = besideProgram(programFolder);
#ifdef _WIN32
  (void)env;
  return beside;
#else
  const std::string user = userSettingsPath(env);
  if (!user.empty() && somethingAt(user)) return user;
  if (somethingAt(beside)) return beside;
  return user.empty() ? beside : user;
#endif
}

}  // namespace dl
