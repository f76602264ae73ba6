// Peak memory of reading damaged outside bytes: a globalconf.ini linked to a
// file that never ends, an auto-join list whose body never ends, and a small
// GIF whose frames each decode to the whole screen it declares. Each case runs
// in a child process of its own (under a 4 GiB address-space limit, stopped
// after 10 s) whose peak resident memory is set against a child that does
// nothing, measured in the same run.
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "app/auto_join_download.h"
#include "config/global_config.h"
#include "config/skin/res_img.h"
#include "platform/dialogs.h"
#include "tests/support/frame_gif.h"
#include "tests/support/loopback.h"

namespace {

using Clock = std::chrono::steady_clock;

// Runs `work` in a child; its peak memory in kB and how it ended.
long Measure(const char* name, const std::function<bool()>& work) {
    const auto started = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        const rlimit space{4ul << 30, 4ul << 30};
        setrlimit(RLIMIT_AS, &space);
        _exit(work() ? 0 : 1);
    }
    int status = 0;
    rusage usage{};
    bool killed = false;
    while (wait4(pid, &status, WNOHANG, &usage) == 0) {
        if (!killed && Clock::now() - started > std::chrono::seconds(10)) {
            kill(pid, SIGKILL);
            killed = true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    const char* end = killed                ? "stopped after 10 s"
                      : WIFSIGNALED(status) ? "died (memory limit)"
                      : WEXITSTATUS(status) ? "refused"
                                            : "accepted";
    std::printf("%-28s peak %8.1f MB  %6.2f s  %s\n", name, usage.ru_maxrss / 1024.0, seconds, end);
    return usage.ru_maxrss;
}

}  // namespace

int main() {
    const auto dir = std::filesystem::temp_directory_path() / ("zv-bounded-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir / "data");
    std::filesystem::create_symlink("/dev/zero", dir / "globalconf.ini");
    std::ofstream(dir / "bomb.gif", std::ios::binary) << zv::testing::FrameGif(2800, 2800, 1000);

    zv::testing::Listener site;
    std::thread endless([&] {
        const int fd = site.Accept(20000);
        const std::string head = "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n";
        const std::string body(1 << 16, 'x');
        bool sending = fd >= 0 && ::send(fd, head.data(), head.size(), MSG_NOSIGNAL) > 0;
        while (sending) sending = ::send(fd, body.data(), body.size(), MSG_NOSIGNAL) > 0;
        if (fd >= 0) ::close(fd);
    });

    const long reference = Measure("reference (does nothing)", [] { return true; });
    const long config = Measure("globalconf.ini -> /dev/zero", [&] {
        zv::GlobalConfig g;
        zv::SetProgramPaths(g, dir / "zorvik");
        zv::ScriptedDialogs dialogs;
        return zv::LoadGlobalConfig(g, "globalconf.ini", dialogs);
    });
    const long list = Measure("endless auto-join list", [&] {
        return zv::DownloadToFile("http://127.0.0.1:" + std::to_string(site.port()) + "/a", dir / "data" / "autojoin.conf");
    });
    const long gif = Measure("GIF, 1000 frames 2800x2800", [&] { return zv::LoadSkinPicture(dir / "bomb.gif") != nullptr; });
    std::printf("peak over reference: config %.1fx, list %.1fx, gif %.1fx\n", double(config) / reference,
                double(list) / reference, double(gif) / reference);
    site.Close();
    endless.join();
    std::filesystem::remove_all(dir);
}
