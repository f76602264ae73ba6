// Room-server bytes through the reassembly, the room handler and the main
// frame's relay to the real room window, joined to a room with channels, so
// the user list, the session and the chat controller read what they are given.
#include <cstddef>
#include <cstdint>

#include "fuzz/room_window/fuzz_room.h"
#include "net/reassembly_buffer.h"
#include "room/room_relay.h"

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

// Channels 1 and 2 in the joined room.
void AddChannels(CWndRoom& room) {
    for (std::uint32_t id : {1u, 2u}) {
        ChannelEntry e{};
        e.channelId = id;
        room.OnRoomMessage(RW_ADD_CHANNEL_ROW, 0, reinterpret_cast<LParam>(&e));
    }
    room.OnChannelRowsRebuilt();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzzing::FuzzRoom f;
    static RoomRelay relay{f.parts.join};
    static Frame frame{relay};
    static bool ready = [] {
        relay.SetRoomWindow(&f.room);
        f.parts.handler.SetMainFrame(f.loop.CreateWindow(frame));
        f.parts.handler.SetRoomOpen([] { return relay.RoomOpen(); });
        return true;
    }();
    (void)ready;
    f.Join();
    AddChannels(f.room);
    f.parts.dialogs.shown.clear();

    static ReassemblyBuffer buffer;
    buffer.Reset();
    auto deliver = [&](const std::uint8_t* p, int n) { return f.parts.handler.OnPacket(p, n, f.parts.socket); };
    const std::size_t chunk = size ? 1 + data[0] % 97 : 1;
    for (std::size_t at = 0; at < size; at += chunk) {
        const int n = static_cast<int>(std::min(chunk, size - at));
        if (buffer.Feed(data + at, n, deliver) < 0) buffer.Reset();
        f.loop.RunPending();
    }
    return 0;
}
