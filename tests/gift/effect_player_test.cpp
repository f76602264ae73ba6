// The effect players: the cache's file names, and the real programs started
// offscreen: they end by themselves, a download lands in the cache only, and
// bad effects (missing, broken, huge, hostile names) end them quietly.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "gift/effects/effect_cache.h"
#include "tests/app/devserver_process.h"

// The parent's environment, copied into each player's.
extern char** environ;

namespace zv::testing {
namespace {

namespace fs = std::filesystem;

// The cache name is the URL's last path segment with query and fragment dropped; only http and
// https addresses, lowercase .gif and .webp, one dot and no percent signs or backslashes are
// accepted.
TEST(EffectCacheTest, OnlyPlainNamesInTheCache) {
    const fs::path cache = "/c/effects";
    struct Case {
        const char* url;
        const char* file;  // nullptr: no place in the cache
    } cases[] = {
        {"http://127.0.0.1:7080/flash/3.gif", "/c/effects/3.gif"},
        {"https://h/flash/big-heart_2.webp?v=1#x", "/c/effects/big-heart_2.webp"},
        {"http://h/flash/../../etc/evil.gif", "/c/effects/evil.gif"},  // the last segment only
        {"http://h/flash/..%2F..%2Fevil.gif", nullptr},
        {"http://h/flash/..", nullptr},
        {"http://h/flash/.gif", nullptr},
        {"http://h/flash/a.b.gif", nullptr},
        {"http://h/flash/3.swf", nullptr},
        {"http://h/flash/3.GIF", nullptr},
        {"http://h/flash/", nullptr},
        {"http://h", nullptr},
        {"ftp://h/flash/3.gif", nullptr},
        {"/local/3.gif", nullptr},
        {"http://h/flash/a\\b.gif", nullptr},
    };
    for (const Case& c : cases) {
        const auto file = EffectCacheFile(c.url, cache);
        if (c.file) {
            ASSERT_TRUE(file) << c.url;
            EXPECT_EQ(*file, fs::path(c.file)) << c.url;
        } else {
            EXPECT_FALSE(file) << c.url;
        }
    }
    // 62 letters plus ".gif" is 66 characters, too long for a cache name.
    EXPECT_FALSE(IsEffectFileName(std::string(62, 'a') + ".gif"));
}

// status stays -1 when the spawn fails, the player is killed or it ends by signal.
struct PlayerRun {
    int status = -1;
    double seconds = 0;
};

// Runs `program args...` with XDG_CACHE_HOME=`cache`, waiting at most `limit`.
PlayerRun RunPlayer(const fs::path& program, std::vector<std::string> args, const fs::path& cache, double limit = 15) {
    std::vector<std::string> env{"QT_QPA_PLATFORM=offscreen", "XDG_CACHE_HOME=" + cache.string(),
                                 "XDG_RUNTIME_DIR=" + cache.string(), "ASAN_OPTIONS=detect_leaks=0"};
    // Inherited XDG_ and ASAN_OPTIONS entries are dropped, so the cache and runtime folders and
    // the leak setting above are the only ones of those names.
    for (char** e = environ; *e; ++e)
        if (!std::string_view(*e).starts_with("XDG_") && !std::string_view(*e).starts_with("ASAN_OPTIONS="))
            env.emplace_back(*e);
    args.insert(args.begin(), program.string());
    std::vector<char*> argv, envp;
    for (auto& a : args) argv.push_back(a.data());
    for (auto& e : env) envp.push_back(e.data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = -1;
    // posix_spawn does not search PATH, so program must be a full path; failure returns status -1
    // and 0 seconds.
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0) return {};
    PlayerRun run;
    for (;;) {
        int status = 0;
        // Polls without blocking every 20 ms, so a hung player can be killed at the limit.
        if (waitpid(pid, &status, WNOHANG) == pid) {
            run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            break;
        }
        run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (run.seconds > limit) {
            // Killed and reaped, so no player outlives the test; status stays -1.
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Measured again after reaping, so the time covers the whole run.
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return run;
}

struct EffectPlayerTest : ::testing::Test {
    fs::path dir = fs::path(std::getenv("ZV_BINARY_DIR")) / "gift" / "effects";
    fs::path tmp = fs::path(std::getenv("TMPDIR")) / "players";
    fs::path cache = tmp / "zorvik" / "zorvik" / "effects";
    // Every test starts from an empty folder, so CacheFiles sees only what that test made.
    EffectPlayerTest() {
        fs::remove_all(tmp);
        fs::create_directories(tmp);
    }
    // Lists every regular file under tmp, snapshots included, relative to tmp.
    std::vector<std::string> CacheFiles() {
        std::vector<std::string> out;
        for (const auto& e : fs::recursive_directory_iterator(tmp))
            if (e.is_regular_file()) out.push_back(fs::relative(e.path(), tmp).string());
        return out;
    }
};

TEST_F(EffectPlayerTest, PlayersEndByThemselves) {
    const PlayerRun fireworks = RunPlayer(dir / "fireworks", {"FW_Flag", "1", "--snapshot=" + (tmp / "fw.png").string()}, tmp);
    EXPECT_EQ(fireworks.status, 0);
    // The fireworks run for a while by themselves: more than 3 s, yet done within 10.
    EXPECT_GT(fireworks.seconds, 3.0);
    EXPECT_LT(fireworks.seconds, 10.0);
    EXPECT_TRUE(fs::exists(tmp / "fw.png"));
    // Nothing to show: over at once, quietly.
    for (std::vector<std::string> args : {std::vector<std::string>{"other"}, {(tmp / "missing.gif").string()},
                                          {(dir / "fireworks").string()}}) {
        // "other" goes to fireworks; the missing file and the fireworks program itself, which is
        // not an image, go to PlayFlash.
        const PlayerRun run = RunPlayer(dir / (args[0] == "other" ? "fireworks" : "PlayFlash"), args, tmp);
        EXPECT_EQ(run.status, 0) << args[0];
        EXPECT_LT(run.seconds, 3.0) << args[0];
    }
}

TEST_F(EffectPlayerTest, DownloadsLandInTheCacheOnly) {
    DevServer server;
    ASSERT_TRUE(server.Ready());
    const std::string flash = "http://127.0.0.1:" + std::to_string(server.httpPort()) + "/flash/";
    const PlayerRun played = RunPlayer(dir / "PlayFlash", {flash + "3.gif", "--snapshot=" + (tmp / "e3.png").string()}, tmp);
    EXPECT_EQ(played.status, 0);
    EXPECT_LT(played.seconds, 10.0);
    EXPECT_TRUE(fs::exists(cache / "3.gif"));
    EXPECT_TRUE(fs::exists(tmp / "e3.png"));
    // Broken, oversized and missing effects and names reaching outside the flash folder, each
    // played once.
    for (const char* bad : {"broken.gif", "huge.gif", "missing.gif", "..%2F..%2Fescaped.gif", "sub/../../../escaped.gif"}) {
        const PlayerRun run = RunPlayer(dir / "PlayFlash", {flash + bad}, tmp);
        EXPECT_EQ(run.status, 0) << bad;
        EXPECT_LT(run.seconds, 8.0) << bad;
    }
    std::vector<std::string> files = CacheFiles();
    std::sort(files.begin(), files.end());
    // Only the good download and its snapshot remain: nothing landed outside the cache, and no bad
    // effect left a file.
    EXPECT_EQ(files, (std::vector<std::string>{"e3.png", "zorvik/zorvik/effects/3.gif"}));
}

}  // namespace
}  // namespace zv::testing
