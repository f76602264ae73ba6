/*
 * Serves an update site of the test's own: a temporary folder handed to a DevServer, whose HTTP
 * port Url builds loopback addresses on. Publish writes the given files under files/ in that
 * folder, then runs the project's list maker to write auto.xml listing them under the site's
 * update/files address.
 */
#include "reference_site.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

extern char** environ;

namespace zv::testing {
namespace fs = std::filesystem;

// site_ is declared before server_, so the folder exists and its path is valid when the server is
// built.
ReferenceSite::ReferenceSite(const std::string& version) : server_("normal", version, site_.path().string()) {}

std::string ReferenceSite::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(server_.httpPort()) + "/" + path;
}

bool ReferenceSite::Publish(const std::map<std::string, std::string>& files) {
    const fs::path published = site_.path();
    for (const auto& [path, bytes] : files) {
        fs::create_directories((published / "files" / path).parent_path());
        std::ofstream(published / "files" / path, std::ios::binary) << bytes;
    }
    std::vector<std::string> args = {"python3", (fs::path(std::getenv("ZV_SOURCE_DIR")) / "scripts" / "update_make_list.py").string(),
                                     (published / "files").string(), Url("update/files"), (published / "auto.xml").string()};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    // posix_spawnp looks python3 up on PATH; a failed spawn returns false.
    if (posix_spawnp(&pid, "python3", nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    // True only when the child is reaped and exits normally with status 0; a death by signal
    // counts as failure.
    return ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace zv::testing
