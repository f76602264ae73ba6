#include "reference_site.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <vector>

extern char** environ;

namespace zv::testing {
namespace fs = std::filesystem;
namespace {

fs::path Source() { return std::getenv("ZV_SOURCE_DIR"); }

// python3 with `args`, its stdout to `out` when given; the process id or -1.
pid_t SpawnPython(std::vector<std::string> args, int out = -1) {
    args.insert(args.begin(), "python3");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (out >= 0) posix_spawn_file_actions_adddup2(&actions, out, 1);
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, "python3", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

// The first line `fd` delivers within 10 s.
std::string ReadLine(int fd) {
    std::string line;
    char c;
    pollfd p{fd, POLLIN, 0};
    while (line.find('\n') == std::string::npos && ::poll(&p, 1, 10000) > 0 && ::read(fd, &c, 1) == 1) line += c;
    return line;
}

}  // namespace

ReferenceSite::ReferenceSite(const std::string& version) {
    const fs::path site = root_.path() / "devserver";
    fs::create_directories(site / "config");
    for (const auto& entry : fs::directory_iterator(Source() / "devserver"))
        if (entry.path().extension() == ".py") fs::copy_file(entry.path(), site / entry.path().filename());
    fs::copy_file(Source() / "devserver" / "config" / "accounts.txt", site / "config" / "accounts.txt");
    std::ofstream(site / "config" / "devserver.json")
        << R"({"login_ports": [0], "http_port": 0, "version": ")" << version << "\"}";

    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) return;
    pid_ = SpawnPython({(site / "run.py").string(), "--config", (site / "config").string()}, out[1]);
    ::close(out[1]);
    const std::string line = pid_ > 0 ? ReadLine(out[0]) : "";
    ::close(out[0]);
    std::smatch m;
    if (std::regex_search(line, m, std::regex(R"re("login": \[(\d+)\], "http": (\d+))re"))) {
        loginPort_ = static_cast<std::uint16_t>(std::stoi(m[1]));
        httpPort_ = static_cast<std::uint16_t>(std::stoi(m[2]));
    }
}

ReferenceSite::~ReferenceSite() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
}

std::string ReferenceSite::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(httpPort_) + "/" + path;
}

bool ReferenceSite::Publish(const std::map<std::string, std::string>& files) {
    const fs::path published = root_.path() / "devserver" / "update_site";
    for (const auto& [path, bytes] : files) {
        fs::create_directories((published / "files" / path).parent_path());
        std::ofstream(published / "files" / path, std::ios::binary) << bytes;
    }
    const pid_t pid = SpawnPython({(Source() / "scripts" / "update_make_list.py").string(), (published / "files").string(),
                                   Url("update/files"), (published / "auto.xml").string()});
    int status = 0;
    return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace zv::testing
