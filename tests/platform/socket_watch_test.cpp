/*
 * Drives SocketWatch with plain poll against a loopback listener: PollEvents tells poll what to
 * wait for, and Translate turns the returned revents into one packed event whose kind and error
 * are checked. Covers connect, data reported before close, a refused connect, a reset, and the
 * errno to socket-code mapping.
 */
#include "platform/socket_watch.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/socket_errors.h"
#include "tests/support/loopback.h"

namespace zv {
namespace {

// Returns nothing when poll times out or fails, otherwise one translated event.
std::optional<LParam> PollOnce(SocketWatch& w, int ms = 1000) {
    pollfd p{w.fd, w.PollEvents(), 0};
    if (poll(&p, 1, ms) <= 0) return std::nullopt;
    return w.Translate(p.revents);
}

// A nonblocking connect returns at once; its outcome arrives later as FD_CONNECT.
int StartConnect(const testing::Listener& l) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    connect(fd, l.address(), l.kAddressSize);
    return fd;
}

TEST(SocketWatch, ConnectThenDataThenOrderlyClose) {
    testing::Listener l;
    int fd = StartConnect(l);
    SocketWatch w{fd, 1, 6124, true, false};

    auto ev = PollOnce(w);
    ASSERT_TRUE(ev);
    EXPECT_EQ(SocketEventKindOf(*ev), FD_CONNECT);
    EXPECT_EQ(SocketEventErrorOf(*ev), 0u);

    int peer = l.Accept();
    write(peer, "abc", 3);
    close(peer);  // data and the close are both pending: data is reported first
    ev = PollOnce(w);
    ASSERT_TRUE(ev);
    EXPECT_EQ(SocketEventKindOf(*ev), FD_READ);
    char buf[8];
    EXPECT_EQ(read(fd, buf, sizeof buf), 3);
    ev = PollOnce(w);
    ASSERT_TRUE(ev);
    EXPECT_EQ(SocketEventKindOf(*ev), FD_CLOSE);
    EXPECT_EQ(SocketEventErrorOf(*ev), 0u);
    EXPECT_EQ(w.PollEvents(), 0) << "nothing more after a close";
    close(fd);
}

TEST(SocketWatch, RefusedConnectCarriesTheRefusalCode) {
    testing::Listener l;
    // With the listener closed nothing listens on its port, so the connect is refused.
    l.Close();  // the port is now closed
    int fd = StartConnect(l);
    SocketWatch w{fd, 1, 6124, true, false};
    auto ev = PollOnce(w);
    ASSERT_TRUE(ev);
    EXPECT_EQ(SocketEventKindOf(*ev), FD_CONNECT);
    EXPECT_EQ(SocketEventErrorOf(*ev), WSAECONNREFUSED);
    close(fd);
}

TEST(SocketWatch, ResetByPeerIsACloseWithError) {
    testing::Listener l;
    int fd = StartConnect(l);
    SocketWatch w{fd, 1, 6124, true, false};
    ASSERT_TRUE(PollOnce(w));
    int peer = l.Accept();
    // Linger on with a zero timeout makes close send a reset instead of an orderly shutdown.
    linger lg{1, 0};
    setsockopt(peer, SOL_SOCKET, SO_LINGER, &lg, sizeof lg);
    close(peer);  // RST
    auto ev = PollOnce(w);
    ASSERT_TRUE(ev);
    EXPECT_EQ(SocketEventKindOf(*ev), FD_CLOSE);
    EXPECT_EQ(SocketEventErrorOf(*ev), WSAECONNRESET);
    close(fd);
}

TEST(SocketErrors, ErrnoMapsToTheClassicCodes) {
    struct Case {
        int err;
        unsigned code;
    } cases[] = {{0, 0}, {ECONNREFUSED, WSAECONNREFUSED}, {ETIMEDOUT, WSAETIMEDOUT}, {EHOSTUNREACH, WSAEHOSTUNREACH},
                 {ECONNRESET, WSAECONNRESET}, {EAGAIN, WSAEWOULDBLOCK}, {ENETUNREACH, WSAENETUNREACH},
                 {EPROTO, WSAECONNABORTED}};
    // 0 maps to 0, and EPROTO is reported as WSAECONNABORTED.
    for (auto c : cases) EXPECT_EQ(SocketErrorFromErrno(c.err), c.code) << c.err;
}

}  // namespace
}  // namespace zv
