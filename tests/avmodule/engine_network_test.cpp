// The engine over a bad network: a relay that drops packets (retransmission
// repairs them) and a relay that goes away and comes back.
#include <cstdio>

#include "engine_fixture.h"

namespace zv::av::testing {
namespace {

constexpr std::uint32_t kHolder = 20001;
constexpr std::uint32_t kViewer = 20002;

struct Window {
    JitterStats stats;
    std::size_t frames = 0;  // distinct pictures shown
    int range = 0;           // pictures sent meanwhile
};

// Both streams' jitter buffer counters together: the sound's packets make the
// figures steady, the pictures alone are few.
JitterStats Counted(CAVModuleMgr& viewer) {
    JitterStats sum;
    for (int payload : {kPayloadVideo, kPayloadAudio}) sum += viewer.ReceiverStats(kHolder, payload).value_or(JitterStats{});
    return sum;
}

// What the viewer got of the holder's streams during `span`.
Window Observe(CAVModuleMgr& viewer, PictureLog& pictures, std::chrono::milliseconds span) {
    const auto before = Counted(viewer);
    const std::size_t seen = pictures.counters().size();
    std::this_thread::sleep_for(span);
    auto after = Counted(viewer);
    auto counters = pictures.counters();
    counters.erase(counters.begin(), counters.begin() + static_cast<long>(seen));
    counters.erase(std::unique(counters.begin(), counters.end()), counters.end());
    Window w;
    w.stats = after -= before;
    w.frames = counters.size();
    w.range = counters.empty() ? 0 : counters.back() - counters.front() + 1;
    return w;
}

double LostShare(const Window& w) {
    return double(w.stats.lost) / double(std::max<std::uint64_t>(1, w.stats.pushed + w.stats.lost));
}

TEST(EngineNetwork, RetransmissionRepairsWhatTheRelayDrops) {
    PictureLog pictures;
    SoundLog sound;
    zv::testing::MediaRelayProcess relay("0", 0.15);
    ASSERT_TRUE(relay.Ready());
    auto holder = StartEngine(relay.port(), kHolder);
    auto viewer = StartEngine(relay.port(), kViewer);
    ASSERT_TRUE(Publish(*holder, kHolder, kTestCameraNames[1], 320, 240));
    Watch(*viewer, kHolder, pictures, sound, /*arq=*/false);
    ASSERT_TRUE(WaitFor([&] { return viewer->ReceiverStats(kHolder, kPayloadVideo).has_value(); }));
    const Window plain = Observe(*viewer, pictures, std::chrono::seconds(3));

    viewer->SetRTPRecverARQMode(kHolder, kPayloadVideo, 1);
    viewer->SetRTPRecverARQMode(kHolder, kPayloadAudio, 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const Window repaired = Observe(*viewer, pictures, std::chrono::seconds(3));
    viewer->RequestRelayStats();
    ASSERT_TRUE(WaitFor([&] { return viewer->relayStats().has_value(); }));
    const auto relayCounters = *viewer->relayStats();

    std::printf("without retransmission: %llu of %llu packets lost, %zu of %d frames shown\n",
                (unsigned long long)plain.stats.lost, (unsigned long long)(plain.stats.pushed + plain.stats.lost),
                plain.frames, plain.range);
    std::printf("with retransmission: %llu of %llu packets lost, %llu requests, %llu repaired, %zu of %d frames "
                "shown; %llu late; relay nacked %u, resent %u, missed %u\n",
                (unsigned long long)repaired.stats.lost,
                (unsigned long long)(repaired.stats.pushed + repaired.stats.lost),
                (unsigned long long)repaired.stats.retransmissionRequests,
                (unsigned long long)repaired.stats.repaired, repaired.frames, repaired.range,
                (unsigned long long)repaired.stats.late, relayCounters[std::size_t(relay::Counter::Nacked)],
                relayCounters[std::size_t(relay::Counter::Resent)], relayCounters[std::size_t(relay::Counter::Missed)]);
    // Both figures are noisy on a busy machine (the sender itself skips
    // pictures, a few hundred packets make a small sample), so only the
    // direction of the packet loss is asserted; the shown pictures are too
    // few on a loaded machine to compare and are only printed.
    EXPECT_GT(LostShare(plain), 0.06);
    EXPECT_LT(LostShare(repaired), LostShare(plain));
    EXPECT_GT(repaired.stats.retransmissionRequests, 0u);
    EXPECT_GT(repaired.stats.repaired, 0u);
    EXPECT_EQ(plain.stats.repaired, 0u);
    EXPECT_GT(relayCounters[std::size_t(relay::Counter::Resent)], 0u);
}

TEST(EngineNetwork, ARelayThatRestartsIsUsedAgain) {
    PictureLog pictures;
    SoundLog sound;
    auto relay = std::make_unique<zv::testing::MediaRelayProcess>();
    ASSERT_TRUE(relay->Ready());
    const std::uint16_t port = relay->port();
    auto holder = StartEngine(port, kHolder);
    auto viewer = StartEngine(port, kViewer);
    ASSERT_TRUE(Publish(*holder, kHolder));
    Watch(*viewer, kHolder, pictures, sound);
    ASSERT_TRUE(WaitFor([&] { return pictures.pictures() >= 3; }));

    relay.reset();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const int before = pictures.pictures();
    relay = std::make_unique<zv::testing::MediaRelayProcess>(std::to_string(port));
    ASSERT_TRUE(relay->Ready());
    // Registrations and subscriptions come back with the next keep-alive.
    EXPECT_TRUE(WaitFor([&] { return pictures.pictures() >= before + 5; }));
}

TEST(EngineNetwork, SwitchingTheNetworkLineKeepsThePicturesAndRoomEndStopsThem) {
    PictureLog pictures;
    SoundLog sound;
    zv::testing::MediaRelayProcess relay("0,0");  // line 0 and line 1 share the streams
    ASSERT_TRUE(relay.Ready());
    auto holder = StartEngine(relay.port(0), kHolder);
    auto viewer = StartEngine(relay.port(0), kViewer);
    ASSERT_TRUE(Publish(*holder, kHolder));
    Watch(*viewer, kHolder, pictures, sound);
    ASSERT_TRUE(WaitFor([&] { return pictures.pictures() >= 3; }));

    viewer->StopRTPSession();
    viewer->SetServerAddr2("127.0.0.1", relay.port(1), 1);
    viewer->StartRTPSession();
    const int switched = pictures.pictures();
    EXPECT_TRUE(WaitFor([&] { return pictures.pictures() >= switched + 5; }));

    // The holder's room ends.
    holder->StopVideoCap();
    holder->StopAudioCap();
    holder->UnRegisterAllSender();
    holder->UnSubscribeAllRecver();
    holder->StopRTPSession();
    holder->Destroy();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const int ended = pictures.pictures();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(pictures.pictures(), ended);
}

}  // namespace
}  // namespace zv::av::testing
