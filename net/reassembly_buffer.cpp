/*
 * Cuts packets out of one fixed buffer. Receive and Feed append bytes to bytes_ and pass the new
 * count to Accept. Accept walks length-prefixed packets from the front, calls the handler on each
 * in place and moves any unfinished tail to the front. Reset bumps the resets_ counter, so Accept
 * can tell when a handler reset the buffer mid-cut and stop touching it.
 */
#include "net/reassembly_buffer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/socket.h>

#include "net/packet_header.h"

namespace zv {

ReassemblyBuffer::Cut ReassemblyBuffer::Accept(int added, PacketFn onPacket) {
    fill_ += added;
    // Snapshot of resets_; a change after a handler call means Reset ran inside that handler.
    const unsigned resets = resets_;
    int start = 0;
    // Exactly 4 buffered bytes are not looked at yet.
    while (fill_ - start > 4) {
        // A packet's first four bytes are its total length, read in host byte order; memcpy avoids
        // an unaligned read.
        std::int32_t length;
        std::memcpy(&length, bytes_ + start, sizeof length);
        if (length <= 0 || length > kMaxPacketLength) {
            // No way to find the next header: drop everything, keep the connection.
            fill_ = 0;
            return Cut::Done;
        }
        // Partial packet, kept for the next read: with 100 bytes buffered and a length of 120,
        // Accept waits for 20 more.
        if (fill_ - start < length) break;
        const int result = onPacket(bytes_ + start, length);
        if (resets != resets_) return Cut::Stopped;  // the handler closed or reopened the connection
        if (result == -1) {
            fill_ = 0;
            return Cut::Rejected;
        }
        start += length;
    }
    if (start > 0) {
        // Slides the unfinished bytes to offset 0 so the next read appends after them: with start
        // 300 and fill 350, the 50 bytes move to the front.
        std::memmove(bytes_, bytes_ + start, static_cast<std::size_t>(fill_ - start));
        fill_ -= start;
    }
    return Cut::Done;
}

ReassemblyBuffer::Outcome ReassemblyBuffer::Receive(int fd, PacketFn onPacket) {
    for (;;) {
        // A full buffer leaves no room to read into, so its bytes are dropped and the event ends.
        if (fill_ < 0 || fill_ >= kSize) {
            fill_ = 0;
            return Outcome::Done;
        }
        const int space = kSize - fill_;
        ssize_t n;
        do n = recv(fd, bytes_ + fill_, static_cast<std::size_t>(space), 0);
        while (n < 0 && errno == EINTR);
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return Outcome::Done;
        if (n <= 0) return Outcome::ReceiveError;
        switch (Accept(static_cast<int>(n), onPacket)) {
        case Cut::Rejected: return Outcome::ReceiveError;
        case Cut::Stopped: return Outcome::Done;
        case Cut::Done: break;
        }
        // A read that filled the free space may have left more behind it.
        if (n < space) return Outcome::Done;
    }
}

int ReassemblyBuffer::Feed(const std::uint8_t* bytes, int count, PacketFn onPacket) {
    if (fill_ < 0 || fill_ >= kSize) {
        fill_ = 0;
        return 0;
    }
    // Bytes past the free space are not taken; the returned count tells the caller how many were.
    const int taken = std::clamp(count, 0, kSize - fill_);
    if (taken > 0) std::memcpy(bytes_ + fill_, bytes, static_cast<std::size_t>(taken));
    // A Stopped cut counts as success here and returns the bytes taken.
    return Accept(taken, onPacket) == Cut::Rejected ? -1 : taken;
}

void ReassemblyBuffer::Reset() {
    fill_ = 0;
    ++resets_;
}

}  // namespace zv
