#include "net/caccclient_socket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "net/cacdef_process.h"
#include "platform/socket_errors.h"

namespace zv {

bool IsListedSocketError(unsigned error) {
    switch (error) {
    case WSAEINTR: case WSAEACCES: case WSAEFAULT: case WSAEINVAL: case WSAEWOULDBLOCK:
    case WSAEINPROGRESS: case WSAEALREADY: case WSAENOTSOCK: case WSAEAFNOSUPPORT:
    case WSAEADDRINUSE: case WSAEADDRNOTAVAIL: case WSAENETDOWN: case WSAENETUNREACH:
    case WSAENOBUFS: case WSAEISCONN: case WSAETIMEDOUT: case WSAECONNREFUSED:
    case WSANOTINITIALISED:
        return true;
    default:
        return false;
    }
}

CACCClientSocket::CACCClientSocket(MessageLoop& loop) : loop_(loop) {}

CACCClientSocket::~CACCClientSocket() {
    fd_ = -1;
    handler_ = nullptr;
}

int CACCClientSocket::Connect(WindowId window, const char* host, std::uint16_t port, unsigned message) {
    if (fd_ != -1) return 1;
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return 0;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    // No lookup here: a name becomes the invalid address and the connect fails.
    if (!host || inet_pton(AF_INET, host, &addr.sin_addr) != 1) addr.sin_addr.s_addr = INADDR_NONE;

    loop_.WatchSocket(fd, window, message, true);
    fd_ = fd;
    buffer_.Reset();  // bytes of an earlier connection never join the new stream
    connectStarted_ = 1;
    if (connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0 && errno != EINPROGRESS &&
        errno != EINTR)
        loop_.PostSocketEvent(fd, FD_CONNECT, SocketErrorFromErrno(errno));
    return 1;
}

int CACCClientSocket::Close() {
    if (fd_ == -1) return 0;
    loop_.UnwatchSocket(fd_);
    ::close(fd_);
    fd_ = -1;
    ++closes_;
    buffer_.Reset();  // also stops a cut in progress when a handler closes
    sendQueue_.Clear();
    sendOverflowed_ = false;
    return 1;
}

int CACCClientSocket::Send(const void* data, int size) {
    if (fd_ == -1) return -1;
    if (sendQueue_.maxBytes() > 0) return QueueSend(data, size);
    ssize_t n;
    do n = ::send(fd_, data, size > 0 ? static_cast<std::size_t>(size) : 0, MSG_NOSIGNAL);
    while (n < 0 && errno == EINTR);
    return n < 0 ? static_cast<int>(SocketErrorFromErrno(errno)) : 0;
}

int CACCClientSocket::QueueSend(const void* data, int size) {
    if (sendOverflowed_) return WSAENOBUFS;
    int error = 0;
    switch (sendQueue_.Send(fd_, data, size > 0 ? static_cast<std::size_t>(size) : 0, error)) {
        case SendQueue::Outcome::Sent: return 0;
        case SendQueue::Outcome::Queued: loop_.WatchWritable(fd_, true); return 0;
        case SendQueue::Outcome::Failed: return static_cast<int>(SocketErrorFromErrno(error));
        case SendQueue::Outcome::Overflow: break;
    }
    // A peer that takes nothing for this long is gone: end the connection the
    // way a close ends it, from the loop rather than inside this call.
    sendOverflowed_ = true;
    sendQueue_.Clear();
    loop_.WatchWritable(fd_, false);
    loop_.PostSocketEvent(fd_, FD_CLOSE, WSAECONNABORTED);
    return WSAENOBUFS;
}

void CACCClientSocket::FlushSendQueue() {
    if (sendQueue_.Empty()) return;
    int error = 0;
    // A failed send stops the watching; the read side reports the end.
    if (!sendQueue_.Flush(fd_, error) || sendQueue_.Empty()) loop_.WatchWritable(fd_, false);
}

int CACCClientSocket::OnSocketEvent(WParam wParam, LParam lParam) {
    // An event still queued for a socket closed since belongs to no connection.
    if (fd_ == -1 || static_cast<int>(wParam) != fd_) return 1;
    const unsigned error = SocketEventErrorOf(lParam);
    if (IsListedSocketError(error)) {
        Close();
        if (handler_) handler_->OnSocketError();
        return 0;
    }
    switch (SocketEventKindOf(lParam)) {
    case FD_READ:
        OnReadable();
        if (fd_ != -1) FlushSendQueue();  // a busy reader must not starve the sender
        break;
    case FD_WRITE:
        FlushSendQueue();
        break;
    case FD_CONNECT:
        if (error == 0) {
            if (handler_) handler_->OnConnected();
        } else {
            Close();
            if (handler_) handler_->OnConnectFailed();
        }
        break;
    case FD_CLOSE: {
        const unsigned closes = closes_;
        if (handler_) handler_->OnClosed();
        if (closes_ == closes) Close();  // unless the handler closed it (and maybe connected anew)
        break;
    }
    default:
        break;
    }
    return 1;
}

void CACCClientSocket::OnReadable() {
    auto deliver = [this](const std::uint8_t* packet, int length) {
        return handler_ ? handler_->OnPacket(packet, length, *this) : 0;
    };
    if (buffer_.Receive(fd_, deliver) != ReassemblyBuffer::Outcome::ReceiveError) return;
    const unsigned closes = closes_;
    if (handler_) handler_->OnReceiveError();
    if (closes_ == closes) Close();
}

}  // namespace zv
