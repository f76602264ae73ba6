// Two clients in one room of the reference servers, each with the real
// engine and test cameras: the first takes a public microphone and the
// second's video window receives his pictures through the media relay;
// leaving the microphone stops them.
#include <gtest/gtest.h>

#include "outside/avmodule/av_module.h"
#include "outside/avmodule/cam_helpers.h"
#include "tests/media_mic/recording_engine.h"
#include "tests/room_window/room_client.h"

namespace zv::testing {
namespace {

struct MediaClient : Client {
    FakePool pool;
    MediaClient(TestLoop& loop, std::uint32_t id, const char* password, const char* nick)
        : Client(loop, id, password, nick) {
        media::CMediaDriver& media = room().media();
        media.SetEngineFactory(av::CreateAVModuleMgr);
        media.SetCameraFactory(av::CreateCameraHelper);
        media.SetWindowPool(&pool);
    }
    ~MediaClient() {
        room().media().EndRoom();  // the engine's threads stop calling into the pool
        room().media().SetWindowPool(nullptr);
    }
};

TEST(MicMediaEndToEnd, AHoldersPicturesReachTheOtherClientUntilHeLeaves) {
    DevServer server("normal", "0.0.1.20", {}, R"("room_sim_interval": 0)");
    ASSERT_NE(server.roomPort(0), 0);
    TestLoop loop;
    MediaClient holder(loop, 10001, "zorvik123", "星河漫步");
    MediaClient viewer(loop, 10002, "summer2026", "夏日微风");
    ASSERT_TRUE(holder.ClickRoom(server));
    ASSERT_TRUE(loop.RunUntil([&] { return holder.room().State().joined && holder.Lists(10001); }));
    ASSERT_TRUE(viewer.ClickRoom(server));
    ASSERT_TRUE(loop.RunUntil([&] { return viewer.Lists(10001) && viewer.Lists(10002); }));
    ASSERT_TRUE(holder.room().media().HasEngine());
    EXPECT_EQ(holder.app->userEnv.cameraReady, 1) << "the test camera opens";

    holder.room().mics().SetMicFor(true, 10001, 1, 0, 0, 1);
    ASSERT_TRUE(loop.RunUntil([&] { return viewer.room().users().Find(10001)->Has(kOnPublicMic); }));
    FakeWindow& window = viewer.pool.publics[0];
    EXPECT_EQ(window.shown, 10001u);
    EXPECT_EQ(holder.pool.publics[0].shown, 10001u) << "the holder's own window";
    ASSERT_TRUE(loop.RunUntil([&] { return window.pictures > 10; }, 20000)) << "pictures through the relay";
    EXPECT_EQ(holder.app->userEnv.publishing, 1);

    holder.room().mics().LeaveMic(10001);
    ASSERT_TRUE(loop.RunUntil([&] { return !viewer.room().users().Find(10001)->Has(kOnPublicMic); }));
    EXPECT_EQ(window.shown, 0u);
    EXPECT_EQ(holder.app->userEnv.publishing, 0);
    // Within a second nothing more arrives.
    loop.RunUntil([] { return false; }, 300);
    const int stopped = window.pictures;
    loop.RunUntil([] { return false; }, 1000);
    EXPECT_EQ(window.pictures, stopped);
}

}  // namespace
}  // namespace zv::testing
