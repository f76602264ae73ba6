// What the media bar's volume polling costs the GUI thread: one poll (both
// volumes read over the bar's open connection to the sound server) against
// one bare `pactl get-sink-volume` run, both measured in this run against
// the same server. Needs a sound server (scripts/bench.sh starts one).
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>

#include "outside/audio/system_mixer.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

bool RunPactl() {
    char arg0[] = "pactl", arg1[] = "get-sink-volume", arg2[] = "@DEFAULT_SINK@";
    char* argv[] = {arg0, arg1, arg2, nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", 0x1 /* O_WRONLY */, 0);
    pid_t pid = 0;
    const bool started = posix_spawnp(&pid, "pactl", &actions, nullptr, argv, environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    return started && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

int main() {
    auto mixer = zv::av::CreateSystemMixer();
    if (mixer->DeviceCount() == 0 || !mixer->Open(0)) {
        std::printf("media bar polling: skipped, no mixer (start a sound server: scripts/bench.sh does)\n");
        return 0;
    }
    const auto mic = mixer->FindVolume(0, zv::av::MixerLine::kMicrophone);
    const auto play = mixer->FindVolume(0, zv::av::MixerLine::kWavePlayback);
    if (!mic || !play) {
        std::printf("media bar polling: skipped, the mixer has no volume controls\n");
        return 0;
    }
    constexpr int kPolls = 500, kRuns = 30;
    auto start = Clock::now();
    long sum = 0;
    for (int i = 0; i < kPolls; ++i) sum += mixer->ReadVolume(*mic).value_or(0) + mixer->ReadVolume(*play).value_or(0);
    const double poll = Seconds(start) / kPolls;

    start = Clock::now();
    int ok = 0;
    for (int i = 0; i < kRuns; ++i) ok += RunPactl() ? 1 : 0;
    const double pactl = Seconds(start) / kRuns;
    if (ok != kRuns) {
        std::printf("media bar polling: pactl failed (%d of %d runs)\n", kRuns - ok, kRuns);
        return 1;
    }
    std::printf("media bar volume poll (both volumes): %.1f us  (checksum %ld)\n", poll * 1e6, sum % 7);
    std::printf("bare pactl get-sink-volume:           %.1f us\n", pactl * 1e6);
    std::printf("ratio poll / pactl: %.3f; at one poll per second the GUI thread spends %.3f %% of its time\n",
                poll / pactl, poll * 100.0);
    return 0;
}
