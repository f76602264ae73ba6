/*
 * Zero-fills a packet and copies a request header, with its size, flags, type and tick, into the
 * front.
 */
#include "net/packet_header.h"

namespace zv {

void BeginPacket(void* packet, std::size_t size, std::uint8_t type, std::uint32_t tickCount) {
    std::memset(packet, 0, size);
    PacketHeader h{};
    h.length = static_cast<std::int32_t>(size);
    h.flags = kPacketFlags;
    h.type = type;
    h.tickCount = tickCount;
    std::memcpy(packet, &h, sizeof h);
}

}  // namespace zv
