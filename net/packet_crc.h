#pragma once
// PacketCrc: the CRC-32 that closes every login-server request.
#include <cstddef>
#include <cstdint>

namespace zv {

// Reflected CRC-32 (IEEE polynomial) continued from `start`; start 0 gives
// the ordinary CRC-32.
std::uint32_t ComputePacketCrc(const void* bytes, std::size_t count, std::uint32_t start);

// Writes the CRC of the first size-4 bytes, started from kPacketCrcStart,
// little-endian into the last 4 bytes of a login request of `size` bytes.
void StampPacketCrc(void* packet, std::size_t size);

}  // namespace zv
