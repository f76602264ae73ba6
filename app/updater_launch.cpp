#include "app/updater_launch.h"

#include <cerrno>

#include "config/global_config.h"
#include "config/config_lines.h"
#include "platform/code_page.h"
#include "platform/process.h"

namespace zv {

std::string UpdaterArgumentText(const GlobalConfig& config, bool compulsory) {
    // The byte form is only filled when the file names the client; the
    // default name must reach the updater too.
    const std::string& name = config.clientnameBytes;
    return name + " " + config.update_auto + " " + config.programFileName + " " +
           config.update_manual + " " + (compulsory ? "1" : "0");
}

int StartUpdater(const GlobalConfig& config, bool compulsory) {
    std::vector<std::string> args;
    ForEachItem(std::string_view(UpdaterArgumentText(config, compulsory)), ' ', [&](std::string_view item) {
        if (!item.empty()) args.emplace_back(item);
    });
    const auto program = config.programDirectory / "update";
    std::error_code ec;
    if (!std::filesystem::is_regular_file(program, ec)) return ENOENT;
    errno = 0;
    if (StartProcess(program, args, config.programDirectory) == -1) return errno ? errno : EIO;
    return 0;
}

}  // namespace zv
