// Which settings file the programs use when none is named on the command line.
//
// On Linux the user's own file comes first: local.ini in the user's configuration
// folder ($XDG_CONFIG_HOME/datalogger, else ~/.config/datalogger). A local.ini
// beside the program is still read when the user has none. On Windows the file
// always lies beside the program.
#pragma once

#include <string>

namespace dl {

constexpr const char* kSettingsFileName = "local.ini";

// The environment the lookup depends on; null or empty where a variable is unset.
struct SettingsEnvironment {
  const char* xdgConfigHome = nullptr;
  const char* home = nullptr;
};
// The running process's XDG_CONFIG_HOME and HOME.
SettingsEnvironment currentSettingsEnvironment();

// The user's settings file, <config folder>/datalogger/local.ini. The config
// folder is XDG_CONFIG_HOME when it is an absolute path (a relative one is to be
// ignored), else $HOME/.config; empty when neither gives one.
std::string userSettingsPath(const SettingsEnvironment& env);

// The settings file to use: `named` when not empty; else the user's file when it
// exists; else local.ini in `programFolder` when it exists; else the user's file
// (which the user may create), or the one beside the program when there is no
// user folder. `programFolder` may end in '/' or not.
std::string chooseSettingsPath(const std::string& named, const std::string& programFolder,
                               const SettingsEnvironment& env);

}  // namespace dl
