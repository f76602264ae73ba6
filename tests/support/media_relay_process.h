/*
 * Runs the Python media relay as a child process for the lifetime of one object. The constructor
 * wires two pipes: one reads the relay's first output line, the other is held open as its stdin.
 * The listening ports are taken from that line, and Ready() reports whether any were found.
 * Stop(), also run by the destructor, ends and reaps the child.
 */
#pragma once
// The reference media relay (devserver/media_relay.py) started for one test:
// its ports come from its ready line; stopped when the object goes.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

extern char** environ;

namespace zv::testing {

class MediaRelayProcess {
public:
    // `ports`: comma-separated, 0 picks a free one; `drop`: share of packets lost.
    explicit MediaRelayProcess(const std::string& ports = "0", double drop = 0.0) {
        int out[2], in[2];
        if (::pipe(out) != 0) return;
        // O_CLOEXEC keeps the write end out of the child; if the relay held it, its stdin could
        // never reach end of file.
        if (::pipe2(in, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        // The relay ends when this end of its input closes, also when the test crashes.
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        // With ZV_SOURCE_DIR unset, the script path is relative to the current working directory.
        const char* source = std::getenv("ZV_SOURCE_DIR");
        const std::string script =
            (std::filesystem::path(source ? source : ".") / "devserver" / "media_relay.py").string();
        // std::to_string prints six decimals, so a drop of 0.05 is passed as "0.050000".
        const std::string dropText = std::to_string(drop);
        const char* argv[] = {"python3", script.c_str(), "--ports", ports.c_str(), "--drop", dropText.c_str(),
                              "--exit-with-stdin", nullptr};
        const int rc = posix_spawnp(&pid_, "python3", &actions, nullptr, const_cast<char**>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        ::close(in[0]);
        lifeline_ = in[1];
        // A failed spawn leaves pid_ at -1, which skips the read loop and leaves no ports.
        if (rc != 0) pid_ = -1;
        std::string line;
        char c;
        pollfd p{out[0], POLLIN, 0};
        // Reads one byte at a time up to the first newline, waiting at most 10 s for each byte.
        while (pid_ > 0 && line.find('\n') == std::string::npos && ::poll(&p, 1, 10000) > 0 &&
               ::read(out[0], &c, 1) == 1)
            line += c;
        ::close(out[0]);
        // Only digits after the first '[' count, so a line ending in "[4000, 4001]" yields ports
        // 4000 and 4001; with no '[' the search starts at the end and finds none.
        const std::regex number(R"(\d+)");
        const auto list = line.find('[');
        for (std::sregex_iterator it(line.begin() + (list == std::string::npos ? line.size() : list), line.end(), number),
             end;
             it != end; ++it)
            ports_.push_back(static_cast<std::uint16_t>(std::stoi(it->str())));
    }
    ~MediaRelayProcess() { Stop(); }
    MediaRelayProcess(const MediaRelayProcess&) = delete;
    MediaRelayProcess& operator=(const MediaRelayProcess&) = delete;

    bool Ready() const { return !ports_.empty(); }
    // An index past the known ports gives 0.
    std::uint16_t port(std::size_t line = 0) const { return line < ports_.size() ? ports_[line] : 0; }
    void Stop() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
        // Resetting pid_ makes a second call, such as the destructor after an explicit Stop(), do
        // nothing.
        pid_ = -1;
        ::close(lifeline_);
    }

private:
    pid_t pid_ = -1;
    int lifeline_ = -1;
    std::vector<std::uint16_t> ports_;
};

}  // namespace zv::testing
