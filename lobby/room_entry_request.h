#pragma once
// What the lobby hands the main frame to enter a room: the room, how to enter
// it, and up to four room servers to try in order.
#include <cstdint>

#include "net/server_address.h"

namespace zv {

struct RoomEntryRequest {
    std::uint32_t roomId = 0;
    std::uint32_t entryParam = 0;
    std::uint32_t entryMode = 0;  // 1: enter invisibly
    std::uint32_t askPassword = 0;
    std::uint32_t platformId = 0;
    std::uint32_t roomLayout = 1;  // 1..3
    ServerTable servers{};
};

}  // namespace zv
