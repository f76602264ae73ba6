// Two engines through the reference relay: A holds a microphone with the test
// camera and tone, B shows A's pictures and plays A's sound.
#include <algorithm>
#include <cstdio>

#include "engine_fixture.h"

namespace zv::av::testing {
namespace {

constexpr std::uint32_t kHolder = 10001;
constexpr std::uint32_t kViewer = 10002;

class EngineE2E : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(relay_.Ready());
        holder_ = StartEngine(relay_.port(), kHolder);
        viewer_ = StartEngine(relay_.port(), kViewer);
        holder_->AddVideoStream0(&preview_);
        ASSERT_TRUE(Publish(*holder_, kHolder));
        Watch(*viewer_, kHolder, pictures_, sound_);
    }

    // The notifies outlive the engines that call them.
    PictureLog preview_;
    PictureLog pictures_;
    SoundLog sound_;
    zv::testing::MediaRelayProcess relay_;
    std::unique_ptr<CAVModuleMgr> holder_;
    std::unique_ptr<CAVModuleMgr> viewer_;
};

TEST_F(EngineE2E, PicturesArriveInOrderWithSoundAndLittleDelay) {
    ASSERT_TRUE(WaitFor([&] { return pictures_.counters().size() >= 20; }));
    const auto counters = pictures_.counters();
    EXPECT_TRUE(std::is_sorted(counters.begin(), counters.end()));
    EXPECT_EQ(pictures_.size(), std::make_pair(224, 176));
    EXPECT_TRUE(pictures_.wellFormed());
    EXPECT_EQ(pictures_.lastQueued(), 1);
    // Most frames from the first shown on are shown. A busy machine (sanitizers,
    // parallel builds) drops pictures before the encoder, so this is no loss figure:
    // the retransmission test counts packets.
    std::vector<std::uint16_t> distinct(counters);
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    std::printf("frames shown: %zu of %d\n", distinct.size(), distinct.back() - distinct.front() + 1);
    EXPECT_GE(distinct.size() * 2, std::size_t(distinct.back() - distinct.front()));
    ASSERT_TRUE(WaitFor([&] { return sound_.Peak() > 3000; }));

    // Capture to display: the test camera notes when it burns each counter.
    const auto delays = CaptureToDisplayMs(pictures_);
    ASSERT_FALSE(delays.empty());
    std::printf("capture to display: median %.0f ms, 99th percentile %.0f ms over %zu frames\n",
                delays[delays.size() / 2], delays[delays.size() * 99 / 100], delays.size());
    EXPECT_LT(delays[delays.size() / 2], 500.0);
}

TEST_F(EngineE2E, SpeakerMuteAndUserMuteSilence) {
    ASSERT_TRUE(WaitFor([&] { return sound_.Peak() > 3000; }));
    auto quietFor = [&](auto mute, auto unmute) {
        mute();
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        sound_.Mark();
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        const bool quiet = sound_.Bytes() > 0 && sound_.Peak() < 50;
        unmute();
        sound_.Mark();
        return quiet && WaitFor([&] { return sound_.Peak() > 3000; });
    };
    EXPECT_TRUE(quietFor([&] { viewer_->SetMuteSpeaker(1); }, [&] { viewer_->SetMuteSpeaker(0); }));
    EXPECT_TRUE(quietFor([&] { viewer_->AddAudioMuters(kHolder); }, [&] { viewer_->RemoveAudioMuters(kHolder); }));
}

TEST_F(EngineE2E, UnsubscribingStopsPicturesWithinOneSecondAndWatchingAgainResumes) {
    ASSERT_TRUE(WaitFor([&] { return pictures_.pictures() >= 5; }));
    viewer_->DelRTPRecver(kHolder, kPayloadVideo);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const int stopped = pictures_.pictures();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(pictures_.pictures(), stopped);
    // Sound is not affected by closing the pictures.
    sound_.Mark();
    EXPECT_TRUE(WaitFor([&] { return sound_.Peak() > 3000; }));

    viewer_->AddRTPRecver(0, kHolder, kPayloadVideo, 1000);
    viewer_->SetRTPRecverARQMode(kHolder, kPayloadVideo, 1);
    EXPECT_TRUE(WaitFor([&] { return pictures_.pictures() >= stopped + 5; }));
}

TEST_F(EngineE2E, ACameraPulledOutStopsOnlyItsPicturesAndAnotherCanBeOpened) {
    struct PlugBackAtTheEnd {
        ~PlugBackAtTheEnd() { SetTestCamerasConnected(true); }
    } plugBack;
    ASSERT_TRUE(WaitFor([&] { return pictures_.pictures() >= 5; }));
    SetTestCamerasConnected(false);
    ASSERT_TRUE(WaitFor([&] { return holder_->videoCaptureLost(); }));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const int stopped = pictures_.pictures();
    sound_.Mark();
    EXPECT_TRUE(WaitFor([&] { return sound_.Peak() > 3000; }));  // the holder is still heard
    EXPECT_EQ(pictures_.pictures(), stopped);
    // With no camera left there is nothing to open; the failed one is released.
    EXPECT_EQ(holder_->InitVideoCap2(3, 224, 176, 13, 96000, kTestCameraNames[0], 1), 0);
    holder_->StopVideoCap();
    holder_->UninitVideoCap();

    SetTestCamerasConnected(true);
    ASSERT_TRUE(Publish(*holder_, kHolder, kTestCameraNames[1]));
    EXPECT_FALSE(holder_->videoCaptureLost());
    EXPECT_TRUE(WaitFor([&] { return pictures_.pictures() >= stopped + 5; }));
}

TEST_F(EngineE2E, HolderLeavingStopsEverything) {
    ASSERT_TRUE(WaitFor([&] { return pictures_.pictures() >= 5; }));
    holder_->StopAudioCap();
    holder_->StopVideoCap();
    holder_->AddVideoStream0(nullptr);
    holder_->DelRTPSender(kHolder, kPayloadVideo);
    holder_->DelRTPSender(kHolder, kPayloadAudio);
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    const int stopped = pictures_.pictures();
    const long heard = sound_.Bytes();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(pictures_.pictures(), stopped);
    EXPECT_EQ(sound_.Bytes(), heard);
}

}  // namespace
}  // namespace zv::av::testing
