/*
 * Runs QtLoop under a real QCoreApplication, one per test, with small windows that record what
 * they receive and end exec() themselves by calling QCoreApplication::quit. Checks that a post
 * arrives before the first timer, that timers never fire early at several clock phases, that a
 * watched socket reports connect, read and close in that order, and that an event queued for a
 * socket number dies when that number is unwatched.
 */
#include "platform/qt_loop.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <thread>
#include <vector>

#include "tests/support/loopback.h"

namespace zv {
namespace {

// Kills each timer on its first tick so it fires once, reads the pending data on FD_READ, and
// quits the Qt loop on FD_CLOSE or on message 2.
struct Window : IWindowProc {
    QtLoop& loop;
    WindowId self = 0;
    std::vector<unsigned> msgs;
    std::vector<LParam> socketEvents;
    int fd = -1;
    explicit Window(QtLoop& l) : loop(l) { self = loop.CreateWindow(*this); }
    LResult OnMessage(unsigned msg, WParam w, LParam l) override {
        msgs.push_back(msg);
        if (msg == WM_TIMER) loop.KillTimer(self, static_cast<unsigned>(w));
        if (msg == 6124) {
            socketEvents.push_back(l);
            if (SocketEventKindOf(l) == FD_READ) {
                char buf[64];
                (void)read(fd, buf, sizeof buf);
            }
            if (SocketEventKindOf(l) == FD_CLOSE) QCoreApplication::quit();
        }
        if (msg == 2) QCoreApplication::quit();
        return 0;
    }
};

// Qt requires argc and argv to outlive the QCoreApplication, so they live at namespace scope.
int g_argc = 1;
char g_arg0[] = "platform_qt_tests";
char* g_argv[] = {g_arg0, nullptr};

TEST(QtLoop, PostsAndTimersArriveThroughQtsEventLoop) {
    QCoreApplication app(g_argc, g_argv);
    QtLoop loop;
    Window w(loop);
    loop.SetTimer(w.self, 5, 10);
    loop.Post(w.self, 1, 0, 0, nullptr);
    loop.SetTimer(w.self, 6, 40);  // its tick posts the quit
    struct Quitter : IWindowProc {
        QtLoop& l;
        WindowId target;
        Quitter(QtLoop& lp, WindowId t) : l(lp), target(t) {}
        LResult OnMessage(unsigned, WParam, LParam) override { return l.Post(target, 2, 0, 0, nullptr); }
    } quitter(loop, w.self);
    // The quitter's 60 ms timer posts message 2 to w, whose handler quits, so the tick count
    // afterwards must be at least 60.
    WindowId q = loop.CreateWindow(quitter);
    loop.SetTimer(q, 1, 60);
    app.exec();
    // At least message 1, the two timer ticks and message 2.
    ASSERT_GE(w.msgs.size(), 4u);
    EXPECT_EQ(w.msgs[0], 1u) << "the post runs before the first timer";
    EXPECT_EQ(w.msgs[1], WM_TIMER);
    EXPECT_GE(loop.TickCount(), 60u);
}

// Qt's default timers may fire up to 5 % early, depending on where in the
// clock's second they fall: each length starts at a different phase.
TEST(QtLoop, TimersNeverFireBeforeTheirLength) {
    QCoreApplication app(g_argc, g_argv);
    QtLoop loop;
    using Clock = std::chrono::steady_clock;
    struct Stopwatch : IWindowProc {
        QtLoop& loop;
        WindowId self;
        std::optional<Clock::time_point> fired;
        explicit Stopwatch(QtLoop& l) : loop(l), self(l.CreateWindow(*this)) {}
        LResult OnMessage(unsigned msg, WParam w, LParam) override {
            if (msg == WM_TIMER) {
                fired = Clock::now();
                loop.KillTimer(self, static_cast<unsigned>(w));
            }
            return 0;
        }
    } w(loop);
    constexpr int kLengthMs = 200;
    // Each pass waits until the millisecond clock modulo 200 reaches the phase, so the four timers
    // start at different offsets.
    for (int phase : {30, 60, 110, 160}) {
        auto msOf = [](Clock::time_point t) {
            return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
        };
        while (msOf(Clock::now()) % kLengthMs != phase) std::this_thread::sleep_for(std::chrono::microseconds(200));
        w.fired.reset();
        const auto started = Clock::now();
        loop.SetTimer(w.self, 1, kLengthMs);
        while (!w.fired) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        EXPECT_GE(*w.fired - started, std::chrono::milliseconds(kLengthMs)) << "phase " << phase;
    }
}

TEST(QtLoop, SocketEventsReachTheWindow) {
    QCoreApplication app(g_argc, g_argv);
    QtLoop loop;
    Window w(loop);
    testing::Listener l(1);
    w.fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    // The connect is nonblocking; its outcome is reported as FD_CONNECT once the socket is
    // watched.
    connect(w.fd, l.address(), l.kAddressSize);
    loop.WatchSocket(w.fd, w.self, 6124, true);
    int peer = l.Accept();
    ASSERT_EQ(write(peer, "hello", 5), 5);
    close(peer);
    app.exec();
    ASSERT_EQ(w.socketEvents.size(), 3u);
    EXPECT_EQ(SocketEventKindOf(w.socketEvents[0]), FD_CONNECT);
    EXPECT_EQ(SocketEventKindOf(w.socketEvents[1]), FD_READ);
    EXPECT_EQ(SocketEventKindOf(w.socketEvents[2]), FD_CLOSE);
    loop.UnwatchSocket(w.fd);
    close(w.fd);
}

// 42 is only a number, not an open descriptor; the queued connect event must be discarded by the
// unwatch rather than reach the rewatch, and message 2 lets exec() return.
TEST(QtLoop, QueuedSocketEventDiesWithItsSocket) {
    QCoreApplication app(g_argc, g_argv);
    QtLoop loop;
    Window w(loop);
    loop.WatchSocket(42, w.self, 6124, true);
    loop.PostSocketEvent(42, FD_CONNECT, 10061);
    loop.UnwatchSocket(42);
    loop.WatchSocket(42, w.self, 6124, true);
    loop.UnwatchSocket(42);  // no notifier left on a number nobody owns
    loop.Post(w.self, 2, 0, 0, nullptr);
    app.exec();
    EXPECT_TRUE(w.socketEvents.empty());
}

}  // namespace
}  // namespace zv
