#pragma once
// Bytes a non-blocking socket could not take yet, kept in order and sent when
// it can take more, so no packet is lost or cut in the middle of the stream.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace zv {

class SendQueue {
public:
    enum class Outcome { Sent, Queued, Overflow, Failed };

    explicit SendQueue(std::size_t maxBytes = 0) : maxBytes_(maxBytes) {}

    // Sends `data` behind whatever waits, keeping the rest that `fd` cannot
    // take now. Overflow: the rest would pass the bound (nothing is kept).
    // Failed: the socket refused for another reason than being full; `error`
    // holds errno.
    Outcome Send(int fd, const void* data, std::size_t size, int& error);
    // Sends what waits as far as `fd` takes it; false on a failure other than being full.
    bool Flush(int fd, int& error);
    void Clear();

    bool Empty() const { return head_ == bytes_.size(); }
    std::size_t Waiting() const { return bytes_.size() - head_; }
    std::size_t maxBytes() const { return maxBytes_; }

private:
    std::vector<std::uint8_t> bytes_;
    std::size_t head_ = 0;  // bytes before it are sent
    std::size_t maxBytes_;
};

}  // namespace zv
