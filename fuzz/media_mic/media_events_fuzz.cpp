// Mic and media events from the room server (62, 56-58, 66, 108, 45/46, and
// user lists to change who is present) through the room window into the
// microphones and a running media driver; then the media server text alone.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "chat/text_info_mgr.h"
#include "config/global_config.h"
#include "config/tables/client_data.h"
#include "config/user/user_env.h"
#include "media/session/media_servers.h"
#include "net/caccclient_socket.h"
#include "net/packet_header.h"
#include "platform/dialogs.h"
#include "platform/test_loop.h"
#include "room/room_events.h"
#include "room/room_messages.h"
#include "room/window/wnd_room.h"
#include "tests/media_mic/recording_engine.h"

namespace {

using namespace zv;

constexpr std::uint8_t kTypes[] = {62, 62, 62, 56, 57, 58, 66, 108, 45, 10, 11, 15};

void Deliver(CWndRoom& room, std::uint8_t type, const std::uint8_t* payload, std::size_t size) {
    std::uint8_t packet[kMaxPacketLength];
    size = std::min<std::size_t>(size, sizeof packet - kPacketHeaderSize);
    PacketHeader head{std::int32_t(kPacketHeaderSize + size), kPacketFlags, type, 0, std::uint8_t(size / 88), 0};
    std::memcpy(packet, &head, sizeof head);
    if (size) std::memcpy(packet + kPacketHeaderSize, payload, size);
    auto event = DecodeRoomEvent(packet, head.length);
    if (!event) return;
    if (const unsigned number = RoomWindowMessageFor(event->msg)) room.OnRoomMessage(number, event->wParam, event->copy);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static TestLoop loop;
    static ScriptedDialogs dialogs;
    static GlobalConfig config;
    static ClientData tables;
    static CTextInfoMgr texts;
    static UserEnv userEnv;
    static JoinParams join;
    static CACCClientSocket socket{loop};
    static CRoomSvrClientHandler handler{loop, socket, join};
    static zv::testing::CallLog log;
    static zv::testing::FakePool pool;
    static CWndRoom room{RoomEnv{loop, dialogs, handler, join, tables.levels, tables.privileges, tables.families,
                                tables.platforms, texts, userEnv, config}};
    static bool ready = [] {
        room.Create();
        room.media().SetEngineFactory([] { return std::make_unique<zv::testing::RecordingEngine>(log, pool, 1); });
        room.media().SetCameraFactory(
            [] { return std::make_unique<zv::testing::FakeCameras>(std::vector<std::string>{"cam"}); });
        room.media().SetWindowPool(&pool);
        return true;
    }();
    (void)ready;
    room.Reset();
    JoinReplyHead head{};
    head.ownId = 10001;
    head.roomId = 1;
    head.ownChannel = 1;
    room.OnRoomMessage(RW_JOINED, sizeof head, reinterpret_cast<LParam>(&head));
    log.clear();

    std::size_t at = 0;
    while (at + 2 <= size) {
        const std::uint8_t type = kTypes[data[at] % sizeof kTypes];
        const std::size_t length = std::min<std::size_t>(data[at + 1] * 2u, size - at - 2);
        Deliver(room, type, data + at + 2, length);
        at += 2 + length;
    }
    const auto servers = media::ParseMediaServers(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const auto& s : servers)
        if (s.port == 0 && !s.host.empty()) __builtin_trap();
    return 0;
}
