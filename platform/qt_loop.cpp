/*
 * Runs the window message loop on Qt. Windows live in a WindowTable, and posted messages travel as
 * custom events that come back to this object. Each (window, timer id) pair owns a QTimer, and
 * each watched socket owns up to two QSocketNotifiers whose activations SocketWatch turns into
 * socket event words. Timers and notifiers are retired, never deleted directly, because the
 * retiring call may run inside their own signal. Socket watches carry a generation number, so
 * events queued for a closed socket are not delivered to a later socket that reuses its
 * descriptor.
 */
#include "platform/qt_loop.h"

#include <QCoreApplication>
#include <QEvent>
#include <QSocketNotifier>
#include <QTimer>
#include <poll.h>

namespace zv {
namespace {

// A notifier may be retired from inside its own activation, and its fd may be
// closed before a deferred delete runs: disable it now, delete it later. The
// loop adopts it, so a loop ended before the deferred delete still frees it.
void Retire(std::unique_ptr<QSocketNotifier>& notifier, QObject* loop) {
    if (auto* n = notifier.release()) {
        n->setEnabled(false);
        n->setParent(loop);
        n->deleteLater();
    }
}

// Same for a timer, which may be the one whose timeout is running now.
void Retire(std::unique_ptr<QTimer>& timer, QObject* loop) {
    if (auto* t = timer.release()) {
        t->stop();
        t->setParent(loop);
        t->deleteLater();
    }
}

// Registered once at static initialisation, so every PostedEvent shares one type that customEvent
// recognises.
const QEvent::Type kPostedType = static_cast<QEvent::Type>(QEvent::registerEventType());

struct PostedEvent : QEvent {
    PostedEvent(WindowId w, unsigned m, WParam wp, LParam lp, DropFn d)
        : QEvent(kPostedType), window(w), msg(m), wParam(wp), lParam(lp), drop(d) {}
    ~PostedEvent() override {
        // A post that was never delivered hands its lParam to drop so the sender's copy is freed.
        // This covers posts removed when the loop ends and posts skipped because their window or
        // socket watch went away.
        if (!delivered && drop) drop(lParam);
    }
    WindowId window;
    unsigned msg;
    WParam wParam;
    LParam lParam;
    DropFn drop;
    bool delivered = false;
    int socket = -1;  // a socket event: delivered only while that watch lasts
    // Copied from the watch when posted; the event is delivered only if it still equals the
    // watch's generation.
    unsigned generation = 0;
};

}  // namespace

// TickCount counts milliseconds from here.
QtLoop::QtLoop() { clock_.start(); }

QtLoop::~QtLoop() {
    // Undelivered posts free their copies through ~PostedEvent.
    QCoreApplication::removePostedEvents(this, kPostedType);
}

WindowId QtLoop::CreateWindow(IWindowProc& proc) {
    std::lock_guard lock(windowsLock_);
    return windows_.Add(proc);
}

bool QtLoop::IsWindow(WindowId window) const {
    std::lock_guard lock(windowsLock_);
    return windows_.Contains(window);
}

void QtLoop::DestroyWindow(WindowId window) {
    {
        std::lock_guard lock(windowsLock_);
        windows_.Remove(window);
    }
    // Every timer keyed to this window is retired. Socket watches of the window stay, and
    // customEvent's window check stops their queued events.
    for (auto it = timers_.begin(); it != timers_.end();) {
        if (it->first.first != window) {
            ++it;
            continue;
        }
        Retire(it->second, this);
        it = timers_.erase(it);
    }
}

LResult QtLoop::Send(WindowId window, unsigned msg, WParam wParam, LParam lParam) {
    // Delivers at once on the caller's stack and reads the table without the lock.
    return windows_.Deliver(window, msg, wParam, lParam);
}

bool QtLoop::Post(WindowId window, unsigned msg, WParam wParam, LParam lParam, DropFn drop) {
    // The check is made under the lock, so worker threads may post. A dead window has its lParam
    // dropped at once and the call returns false.
    if (!IsWindow(window)) {
        if (drop) drop(lParam);
        return false;
    }
    // Qt owns the event and deletes it after customEvent; that deletion runs ~PostedEvent, which
    // decides whether to drop.
    QCoreApplication::postEvent(this, new PostedEvent(window, msg, wParam, lParam, drop));
    return true;
}

void QtLoop::customEvent(QEvent* event) {
    if (event->type() != kPostedType) return;
    auto* p = static_cast<PostedEvent*>(event);
    if (!windows_.Contains(p->window)) return;  // destroyed meanwhile: the copy is dropped
    if (p->socket >= 0) {
        auto it = sockets_.find(p->socket);
        // A socket event whose watch was removed, or replaced by a newer WatchSocket on the same
        // fd, is skipped here.
        if (it == sockets_.end() || it->second.generation != p->generation) return;
    }
    // Set before delivery so the destructor does not drop an lParam the window now owns.
    p->delivered = true;
    windows_.Deliver(p->window, p->msg, p->wParam, p->lParam);
}

void QtLoop::SetTimer(WindowId window, unsigned timerId, unsigned intervalMs) {
    if (!windows_.Contains(window)) return;
    // operator[] makes an empty slot the first time; later calls restart the existing timer with
    // the new interval instead of adding a second one.
    auto& timer = timers_[{window, timerId}];
    if (!timer) {
        timer = std::make_unique<QTimer>();
        // Qt's default may fire up to 5 % early; the windows' time-outs are stated lengths.
        timer->setTimerType(Qt::PreciseTimer);
        QObject::connect(timer.get(), &QTimer::timeout, this,
                         [this, window, timerId] { windows_.Deliver(window, WM_TIMER, timerId, 0); });
    }
    // start() on a running timer restarts its countdown from now.
    timer->start(static_cast<int>(intervalMs));
}

void QtLoop::KillTimer(WindowId window, unsigned timerId) {
    auto it = timers_.find({window, timerId});
    if (it == timers_.end()) return;
    Retire(it->second, this);
    timers_.erase(it);
}

void QtLoop::WatchSocket(int fd, WindowId window, unsigned msg, bool connecting) {
    // Dropping the old watch and taking a fresh generation makes any events still queued for it
    // stale.
    UnwatchSocket(fd);
    sockets_[fd].watch = SocketWatch{fd, window, msg, connecting, false};
    sockets_[fd].generation = ++generation_;
    Arm(fd);
}

void QtLoop::Arm(int fd) {
    auto& w = sockets_[fd];
    const short ev = w.watch.PollEvents();
    // A finished watch keeps its map entry, which the generation check needs, but loses its
    // notifiers.
    if (ev == 0) {
        Retire(w.notifier, this);
        Retire(w.writable, this);
        return;
    }
    // While connecting, the main notifier already watches writability, so the extra write notifier
    // is used only after the connection is up.
    if (w.watch.wantWrite && !w.watch.connecting) {
        if (!w.writable) {
            w.writable = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Write);
            QObject::connect(w.writable.get(), &QSocketNotifier::activated, this, [this, fd] { OnSocketActivated(fd); });
        }
        w.writable->setEnabled(true);
    } else if (w.writable) {
        w.writable->setEnabled(false);  // kept for the next burst
    }
    const auto type = w.watch.connecting ? QSocketNotifier::Write : QSocketNotifier::Read;
    // A notifier's type is fixed, so switching from connecting to reading replaces it.
    if (!w.notifier || w.notifier->type() != type) {
        Retire(w.notifier, this);
        w.notifier = std::make_unique<QSocketNotifier>(fd, type);
        QObject::connect(w.notifier.get(), &QSocketNotifier::activated, this, [this, fd] { OnSocketActivated(fd); });
    }
    w.notifier->setEnabled(true);
}

