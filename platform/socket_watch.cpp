/*
 * Implements SocketWatch's state machine. While connecting it waits for writability and reports
 * one FD_CONNECT carrying the socket's pending error. Once connected it reports FD_READ while
 * bytes wait, then a single FD_CLOSE, and FD_WRITE only when asked. After a failed connect or a
 * close, `finished` stops all further reports.
 */
#include "platform/socket_watch.h"

#include <sys/ioctl.h>
#include <sys/socket.h>

#include "platform/socket_errors.h"

namespace zv {
namespace {

unsigned PendingError(int fd) {
    int err = 0;
    socklen_t len = sizeof err;
    // A failing getsockopt is reported as the descriptor not being a socket.
    if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0) return WSAENOTSOCK;
    return SocketErrorFromErrno(err);
}

int BytesReadable(int fd) {
    int n = 0;
    // A failing ioctl counts as nothing to read, which lets the close path run.
    return ioctl(fd, FIONREAD, &n) == 0 ? n : 0;
}

}  // namespace


short SocketWatch::PollEvents() const {
    if (finished) return 0;
    if (connecting) return POLLOUT;
    // POLLRDHUP reports the peer's half-close even when no bytes arrive.
    return static_cast<short>(POLLIN | POLLRDHUP | (wantWrite ? POLLOUT : 0));
}

std::optional<LParam> SocketWatch::Translate(short revents) {
    if (finished || revents == 0) return std::nullopt;
    if (connecting) {
        connecting = false;
        unsigned err = PendingError(fd);
        // An error or hang-up with no pending error still means the connect failed, and it is
        // reported as refused.
        if (err == 0 && (revents & (POLLERR | POLLHUP))) err = WSAECONNREFUSED;
        finished = err != 0;
        return MakeSocketEvent(FD_CONNECT, err);
    }
    // Data still waiting is read first, also ahead of a reset: the close or
    // the error is reported once it is drained.
    if (BytesReadable(fd) > 0) return MakeSocketEvent(FD_READ, 0);
    if (revents & POLLERR) {
        finished = true;
        return MakeSocketEvent(FD_CLOSE, PendingError(fd));
    }
    if (revents & (POLLIN | POLLRDHUP | POLLHUP)) {
        finished = true;
        return MakeSocketEvent(FD_CLOSE, 0);
    }
    // FD_WRITE is checked last, so readable data and a close win when poll reports several
    // conditions at once.
    if (wantWrite && (revents & POLLOUT)) return MakeSocketEvent(FD_WRITE, 0);
    return std::nullopt;
}

}  // namespace zv
