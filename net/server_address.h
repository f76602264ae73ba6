#pragma once
// One entry of a server table; a table holds four, and an entry with port 0 is empty.
#include <array>
#include <cstdint>

namespace zv {

struct ServerAddress {
    char host[32]{};  // dotted IPv4, NUL-terminated
    std::uint16_t port = 0;
    std::int32_t latency = 0;  // milliseconds, written by the latency monitor

    bool Empty() const { return port == 0; }
};

using ServerTable = std::array<ServerAddress, 4>;

}  // namespace zv
