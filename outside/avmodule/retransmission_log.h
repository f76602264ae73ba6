#pragma once
// The packets this engine asked the relay to send again, so that an arriving
// packet can be told apart as a retransmission: the jitter buffer then counts
// it as repaired and learns the round trip from it. The relay resends the
// original packet unchanged, so nothing inside the packet says so.
#include <array>
#include <cstdint>
#include <mutex>

namespace zv::av {

class CRetransmissionLog {
public:
    // A NACK for (ssrc, seq) went out; asking again for the same packet adds nothing.
    void Requested(std::uint32_t ssrc, std::uint16_t seq);
    // Whether (ssrc, seq) was asked for and is still awaited; forgets it, so a
    // duplicate is no second repair.
    bool Answered(std::uint32_t ssrc, std::uint16_t seq);

private:
    struct Entry {
        std::uint32_t ssrc = 0;
        std::uint16_t seq = 0;
        bool awaited = false;
    };
    // The most recent requests; a packet never answered is overwritten in
    // time, long after its jitter buffer gave up on it.
    static constexpr std::size_t kRemembered = 128;
    std::mutex mutex_;
    std::array<Entry, kRemembered> entries_{};
    std::size_t next_ = 0;
};

}  // namespace zv::av
