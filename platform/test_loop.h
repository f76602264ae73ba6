#pragma once
// Deterministic message loop for tests: a virtual clock that the test moves,
// posted messages run in order, real sockets polled only when asked.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <vector>

#include "platform/socket_watch.h"
#include "platform/window_table.h"

namespace zv {

class TestLoop final : public MessageLoop {
public:
    ~TestLoop() override;

    WindowId CreateWindow(IWindowProc& proc) override;
    void DestroyWindow(WindowId window) override;
    bool IsWindow(WindowId window) const override;
    LResult Send(WindowId window, unsigned msg, WParam wParam, LParam lParam) override;
    bool Post(WindowId window, unsigned msg, WParam wParam, LParam lParam, DropFn drop) override;
    void SetTimer(WindowId window, unsigned timerId, unsigned intervalMs) override;
    void KillTimer(WindowId window, unsigned timerId) override;
    std::uint32_t TickCount() const override { return static_cast<std::uint32_t>(now_); }
    void WatchSocket(int fd, WindowId window, unsigned msg, bool connecting) override;
    void PostSocketEvent(int fd, unsigned kind, unsigned error) override;
    void UnwatchSocket(int fd) override;
    void WatchWritable(int fd, bool on) override;

    // Runs every posted message, including those posted meanwhile.
    void RunPending();
    // Moves the virtual clock forward, firing due timers in time order and
    // running posted messages after each.
    void Advance(std::uint32_t ms);
    // Polls the watched sockets once (waiting at most timeoutMs of real time),
    // delivers their events, then runs posted messages. Returns the event count.
    int PollSockets(int timeoutMs);
    // Polls sockets until `done` holds or `maxRealMs` of real time has gone by.
    bool RunUntil(const std::function<bool()>& done, int maxRealMs = 5000);

    bool HasTimer(WindowId window, unsigned timerId) const;
    std::uint64_t Now() const { return now_; }

private:
    struct Posted {
        WindowId window;
        unsigned msg;
        WParam wParam;
        LParam lParam;
        DropFn drop;
    };
    struct Timer {
        unsigned interval;
        std::uint64_t due;
        std::uint64_t order;  // keeps equal due times in setting order
    };
    using TimerKey = std::pair<WindowId, unsigned>;

    bool NextDueTimer(std::uint64_t limit, TimerKey& key);
    bool PopPosted(Posted& out);

    // Post may come from worker threads: the window table's changes and the
    // queue are guarded; deliveries happen on the test's thread only.
    mutable std::mutex lock_;
    WindowTable windows_;
    std::deque<Posted> queue_;
    std::map<TimerKey, Timer> timers_;
    std::map<int, SocketWatch> sockets_;
    std::uint64_t now_ = 0;
    std::uint64_t timerOrder_ = 0;
};

}  // namespace zv
