// The room window hands the mic and media events, decoded from their packets
// as the room connection decodes them, to the microphones and the driver.
#include <gtest/gtest.h>

#include <cstring>

#include "net/packet_header.h"
#include "platform/test_loop.h"
#include "room/room_events.h"
#include "tests/media_mic/recording_engine.h"
#include "tests/support/line_text.h"
#include "tests/room_window/room_fixture.h"

namespace zv::testing {
namespace {

using Calls = std::vector<std::string>;

struct RoomWindowMedia : RoomFixture {
    CallLog log;
    FakePool pool;

    RoomWindowMedia() {
        room->media().SetEngineFactory([this] { return std::make_unique<RecordingEngine>(log, pool, 1); });
        room->media().SetCameraFactory([] { return std::make_unique<FakeCameras>(std::vector<std::string>{"Cam"}); });
        room->media().SetWindowPool(&pool);
    }
    ~RoomWindowMedia() override {
        room->media().EndRoom();  // the engine writes into this fixture's log
        room->media().SetWindowPool(nullptr);
    }

    // A room event packet of `type` with `payload`, through the handler's decoder.
    void Event(std::uint8_t type, const std::vector<std::uint8_t>& payload) {
        std::vector<std::uint8_t> packet(kPacketHeaderSize + payload.size());
        PacketHeader head{std::int32_t(packet.size()), kPacketFlags, type, 0, 0, 0};
        std::memcpy(packet.data(), &head, sizeof head);
        std::memcpy(packet.data() + kPacketHeaderSize, payload.data(), payload.size());
        auto event = DecodeRoomEvent(packet.data(), int(packet.size()));
        ASSERT_TRUE(event.has_value());
        room->OnRoomMessage(RoomWindowMessageFor(event->msg), event->wParam, event->copy);
    }
    template <class T>
    static std::vector<std::uint8_t> Bytes(const T& record, std::size_t size = sizeof(T)) {
        std::vector<std::uint8_t> b(size);
        std::memcpy(b.data(), &record, std::min(size, sizeof(T)));
        return b;
    }
};

TEST_F(RoomWindowMedia, EventsReachTheMicrophonesAndTheEngine) {
    room->Reset();
    Join(8001, "星光大道", 10001, 1);
    ASSERT_TRUE(room->media().HasEngine());
    ListUsers({Record(10001, "星河漫步", 64, 1), Record(20001, "夜色温柔", 272, 1, 0x01), RoomUserRecord{}});
    room->users().Find(20001)->micSlot = 0;
    // A holder listed without a position gets no window; event 62 gives one.
    MicChange change{8001, 20001, 20001, 0, 0, 1, 2, {}};
    Event(62, Bytes(change));
    EXPECT_EQ(pool.publics[1].shown, 20001u);

    // Event 66: the holder's microphone went off.
    std::uint8_t state[12] = {};
    const std::uint32_t roomAndUser[2] = {8001, 20001};
    std::memcpy(state, roomAndUser, 8);
    state[8] = 1;
    state[9] = 2;
    Event(66, std::vector<std::uint8_t>(state, state + 12));
    EXPECT_TRUE(room->users().Find(20001)->Has(kMicrophoneOff));
    EXPECT_TRUE(pool.publics[1].micMuted);

    // Events 45/46 renew the media server text.
    std::vector<std::uint8_t> servers(132, 0);
    std::memcpy(servers.data() + 4, "10.1.1.1:5000", 13);
    log.clear();
    Event(45, servers);
    EXPECT_EQ(log, Calls{"SetServerAddr2(10.1.1.1,5000,1)"});

    // Event 108: the mic-order list.
    std::vector<std::uint8_t> queue(2 + 4, 0);
    queue[0] = 1;
    std::memcpy(queue.data() + 2, &roomAndUser[1], 4);
    Event(108, queue);
    EXPECT_EQ(room->userList().MicQueue(), std::vector<std::uint32_t>{20001});

    // Leaving the room ends the engine.
    log.clear();
    room->Reset();
    EXPECT_FALSE(room->media().HasEngine());
    EXPECT_EQ(log.back(), "~engine");
    EXPECT_EQ(pool.publics[1].shown, 0u);
}

TEST_F(RoomWindowMedia, ChannelSwitchStopsWatchingAndListCompleteStartsTheHolders) {
    room->Reset();
    Join(8001, "星光大道", 10001, 1);
    AddChannel(1, "大厅");
    AddChannel(2, "包厢");
    ListUsers({Record(10001, "星河漫步", 64, 1), Record(20001, "甲", 272, 1, 0x01), Record(20002, "乙", 272, 2, 0x01),
               RoomUserRecord{}});
    room->users().Find(20001)->micSlot = 1;
    room->users().Find(20002)->micSlot = 1;
    room->context().media.listComplete();
    EXPECT_EQ(pool.publics[0].shown, 20001u);
    log.clear();
    room->session().SwitchChannel(2);
    EXPECT_EQ(pool.publics[0].shown, 0u);
    // The watch requests go to the room connection; the engine drops his streams.
    EXPECT_EQ(log.back(), "DelAudioStream(20001)");
    // The reply: the holder of the new channel is shown.
    std::vector<std::uint8_t> reply(23, 0);
    const std::uint32_t own = 10001, channel = 2;
    std::memcpy(reply.data(), &own, 4);
    std::memcpy(reply.data() + 17, &channel, 4);
    room->OnRoomMessage(RW_CHANNEL_SWITCHED, 0, reinterpret_cast<LParam>(reply.data()));
    EXPECT_EQ(pool.publics[0].shown, 20002u);
}

TEST_F(RoomWindowMedia, WatchingAChargeHolderPointsToHisGift) {
    room->Reset();
    Join(8001, "星光大道", 10001, 1);
    ListUsers({Record(10001, "星河漫步", 64, 1), Record(20001, "收费歌手", 272, 1), RoomUserRecord{}});
    MicChange change{8001, 20001, 20001, 9, 66, 16, 0, {}};  // 66 pieces of gift 9
    Event(62, Bytes(change));
    log.clear();
    room->mics().WatchFromMenu(20001);
    EXPECT_EQ(room->gifts().panel().recipient, 20001u);
    EXPECT_EQ(room->gifts().panel().countText, u"66");
    const GiftEntry* gift = room->gifts().catalogue().FindGift(9);
    ASSERT_NE(gift, nullptr) << "the deployment's gift 9";
    EXPECT_EQ(LineText(room->lines().Lines().back().html), u" 对方在收费麦上, 赠送 66 个" + gift->name + u" 即可观看视频!");
    EXPECT_TRUE(log.empty()) << "nothing is watched or asked";
}

// The management window's media-server page: a holder of the room-information
// right points this client's engine elsewhere; bad entries and members change nothing.
TEST_F(RoomWindowMedia, MediaServerPageRepointsTheEngine) {
    room->Reset();
    Join(8001, "星光大道", 10001, 1);
    ListUsers({Record(10001, "星河漫步", 64, 1), RoomUserRecord{}});
    room->users().roles.ownerId = 10001;
    room->users().RecomputeRoles();
    const std::string given = "127.0.0.1:7200;127.0.0.1:7201;127.0.0.1:7202;127.0.0.1:7203";
    room->context().info.mediaServers = given;
    CWndRoomMgr& mgr = room->roomMgr();
    mgr.Open(kPageMedia);
    ASSERT_TRUE(mgr.MediaServersEditable());
    EXPECT_EQ(mgr.mediaServers[2], (MediaServerField{u"127.0.0.1", u"7202"}));

    struct Case {
        MediaServerField first, second;
        std::u16string box;  // empty: accepted
    } cases[] = {
        {{u"10.0.0", u"9000"}, {}, u"请输入正确的IP地址，例如 192.168.0.1"},
        {{u"db.example", u"9000"}, {}, u"请输入正确的IP地址，例如 192.168.0.1"},
        {{u"", u""}, {}, u"请输入正确的IP地址，例如 192.168.0.1"},  // the first server is the fallback of all
        {{u"10.0.0.5", u"0"}, {}, u"请输入正确的端口号(1-65535)"},
        {{u"10.0.0.5", u"65536"}, {}, u"请输入正确的端口号(1-65535)"},
        {{u"10.0.0.5", u"9000"}, {u"10.0.0.6", u""}, u"请输入正确的端口号(1-65535)"},
        {{u"10.0.0.5", u"9000"}, {u"", u""}, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(WideToUtf8(c.first.address + u":" + c.first.port));
        dialogs.shown.clear();
        log.clear();
        mgr.ReloadMediaServers();
        mgr.mediaServers[0] = c.first;
        mgr.mediaServers[1] = c.second;
        mgr.ApplyMediaServers();
        if (!c.box.empty()) {
            ASSERT_EQ(dialogs.shown.size(), 1u);
            EXPECT_EQ(dialogs.shown[0].text, c.box);
            EXPECT_EQ(room->context().info.mediaServers, given);
            EXPECT_TRUE(log.empty());
        }
    }
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(room->context().info.mediaServers, "10.0.0.5:9000;;127.0.0.1:7202;127.0.0.1:7203");
    EXPECT_EQ(log, Calls{"SetServerAddr2(10.0.0.5,9000,1)"});
    EXPECT_EQ(mgr.mediaServers[1], MediaServerField{});

    // Typed but not applied: "更 新" shows the servers in use again.
    mgr.mediaServers[3].address = u"1.2.3.4";
    mgr.ReloadMediaServers();
    EXPECT_EQ(mgr.mediaServers[3], (MediaServerField{u"127.0.0.1", u"7203"}));

    // A member may look but not change them.
    room->users().roles.ownerId = 20001;
    room->users().RecomputeRoles();
    EXPECT_FALSE(mgr.MediaServersEditable());
    log.clear();
    mgr.mediaServers[0] = {u"10.9.9.9", u"9999"};
    mgr.ApplyMediaServers();
    EXPECT_NE(room->lines().Lines().back().html.find(u"没有权限!"), std::u16string::npos);
    EXPECT_EQ(room->context().info.mediaServers, "10.0.0.5:9000;;127.0.0.1:7202;127.0.0.1:7203");
    EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace zv::testing
