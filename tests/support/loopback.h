#pragma once
// Loopback TCP for tests: a listener on 127.0.0.1 at a port the system picks,
// so tests running side by side never meet on one.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>

namespace zv::testing {

// A TCP socket bound to 127.0.0.1 at a free port, `addr` set to where; -1 on
// failure. Close-on-exec, as some tests start processes.
inline int BindLoopback(sockaddr_in& addr) {
    addr = {};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    socklen_t len = sizeof addr;
    if (fd >= 0 && (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
                    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// A listening TCP socket on 127.0.0.1: connects complete, nothing answers
// until the test accepts.
class Listener {
public:
    explicit Listener(int backlog = 16) : fd_(BindLoopback(addr_)) {
        if (fd_ >= 0 && ::listen(fd_, backlog) != 0) Close();
    }
    ~Listener() { Close(); }
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    bool ok() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    std::uint16_t port() const { return ntohs(addr_.sin_port); }
    const sockaddr* address() const { return reinterpret_cast<const sockaddr*>(&addr_); }
    static constexpr socklen_t kAddressSize = sizeof(sockaddr_in);

    // Accepts one connection (waiting at most timeoutMs); -1 when none came.
    int Accept(int timeoutMs = 5000) const {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, timeoutMs) <= 0) return -1;
        return ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
    }
    // Stops listening; connects to the port are refused from now on.
    void Close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    sockaddr_in addr_{};  // before fd_: the constructor fills it while binding
    int fd_ = -1;
};

// A port on 127.0.0.1 where nothing listens (connects are refused).
inline std::uint16_t ClosedPort() {
    sockaddr_in addr;
    ::close(BindLoopback(addr));
    return ntohs(addr.sin_port);
}

}  // namespace zv::testing
