#pragma once
// Test helpers for room packets: expected field bytes written independently
// of the client's builders, and whole-packet reads from a peer socket.
#include <poll.h>
#include <sys/socket.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace zv::testing {

using Bytes = std::vector<std::uint8_t>;

// Expected bytes at one packet offset.
struct Field {
    std::size_t offset;
    Bytes bytes;
};

inline Field U8(std::size_t at, std::uint8_t v) { return {at, {v}}; }
inline Field U16(std::size_t at, std::uint16_t v) { return {at, {std::uint8_t(v), std::uint8_t(v >> 8)}}; }
inline Field U32(std::size_t at, std::uint32_t v) {
    return {at, {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), std::uint8_t(v >> 24)}};
}
inline Field Text(std::size_t at, std::string_view s) { return {at, Bytes(s.begin(), s.end())}; }
// A 32-byte password field as the servers expect it: zero-padded text, then
// c[0] = p[0] ^ 0x5C, c[i] = p[i] ^ c[i-1] over all 32 bytes.
inline Field Scrambled(std::size_t at, std::string_view s) {
    Bytes b(32, 0);
    std::memcpy(b.data(), s.data(), s.size());
    std::uint8_t prev = 0x5C;
    for (auto& c : b) prev = c = std::uint8_t(c ^ prev);
    return {at, b};
}

// Writes a little-endian value into a packet under construction.
template <class T>
void Poke(Bytes& b, std::size_t at, T v) {
    if (b.size() < at + sizeof v) b.resize(at + sizeof v);
    std::memcpy(b.data() + at, &v, sizeof v);
}

// An event packet: header (length, flags 1, type, subType, itemCount) + payload.
inline Bytes EventPacket(std::uint8_t type, const Bytes& payload, std::uint8_t subType = 0,
                         std::uint8_t itemCount = 0) {
    Bytes p(12 + payload.size());
    Poke<std::int32_t>(p, 0, std::int32_t(p.size()));
    p[4] = 1;
    p[5] = type;
    p[6] = subType;
    p[7] = itemCount;
    if (!payload.empty()) std::memcpy(p.data() + 12, payload.data(), payload.size());
    return p;
}

// Reads exactly `n` bytes (waiting at most 2 s); fewer when none came.
inline Bytes ReadExactly(int fd, std::size_t n) {
    Bytes b(n);
    std::size_t got = 0;
    while (got < n) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 2000) <= 0) break;
        const ssize_t r = ::recv(fd, b.data() + got, n - got, 0);
        if (r <= 0) break;
        got += std::size_t(r);
    }
    b.resize(got);
    return b;
}

// One whole packet from the stream by its length field.
inline Bytes ReadPacket(int fd) {
    Bytes b = ReadExactly(fd, 4);
    if (b.size() < 4) return b;
    std::int32_t length;
    std::memcpy(&length, b.data(), 4);
    if (length < 4 || length > 4096) return b;
    Bytes rest = ReadExactly(fd, std::size_t(length) - 4);
    b.insert(b.end(), rest.begin(), rest.end());
    return b;
}

}  // namespace zv::testing
