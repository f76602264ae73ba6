// The sound server the mixer and recording-input tests work against: the
// test command's private server (PULSE_SERVER), else one this test program
// starts in a temporary folder of its own. `pactl` reads back what the client
// did. A machine without the server program skips these tests.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace zv::testing {

// What `pactl <args>` prints (standard output, trailing line end removed).
inline std::string Pactl(const std::string& args) {
    std::string out;
    if (FILE* p = popen(("pactl " + args + " 2>/dev/null").c_str(), "r")) {
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
        pclose(p);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

inline bool ServerAnswers() { return std::system("pactl info >/dev/null 2>&1") == 0; }

// The first volume percentage `pactl get-<kind>-volume <name>` prints.
inline int PactlVolumePercent(const std::string& kind, const std::string& name) {
    const std::string text = Pactl("get-" + kind + "-volume " + name);
    const auto percent = text.find('%');
    if (percent == std::string::npos) return -1;
    auto start = percent;
    while (start > 0 && std::isdigit(static_cast<unsigned char>(text[start - 1]))) --start;
    return std::atoi(text.substr(start, percent - start).c_str());
}

// A sound server of the test's own, with a null sink and a null source as
// the test command's; ended and removed with the object.
class PrivateSoundServer {
public:
    PrivateSoundServer() {
        // Not the test's TMPDIR: that lies deep in the build tree, and the
        // socket path must stay within 108 bytes.
        char pattern[] = "/tmp/zv-sound-test.XXXXXX";
        if (!mkdtemp(pattern)) return;
        dir_ = pattern;
        socket_ = dir_ + "/native";
        std::ofstream(dir_ + "/server.pa")
            << "load-module module-null-sink sink_name=zv_speaker sink_properties=device.description=Null_Output\n"
            << "load-module module-null-source source_name=zv_microphone description=Null_Input\n"
            << "load-module module-native-protocol-unix socket=" << socket_ << " auth-anonymous=1\n"
            << "set-default-sink zv_speaker\nset-default-source zv_microphone\n";
        const std::string script = dir_ + "/server.pa", log = "--log-target=file:" + dir_ + "/server.log";
        std::vector<std::string> args = {"pulseaudio", "--daemonize=no", "--exit-idle-time=-1", "-n", "-F", script,
                                         "--use-pid-file=no", log};
        std::vector<std::string> env = {"HOME=" + dir_, "XDG_RUNTIME_DIR=" + dir_, "XDG_CONFIG_HOME=" + dir_,
                                        "PATH=/usr/bin:/bin"};
        std::vector<char*> argv, envp;
        for (auto& a : args) argv.push_back(a.data());
        for (auto& e : env) envp.push_back(e.data());
        argv.push_back(nullptr);
        envp.push_back(nullptr);
        if (posix_spawnp(&pid_, "pulseaudio", nullptr, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
    }
    ~PrivateSoundServer() {
        Stop();
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }
    // The server's address for PULSE_SERVER; waits until it answers.
    bool Start(int maxMs = 10000) {
        if (pid_ <= 0) return false;
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxMs);
        while (std::chrono::steady_clock::now() < until) {
            if (std::filesystem::exists(socket_)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    std::string Address() const { return "unix:" + socket_; }
    // Freezes (SIGSTOP) or thaws (SIGCONT) the server.
    void Freeze(bool frozen) {
        if (pid_ > 0) kill(pid_, frozen ? SIGSTOP : SIGCONT);
    }
    void Stop() {
        if (pid_ > 0) {
            kill(pid_, SIGCONT);
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
    }

private:
    std::string dir_, socket_;
    pid_t pid_ = -1;
};

// Every test of the program talks to one server: the test command's, else its own.
class SoundServerEnvironment final : public ::testing::Environment {
public:
    void SetUp() override {
        if (std::getenv("PULSE_SERVER")) {
            required_ = true;
            available_ = ServerAnswers();
            why_ = "the test command's sound server (PULSE_SERVER) does not answer";
            return;
        }
        own_ = std::make_unique<PrivateSoundServer>();
        available_ = own_->Start();
        if (available_) setenv("PULSE_SERVER", own_->Address().c_str(), 1);
        available_ = available_ && ServerAnswers();
        why_ = "no sound server: pulseaudio could not be started (is it installed?)";
    }
    void TearDown() override { own_.reset(); }
    static bool available() { return available_; }
    static const std::string& why() { return why_; }
    // The test command started a server: not reaching it is a failure.
    static bool required() { return required_; }

private:
    std::unique_ptr<PrivateSoundServer> own_;
    static inline bool available_ = false;
    static inline bool required_ = false;
    static inline std::string why_;
};

}  // namespace zv::testing

// Skips a test that needs the sound server when none can be had; fails it
// when the test command's server does not answer.
#define ZV_NEED_SOUND_SERVER()                                                        \
    do {                                                                              \
        using Env = ::zv::testing::SoundServerEnvironment;                            \
        if (!Env::available() && Env::required()) FAIL() << Env::why();               \
        if (!Env::available()) GTEST_SKIP() << "sound tests skipped: " << Env::why(); \
    } while (0)
