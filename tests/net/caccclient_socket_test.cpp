// The client socket against a real listener on 127.0.0.1, driven by the test loop.
#include <gtest/gtest.h>

#include <cstring>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

#include "client_socket_fixture.h"
#include "net/client_check.h"
#include "platform/socket_errors.h"
#include "platform/test_loop.h"

namespace zv {
namespace {

using namespace zv::testing;

class ClientSocket : public ClientSocketFixture<TestLoop> {
protected:
    bool RunUntil(const std::function<bool()>& done) override { return loop.RunUntil(done); }
    // Waits until at least `n` handler calls are recorded, or the loop's RunUntil gives up.
    bool WaitForEvents(std::size_t n) {
        return loop.RunUntil([&] { return handler.events.size() >= n; });
    }
};

// A fresh socket has no server index, refuses Send with -1, and closing it returns 0.
TEST_F(ClientSocket, StartsClosedAndSendWithoutSocketIsMinusOne) {
    EXPECT_FALSE(socket.IsOpen());
    EXPECT_EQ(socket.serverIndex, -1);
    EXPECT_FALSE(socket.connectStarted());
    EXPECT_EQ(socket.Send("x", 1), -1);
    EXPECT_EQ(socket.Close(), 0);
}

TEST_F(ClientSocket, ConnectSendAndReceivePackets) {
    ConnectAndAccept();
    EXPECT_TRUE(socket.connectStarted());
    // The check block built from the loop's tick count must reach the peer intact.
    const auto check = BuildRoomClientCheck(loop.TickCount(), NewCheckWord());
    EXPECT_EQ(socket.Send(&check, sizeof check), 0);
    std::uint8_t got[sizeof check];
    ASSERT_EQ(recv(peer, got, sizeof got, MSG_WAITALL), ssize_t(sizeof got));
    EXPECT_EQ(0, std::memcmp(got, &check, sizeof check));

    // Both packets go in one send of 312 bytes. The socket splits them by their length prefixes
    // into 12 and 300.
    const Bytes a = Packet(12, 1), b = Packet(300, 2);
    Bytes both = a;
    both.insert(both.end(), b.begin(), b.end());
    PeerSends(both);
    ASSERT_TRUE(loop.RunUntil([&] { return handler.packets.size() >= 2; }));
    EXPECT_EQ(handler.packets[0], a);
    EXPECT_EQ(handler.packets[1], b);
    // Only the connect was reported; packets go to OnPacket, not to the event list.
    EXPECT_EQ(handler.events, std::vector<std::string>{"connected (open)"});
}

TEST_F(ClientSocket, ConnectOnAnOpenSocketChangesNothing) {
    ConnectAndAccept();
    const int fd = socket.handle();
    // A second Connect on an open socket returns 1 but keeps the same handle.
    EXPECT_EQ(socket.Connect(window, "127.0.0.1", static_cast<std::uint16_t>(port + 1), kSocketMessage), 1);
    EXPECT_EQ(socket.handle(), fd);
    // 20 ms of polling brings no new event, and the old connection still delivers packets.
    loop.PollSockets(20);
    EXPECT_EQ(handler.events.size(), 1u);
    PeerSends(Packet(16, 7));
    EXPECT_TRUE(loop.RunUntil([&] { return handler.packets.size() == 1; }));
}

TEST_F(ClientSocket, RefusedConnectIsASocketErrorWithTheSocketClosed) {
    listener.Close();  // nothing listens on the port now
    ASSERT_EQ(1, socket.Connect(window, "127.0.0.1", port, kSocketMessage));
    ASSERT_TRUE(WaitForEvents(1));
    EXPECT_EQ(handler.events, std::vector<std::string>{"socket error (closed)"});
    EXPECT_FALSE(socket.IsOpen());
    EXPECT_EQ(socket.Send("x", 1), -1);
}

TEST_F(ClientSocket, HostNameIsNotLookedUpAndTheConnectFails) {
    // Only addresses are used, so "localhost" leads to a failure event and never reaches the
    // listener.
    ASSERT_EQ(1, socket.Connect(window, "localhost", port, kSocketMessage));
    ASSERT_TRUE(WaitForEvents(1));
    const std::string& e = handler.events[0];
    EXPECT_TRUE(e == "socket error (closed)" || e == "connect failed (closed)") << e;
    EXPECT_FALSE(socket.IsOpen());
    // A zero-timeout poll returning 0 means no connection is waiting on the listener.
    pollfd waiting{listener.fd(), POLLIN, 0};
    EXPECT_EQ(poll(&waiting, 1, 0), 0) << "nothing reached the listener";
}

TEST_F(ClientSocket, AnEmptyServerEntryFailsAtOnce) {
    // An unset entry of a server table: no host, port 0. Its failure is
    // posted by Connect itself, so no poll and no time passes.
    ASSERT_EQ(1, socket.Connect(window, "", 0, kSocketMessage));
    // Running the posted messages is enough to see the failure.
    loop.RunPending();
    ASSERT_EQ(handler.events.size(), 1u);
    const std::string& e = handler.events[0];
    EXPECT_TRUE(e == "socket error (closed)" || e == "connect failed (closed)") << e;
    EXPECT_FALSE(socket.IsOpen());
}

TEST_F(ClientSocket, PeerCloseIsSeenAsClosedOrReceiveError) {
    // The same steps run with and without data before the close; the recorded state is cleared
    // between rounds.
    for (bool withData : {false, true}) {
        SCOPED_TRACE(withData);
        handler.events.clear();
        handler.packets.clear();
        ConnectAndAccept();
        if (withData) PeerSends(Packet(20, 3));
        PeerCloses();
        ASSERT_TRUE(WaitForEvents(2));
        const std::string& e = handler.events[1];
        EXPECT_TRUE(e == "closed (open)" || e == "receive error (open)") << e;
        EXPECT_FALSE(socket.IsOpen());
        EXPECT_EQ(handler.packets.size(), withData ? 1u : 0u) << "data before the close is still delivered";
        // Extra polling proves that no second end call follows.
        loop.PollSockets(10);
        EXPECT_EQ(handler.events.size(), 2u) << "exactly one end-of-connection call";
    }
}

TEST_F(ClientSocket, PacketBeforeAResetIsDeliveredBeforeTheClose) {
    ConnectAndAccept();
    PeerSendsThenResets(Packet(40, 9));
    ASSERT_TRUE(WaitForEvents(2));
    ASSERT_EQ(handler.packets.size(), 1u);
    EXPECT_EQ(handler.packets[0], Packet(40, 9));
    EXPECT_EQ(handler.events[1], "closed (open)");
    EXPECT_FALSE(socket.IsOpen());
}

TEST_F(ClientSocket, SendAfterThePeerResetReturnsTheErrorCode) {
    ConnectAndAccept();
    // Reads sent into the buffer before the reset is seen may succeed, so Send is retried up to
    // 100 times until it returns nonzero.
    linger hard{1, 0};  // close with a reset
    setsockopt(peer, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
    PeerCloses();
    int result = 0;
    for (int i = 0; i < 100 && result == 0; ++i) result = socket.Send("abcd", 4);
    // The returned value is the error code itself, and either code is accepted.
    EXPECT_TRUE(result == int(WSAECONNRESET) || result == int(WSAESHUTDOWN)) << result;
}

TEST_F(ClientSocket, PeerClosingMidPacketDeliversOnlyWholePackets) {
    ConnectAndAccept();
    // The stream is the 30-byte packet followed by 77 of the 200 bytes of `cut`.
    const Bytes whole = Packet(30, 4), cut = Packet(200, 5);
    Bytes stream = whole;
    stream.insert(stream.end(), cut.begin(), cut.begin() + 77);
    PeerSends(stream);
    PeerCloses();
    ASSERT_TRUE(WaitForEvents(2));
    EXPECT_TRUE(handler.events[1] == "closed (open)" || handler.events[1] == "receive error (open)")
        << handler.events[1];
    ASSERT_EQ(handler.packets.size(), 1u);
    EXPECT_EQ(handler.packets[0], whole);
    EXPECT_FALSE(socket.IsOpen());
}

// The kernel hands a new socket the number the old one just gave back; the
// socket must not take the new connection for the one that ended.
TEST_F(ClientSocket, OwnerReconnectingInsideTheEndCallKeepsTheNewConnection) {
    for (bool withData : {false, true}) {
        SCOPED_TRACE(withData);
        handler.events.clear();
        ConnectAndAccept();
        // `packets` is not cleared between rounds, so the wait below checks the last packet rather
        // than the count.
        handler.ReconnectTo(window, port);
        if (withData) PeerSends(Packet(12, 1));
        PeerCloses();
        ASSERT_TRUE(WaitForEvents(3)) << "the new connection completes";
        EXPECT_EQ(handler.events[2], "connected (open)");
        EXPECT_TRUE(socket.IsOpen());
        peer = listener.Accept();
        PeerSends(Packet(16, 8));
        ASSERT_TRUE(loop.RunUntil([&] { return !handler.packets.empty() && handler.packets.back() == Packet(16, 8); }));
        // Both ends are closed so the next round starts from a closed socket.
        socket.Close();
        PeerCloses();
    }
}

TEST_F(ClientSocket, HandlerRejectingAPacketClosesThroughReceiveError) {
    ConnectAndAccept();
    // OnPacket returning -1 stops delivery: the second packet is never handed over, and the end is
    // reported as a receive error while the socket is still open.
    handler.answer = -1;
    Bytes two = Packet(12, 1);
    const Bytes second = Packet(12, 2);
    two.insert(two.end(), second.begin(), second.end());
    PeerSends(two);
    ASSERT_TRUE(WaitForEvents(2));
    EXPECT_EQ(handler.events[1], "receive error (open)");
    EXPECT_EQ(handler.packets.size(), 1u);
    EXPECT_FALSE(socket.IsOpen());
}

TEST_F(ClientSocket, HandlerClosingDuringAPacketStopsQuietly) {
    ConnectAndAccept();
    // The handler closes the socket inside OnPacket. The second packet is dropped, and no
    // end-of-connection call follows.
    handler.closeOnPacket = true;
    Bytes two = Packet(12, 1);
    const Bytes second = Packet(12, 2);
    two.insert(two.end(), second.begin(), second.end());
    PeerSends(two);
    ASSERT_TRUE(loop.RunUntil([&] { return !handler.packets.empty(); }));
    loop.PollSockets(10);
    EXPECT_EQ(handler.packets.size(), 1u);
    EXPECT_EQ(handler.events.size(), 1u) << "no error reported for a close the handler chose";
}

// The event algorithm over every kind of outcome, on an open connection.
TEST_F(ClientSocket, EventWordDecidesTheHandlerCallAndItsOrder) {
    struct Case {
        unsigned kind, error;
        int result;
        const char* event;
    };
    // Per the table, an error code on a connect, read or close gives a socket error and result 0.
    // The exceptions are host-unreachable on connect, which gives connect failed with result 1,
    // and a close with 0, reset or abort, which gives closed with the socket still open during the
    // call.
    const Case cases[] = {
        {FD_CONNECT, WSAECONNREFUSED, 0, "socket error (closed)"},
        {FD_CONNECT, WSAETIMEDOUT, 0, "socket error (closed)"},
        {FD_READ, WSAENETDOWN, 0, "socket error (closed)"},
        {FD_CLOSE, WSAEINTR, 0, "socket error (closed)"},
        {FD_CONNECT, WSAEHOSTUNREACH, 1, "connect failed (closed)"},
        {FD_CLOSE, 0, 1, "closed (open)"},
        {FD_CLOSE, WSAECONNRESET, 1, "closed (open)"},
        {FD_CLOSE, WSAECONNABORTED, 1, "closed (open)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        handler.events.clear();
        ConnectAndAccept();
        // The second clear removes the connected event left by ConnectAndAccept.
        handler.events.clear();
        // The event is delivered directly, with the handle as WParam and the kind and error packed
        // by MakeSocketEvent.
        EXPECT_EQ(socket.OnSocketEvent(WParam(socket.handle()), MakeSocketEvent(c.kind, c.error)), c.result);
        EXPECT_EQ(handler.events, std::vector<std::string>{c.event});
        EXPECT_FALSE(socket.IsOpen());
        PeerCloses();
    }
}

TEST_F(ClientSocket, UnknownKindAndStaleEventsDoNothing) {
    ConnectAndAccept();
    handler.events.clear();
    // An unknown kind (0x08) returns 1 and does nothing.
    EXPECT_EQ(socket.OnSocketEvent(WParam(socket.handle()), MakeSocketEvent(0x08, 0)), 1);
    // An event for a handle other than the socket's is ignored even though it carries an error.
    EXPECT_EQ(socket.OnSocketEvent(WParam(socket.handle() + 100), MakeSocketEvent(FD_CLOSE, WSAECONNREFUSED)), 1);
    EXPECT_TRUE(handler.events.empty());
    EXPECT_TRUE(socket.IsOpen());
}

TEST_F(ClientSocket, WithoutHandlerErrorsStillCloseTheSocket) {
    socket.SetHandler(nullptr);
    ASSERT_EQ(1, socket.Connect(window, "127.0.0.1", port, kSocketMessage));
    // With no handler, a refused connect still returns 0 and closes the socket.
    EXPECT_EQ(socket.OnSocketEvent(WParam(socket.handle()), MakeSocketEvent(FD_CONNECT, WSAECONNREFUSED)), 0);
    EXPECT_FALSE(socket.IsOpen());
    EXPECT_TRUE(handler.events.empty());
}

TEST_F(ClientSocket, NewConnectionStartsWithAnEmptyBuffer) {
    ConnectAndAccept();
    const Bytes half = Packet(40, 9);
    // 20 of 40 bytes are left unread. The first four carry the length 40, so if they survived the
    // reconnect, they would join the first 20 bytes of the new 24-byte packet and deliver a wrong
    // packet.
    PeerSends(Bytes(half.begin(), half.begin() + 20));
    loop.PollSockets(50);
    socket.Close();
    PeerCloses();
    handler.events.clear();
    ConnectAndAccept();
    PeerSends(Packet(24, 5));
    ASSERT_TRUE(loop.RunUntil([&] { return !handler.packets.empty(); }));
    EXPECT_EQ(handler.packets[0], Packet(24, 5));
}

}  // namespace
}  // namespace zv
