// The room connection never loses or cuts a request: what the socket cannot
// take waits in order; a peer that takes nothing at all ends the connection.
#include <gtest/gtest.h>

#include <chrono>
#include <netinet/in.h>
#include <netinet/tcp.h>

#include "platform/test_loop.h"
#include "room/room_messages.h"
#include "room/room_svr_client_handler.h"
#include "tests/net/client_socket_fixture.h"
#include "tests/room/room_wire.h"

namespace zv::testing {
namespace {

// Tests the socket's bounded send queue under the room handler. SendQueueTest enables a 4 MiB
// queue before connecting and shrinks the socket buffers on both ends, so a burst of 3000 chats
// cannot all go out at once. The reader then polls the loop, which lets the queue drain when the
// socket becomes writable, reads small chunks and checks each packet's type, line number and
// length in order. SendQueueOverflow uses a 64 KiB queue and a peer that never reads, and expects
// the connection to end with a connected message followed by a closed message.
class SendQueueTest : public ClientSocketFixture<TestLoop> {
protected:
    void SetUp() override {
        ClientSocketFixture::SetUp();
        socket.EnableSendQueue(kBound);
        ConnectAndAccept();
        // Small buffers on both ends, so a burst fills them at once.
        const int small = 16384;
        setsockopt(socket.handle(), SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
        setsockopt(peer, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    }
    bool RunUntil(const std::function<bool()>& done) override { return loop.RunUntil(done); }

    // The text is "line NNNNN " (11 characters) plus n % 90 x's, so packet n is 112 + 11 + n % 90
    // bytes, the length the reader checks.
    void SendLine(int n) {
        char number[16];
        std::snprintf(number, sizeof number, "line %05d ", n);
        ChatRecord head{};
        head.roomId = 1001;
        head.senderId = 555;
        room.SendChatMessage(head, number + std::string(std::size_t(n % 90), 'x'));
    }

    static constexpr std::size_t kBound = 4 << 20;
    JoinParams join;
    CRoomSvrClientHandler room{loop, socket, join};
};

TEST_F(SendQueueTest, ASlowReaderGetsEveryPacketWholeAndInOrder) {
    constexpr int kLines = 3000;
    for (int n = 0; n < kLines; ++n) SendLine(n);
    EXPECT_GT(socket.SendQueueWaiting(), 0u);  // the burst did not fit the socket

    Bytes stream;
    int packets = 0;
    std::size_t at = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The 20-second deadline ends the loop if the queue stalls, and the count check after it then
    // fails.
    while (packets < kLines && std::chrono::steady_clock::now() < deadline) {
        loop.PollSockets(1);  // writability reaches the socket, the queue moves on
        std::uint8_t chunk[4096];  // a reader that takes a little at a time
        const ssize_t got = ::recv(peer, chunk, sizeof chunk, MSG_DONTWAIT);
        if (got <= 0) continue;
        const int quick = 1;  // window updates at once, so the test runs at the reader's pace
        setsockopt(peer, IPPROTO_TCP, TCP_QUICKACK, &quick, sizeof quick);
        stream.insert(stream.end(), chunk, chunk + got);
        // Packets are cut out of the stream by their own length field. A partial packet waits for
        // more bytes, and at marks where the next packet starts.
        while (stream.size() - at >= 4) {
            std::int32_t length;
            std::memcpy(&length, stream.data() + at, 4);
            ASSERT_GE(length, 112);
            if (stream.size() - at < std::size_t(length)) break;
            const std::uint8_t* packet = stream.data() + at;
            ASSERT_EQ(packet[5], 17);
            char expected[16];
            std::snprintf(expected, sizeof expected, "line %05d", packets);
            ASSERT_EQ(std::string(reinterpret_cast<const char*>(packet) + 112, 10), expected);
            ASSERT_EQ(std::size_t(length), 112u + 11 + std::size_t(packets % 90)) << packets;
            at += std::size_t(length);
            ++packets;
        }
    }
    EXPECT_EQ(packets, kLines);
    EXPECT_EQ(stream.size(), at);
    EXPECT_EQ(socket.SendQueueWaiting(), 0u);
}

class Frame final : public IWindowProc {
public:
    explicit Frame(CACCClientSocket& s) : socket_(s) {}
    // Socket events are handed to the socket itself, and every other message is recorded so the
    // test can check exactly which room messages arrived.
    LResult OnMessage(unsigned msg, WParam w, LParam l) override {
        if (msg == kSocketMessage) return socket_.OnSocketEvent(w, l);
        seen.push_back(msg);
        return 0;
    }
    std::vector<unsigned> seen;

private:
    CACCClientSocket& socket_;
};

TEST(SendQueueOverflow, APeerThatTakesNothingEndsTheConnectionAsClosed) {
    TestLoop loop;
    CACCClientSocket socket{loop};
    JoinParams join;
    CRoomSvrClientHandler room{loop, socket, join};
    socket.SetHandler(&room);
    socket.EnableSendQueue(64 * 1024);
    Frame frame{socket};
    const WindowId window = loop.CreateWindow(frame);
    room.SetMainFrame(window);
    Listener listener;
    ASSERT_TRUE(listener.ok());
    socket.Connect(window, "127.0.0.1", listener.port(), kSocketMessage);
    ASSERT_TRUE(loop.RunUntil([&] { return !frame.seen.empty(); }));
    const int peer = listener.Accept();
    ASSERT_GE(peer, 0);
    ChatRecord head{};
    const std::string text(700, 'z');
    int sent = 0;
    // Chats of 700 characters go out until the socket closes or Send reports something other than
    // 0. Since the peer never reads, the 64 KiB queue must overflow long before 100000 sends.
    while (socket.IsOpen() && sent < 100000 && socket.Send("", 0) == 0) {
        room.SendChatMessage(head, text);
        ++sent;
    }
    EXPECT_LT(sent, 100000);
    ASSERT_TRUE(loop.RunUntil([&] { return !socket.IsOpen(); }));
    // Closing through the queue's overflow must show up as an ordinary UM_ROOM_CLOSED after
    // UM_ROOM_CONNECTED, with nothing else between them.
    EXPECT_EQ(frame.seen, (std::vector<unsigned>{UM_ROOM_CONNECTED, UM_ROOM_CLOSED}));
    ::close(peer);
}

}  // namespace
}  // namespace zv::testing
