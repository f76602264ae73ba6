// Mic and media events from the room server (62, 56-58, 66, 108, 45/46, and
// user lists to change who is present) through the room window into the
// microphones and a running media driver; then the media server text alone.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fuzz/room_window/fuzz_room.h"
#include "media/session/media_servers.h"
#include "net/packet_header.h"
#include "room/room_events.h"
#include "room/room_messages.h"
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
    // The engine the room holds records into these: they outlive it.
    static zv::testing::CallLog log;
    static zv::testing::FakePool pool;
    static fuzzing::FuzzRoom f;
    static CWndRoom& room = f.room;
    static bool ready = [] {
        room.media().SetEngineFactory([] { return std::make_unique<zv::testing::RecordingEngine>(log, pool, 1); });
        room.media().SetCameraFactory(
            [] { return std::make_unique<zv::testing::FakeCameras>(std::vector<std::string>{"cam"}); });
        room.media().SetWindowPool(&pool);
        return true;
    }();
    (void)ready;
    f.Join();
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
