#pragma once
// ICMP echo round trip to a server, for the room's network indicator.
#include <cstddef>
#include <cstdint>

namespace zv {

inline constexpr std::size_t kEchoRequestSize = 45;

// Milliseconds to `host` (a dotted IPv4 address), 0 on any failure: a name,
// no rights for a raw socket, no answer within one second. Thread-safe.
unsigned LatencyProbe(const char* host);

// RFC 1071 Internet checksum; an odd last byte is padded with zero.
std::uint16_t InternetChecksum(const std::uint8_t* bytes, std::size_t count);

// The 45-byte echo request with the given identifier, sequence and tick.
void BuildEchoRequest(std::uint8_t (&out)[kEchoRequestSize], std::uint16_t id, std::uint16_t sequence,
                      std::uint32_t tick);

}  // namespace zv