void QtLoop::OnSocketActivated(int fd) {
    auto it = sockets_.find(fd);
    if (it == sockets_.end()) return;
    pollfd p{fd, it->second.watch.PollEvents(), 0};
    // A zero-timeout poll fetches the exact revents for Translate; when nothing is ready the
    // activation is ignored.
    if (poll(&p, 1, 0) <= 0) return;
    auto word = it->second.watch.Translate(p.revents);
    if (!word) return;
    // Quiet while the window handles the event: it may open a modal dialog.
    for (auto* n : {it->second.notifier.get(), it->second.writable.get()})
        if (n) n->setEnabled(false);
    // Copied because the handler may unwatch or rewatch the fd, which invalidates both the entry
    // and the iterator.
    const SocketWatch watch = it->second.watch;
    windows_.Deliver(watch.window, watch.msg, static_cast<WParam>(fd), *word);
    it = sockets_.find(fd);
    // Looked up again after delivery; the notifiers are re-armed only when the fd is still watched
    // for the same window.
    if (it != sockets_.end() && it->second.watch.window == watch.window) Arm(fd);
}

void QtLoop::PostSocketEvent(int fd, unsigned kind, unsigned error) {
    auto it = sockets_.find(fd);
    if (it == sockets_.end()) return;
    // Connect and close end the watch, so its notifiers are retired now and real readiness cannot
    // report the end a second time.
    if (kind == FD_CONNECT || kind == FD_CLOSE) {
        it->second.watch.finished = true;
        Arm(fd);
    }
    const SocketWatch& w = it->second.watch;
    if (!windows_.Contains(w.window)) return;
    // No drop function: the event word is a plain value.
    auto* event = new PostedEvent(w.window, w.msg, static_cast<WParam>(fd), MakeSocketEvent(kind, error), nullptr);
    event->socket = fd;
    event->generation = it->second.generation;
    QCoreApplication::postEvent(this, event);
}

void QtLoop::WatchWritable(int fd, bool on) {
    auto it = sockets_.find(fd);
    // An unchanged setting needs no re-arm.
    if (it == sockets_.end() || it->second.watch.wantWrite == on) return;
    it->second.watch.wantWrite = on;
    Arm(fd);
}

void QtLoop::UnwatchSocket(int fd) {
    auto it = sockets_.find(fd);
    if (it == sockets_.end()) return;
    // Retired rather than deleted, since this may run inside the notifier's own activation.
    Retire(it->second.writable, this);
    Retire(it->second.notifier, this);
    sockets_.erase(it);
}

}  // namespace zv
