#pragma once
// What the client socket tests on either loop share: a handler that records
// each call, the window that hands socket events to the socket, and a
// loopback listener for the socket to reach.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "net/caccclient_socket.h"
#include "net/cacdef_process.h"
#include "tests/support/loopback.h"

namespace zv::testing {

using Bytes = std::vector<std::uint8_t>;
constexpr unsigned kSocketMessage = 6124;

// A packet of `length` bytes whose first four carry the length.
inline Bytes Packet(std::int32_t length, std::uint8_t fill) {
    Bytes b(static_cast<std::size_t>(length), fill);
    std::memcpy(b.data(), &length, 4);
    return b;
}

// Records each call with whether the socket was still open at that moment.
class RecordingHandler final : public CACDefProcess {
public:
    explicit RecordingHandler(CACCClientSocket& s) : socket_(s) {}

    void OnConnected() override { Note("connected"); }
    void OnConnectFailed() override { Note("connect failed"); }
    void OnClosed() override { End("closed"); }
    void OnSocketError() override { Note("socket error"); }
    void OnReceiveError() override { End("receive error"); }
    int OnPacket(const std::uint8_t* p, int n, CACCClientSocket& s) override {
        EXPECT_EQ(&s, &socket_);
        packets.emplace_back(p, p + n);
        if (closeOnPacket) s.Close();
        return answer;
    }
    // Like an owner that moves to the next server from inside the end-of-connection call.
    void ReconnectTo(WindowId window, std::uint16_t port) {
        onEnd = [this, window, port] {
            socket_.Close();
            socket_.Connect(window, "127.0.0.1", port, kSocketMessage);
        };
    }

    std::vector<std::string> events;
    std::vector<Bytes> packets;
    int answer = 0;
    bool closeOnPacket = false;

private:
    void Note(const char* what) { events.push_back(std::string(what) + (socket_.IsOpen() ? " (open)" : " (closed)")); }
    void End(const char* what) {
        Note(what);
        if (auto f = std::exchange(onEnd, nullptr)) f();
    }
    std::function<void()> onEnd;  // once, from the next end-of-connection call
    CACCClientSocket& socket_;
};

class SocketWindow final : public IWindowProc {
public:
    explicit SocketWindow(CACCClientSocket& s) : socket_(s) {}
    LResult OnMessage(unsigned msg, WParam w, LParam l) override {
        return msg == kSocketMessage ? socket_.OnSocketEvent(w, l) : 0;
    }

private:
    CACCClientSocket& socket_;
};

// The client socket on `Loop` with a listener on 127.0.0.1; the server side
// of a connection ends up in `peer`.
template <class Loop>
class ClientSocketFixture : public ::testing::Test {
protected:
    void SetUp() override {
        socket.SetHandler(&handler);
        ASSERT_TRUE(listener.ok());
        port = listener.port();
    }
    void TearDown() override {
        socket.Close();
        if (peer >= 0) close(peer);
    }

    // Runs the loop until `done` holds (false after 5 s).
    virtual bool RunUntil(const std::function<bool()>& done) = 0;

    // Connects and waits for OnConnected, then accepts the connection.
    void ConnectAndAccept() {
        const std::size_t before = handler.events.size();
        ASSERT_EQ(1, socket.Connect(window, "127.0.0.1", port, kSocketMessage));
        ASSERT_TRUE(RunUntil([&] { return handler.events.size() > before; }));
        ASSERT_EQ(handler.events.back(), "connected (open)");
        peer = listener.Accept();
        ASSERT_GE(peer, 0);
    }
    void PeerSends(const Bytes& b) { ASSERT_EQ(send(peer, b.data(), b.size(), 0), ssize_t(b.size())); }
    void PeerCloses() {
        close(peer);
        peer = -1;
    }
    // Sends `b`, waits until it sits unread at the client, then resets the
    // connection: the bytes and the reset wait together for the next event.
    void PeerSendsThenResets(const Bytes& b) {
        PeerSends(b);
        for (int i = 0, queued = 0; i < 500 && queued < int(b.size()); ++i) {
            if (i) usleep(1000);
            ioctl(socket.handle(), FIONREAD, &queued);
        }
        linger hard{1, 0};
        setsockopt(peer, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
        PeerCloses();
    }

    Loop loop;
    CACCClientSocket socket{loop};
    RecordingHandler handler{socket};
    SocketWindow proc{socket};
    WindowId window = loop.CreateWindow(proc);
    Listener listener{4};
    int peer = -1;
    std::uint16_t port = 0;
};

}  // namespace zv::testing
