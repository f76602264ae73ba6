#pragma once
// The programs' message loop on Qt's event loop: posted events, QTimer and
// QSocketNotifier.
#include <QElapsedTimer>
#include <QObject>
#include <map>
#include <memory>
#include <mutex>

#include "platform/socket_watch.h"
#include "platform/window_table.h"

class QSocketNotifier;
class QTimer;

namespace zv {

class QtLoop final : public QObject, public MessageLoop {
public:
    QtLoop();
    ~QtLoop() override;

    WindowId CreateWindow(IWindowProc& proc) override;
    void DestroyWindow(WindowId window) override;
    bool IsWindow(WindowId window) const override;
    LResult Send(WindowId window, unsigned msg, WParam wParam, LParam lParam) override;
    bool Post(WindowId window, unsigned msg, WParam wParam, LParam lParam, DropFn drop) override;
    void SetTimer(WindowId window, unsigned timerId, unsigned intervalMs) override;
    void KillTimer(WindowId window, unsigned timerId) override;
    std::uint32_t TickCount() const override { return static_cast<std::uint32_t>(clock_.elapsed()); }
    void WatchSocket(int fd, WindowId window, unsigned msg, bool connecting) override;
    void PostSocketEvent(int fd, unsigned kind, unsigned error) override;
    void UnwatchSocket(int fd) override;
    void WatchWritable(int fd, bool on) override;

protected:
    void customEvent(QEvent* event) override;

private:
    struct Watched {
        SocketWatch watch;
        std::unique_ptr<QSocketNotifier> notifier;
        std::unique_ptr<QSocketNotifier> writable;  // while the socket has bytes to send
        unsigned generation = 0;  // tells this socket's queued events from a closed predecessor's
    };
    using TimerKey = std::pair<WindowId, unsigned>;

    void Arm(int fd);
    void OnSocketActivated(int fd);

    // Post and IsWindow may come from worker threads; the table changes only on
    // the GUI thread, under this lock, so GUI-thread reads need none.
    mutable std::mutex windowsLock_;
    WindowTable windows_;
    std::map<TimerKey, std::unique_ptr<QTimer>> timers_;
    std::map<int, Watched> sockets_;
    QElapsedTimer clock_;
    unsigned generation_ = 0;
};

}  // namespace zv
