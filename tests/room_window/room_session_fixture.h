#pragma once
// The main frame with its room window on the deterministic loop, and a room
// server played by the test on a loopback listener: it accepts the client's
// connections, reads its requests and writes events.
#include <gtest/gtest.h>

#include <sys/ioctl.h>

#include <cstring>
#include <string>
#include <vector>

#include "room/room_messages.h"
#include "room/room_records.h"
#include "platform/code_page.h"
#include "tests/app/app_fixture.h"
#include "tests/room/room_wire.h"
#include "tests/support/line_text.h"

namespace zv::testing {

struct RoomSessionFixture : AppFixture {
    static constexpr std::uint32_t kOwnId = 10001;
    static constexpr std::uint32_t kRoomId = 8001;

    Listener server;
    int peer = -1;

    RoomSessionFixture() {
        app->EnsureMainFrame();
        app->roomEntryUser.userId = kOwnId;
        app->roomEntryUser.level = 64;
        app->roomEntryUser.nickname = "me";
        std::memcpy(app->roomEntryUser.loginPassword.data(), "pw", 2);
        if (const char* program = std::getenv("ZV_PROGRAM_DIR"))
            app->textInfo.Load(std::filesystem::path(program) / "data");
    }
    // The public view's lines as text, markup removed.
    std::u16string LastLine() {
        const auto& lines = room().lines().Lines();
        return lines.empty() ? std::u16string() : LineText(lines.back().html);
    }
    ~RoomSessionFixture() override { ClosePeer(); }

    CMainFrm& frame() { return *app->mainFrm; }
    CWndRoom& room() { return frame().room(); }
    const RoomWindowState& roomState() { return room().State(); }

    RoomEntryRequest Request(std::uint32_t roomId, std::uint16_t port) {
        RoomEntryRequest r;
        r.roomId = roomId;
        r.roomLayout = 2;
        for (auto& s : r.servers) SetServer(s, port);
        return r;
    }
    LResult Enter(const RoomEntryRequest& r) {
        return loop.Send(frame().Window(), UM_ENTER_ROOM, 0, reinterpret_cast<LParam>(&r));
    }

    // Accepts the client's next connection, taking its ClientCheck and JoinRoom.
    Bytes AcceptJoin() {
        ClosePeer();
        loop.RunUntil([&] { return PollAccept(); });
        EXPECT_GE(peer, 0) << "the client did not connect";
        if (peer < 0) return {};
        WaitForBytes(16 + 124);
        const Bytes check = ReadPacket(peer);
        EXPECT_EQ(check.size(), 16u);
        return ReadPacket(peer);
    }
    // Runs the client until the server has `n` bytes waiting.
    void WaitForBytes(int n) {
        loop.RunUntil([&] {
            int waiting = 0;
            return ::ioctl(peer, FIONREAD, &waiting) == 0 && waiting >= n;
        });
    }
    bool PollAccept() {
        if (peer < 0) peer = server.Accept(0);
        return peer >= 0;
    }
    void ClosePeer() {
        if (peer >= 0) ::close(peer);
        peer = -1;
    }

    void SendEvent(const Bytes& packet) {
        ASSERT_EQ(::send(peer, packet.data(), packet.size(), MSG_NOSIGNAL), ssize_t(packet.size()));
    }
    // Writes the packet and lets the client read and handle it.
    void Deliver(const Bytes& packet) {
        SendEvent(packet);
        loop.PollSockets(200);
        loop.RunPending();
    }

    static Bytes JoinReply(std::uint32_t roomId, std::uint8_t ownChannel = 1) {
        JoinReplyHead head{};
        head.ownId = kOwnId;
        head.roomId = roomId;
        head.ownChannel = ownChannel;
        SetField(head.roomName, sizeof head.roomName, "Room");
        Bytes payload(sizeof head);
        std::memcpy(payload.data(), &head, sizeof head);
        return EventPacket(6, payload);
    }
    static RoomUserRecord User(std::uint32_t id, std::uint32_t channel = 1, std::uint32_t level = 64) {
        RoomUserRecord r{};
        r.userId = id;
        r.level = level;
        r.channelId = channel;
        SetField(r.nickname, sizeof r.nickname, "u" + std::to_string(id));
        return r;
    }
    static Bytes UserList(const std::vector<RoomUserRecord>& records) {
        Bytes payload(records.size() * sizeof(RoomUserRecord));
        if (!records.empty()) std::memcpy(payload.data(), records.data(), payload.size());
        return EventPacket(10, payload, 0, std::uint8_t(records.size()));
    }
    // The full channel list (type 215, '7') with channels 1.. and their passwords.
    static Bytes Channels(const std::vector<std::pair<std::uint32_t, std::string>>& channels) {
        Bytes p(1412 - 12, 0);
        for (std::size_t i = 0; i < channels.size(); ++i) {
            Poke<std::uint32_t>(p, i * 4, channels[i].first);
            const std::string name = "ch" + std::to_string(channels[i].first);
            std::memcpy(p.data() + 80 + i * 32, name.data(), name.size());
            std::memcpy(p.data() + 720 + i * 32, channels[i].second.data(), channels[i].second.size());
        }
        return EventPacket(215, p, '7');
    }
    static Bytes Removed(std::uint32_t roomId, std::uint32_t op, std::uint32_t target, std::uint32_t reason) {
        Bytes p;
        Poke(p, 0, roomId);
        Poke(p, 4, op);
        Poke(p, 8, target);
        Poke(p, 12, reason);
        return EventPacket(15, p);
    }
    static Bytes ServerError(std::uint32_t code) {
        Bytes p;
        Poke(p, 0, code);
        return EventPacket(5, p);
    }

    // Enters room kRoomId through the frame and lets the server accept it with
    // channel 1 (and 2) and users 20001, 20002.
    void EnterAndJoin(std::uint32_t ownLevel = 64) {
        ASSERT_EQ(Enter(Request(kRoomId, server.port())), 0);
        const Bytes join = AcceptJoin();
        ASSERT_EQ(join.size(), 124u);
        Deliver(JoinReply(kRoomId));
        Deliver(Channels({{1, ""}, {2, "abc"}}));
        Deliver(UserList({User(kOwnId, 1, ownLevel), User(20001), User(20002, 2), RoomUserRecord{}}));
    }

    // Rows of the all tab as ids ("#" for a channel row).
    std::string Rows() {
        std::string out;
        for (const ListRow& row : room().userList().GetTab(kTabAll).rows) {
            if (!out.empty()) out += ' ';
            out += (row.channel ? "#" : "") + std::to_string(row.id);
        }
        return out;
    }
    // Types of the packets the server has received since the last call.
    std::vector<int> Received() {
        std::vector<int> types;
        for (;;) {
            pollfd p{peer, POLLIN, 0};
            if (peer < 0 || ::poll(&p, 1, 0) <= 0) break;
            const Bytes packet = ReadPacket(peer);
            if (packet.size() < 12) break;
            types.push_back(packet[5]);
        }
        return types;
    }
};

}  // namespace zv::testing
