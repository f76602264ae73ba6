#pragma once
// Starting the updater after a login reported a newer client version.
#include <string>
#include <vector>

namespace zv {

struct GlobalConfig;

// clientname, update_auto, programFileName, update_manual and 1 or 0, joined
// by single spaces without quoting.
std::string UpdaterArgumentText(const GlobalConfig& config, bool compulsory);

// Starts programDirectory/update with the argument text split at its spaces,
// as a command line without quotes is split. Returns 0, or the system's error code.
int StartUpdater(const GlobalConfig& config, bool compulsory);

}  // namespace zv
