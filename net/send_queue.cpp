/*
 * Sends straight to the socket while nothing waits, and otherwise appends to bytes_ so the stream
 * order is kept. Flush sends from head_ onward and advances head_ until the queue drains. head_
 * marks the already-sent prefix; Send compacts it only now and then, and Clear resets it.
 */
#include "net/send_queue.h"

#include <cerrno>
#include <sys/socket.h>

namespace zv {
namespace {

// Bytes `fd` took (0 when full), or -1 on a failure with errno set.
long SendSome(int fd, const std::uint8_t* data, std::size_t size) {
    ssize_t n;
    do n = ::send(fd, data, size, MSG_NOSIGNAL);
    while (n < 0 && errno == EINTR);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return 0;
    return static_cast<long>(n);
}

}  // namespace

SendQueue::Outcome SendQueue::Send(int fd, const void* data, std::size_t size, int& error) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    std::size_t sent = 0;
    // Sending directly while bytes wait would let new data overtake queued bytes.
    if (Empty()) {
        const long n = SendSome(fd, bytes, size);
        if (n < 0) {
            error = errno;
            return Outcome::Failed;
        }
        sent = static_cast<std::size_t>(n);
        if (sent == size) return Outcome::Sent;
    }
    // With maxBytes_ 0, any unsent rest gives Overflow.
    if (Waiting() + (size - sent) > maxBytes_) return Outcome::Overflow;
    // Compacts only when at least half the vector is already sent (600 of 1000 bytes, say), so the
    // copy pays for itself.
    if (head_ > 0 && head_ >= bytes_.size() / 2) {  // drop what is sent before growing
        bytes_.erase(bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(head_));
        head_ = 0;
    }
    bytes_.insert(bytes_.end(), bytes + sent, bytes + size);
    return Outcome::Queued;
}

bool SendQueue::Flush(int fd, int& error) {
    while (!Empty()) {
        const long n = SendSome(fd, bytes_.data() + head_, Waiting());
        if (n < 0) {
            error = errno;
            return false;
        }
        // The socket is full, so the rest stays queued for the next writable event.
        if (n == 0) return true;
        head_ += static_cast<std::size_t>(n);
    }
    // Everything went out, so the vector is emptied and head_ goes back to 0.
    Clear();
    return true;
}

void SendQueue::Clear() {
    bytes_.clear();
    head_ = 0;
}

}  // namespace zv
