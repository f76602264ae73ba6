// Room-server bytes through the reassembly, the room handler and the main
// frame's relay to the real room window, joined to a room with channels, so
// the user list, the session and the chat controller read what they are given.
#include <cstddef>
#include <cstdint>

#include "chat/text_info_mgr.h"
#include "config/global_config.h"
#include "config/tables/client_data.h"
#include "config/user/user_env.h"
#include "net/caccclient_socket.h"
#include "net/reassembly_buffer.h"
#include "platform/dialogs.h"
#include "platform/test_loop.h"
#include "room/room_messages.h"
#include "room/room_relay.h"
#include "room/window/wnd_room.h"

namespace {

using namespace zv;

struct Frame : IWindowProc {
    explicit Frame(RoomRelay& r) : relay(r) {}
    LResult OnMessage(unsigned msg, WParam w, LParam l) override {
        relay.OnMessage(msg, w, l);
        return 0;
    }
    RoomRelay& relay;
};

// A room of id 1 with channels 1 and 2 and the own user 10001 in it.
void Join(CWndRoom& room) {
    room.Reset();
    JoinReplyHead head{};
    head.ownId = 10001;
    head.roomId = 1;
    head.ownChannel = 1;
    room.OnRoomMessage(RW_JOINED, sizeof head, reinterpret_cast<LParam>(&head));
    for (std::uint32_t id : {1u, 2u}) {
        ChannelEntry e{};
        e.channelId = id;
        room.OnRoomMessage(RW_ADD_CHANNEL_ROW, 0, reinterpret_cast<LParam>(&e));
    }
    room.OnChannelRowsRebuilt();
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
    static RoomRelay relay{join};
    static CWndRoom room{RoomEnv{loop, dialogs, handler, join, tables.levels, tables.privileges, tables.families,
                                tables.platforms, texts, userEnv, config}};
    static Frame frame{relay};
    static bool ready = [] {
        room.Create();
        relay.SetRoomWindow(&room);
        handler.SetMainFrame(loop.CreateWindow(frame));
        handler.SetRoomOpen([] { return relay.RoomOpen(); });
        return true;
    }();
    (void)ready;
    Join(room);
    dialogs.shown.clear();

    static ReassemblyBuffer buffer;
    buffer.Reset();
    auto deliver = [&](const std::uint8_t* p, int n) { return handler.OnPacket(p, n, socket); };
    const std::size_t chunk = size ? 1 + data[0] % 97 : 1;
    for (std::size_t at = 0; at < size; at += chunk) {
        const int n = static_cast<int>(std::min(chunk, size - at));
        if (buffer.Feed(data + at, n, deliver) < 0) buffer.Reset();
        loop.RunPending();
    }
    return 0;
}
