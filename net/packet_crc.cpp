#include "net/packet_crc.h"

#include <cstring>
#include <zlib.h>

#include "net/wire_constants.h"

namespace zv {

std::uint32_t ComputePacketCrc(const void* bytes, std::size_t count, std::uint32_t start) {
    // zlib's crc32 continued from `start` is exactly complement-in, table, complement-out.
    uLong crc = start;
    auto p = static_cast<const Bytef*>(bytes);
    while (count > 0) {  // uInt is narrower than size_t
        const uInt chunk = count > 0x40000000u ? 0x40000000u : static_cast<uInt>(count);
        crc = crc32(crc, p, chunk);
        p += chunk;
        count -= chunk;
    }
    return static_cast<std::uint32_t>(crc);
}

void StampPacketCrc(void* packet, std::size_t size) {
    if (size < 4) return;
    const std::uint32_t crc = ComputePacketCrc(packet, size - 4, kPacketCrcStart);
    std::memcpy(static_cast<std::uint8_t*>(packet) + size - 4, &crc, 4);  // little-endian host
}

}  // namespace zv
