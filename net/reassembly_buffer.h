#pragma once
// Cuts a TCP byte stream back into packets in one fixed 64 KiB buffer: no
// allocation per packet, packets handed to the caller in place.
#include <cstdint>
#include <type_traits>
#include <utility>

namespace zv {

// Non-owning reference to "int(const uint8_t* packet, int length)": 0 goes
// on, -1 rejects the stream.
class PacketFn {
public:
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, PacketFn>>>
    PacketFn(F&& f)  // NOLINT: implicit on purpose, so a lambda can be passed
        : object_(const_cast<void*>(static_cast<const void*>(&f))),
          call_([](void* o, const std::uint8_t* p, int n) {
              return (*static_cast<std::remove_reference_t<F>*>(o))(p, n);
          }) {}
    int operator()(const std::uint8_t* packet, int length) const { return call_(object_, packet, length); }

private:
    void* object_;
    int (*call_)(void*, const std::uint8_t*, int);
};

class ReassemblyBuffer {
public:
    static constexpr int kSize = 65536;

    enum class Outcome { Done, ReceiveError };

    // One read-ready event on a non-blocking socket: reads into the free
    // space, cuts every complete packet and reads again at once while a read
    // fills all the free space. A read of 0 bytes, a failed read (other than
    // would-block) or a rejected packet give ReceiveError; after a rejection
    // the buffer is empty.
    Outcome Receive(int fd, PacketFn onPacket);

    // Takes `count` bytes as if one read had put them behind the buffered
    // ones (at most the free space is taken) and cuts packets. Returns the
    // bytes taken, or -1 when a packet was rejected.
    int Feed(const std::uint8_t* bytes, int count, PacketFn onPacket);

    // Forgets every buffered byte. A cut in progress stops after the current
    // packet's handler, so a handler may close its connection.
    void Reset();

    int fill() const { return fill_; }
    const std::uint8_t* data() const { return bytes_; }

private:
    enum class Cut { Done, Rejected, Stopped };
    // Counts `added` new bytes, cuts packets, moves an unfinished one to the front.
    Cut Accept(int added, PacketFn onPacket);

    std::uint8_t bytes_[kSize];
    int fill_ = 0;
    unsigned resets_ = 0;
};

}  // namespace zv
