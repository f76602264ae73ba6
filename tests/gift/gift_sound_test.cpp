// The gifts' sounds on a real sound server, read back with pactl: the
// deployment's sound reaches the server as a stream that goes away at its
// end; missing and broken files, and a burst of gifts, play no more than they
// should; a server that hangs does not stall the caller.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <thread>

#include "outside/audio/sound_player.h"
#include "tests/media_audio/sound_server.h"

namespace zv::testing {
namespace {

namespace fs = std::filesystem;

// The playback streams the server has now.
int Streams() {
    const std::string list = Pactl("list short sink-inputs");
    return list.empty() ? 0 : int(std::count(list.begin(), list.end(), '\n')) + 1;
}

// Waits up to `ms` for the stream count to satisfy `ok`.
template <typename Ok>
bool StreamsBecome(Ok ok, int ms) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!ok(Streams())) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

fs::path GiftSound(int giftId) {
    const char* dir = std::getenv("ZV_PROGRAM_DIR");
    return fs::path(dir ? dir : ".") / "sound" / (std::to_string(giftId) + ".wav");
}

struct GiftSoundTest : ::testing::Test {
    void SetUp() override {
        ZV_NEED_SOUND_SERVER();
        ASSERT_TRUE(StreamsBecome([](int n) { return n == 0; }, 5000)) << "the server is busy before the test";
    }
};

TEST_F(GiftSoundTest, DeploymentSoundPlaysOnTheServerAndEnds) {
    ASSERT_TRUE(fs::is_regular_file(GiftSound(13))) << "the build makes the large-gift view's sounds";
    auto player = av::CreateSoundPlayer();
    player->PlayFile(GiftSound(13));
    EXPECT_TRUE(StreamsBecome([](int n) { return n == 1; }, 5000)) << "no stream reached the server";
    EXPECT_TRUE(StreamsBecome([](int n) { return n == 0; }, 8000)) << "the stream outlived its sound";
}

TEST_F(GiftSoundTest, MissingOrBrokenFilesPlayNothing) {
    const fs::path broken = fs::path(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") / "broken.wav";
    const char bytes[] = "RIFF\x24\0\0\0WAVEfmt \x10\0\0\0not a sound at all";
    std::ofstream(broken, std::ios::binary).write(bytes, sizeof bytes - 1);
    auto player = av::CreateSoundPlayer();
    player->PlayFile(GiftSound(99999));
    player->PlayFile(broken);
    player->PlayFile(broken.parent_path());  // a folder
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(Streams(), 0);
    player.reset();  // ends without waiting for anything
}

TEST_F(GiftSoundTest, BurstIsCappedAndEndsWithThePlayer) {
    auto player = av::CreateSoundPlayer();
    for (int i = 0; i < 8; ++i) player->PlayFile(GiftSound(14));
    ASSERT_TRUE(StreamsBecome([](int n) { return n > 0; }, 5000));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_LE(Streams(), 4);
    player.reset();  // closing the room stops what still plays
    EXPECT_TRUE(StreamsBecome([](int n) { return n == 0; }, 3000));
}

// The output is opened away from the caller: a gift in a room whose sound
// server hangs costs the room nothing, and the sound plays once it answers.
TEST(GiftSoundServerHangs, PlayingDoesNotWaitForTheServer) {
    PrivateSoundServer server;
    if (!server.Start()) GTEST_SKIP() << "sound tests skipped: pulseaudio could not be started";
    const std::string saved = std::getenv("PULSE_SERVER") ? std::getenv("PULSE_SERVER") : "";
    setenv("PULSE_SERVER", server.Address().c_str(), 1);
    auto player = av::CreateSoundPlayer();
    server.Freeze(true);
    const auto start = std::chrono::steady_clock::now();
    player->PlayFile(GiftSound(13));
    player->PlayFile(GiftSound(14));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
    server.Freeze(false);
    EXPECT_TRUE(StreamsBecome([](int n) { return n > 0; }, 5000));
    player.reset();
    if (saved.empty()) unsetenv("PULSE_SERVER");
    else setenv("PULSE_SERVER", saved.c_str(), 1);
}

}  // namespace
}  // namespace zv::testing
