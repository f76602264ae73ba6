#pragma once
// The 12-byte header in front of every login- and room-server packet, and the
// rule every request builder follows when it starts a packet.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace zv {

#pragma pack(push, 1)
struct PacketHeader {
    std::int32_t length;  // whole packet, header included
    std::uint8_t flags;
    std::uint8_t type;
    std::uint8_t subType;
    std::uint8_t itemCount;
    std::uint32_t tickCount;  // sender's millisecond tick; receivers ignore it
};
#pragma pack(pop)
static_assert(sizeof(PacketHeader) == 12, "the wire header has no padding");
// Wire integers are little-endian and are copied as they sit in memory.
static_assert(std::endian::native == std::endian::little);

inline constexpr int kPacketHeaderSize = sizeof(PacketHeader);
inline constexpr int kMaxPacketLength = 4096;       // accepted lengths: 1..4096
inline constexpr std::uint8_t kPacketFlags = 0x01;  // every packet the client builds

// Zero-fills `size` bytes at `packet` and writes a request header for a packet
// of that size: flags 0x01, subType and itemCount 0, the given tick.
void BeginPacket(void* packet, std::size_t size, std::uint8_t type, std::uint32_t tickCount);

// A request laid out as a packed struct that starts with its PacketHeader,
// zero-filled and headed. Fill the payload fields, then send it whole.
template <class Packet>
Packet NewPacket(std::uint8_t type, std::uint32_t tickCount) {
    static_assert(std::is_trivially_copyable_v<Packet> && sizeof(Packet) >= sizeof(PacketHeader));
    Packet p;
    BeginPacket(&p, sizeof p, type, tickCount);
    return p;
}

// The header of a received packet (which may sit at any alignment).
inline PacketHeader ReadPacketHeader(const std::uint8_t* packet) {
    PacketHeader h;
    std::memcpy(&h, packet, sizeof h);
    return h;
}

}  // namespace zv
