#pragma once
// What the room connection joins with: set by the room entry, read by the
// join, leave, keep-alive and channel-switch requests.
#include <array>
#include <cstdint>

#include "net/server_address.h"

namespace zv {

struct JoinParams {
    std::uint32_t userId = 0;                 // the login account id
    std::array<char, 32> loginPassword{};     // plain; scrambled only in the packet
    std::uint32_t roomId = 0;
    std::array<char, 32> roomPassword{};      // at most 31 bytes, NUL-terminated, plain
    std::uint32_t entryParam = 0;
    std::uint32_t entryFlags = 0;             // 0x800: enter invisibly
    ServerTable servers{};
    std::uint32_t ownId = 0;                  // as the room server last assigned it

    void Clear() { *this = JoinParams{}; }
};

}  // namespace zv
