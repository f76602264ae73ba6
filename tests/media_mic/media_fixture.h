/*
 * Builds a room context, media driver and microphone handler and wires them to logging test
 * doubles, so a test can drive microphone events and then check one ordered call log. The
 * constructor points the config at the source tree's deployment, loads the system texts and this
 * file's privilege table, and installs factories so that each engine the driver creates writes to
 * the shared log and window pool. Enter must run before any microphone event. It sets the layout
 * and the own user, starts the room and delivers the user list, then empties the log and the chat
 * lines so that only later calls remain. Mic builds a change record and hands it straight to the
 * microphone handler.
 */
#pragma once
// The room's microphones and media driver over a small room: the own user and
// the users a test lists, a privilege table of its own, the deployment's
// system texts, and the recording engine, requests and window pool.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "chat/text_info_mgr.h"
#include "config/global_config.h"
#include "config/tables/client_data.h"
#include "media/mic/room_mics.h"
#include "media/session/media_driver.h"
#include "net/caccclient_socket.h"
#include "platform/code_page.h"
#include "platform/test_loop.h"
#include "room/session/room_context.h"
#include "room/session/room_user_events.h"
#include "tests/media_mic/recording_engine.h"

namespace zv::testing {

using media::kMicCharge;
using media::kMicOff;
using media::kMicPrivate;
using media::kMicPublic;
using media::kMicQueued;
using media::kMicSecret;

// Ranks: 64 member, 272 VIP, 1552 purple VIP, 800 staff; the owner role acts as -203.
inline constexpr char kPrivileges[] = R"([privilege]
0;5;watch without consent
1552;800;-203
[privilege]
0;16;public mic
64;272;1552;800;-203
[privilege]
0;17;private mic
272;1552;800;-203
[privilege]
0;18;secret mic
1552;800;-203
[privilege]
0;19;charge mic
1552;800
[privilege]
1;31;see invisible
800:-1
[privilege]
1;100;put on public
-203:-1
[privilege]
1;101;put on private
-203:-1
[privilege]
1;102;put on secret
-203:-1
[privilege]
1;103;take off public
-203:-1
[privilege]
1;104;take off private
-203:-1
[privilege]
1;105;take off secret
-203:-1
[privilege]
1;109;watch secret
1552:-1
[privilege]
1;110;watch charge
800:-1
)";

// Reads ZV_SOURCE_DIR and falls back to the current directory when it is unset, so the deploy
// paths then resolve against the working directory.
inline std::filesystem::path SourceDir() {
    const char* dir = std::getenv("ZV_SOURCE_DIR");
    return dir ? dir : ".";
}

// Members are built in declaration order, and later ones take references to earlier ones (socket
// needs loop, handler needs socket and join, room needs handler, media needs room and requests,
// mics needs media). Reordering them would hand out references to members not yet constructed.
struct MediaFixture : ::testing::Test {
    static constexpr std::uint32_t kOwn = 10001;
    // Three host:port entries separated by semicolons, stored as the room's media server list in
    // the constructor.
    static constexpr char kServers[] = "127.0.0.1:7200;127.0.0.2:7300;127.0.0.3:7400";

    TestLoop loop;
    ScriptedDialogs dialogs;
    GlobalConfig config;
    ClientData data;
    CTextInfoMgr texts;
    UserEnv userEnv;
    JoinParams join;
    CACCClientSocket socket{loop};
    CRoomSvrClientHandler handler{loop, socket, join};
    RoomContext room{RoomEnv{loop, dialogs, handler, join, data.levels, data.privileges, data.families,
                             data.platforms, texts, userEnv, config}};
    // One log shared by the request recorder and every engine the factory makes, so their calls
    // interleave in the order they happened.
    CallLog log;
    FakePool pool;
    RecordingRequests requests{log};
    media::CMediaDriver media{room, userEnv, requests};
    media::RoomMics mics{room, media, requests};
    RoomUserEvents userEvents{room};
    std::vector<std::string> cameras{"USB Camera A", "USB Camera B"};
    // The engine factory reads this when it runs, so a test that changes it before the driver
    // creates an engine changes what InitVideoCap2 returns.
    int cameraResult = 1;

