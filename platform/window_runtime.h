#pragma once
// Numbered window messages between the client's windows: the runtime every
// window logic class talks through. Two implementations exist: QtLoop for the
// programs and TestLoop (virtual clock) for tests.
#include <cstdint>

namespace zv {

using WindowId = std::uint32_t;  // 0 is never a window
using WParam = std::uintptr_t;
using LParam = std::intptr_t;
using LResult = std::intptr_t;

// Periodic timer tick; wParam carries the timer id.
constexpr unsigned WM_TIMER = 0x0113;

// What a window implements to receive messages.
class IWindowProc {
public:
    virtual LResult OnMessage(unsigned msg, WParam wParam, LParam lParam) = 0;

protected:
    ~IWindowProc() = default;
};

// Frees the heap copy a posted message carries when it can no longer be
// delivered (its window was destroyed first, or the loop shut down).
using DropFn = void (*)(LParam);

// Socket events: kind in the low 16 bits of the event word, error code
// (in the classic socket numbering, see socket_errors.h) in the high 16 bits.
enum SocketEventKind : unsigned { FD_READ = 0x01, FD_WRITE = 0x02, FD_CONNECT = 0x10, FD_CLOSE = 0x20 };

constexpr LParam MakeSocketEvent(unsigned kind, unsigned error) {
    return static_cast<LParam>((error & 0xFFFFu) << 16 | (kind & 0xFFFFu));
}
constexpr unsigned SocketEventKindOf(LParam word) { return static_cast<unsigned>(word) & 0xFFFFu; }
constexpr unsigned SocketEventErrorOf(LParam word) { return (static_cast<unsigned>(word) >> 16) & 0xFFFFu; }

class MessageLoop {
public:
    virtual ~MessageLoop() = default;

    virtual WindowId CreateWindow(IWindowProc& proc) = 0;
    // Kills the window's timers and drops its pending posted messages.
    virtual void DestroyWindow(WindowId window) = 0;
    virtual bool IsWindow(WindowId window) const = 0;

    // Synchronous delivery; returns 0 when the window does not exist.
    virtual LResult Send(WindowId window, unsigned msg, WParam wParam = 0, LParam lParam = 0) = 0;
    // Queued delivery in posting order; the one call worker threads may make.
    // Returns false (and runs `drop`) when the window does not exist.
    virtual bool Post(WindowId window, unsigned msg, WParam wParam = 0, LParam lParam = 0,
                      DropFn drop = nullptr) = 0;

    // Periodic WM_TIMER(timerId) every intervalMs; setting an existing id restarts it.
    virtual void SetTimer(WindowId window, unsigned timerId, unsigned intervalMs) = 0;
    virtual void KillTimer(WindowId window, unsigned timerId) = 0;

    // Milliseconds since start, wrapping at 2^32.
    virtual std::uint32_t TickCount() const = 0;

    // Socket readiness: connect completion, readable and closed reach `window`
    // as `msg` with wParam = fd and lParam = the event word. `connecting` says
    // the fd has a connect in progress (its completion is the first event).
    virtual void WatchSocket(int fd, WindowId window, unsigned msg, bool connecting) = 0;
    // Queues one event for a watched fd now (a connect that failed at once).
    virtual void PostSocketEvent(int fd, unsigned kind, unsigned error) = 0;
    // While on, a connected fd that can take more bytes reports FD_WRITE.
    virtual void WatchWritable(int fd, bool on) = 0;
    virtual void UnwatchSocket(int fd) = 0;
};

}  // namespace zv
