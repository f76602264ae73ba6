// Room links and auto-join lines of any shape: parsed requests always hold
// terminated hosts, a layout of 1 to 3 and a non-zero room.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "lobby/auto_join_list.h"
#include "lobby/lobby_link.h"

namespace {

void Check(const zv::RoomEntryRequest& r) {
    if (r.roomId == 0 || r.roomLayout < 1 || r.roomLayout > 3) std::abort();
    for (const auto& server : r.servers)
        if (std::memchr(server.host, 0, sizeof server.host) == nullptr) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto r = zv::ParseRoomLink(text, size % 2)) Check(*r);
    if (auto r = zv::ParseAutoJoinLine(text)) Check(*r);
    return 0;
}
