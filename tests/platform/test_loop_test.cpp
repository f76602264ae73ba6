/*
 * Checks TestLoop's virtual message loop: Send runs the handler at once and returns its result,
 * Post queues until RunPending, Advance moves a virtual clock and fires due timers without real
 * waiting, and undelivered posts hand their parameter to their drop callback. Recorder windows log
 * each message so order, counts and tick times can be compared.
 */
#include "platform/test_loop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace zv {
namespace {

// Returns 7 so a test can tell that Send passes back the handler's own result.
struct Recorder : IWindowProc {
    std::vector<std::pair<unsigned, WParam>> got;
    std::vector<std::uint32_t> ticks;
    MessageLoop* loop = nullptr;
    LResult OnMessage(unsigned msg, WParam w, LParam) override {
        got.emplace_back(msg, w);
        if (loop) ticks.push_back(loop->TickCount());
        return 7;
    }
};

TEST(TestLoop, SendIsSynchronousAndPostKeepsOrder) {
    TestLoop loop;
    Recorder r;
    WindowId w = loop.CreateWindow(r);
    EXPECT_EQ(loop.Send(w, 100, 1, 0), 7);
    loop.Post(w, 101, 2, 0, nullptr);
    loop.Post(w, 102, 3, 0, nullptr);
    EXPECT_EQ(r.got.size(), 1u);
    loop.RunPending();
    ASSERT_EQ(r.got.size(), 3u);
    EXPECT_EQ(r.got[1].first, 101u);
    EXPECT_EQ(r.got[2].first, 102u);
    EXPECT_EQ(loop.Send(w + 1, 100, 0, 0), 0) << "no such window";
}

int g_dropped = 0;
// Drop callback: frees the posted string and counts the call, so each undelivered post must be
// freed exactly once.
void CountDrop(LParam p) {
    delete reinterpret_cast<std::string*>(p);
    ++g_dropped;
}

TEST(TestLoop, HeapCopiesOfUndeliverablePostsAreFreed) {
    g_dropped = 0;
    {
        TestLoop loop;
        Recorder r;
        WindowId w = loop.CreateWindow(r);
        // Destroyed before delivery, posted to a dead window, and pending at shutdown.
        loop.Post(w, 1, 0, reinterpret_cast<LParam>(new std::string("a")), CountDrop);
        loop.DestroyWindow(w);
        // Post refuses the dead window yet still runs the drop callback: the final count of 3
        // includes this string.
        EXPECT_FALSE(loop.Post(w, 1, 0, reinterpret_cast<LParam>(new std::string("b")), CountDrop));
        WindowId w2 = loop.CreateWindow(r);
        loop.Post(w2, 1, 0, reinterpret_cast<LParam>(new std::string("c")), CountDrop);
        EXPECT_FALSE(loop.IsWindow(w));
        EXPECT_TRUE(loop.IsWindow(w2));
    }
    EXPECT_EQ(g_dropped, 3);
}

TEST(TestLoop, TimersOverMinutesOfVirtualTimeRunInstantly) {
    TestLoop loop;
    Recorder r;
    r.loop = &loop;
    WindowId w = loop.CreateWindow(r);
    loop.SetTimer(w, 1, 5000);
    loop.SetTimer(w, 2, 30000);
    const auto start = std::chrono::steady_clock::now();
    // Ten virtual minutes: 600000 / 5000 gives 120 ticks of timer 1 and 600000 / 30000 gives 20 of
    // timer 2, the first tick at 5000.
    loop.Advance(10 * 60 * 1000);
    const auto took = std::chrono::steady_clock::now() - start;
    int ones = 0, twos = 0;
    for (auto& [msg, id] : r.got) {
        EXPECT_EQ(msg, WM_TIMER);
        (id == 1 ? ones : twos)++;
    }
    EXPECT_EQ(ones, 120);
    EXPECT_EQ(twos, 20);
    EXPECT_EQ(r.ticks.front(), 5000u);
    EXPECT_EQ(loop.TickCount(), 600000u);
    // Under a second of real time shows that no real waiting took place.
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(took).count(), 1000);
}

// A window that re-arms and kills timers from inside its handler, as the
// login window does with its connect and retry timers.
struct Rearming : IWindowProc {
    MessageLoop& loop;
    WindowId self = 0;
    std::vector<std::uint32_t> fired;
    explicit Rearming(MessageLoop& l) : loop(l) {}
    // Each tick records the time, kills its timer and re-arms it at 500 ms until five ticks are
    // in.
    LResult OnMessage(unsigned msg, WParam id, LParam) override {
        if (msg != WM_TIMER) return 0;
        fired.push_back(loop.TickCount());
        loop.KillTimer(self, static_cast<unsigned>(id));
        if (fired.size() < 5) loop.SetTimer(self, 9, 500);
        return 0;
    }
};

TEST(TestLoop, TimerKilledAndRestartedInsideItsTick) {
    TestLoop loop;
    Rearming r(loop);
    r.self = loop.CreateWindow(r);
    loop.SetTimer(r.self, 9, 5000);
    loop.Advance(60000);
    // Traced: first tick at 5000, then every 500 ms from the tick, 5500 to 7000; the fifth does
    // not re-arm, so no timer remains.
    EXPECT_EQ(r.fired, (std::vector<std::uint32_t>{5000, 5500, 6000, 6500, 7000}));
    EXPECT_FALSE(loop.HasTimer(r.self, 9));
}

TEST(TestLoop, DestroyedWindowLosesItsTimers) {
    TestLoop loop;
    Recorder r;
    WindowId w = loop.CreateWindow(r);
    loop.SetTimer(w, 1, 100);
    // Destroying the window takes its timer with it, so a 1000 ms advance delivers nothing.
    loop.DestroyWindow(w);
    loop.Advance(1000);
    EXPECT_TRUE(r.got.empty());
}

}  // namespace
}  // namespace zv

namespace zv {
namespace {

// A failure queued for a socket that is closed before it is delivered must not
// reach the next socket that gets the same number.
TEST(TestLoop, QueuedSocketEventDiesWithItsSocket) {
    TestLoop loop;
    Recorder r;
    WindowId w = loop.CreateWindow(r);
    loop.WatchSocket(42, w, 6124, true);
    loop.PostSocketEvent(42, FD_CONNECT, 10061);
    loop.UnwatchSocket(42);
    loop.WatchSocket(42, w, 6124, true);
    // The unwatch dropped the queued event, so nothing is delivered to the new watch on 42.
    loop.RunPending();
    EXPECT_TRUE(r.got.empty());
    loop.UnwatchSocket(42);
}

}  // namespace
}  // namespace zv
