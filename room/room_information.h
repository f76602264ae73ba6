#pragma once
// The room information a join reply carries, read safely from its payload.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "room/room_records.h"

namespace zv {

struct RoomInformation {
    std::uint32_t roomId = 0;
    std::int16_t roomByte8 = 0;
    std::uint16_t roomWord10 = 0;
    std::uint32_t headId = 0;     // room role 1056
    std::uint32_t roomSwitches = 0;
    std::uint32_t ownerId = 0;    // room role 800
    std::uint32_t deputyId1 = 0;  // room role 544
    std::uint32_t deputyId2 = 0;
    std::uint16_t itemId = 0;     // room decoration
    std::uint32_t roomOption = 0;
    std::string roomName;         // code-page bytes
    std::string roomText;
    std::string mediaServers;
    std::uint8_t ownChannel = 0;  // shown expanded at first
    std::vector<std::uint32_t> managerIds;  // at most kMaxManagers
    // Ids whose level reads as 1808; absent when the reply has no such tail.
    std::optional<std::vector<std::uint32_t>> specialList;
};

// The own user's values in a join reply.
struct JoinReplyOwn {
    std::uint32_t ownId = 0;
    std::uint8_t treasureBoxes = 0;
    std::uint16_t flowerCount = 0;
    std::uint32_t bankBalance = 0;
    std::uint32_t coins = 0;
    std::uint32_t points = 0;
};

// Reads a join reply payload (event 6). False when it is shorter than the
// fixed head. Counts beyond the payload are cut to what it holds.
bool ParseJoinReply(const std::uint8_t* payload, std::size_t size, RoomInformation& info, JoinReplyOwn& own);

// The special list at `at`: a count byte and that many ids; nothing when
// `at` is the end of the bytes.
std::optional<std::vector<std::uint32_t>> ReadSpecialList(const std::uint8_t* bytes, std::size_t size,
                                                          std::size_t at);

}  // namespace zv
