#pragma once
// Starting the updater after a login reported a newer client version.
#include <string>
#include <vector>

namespace zv {

struct GlobalConfig;

// clientname, update_auto, programFileName, update_manual and "1" or "0".
std::vector<std::string> UpdaterArguments(const GlobalConfig& config, bool compulsory);

// Starts programDirectory/update with those five values as five arguments.
// They are not joined into one text and split again: an empty value (no
// update_manual) keeps its place, so "0" still reaches the updater as its
// mode and a silent update stays silent. Returns 0, or the system's error code.
int StartUpdater(const GlobalConfig& config, bool compulsory);

}  // namespace zv
