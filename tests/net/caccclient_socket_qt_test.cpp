// The client socket on the programs' own loop: events come from Qt's socket
// notifiers, not from the test loop's poll.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <cstring>
#include <functional>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

#include "client_socket_fixture.h"
#include "net/client_check.h"
#include "platform/qt_loop.h"

namespace zv {
namespace {

using namespace zv::testing;

// QCoreApplication keeps references to argc and argv, so they live in globals that outlive every
// application object.
int g_argc = 1;
char g_arg0[] = "net_qt_tests";
char* g_argv[] = {g_arg0, nullptr};

// Made before the fixture's loop, as Qt wants its application first.
struct QtApplication {
    // Each test gets a fresh application object.
    QCoreApplication app{g_argc, g_argv};
};

// Base classes are built in the order they are listed, so putting QtApplication first is what
// creates the application before the fixture's QtLoop.
class QtClientSocket : protected QtApplication, public ClientSocketFixture<QtLoop> {
protected:
    // Runs Qt's event loop until `done` holds (false after 5 s).
    bool RunUntil(const std::function<bool()>& done) override {
        QDeadlineTimer deadline(5000);
        // `done` is checked before the deadline, so a condition that already holds returns true
        // even if time has run out.
        while (!done()) {
            if (deadline.hasExpired()) return false;
            // Blocks up to 10 ms for an event, so the deadline is checked often.
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        }
        return true;
    }
    // A little more loop time, to see that nothing else arrives.
    static void Settle() {
        // 50 ms of processing, long enough for a stray extra handler call to show up.
        QDeadlineTimer deadline(50);
        while (!deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    }
};

TEST_F(QtClientSocket, ConnectReadAndPeerCloseMidPacket) {
    ConnectAndAccept();
    // The check block goes out through Send and must reach the peer byte for byte.
    const auto check = BuildRoomClientCheck(loop.TickCount(), NewCheckWord());
    EXPECT_EQ(socket.Send(&check, sizeof check), 0);
    std::uint8_t got[sizeof check];
    ASSERT_EQ(recv(peer, got, sizeof got, MSG_WAITALL), ssize_t(sizeof got));
    EXPECT_EQ(0, std::memcmp(got, &check, sizeof check));

    // `a` is 12 bytes, `b` is 4096, and only the first 40 of the 100-byte `cut` are ever sent.
    const Bytes a = Packet(12, 1), b = Packet(4096, 2), cut = Packet(100, 3);
    PeerSends(a);
    ASSERT_TRUE(RunUntil([&] { return handler.packets.size() == 1; }));
    PeerSends(b);
    PeerSends(Bytes(cut.begin(), cut.begin() + 40));
    PeerCloses();
    // Two events: connected, then one end-of-connection call. The partial packet is never
    // delivered.
    ASSERT_TRUE(RunUntil([&] { return handler.events.size() == 2; }));
    const std::string& end = handler.events[1];
    EXPECT_TRUE(end == "closed (open)" || end == "receive error (open)") << end;
    ASSERT_EQ(handler.packets.size(), 2u);
    EXPECT_EQ(handler.packets[0], a);
    EXPECT_EQ(handler.packets[1], b);
    EXPECT_FALSE(socket.IsOpen());
    Settle();
    EXPECT_EQ(handler.events.size(), 2u) << "exactly one end-of-connection call";
}

TEST_F(QtClientSocket, PacketBeforeAResetIsDeliveredBeforeTheClose) {
    ConnectAndAccept();
    PeerSendsThenResets(Packet(40, 9));
    ASSERT_TRUE(RunUntil([&] { return handler.events.size() == 2; }));
    ASSERT_EQ(handler.packets.size(), 1u);
    EXPECT_EQ(handler.packets[0], Packet(40, 9));
    EXPECT_EQ(handler.events[1], "closed (open)");
    EXPECT_FALSE(socket.IsOpen());
}

// Connect still returns 1; the refusal arrives later as an event, with the socket already closed.
TEST_F(QtClientSocket, RefusedConnectIsASocketError) {
    listener.Close();
    ASSERT_EQ(1, socket.Connect(window, "127.0.0.1", port, kSocketMessage));
    ASSERT_TRUE(RunUntil([&] { return !handler.events.empty(); }));
    EXPECT_EQ(handler.events, std::vector<std::string>{"socket error (closed)"});
    Settle();
    EXPECT_EQ(handler.events.size(), 1u);
}

TEST_F(QtClientSocket, SendQueueMovesOnWhenTheSocketTakesMore) {
    // The send queue is enabled with a limit of 8 << 20 bytes (8 MiB).
    socket.EnableSendQueue(8 << 20);
    ConnectAndAccept();
    // Small kernel buffers on both ends keep most of the 1000 × 1000 = 1,000,000 bytes from
    // fitting, so part of them must wait in the send queue.
    const int small = 16384;
    setsockopt(socket.handle(), SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
    setsockopt(peer, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    Bytes sent;
    for (int i = 0; i < 1000; ++i) {
        const Bytes p = Packet(1000, std::uint8_t(i));
        sent.insert(sent.end(), p.begin(), p.end());
        ASSERT_EQ(socket.Send(p.data(), int(p.size())), 0);
    }
    EXPECT_GT(socket.SendQueueWaiting(), 0u);
    Bytes got;
    // The peer reads without blocking inside the predicate, so Qt's loop runs between reads and
    // the socket can push more queued bytes as room appears.
    ASSERT_TRUE(RunUntil([&] {
        std::uint8_t chunk[8192];
        const ssize_t n = recv(peer, chunk, sizeof chunk, MSG_DONTWAIT);
        if (n > 0) got.insert(got.end(), chunk, chunk + n);
        return got.size() == sent.size();
    }));
    // The bytes arrive complete and in the order they were sent.
    EXPECT_TRUE(got == sent);
    EXPECT_EQ(socket.SendQueueWaiting(), 0u);
    socket.Close();
    // Retired notifiers go by deferred delete, which a processEvents loop never runs.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(QtClientSocket, ReconnectInsideTheEndCallIsWatchedAnew) {
    ConnectAndAccept();
    // The handler closes and reconnects from inside the end-of-connection call.
    handler.ReconnectTo(window, port);
    PeerCloses();
    // The three events are connected, the end of the first connection, and connected again.
    ASSERT_TRUE(RunUntil([&] { return handler.events.size() == 3; }));
    EXPECT_EQ(handler.events[2], "connected (open)");
    // The new connection is accepted so the peer can send on it.
    peer = listener.Accept();
    PeerSends(Packet(20, 6));
    ASSERT_TRUE(RunUntil([&] { return handler.packets.size() == 1; }));
    EXPECT_EQ(handler.packets[0], Packet(20, 6));
}

}  // namespace
}  // namespace zv