    MediaFixture() {
        SetProgramPaths(config, SourceDir() / "deploy/program/zorvik");
        texts.Load(SourceDir() / "deploy/program/data");
        data.privileges.LoadText(kPrivileges);
        // The lambda captures this, so every engine made later logs into this fixture's log and
        // resolves windows through its pool.
        media.SetEngineFactory([this] { return std::make_unique<RecordingEngine>(log, pool, cameraResult); });
        media.SetCameraFactory([this] { return std::make_unique<FakeCameras>(cameras); });
        media.SetWindowPool(&pool);
        // Routes the room's list-complete and user-left notices to the microphone handler; without
        // them the handler would never hear of either.
        room.media.listComplete = [this] { mics.OnListComplete(); };
        room.media.userLeft = [this](std::uint32_t id) { mics.OnUserLeft(id); };
        room.info.roomId = 8001;
        room.info.mediaServers = kServers;
    }

    // The UTF-8 nickname is widened, converted to the code page and written into the record's
    // fixed-size field, bounded by the field's size.
    static RoomUserRecord User(std::uint32_t id, const char* nickUtf8, std::uint32_t level, std::uint32_t channel = 1,
                               std::uint32_t flags = 0, std::int8_t slot = 0) {
        RoomUserRecord r{};
        r.userId = id;
        r.level = level;
        r.channelId = channel;
        r.userFlags = flags;
        r.micSlot = slot;
        SetField(r.nickname, sizeof r.nickname, ToCodePage(Utf8ToWide(nickUtf8)));
        return r;
    }

    // The join (own user in channel 1, the room started) and then the user list.
    void Enter(std::uint32_t ownLevel, std::vector<RoomUserRecord> others = {}, int layout = 1) {
        room.state.layoutStyle = layout;
        // Layout 3 exposes three public windows and any other layout exposes two, which limits
        // what FakePool::PublicWindow hands out.
        pool.publicCount = layout == 3 ? 3 : 2;
        room.users.SetOwnId(kOwn);
        room.users.Own().channelId = 1;
        media.StartRoom();
        // The own user always comes first in the delivered list, ahead of the test's users.
        others.insert(others.begin(), User(kOwn, "星河漫步", ownLevel));
        // A zero-filled record is appended and counted, so two listed users give a count of 4
        // (own, two others, the empty one).
        others.push_back(RoomUserRecord{});
        const UserListCount count{0, std::uint32_t(others.size())};
        userEvents.OnUserList(count, others.data());
        // Clearing here keeps the entry's engine calls and join lines out of what the test
        // asserts.
        log.clear();
        room.lines.Clear();
    }

    RoomUser& Own() { return room.users.Own(); }
    RoomUser& Find(std::uint32_t id) { return *room.users.Find(id); }

    void Mic(std::uint32_t target, std::uint8_t state, std::uint8_t slot = 0, std::uint32_t op = 0,
             std::uint16_t p1 = 0, std::uint16_t p2 = 0) {
        MicChange c{};
        c.roomId = 8001;
        // An operator of 0 means the target acts on himself.
        c.operatorId = op ? op : target;
        c.targetId = target;
        c.micState = state;
        c.micSlot = slot;
        c.param1 = p1;
        c.param2 = p2;
        mics.OnMicChanged(c);
    }

    static ConnectRecord Connect(std::uint32_t requester, std::uint32_t holder, std::uint8_t op = 1) {
        return ConnectRecord{8001, requester, holder, op};
    }

    // The lines' texts with their markup, in order.
    std::vector<std::u16string> Lines() const {
        std::vector<std::u16string> out;
        for (const RoomLine& l : room.lines.Lines()) out.push_back(l.html);
        return out;
    }
    // Returns an empty string when there are no lines instead of reading past the end.
    std::u16string LastLine() const { return room.lines.Lines().empty() ? u"" : room.lines.Lines().back().html; }
    std::vector<std::uint32_t> MicOrder() const { return room.userList.MicQueue(); }
};

// True when `text` contains `part`.
inline bool Has(const std::u16string& text, const std::u16string& part) {
    return text.find(part) != std::u16string::npos;
}

}  // namespace zv::testing
