/*
 * Builds the updater's command-line values from the global config and starts the update program
 * from the client's directory, reporting failures as errno-style codes.
 */
#include "app/updater_launch.h"

#include <cerrno>

#include "config/global_config.h"
#include "platform/process.h"

namespace zv {

std::vector<std::string> UpdaterArguments(const GlobalConfig& config, bool compulsory) {
    return {config.clientnameBytes, config.update_auto, config.programFileName, config.update_manual,
            compulsory ? "1" : "0"};
}

int StartUpdater(const GlobalConfig& config, bool compulsory) {
    const auto args = UpdaterArguments(config, compulsory);
    const auto program = config.programDirectory / "update";
    std::error_code ec;
    // A missing or non-regular file returns ENOENT before any start; the error_code overload keeps
    // a filesystem error from throwing.
    if (!std::filesystem::is_regular_file(program, ec)) return ENOENT;
    errno = 0;
    // errno is cleared first so a -1 with no errno set reports EIO instead of a stale code.
    if (StartProcess(program, args, config.programDirectory) == -1) return errno ? errno : EIO;
    return 0;
}

}  // namespace zv
