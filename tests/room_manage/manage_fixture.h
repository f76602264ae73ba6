#pragma once
// A room window on the deterministic loop whose room connection reaches a
// loopback peer played by the test: what the management commands send is
// read back packet by packet, and events are fed through the event decoder
// as the main frame relays them.
#include <gtest/gtest.h>
#include <sys/ioctl.h>

#include <string>
#include <vector>

#include "room/room_events.h"
#include "tests/net/client_socket_fixture.h"
#include "tests/room/room_wire.h"
#include "tests/room_window/room_fixture.h"
#include "tests/support/line_text.h"

namespace zv::testing {

struct ManageFixture : RoomFixture {
    static constexpr std::uint32_t kOwn = 10001;
    static constexpr std::uint32_t kRoom = 8001;

    SocketWindow socketProc{parts.socket};
    WindowId socketWindow = loop.CreateWindow(socketProc);
    Listener listener{4};
    int peer = -1;

    void SetUp() override {
        ASSERT_TRUE(listener.ok());
        ASSERT_EQ(1, parts.socket.Connect(socketWindow, "127.0.0.1", listener.port(), kSocketMessage));
        peer = listener.Accept();
        ASSERT_GE(peer, 0);
        ASSERT_TRUE(loop.RunUntil([&] { return parts.socket.IsOpen(); }));
        parts.join.roomId = kRoom;
        parts.join.ownId = kOwn;
    }
    void TearDown() override {
        parts.socket.Close();
        if (peer >= 0) close(peer);
    }

    // Every packet the client has sent since the last call.
    std::vector<Bytes> Sent() {
        loop.RunPending();
        std::vector<Bytes> packets;
        for (int queued = 0; ioctl(peer, FIONREAD, &queued) == 0 && queued > 0;) packets.push_back(ReadPacket(peer));
        return packets;
    }

    // The public view's last line as text, markup and entities removed.
    std::u16string LastLine() {
        const auto& lines = room->lines().Lines();
        if (lines.empty()) return {};
        std::u16string text = LineText(lines.back().html);
        for (std::size_t at; (at = text.find(u"&nbsp;")) != std::u16string::npos;) text.replace(at, 6, u" ");
        const auto first = text.find_first_not_of(u' '), last = text.find_last_not_of(u' ');
        return first == std::u16string::npos ? std::u16string() : text.substr(first, last - first + 1);
    }

    // An event packet through the decoder and the relay's numbering, as the
    // main frame hands it to the room window.
    void Event(std::uint8_t type, const Bytes& payload, std::uint8_t itemCount = 0, std::uint8_t subType = 0) {
        const Bytes packet = EventPacket(type, payload, subType, itemCount);
        auto event = DecodeRoomEvent(packet.data(), int(packet.size()));
        ASSERT_TRUE(event) << int(type);
        room->OnRoomMessage(RoomWindowMessageFor(event->msg), event->wParam, event->copy);
    }

    // Room 8001 with the own user 10001 of `level`; `setRoles` places the
    // room's roles before the user list comes.
    void Enter(std::uint32_t ownLevel, std::vector<RoomUserRecord> others, std::vector<std::uint32_t> managers = {},
               std::function<void(RoomRoles&)> setRoles = {}, std::uint32_t ownFlags = 0) {
        room->Reset();
        room->users().Own().level = ownLevel;
        Join(kRoom, "星光大道", kOwn, 1, managers);
        if (setRoles) setRoles(room->users().roles);
        room->OnRoomMessage(RW_DROP_CHANNEL_ROWS, 0, 0);
        AddChannel(1, "欢乐大厅", "", 1, 0);
        AddChannel(2, "K歌包厢", "8888", 0, 1);
        room->OnChannelRowsRebuilt();
        others.insert(others.begin(), Record(kOwn, "星河漫步", ownLevel, 1, ownFlags));
        others.push_back(RoomUserRecord{});
        ListUsers(std::move(others));
        Sent();
    }
};

}  // namespace zv::testing
