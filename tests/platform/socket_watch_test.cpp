#include "platform/socket_watch.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/socket_errors.h"

namespace zv {
namespace {

std::optional<LParam> PollOnce(SocketWatch& w, int ms = 1000) {
    pollfd p{w.fd, w.PollEvents(), 0};
    if (poll(&p, 1, ms) <= 0) return std::nullopt;
    return w.Translate(p.revents);
}

int Listener(sockaddr_in& addr) {
    int l = socket(AF_INET, SOCK_STREAM, 0);
    addr = {};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(l, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(l, reinterpret_cast<sockaddr*>(&addr), &len);
    listen(l, 4);
    return l;
}

int StartConnect(const sockaddr_in& addr) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr);
    return fd;
}

TEST(SocketWatch, ConnectThenDataThenOrderlyClose) {
    sockaddr_in addr;
    int l = Listener(addr);
    int fd = StartConnect(addr);
    SocketWatch w{fd, 1, 6124, true, false};

    auto ev = PollOnce(w);
    ASSERT_TRUE(ev);
    EXPECT_EQ(SocketEventKindOf(*ev), FD_CONNECT);
    EXPECT_EQ(SocketEventErrorOf(*ev), 0u);

    int peer = accept(l, nullptr, nullptr);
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
    close(l);
}

TEST(SocketWatch, RefusedConnectCarriesTheRefusalCode) {
    sockaddr_in addr;
    int l = Listener(addr);
    close(l);  // the port is now closed
    int fd = StartConnect(addr);
    SocketWatch w{fd, 1, 6124, true, false};
    auto ev = PollOnce(w);
    ASSERT_TRUE(ev);
    EXPECT_EQ(SocketEventKindOf(*ev), FD_CONNECT);
    EXPECT_EQ(SocketEventErrorOf(*ev), WSAECONNREFUSED);
    close(fd);
}

TEST(SocketWatch, ResetByPeerIsACloseWithError) {
    sockaddr_in addr;
    int l = Listener(addr);
    int fd = StartConnect(addr);
    SocketWatch w{fd, 1, 6124, true, false};
    ASSERT_TRUE(PollOnce(w));
    int peer = accept(l, nullptr, nullptr);
    linger lg{1, 0};
    setsockopt(peer, SOL_SOCKET, SO_LINGER, &lg, sizeof lg);
    close(peer);  // RST
    auto ev = PollOnce(w);
    ASSERT_TRUE(ev);
    EXPECT_EQ(SocketEventKindOf(*ev), FD_CLOSE);
    EXPECT_EQ(SocketEventErrorOf(*ev), WSAECONNRESET);
    close(fd);
    close(l);
}

TEST(SocketErrors, ErrnoMapsToTheClassicCodes) {
    struct Case {
        int err;
        unsigned code;
    } cases[] = {{0, 0}, {ECONNREFUSED, WSAECONNREFUSED}, {ETIMEDOUT, WSAETIMEDOUT}, {EHOSTUNREACH, WSAEHOSTUNREACH},
                 {ECONNRESET, WSAECONNRESET}, {EAGAIN, WSAEWOULDBLOCK}, {ENETUNREACH, WSAENETUNREACH},
                 {EPROTO, WSAECONNABORTED}};
    for (auto c : cases) EXPECT_EQ(SocketErrorFromErrno(c.err), c.code) << c.err;
}

}  // namespace
}  // namespace zv
