/*
 * Runs the reference server script as a child process for one test. It writes a private config
 * folder, spawns python3 with its stdout on a pipe, and reads the first line the server prints to
 * learn which ports it bound. When spawning fails or that line never arrives, the ports stay 0,
 * and Ready reports false. Get makes a bare HTTP/1.0 request to the learned http port, and the
 * destructor terminates and reaps the child.
 */
#include "devserver_process.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>

extern char** environ;

namespace zv::testing {

DevServer::DevServer(const std::string& mode, const std::string& version, const std::string& updateSite,
                     const std::string& extraSettings, const std::string& extraAccounts) {
    // The sample config comes from the source tree named by the ZV_SOURCE_DIR environment
    // variable.
    const std::filesystem::path source = std::getenv("ZV_SOURCE_DIR");
    for (const char* file : {"accounts.txt", "rooms.json"})
        std::filesystem::copy_file(source / "devserver" / "config" / file, config_.path() / file);
    // Opening in append mode puts the extra accounts after the sample ones.
    std::ofstream(config_.path() / "accounts.txt", std::ios::app) << extraAccounts;
    // Every port is requested as 0 so the server picks free ones and reports them. extraSettings
    // is spliced in as raw JSON members, with a comma only when it is non-empty: "room_fault":
    // "drop" yields ..., "update_site": "", "room_fault": "drop"}.
    std::ofstream(config_.path() / "devserver.json")
        << R"({"login_ports": [0], "http_port": 0, "room_ports": [0, 0], "version": ")" << version
        << R"(", "mode": ")" << mode << R"(", "update_site": ")" << updateSite << "\""
        << (extraSettings.empty() ? "" : ", ") << extraSettings << "}";

    int out[2];
    if (::pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's stdout becomes the pipe's write end, and the child closes its copy of the read
    // end.
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string script = (source / "devserver" / "run.py").string();
    const std::string config = config_.path().string();
    const char* argv[] = {"python3", script.c_str(), "--config", config.c_str(), nullptr};
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, "python3", &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    // On spawn failure pid_ stays -1 and every port stays 0, so Ready is false and the destructor
    // does nothing.
    if (rc != 0) {
        ::close(out[0]);
        return;
    }
    pid_ = pid;
    // The line is read one byte at a time so nothing past the first newline is consumed. Each byte
    // waits at most 10 s, and reading also stops at end of file or on an error.
    std::string line;
    char c;
    pollfd p{out[0], POLLIN, 0};
    while (line.find('\n') == std::string::npos && ::poll(&p, 1, 10000) > 0 && ::read(out[0], &c, 1) == 1) line += c;
    ::close(out[0]);
    std::smatch m;
    // The ports are matched by pattern, not parsed as JSON, and a missing match leaves them 0:
    // "login": [40123], "http": 40124 gives loginPort_ 40123 and httpPort_ 40124.
    if (std::regex_search(line, m, std::regex(R"re("login": \[(\d+)\], "http": (\d+))re"))) {
        loginPort_ = static_cast<std::uint16_t>(std::stoi(m[1]));
        httpPort_ = static_cast<std::uint16_t>(std::stoi(m[2]));
    }
    if (std::regex_search(line, m, std::regex(R"re("room": \[(\d+), (\d+)\])re"))) {
        roomPorts_[0] = static_cast<std::uint16_t>(std::stoi(m[1]));
        roomPorts_[1] = static_cast<std::uint16_t>(std::stoi(m[2]));
    }
    if (std::regex_search(line, m, std::regex(R"re("picture": (\d+))re")))
        picturePort_ = static_cast<std::uint16_t>(std::stoi(m[1]));
}

std::string DevServer::Get(const std::string& path) const {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // Before the server is ready this port is 0, so the connect fails and Get returns "".
    address.sin_port = htons(httpPort_);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        if (fd >= 0) ::close(fd);
        return {};
    }
    // The request is HTTP/1.0 with no Host header, and the receive loop below ends when the server
    // closes the connection.
    const std::string request = "GET " + path + " HTTP/1.0\r\n\r\n";
    std::string reply;
    // MSG_NOSIGNAL makes a dropped peer return an error instead of raising SIGPIPE. A partial send
    // leaves reply empty.
    if (::send(fd, request.data(), request.size(), MSG_NOSIGNAL) == ssize_t(request.size())) {
        char buffer[4096];
        for (ssize_t n; (n = ::recv(fd, buffer, sizeof buffer, 0)) > 0;) reply.append(buffer, std::size_t(n));
    }
    ::close(fd);
    // The body is everything after the first blank line, and the status code is not checked. A
    // reply with no blank line gives "".
    const auto body = reply.find("\r\n\r\n");
    return body == std::string::npos ? std::string() : reply.substr(body + 4);
}

DevServer::~DevServer() {
    // Nothing was spawned, so there is nothing to stop.
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    // waitpid blocks until the child exits and reaps it.
    int status = 0;
    ::waitpid(pid_, &status, 0);
}

}  // namespace zv::testing
