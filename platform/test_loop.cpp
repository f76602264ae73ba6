/*
 * Runs the message loop deterministically for tests. Posted messages wait in a queue until
 * RunPending. Timers run on a virtual millisecond clock that only Advance moves, and sockets are
 * polled by hand through PollSockets or RunUntil. Timers fire in due order, with ties broken by
 * when they were set or last fired, and the posts they make are flushed after each tick.
 */
#include "platform/test_loop.h"

#include <chrono>

namespace zv {

TestLoop::~TestLoop() {
    // Posts never delivered free their lParam through drop.
    for (auto& p : queue_)
        if (p.drop) p.drop(p.lParam);
}

WindowId TestLoop::CreateWindow(IWindowProc& proc) {
    std::lock_guard lock(lock_);
    return windows_.Add(proc);
}

bool TestLoop::IsWindow(WindowId window) const {
    std::lock_guard lock(lock_);
    return windows_.Contains(window);
}

void TestLoop::DestroyWindow(WindowId window) {
    std::lock_guard lock(lock_);
    windows_.Remove(window);
    // The window's timers and queued posts go with it, and the queued lParams are dropped.
    std::erase_if(timers_, [window](const auto& t) { return t.first.first == window; });
    std::erase_if(queue_, [window](const Posted& p) {
        if (p.window != window) return false;
        if (p.drop) p.drop(p.lParam);
        return true;
    });
}

LResult TestLoop::Send(WindowId window, unsigned msg, WParam wParam, LParam lParam) {
    // Delivered at once; nothing is queued.
    return windows_.Deliver(window, msg, wParam, lParam);
}

bool TestLoop::Post(WindowId window, unsigned msg, WParam wParam, LParam lParam, DropFn drop) {
    std::lock_guard lock(lock_);
    if (!windows_.Contains(window)) {
        if (drop) drop(lParam);
        return false;
    }
    queue_.push_back({window, msg, wParam, lParam, drop});
    return true;
}

void TestLoop::SetTimer(WindowId window, unsigned timerId, unsigned intervalMs) {
    if (!IsWindow(window)) return;
    // Setting a timer again replaces it. Its first fire comes one interval after now, and it sorts
    // after earlier-set timers with the same due time.
    timers_[{window, timerId}] = {intervalMs, now_ + intervalMs, timerOrder_++};
}

void TestLoop::KillTimer(WindowId window, unsigned timerId) { timers_.erase({window, timerId}); }

bool TestLoop::HasTimer(WindowId window, unsigned timerId) const {
    return timers_.count({window, timerId}) != 0;
}

bool TestLoop::PopPosted(Posted& out) {
    std::lock_guard lock(lock_);
    if (queue_.empty()) return false;
    // Posts are popped one at a time under the lock, so delivery runs unlocked, and posts a
    // handler makes run in the same RunPending.
    out = queue_.front();
    queue_.pop_front();
    return true;
}

void TestLoop::RunPending() {
    Posted p{};
    while (PopPosted(p)) windows_.Deliver(p.window, p.msg, p.wParam, p.lParam);
}

bool TestLoop::NextDueTimer(std::uint64_t limit, TimerKey& key) {
    const Timer* best = nullptr;
    for (auto& [k, t] : timers_) {
        if (t.due > limit) continue;
        // The earliest due time wins; on a tie, the lower order wins.
        if (!best || t.due < best->due || (t.due == best->due && t.order < best->order)) {
            best = &t;
            key = k;
        }
    }
    return best != nullptr;
}

void TestLoop::Advance(std::uint32_t ms) {
    const std::uint64_t end = now_ + ms;
    RunPending();
    TimerKey key;
    // For example, from 0 with a 300 ms timer, Advance(1000) fires at 300, 600 and 900, then
    // leaves the clock at 1000 with the next fire due at 1200.
    while (NextDueTimer(end, key)) {
        // Delivery may kill or reset timers, so the due timer is searched afresh on every round.
        Timer& t = timers_[key];
        // max keeps the clock from moving backward when a timer was already overdue.
        now_ = std::max(now_, t.due);
        // A zero interval still moves forward so a timer cannot starve the clock.
        t.due = now_ + std::max(1u, t.interval);
        t.order = timerOrder_++;
        windows_.Deliver(key.first, WM_TIMER, key.second, 0);
        RunPending();
    }
    now_ = end;
}

void TestLoop::WatchSocket(int fd, WindowId window, unsigned msg, bool connecting) {
    // Replaces any earlier watch on the fd without removing that watch's queued events.
    sockets_[fd] = SocketWatch{fd, window, msg, connecting, false};
}

void TestLoop::PostSocketEvent(int fd, unsigned kind, unsigned error) {
    auto it = sockets_.find(fd);
    if (it == sockets_.end()) return;
    // Ending the watch makes PollSockets stop reporting on it.
    if (kind == FD_CONNECT || kind == FD_CLOSE) it->second.finished = true;
    Post(it->second.window, it->second.msg, static_cast<WParam>(fd), MakeSocketEvent(kind, error), nullptr);
}

void TestLoop::WatchWritable(int fd, bool on) {
    if (auto it = sockets_.find(fd); it != sockets_.end()) it->second.wantWrite = on;
}

void TestLoop::UnwatchSocket(int fd) {
    auto it = sockets_.find(fd);
    if (it == sockets_.end()) return;
    // An event still queued belongs to the closed socket, not to a later one
    // that gets the same number.
    const SocketWatch w = it->second;
    std::lock_guard lock(lock_);
    std::erase_if(queue_, [&w](const Posted& p) {
        // Matches by window, message and fd, so any queued post with all three is removed, whether
        // it is a socket event or not.
        return p.window == w.window && p.msg == w.msg && p.wParam == static_cast<WParam>(w.fd);
    });
    sockets_.erase(it);
}

int TestLoop::PollSockets(int timeoutMs) {
    std::vector<pollfd> fds;
    for (auto& [fd, w] : sockets_)
        if (short ev = w.PollEvents()) fds.push_back({fd, ev, 0});
    int events = 0;
    // A failed or timed-out poll delivers nothing, but pending posts still run.
    if (poll(fds.data(), fds.size(), timeoutMs) > 0) {
        for (auto& p : fds) {
            auto it = sockets_.find(p.fd);  // an earlier delivery may have closed it
            if (it == sockets_.end()) continue;
            if (auto word = it->second.Translate(p.revents)) {
                ++events;
                windows_.Deliver(it->second.window, it->second.msg, static_cast<WParam>(p.fd), *word);
            }
        }
    }
    RunPending();
    return events;
}

bool TestLoop::RunUntil(const std::function<bool()>& done, int maxRealMs) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(maxRealMs);
    RunPending();
    while (!done()) {
        if (Clock::now() >= deadline) return false;
        // Each round polls for up to 10 ms, so the deadline is checked about that often.
        PollSockets(10);
    }
    return true;
}

}  // namespace zv
