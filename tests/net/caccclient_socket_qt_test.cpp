// The client socket on the programs' own loop: events come from Qt's socket
// notifiers, not from the test loop's poll.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <arpa/inet.h>
#include <cstring>
#include <functional>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

#include "net/caccclient_socket.h"
#include "net/cacdef_process.h"
#include "net/client_check.h"
#include "platform/qt_loop.h"

namespace zv {
namespace {

using Bytes = std::vector<std::uint8_t>;
constexpr unsigned kSocketMessage = 6125;

Bytes Packet(std::int32_t length, std::uint8_t fill) {
    Bytes b(static_cast<std::size_t>(length), fill);
    std::memcpy(b.data(), &length, 4);
    return b;
}

class Handler final : public CACDefProcess {
public:
    explicit Handler(CACCClientSocket& s) : socket_(s) {}
    void OnConnected() override { Note("connected"); }
    void OnConnectFailed() override { Note("connect failed"); }
    void OnClosed() override { End("closed"); }
    void OnSocketError() override { Note("socket error"); }
    void OnReceiveError() override { End("receive error"); }
    int OnPacket(const std::uint8_t* p, int n, CACCClientSocket&) override {
        packets.emplace_back(p, p + n);
        return 0;
    }

    std::vector<std::string> events;
    std::vector<Bytes> packets;
    std::function<void()> onEnd;

private:
    void Note(const char* what) { events.push_back(std::string(what) + (socket_.IsOpen() ? " (open)" : " (closed)")); }
    void End(const char* what) {
        Note(what);
        if (auto f = std::exchange(onEnd, nullptr)) f();
    }
    CACCClientSocket& socket_;
};

class Window final : public IWindowProc {
public:
    explicit Window(CACCClientSocket& s) : socket_(s) {}
    LResult OnMessage(unsigned msg, WParam w, LParam l) override {
        return msg == kSocketMessage ? socket_.OnSocketEvent(w, l) : 0;
    }

private:
    CACCClientSocket& socket_;
};

int g_argc = 1;
char g_arg0[] = "net_qt_tests";
char* g_argv[] = {g_arg0, nullptr};

class QtClientSocket : public ::testing::Test {
protected:
    void SetUp() override {
        socket.SetHandler(&handler);
        listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(0, bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr));
        ASSERT_EQ(0, listen(listener, 4));
        socklen_t len = sizeof addr;
        getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len);
        port = ntohs(addr.sin_port);
    }
    void TearDown() override {
        socket.Close();
        if (peer >= 0) close(peer);
        if (listener >= 0) close(listener);
    }

    // Runs Qt's event loop until `done` holds (false after 5 s).
    static bool RunUntil(const std::function<bool()>& done) {
        QDeadlineTimer deadline(5000);
        while (!done()) {
            if (deadline.hasExpired()) return false;
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        }
        return true;
    }
    // A little more loop time, to see that nothing else arrives.
    static void Settle() {
        QDeadlineTimer deadline(50);
        while (!deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    }
    void ConnectAndAccept() {
        const std::size_t before = handler.events.size();
        ASSERT_EQ(1, socket.Connect(window, "127.0.0.1", port, kSocketMessage));
        ASSERT_TRUE(RunUntil([&] { return handler.events.size() > before; }));
        ASSERT_EQ(handler.events.back(), "connected (open)");
        peer = accept(listener, nullptr, nullptr);
        ASSERT_GE(peer, 0);
    }
    void PeerSends(const Bytes& b) { ASSERT_EQ(send(peer, b.data(), b.size(), 0), ssize_t(b.size())); }
    void PeerCloses() {
        close(peer);
        peer = -1;
    }

    QCoreApplication app{g_argc, g_argv};
    QtLoop loop;
    CACCClientSocket socket{loop};
    Handler handler{socket};
    Window proc{socket};
    WindowId window = loop.CreateWindow(proc);
    int listener = -1;
    int peer = -1;
    std::uint16_t port = 0;
};

TEST_F(QtClientSocket, ConnectReadAndPeerCloseMidPacket) {
    ConnectAndAccept();
    const auto check = BuildRoomClientCheck(loop.TickCount(), NewCheckWord());
    EXPECT_EQ(socket.Send(&check, sizeof check), 0);
    std::uint8_t got[sizeof check];
    ASSERT_EQ(recv(peer, got, sizeof got, MSG_WAITALL), ssize_t(sizeof got));
    EXPECT_EQ(0, std::memcmp(got, &check, sizeof check));

    const Bytes a = Packet(12, 1), b = Packet(4096, 2), cut = Packet(100, 3);
    PeerSends(a);
    ASSERT_TRUE(RunUntil([&] { return handler.packets.size() == 1; }));
    PeerSends(b);
    PeerSends(Bytes(cut.begin(), cut.begin() + 40));
    PeerCloses();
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

TEST_F(QtClientSocket, RefusedConnectIsASocketError) {
    close(listener);
    listener = -1;
    ASSERT_EQ(1, socket.Connect(window, "127.0.0.1", port, kSocketMessage));
    ASSERT_TRUE(RunUntil([&] { return !handler.events.empty(); }));
    EXPECT_EQ(handler.events, std::vector<std::string>{"socket error (closed)"});
    Settle();
    EXPECT_EQ(handler.events.size(), 1u);
}

TEST_F(QtClientSocket, ReconnectInsideTheEndCallIsWatchedAnew) {
    ConnectAndAccept();
    handler.onEnd = [&] {
        socket.Close();
        socket.Connect(window, "127.0.0.1", port, kSocketMessage);
    };
    PeerCloses();
    ASSERT_TRUE(RunUntil([&] { return handler.events.size() == 3; }));
    EXPECT_EQ(handler.events[2], "connected (open)");
    peer = accept(listener, nullptr, nullptr);
    PeerSends(Packet(20, 6));
    ASSERT_TRUE(RunUntil([&] { return handler.packets.size() == 1; }));
    EXPECT_EQ(handler.packets[0], Packet(20, 6));
}

}  // namespace
}  // namespace zv
