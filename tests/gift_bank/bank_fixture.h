#pragma once
// A lively room on the deterministic loop whose room connection goes to a
// loopback peer played by the test: what the bank's windows send is read
// there, and "sent nothing" means nothing arrived.
#include <poll.h>

#include <string>
#include <vector>

#include "room/session/copy_read.h"
#include "tests/room/room_wire.h"
#include "tests/room_window/room_fixture.h"
#include "tests/support/loopback.h"

namespace zv::testing {

struct BankFixture : RoomFixture {
    static constexpr unsigned kSocketMessage = 0x7F00;

    Listener server;
    int peer = -1;

    void SetUp() override {
        FillRoom(4);
        parts.socket.Connect(room->Window(), "127.0.0.1", server.port(), kSocketMessage);
        peer = server.Accept();
        ASSERT_GE(peer, 0);
    }
    void TearDown() override {
        parts.socket.Close();
        if (peer >= 0) ::close(peer);
    }

    CRoomBank& bank() { return room->bank(); }
    RoomUser& own() { return room->users().Own(); }

    // Every packet waiting at the peer (loopback delivers within the send).
    std::vector<Bytes> Sent() {
        std::vector<Bytes> packets;
        for (pollfd p{peer, POLLIN, 0}; ::poll(&p, 1, 0) > 0 && (p.revents & POLLIN); p.revents = 0) {
            Bytes packet = ReadPacket(peer);
            if (packet.empty()) break;
            packets.push_back(std::move(packet));
        }
        return packets;
    }
    // The texts of the message boxes shown since the last call.
    std::vector<std::u16string> Boxes() {
        std::vector<std::u16string> texts;
        for (const auto& shown : dialogs.shown) texts.push_back(shown.text);
        dialogs.shown.clear();
        return texts;
    }
    // Whether any line of the chat views holds `part`.
    bool HasLine(const std::u16string& part) {
        for (const RoomLine& line : room->lines().Lines())
            if (line.html.find(part) != std::u16string::npos) return true;
        return false;
    }

    template <class T>
    static T At(const Bytes& packet, std::size_t offset) {
        return CopyAt<T>(packet.data(), offset);
    }
    static std::string TextAt(const Bytes& packet, std::size_t offset, std::size_t width) {
        std::string s(reinterpret_cast<const char*>(packet.data() + offset), width);
        return s.substr(0, s.find('\0'));
    }
};

}  // namespace zv::testing
