// Room-server bytes through the reassembly, the room handler and the main
// frame's relay to the room window stand-in, which reads what it is given.
#include <cstddef>
#include <cstdint>

#include "net/caccclient_socket.h"
#include "net/reassembly_buffer.h"
#include "platform/test_loop.h"
#include "room/room_relay.h"
#include "room/room_svr_client_handler.h"
#include "room/room_window_standin.h"
#include "tests/room/relay_frame.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zv::TestLoop loop;
    zv::JoinParams join;
    zv::CACCClientSocket socket{loop};
    zv::CRoomSvrClientHandler handler{loop, socket, join};
    zv::RoomRelay relay{join};
    zv::RoomWindowStandIn room;
    relay.SetRoomWindow(&room);
    zv::testing::RelayFrame frame{relay};
    handler.SetMainFrame(loop.CreateWindow(frame));
    handler.SetRoomOpen([&relay] { return relay.RoomOpen(); });

    static zv::ReassemblyBuffer buffer;
    buffer.Reset();
    auto deliver = [&](const std::uint8_t* p, int n) { return handler.OnPacket(p, n, socket); };
    // The first byte picks the read sizes the stream arrives in.
    const std::size_t chunk = size ? 1 + data[0] % 97 : 1;
    for (std::size_t at = 0; at < size; at += chunk) {
        const int n = static_cast<int>(std::min(chunk, size - at));
        if (buffer.Feed(data + at, n, deliver) < 0) buffer.Reset();
        loop.RunPending();
    }
    return 0;
}
