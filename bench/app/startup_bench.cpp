// Start-up of the client to its painted login window, and its resident
// memory then, against a bare Qt program that shows one window of the same
// size (the reference, measured in the same run). Each figure is the median
// of several fresh processes on the offscreen platform.
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/client_run.h"
#include "platform/files.h"

extern char** environ;

namespace {

// Reads this process's VmRSS in kB from /proc/self/status, or returns 0 if that line is missing.
long ResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string key;
    long kb = 0;
    while (status >> key) {
        if (key == "VmRSS:") {
            status >> kb;
            return kb;
        }
        // The rest of each line is skipped so that values are never read as keys.
        status.ignore(1 << 16, '\n');
    }
    return kb;
}

void Ready() {
    // The parent parses this line; the flush is needed because stdout is a pipe and would
    // otherwise stay buffered.
    std::printf("READY %ld\n", ResidentKb());
    std::fflush(stdout);
    QCoreApplication::exit(0);
}

class BareWindow final : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        // Ready is queued to the event loop so it runs after this first paint returns, and it runs
        // once only.
        if (!done_) QTimer::singleShot(0, [] { Ready(); });
        done_ = true;
    }

private:
    bool done_ = false;
};

int Child(int argc, char** argv, const std::string& kind) {
    QApplication app(argc, argv);
    if (kind == "bare") {
        BareWindow window;
        // The reference window has the same size as the login window.
        window.resize(347, 270);
        window.show();
        return QApplication::exec();
    }
    zv::ClientHooks hooks;
    hooks.loginShown = [](QWidget&) { Ready(); };
    return zv::RunClient(std::filesystem::path(ZV_PROGRAM_DIR) / "zorvik", hooks);
}

struct Sample {
    double ms = 0;
    long rssKb = 0;
};

// The child's stdout is redirected into a pipe, and the time runs until a full line arrives. If
// the child prints nothing within 20 s of poll waiting or exits, the sample keeps rssKb 0.
Sample RunOnce(const std::string& kind) {
    int out[2];
    if (::pipe(out) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string self = zv::ExecutablePath().string();
    const char* argv[] = {self.c_str(), "--child", kind.c_str(), nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = -1;
    posix_spawn(&pid, self.c_str(), &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    std::string line;
    char c;
    pollfd p{out[0], POLLIN, 0};
    while (line.find('\n') == std::string::npos && ::poll(&p, 1, 20000) > 0 && ::read(out[0], &c, 1) == 1) line += c;
    const auto end = std::chrono::steady_clock::now();
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    Sample s;
    s.ms = std::chrono::duration<double, std::milli>(end - start).count();
    std::sscanf(line.c_str(), "READY %ld", &s.rssKb);
    return s;
}

// Time and memory medians are taken separately, so they may come from different runs.
Sample Median(const std::string& kind, int runs) {
    std::vector<Sample> samples;
    for (int i = 0; i < runs; ++i) samples.push_back(RunOnce(kind));
    auto mid = [&](auto key) {
        std::vector<double> v;
        for (auto& s : samples) v.push_back(key(s));
        std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    return {mid([](const Sample& s) { return s.ms; }), long(mid([](const Sample& s) { return double(s.rssKb); }))};
}

}  // namespace

int main(int argc, char** argv) {
    // The same executable is re-spawned with --child to measure one fresh process.
    if (argc == 3 && std::strcmp(argv[1], "--child") == 0) return Child(argc, argv, argv[2]);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    constexpr int kRuns = 7;
    const Sample bare = Median("bare", kRuns);
    const Sample client = Median("client", kRuns);
    // A memory median of 0 means at least half of the client runs never printed READY.
    if (client.rssKb == 0) {
        std::printf("the client did not reach its login window (program directory %s)\n", ZV_PROGRAM_DIR);
        return 1;
    }
    std::printf("start-up to painted window (median of %d): zorvik %.1f ms, bare Qt window %.1f ms, ratio %.2f\n",
                kRuns, client.ms, bare.ms, client.ms / bare.ms);
    std::printf("resident memory then: zorvik %.1f MiB, bare Qt window %.1f MiB, ratio %.2f\n",
                double(client.rssKb) / 1024, double(bare.rssKb) / 1024, double(client.rssKb) / double(bare.rssKb));
    return 0;
}
