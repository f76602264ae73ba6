#pragma once
// A joined room on the deterministic loop with the room server played by the
// test: what the gift windows send is read back as packets.
#include <poll.h>

#include <cstring>
#include <string>
#include <vector>

#include "gift/room/room_gifts.h"
#include "tests/room_window/room_parts.h"
#include "tests/room_window/room_session_fixture.h"

namespace zv::testing {

struct GiftRoomFixture : RoomSessionFixture {
    GiftRoomFixture() {
        EnterAndJoin();
        Own().coins = 5000;
    }

    RoomUser& Own() { return room().users().Own(); }
    RoomGifts& gifts() { return room().gifts(); }
    // Another user comes in (event 11).
    void Arrive(std::uint32_t id, std::uint32_t level, std::uint32_t flags = 0, std::uint32_t channel = 1) {
        RoomUserRecord r = User(id, channel, level);
        r.userFlags = flags;
        Arrive(r);
    }
    void Arrive(const RoomUserRecord& r) {
        Bytes payload(sizeof r);
        std::memcpy(payload.data(), &r, sizeof r);
        Deliver(EventPacket(11, payload));
    }
    // Every packet the server has received since the last call. Small
    // requests in a row wait for the server's delayed acknowledgement
    // (Nagle), so this waits a little for the next one.
    std::vector<Bytes> Packets() {
        std::vector<Bytes> out;
        for (;;) {
            pollfd p{peer, POLLIN, 0};
            if (peer < 0 || ::poll(&p, 1, 60) <= 0) break;
            Bytes packet = ReadPacket(peer);
            if (packet.size() < 12) break;
            out.push_back(std::move(packet));
        }
        return out;
    }
    // The gift records of the gift requests among them.
    std::vector<GiftRecord> SentGifts() {
        std::vector<GiftRecord> out;
        for (const Bytes& p : Packets()) {
            if (p[5] != 20) continue;
            EXPECT_EQ(p.size(), 12 + sizeof(GiftRecord));
            GiftRecord g;
            std::memcpy(&g, p.data() + 12, sizeof g);
            out.push_back(g);
        }
        return out;
    }
    std::size_t LineCount() { return room().lines().Lines().size(); }
    // The text of the lines written since `from`, markup removed.
    std::u16string LinesSince(std::size_t from) {
        std::u16string text;
        const auto& lines = room().lines().Lines();
        for (std::size_t i = from; i < lines.size(); ++i) {
            bool inTag = false;
            for (char16_t c : lines[i].html) {
                if (c == u'<') inTag = true;
                else if (c == u'>') inTag = false;
                else if (!inTag) text += c;
            }
        }
        return text;
    }
};

}  // namespace zv::testing
