/*
 * Reads the join reply's fixed head and the lists behind it into RoomInformation and JoinReplyOwn,
 * cutting each claimed count to the bytes that arrived.
 */
#include "room/room_information.h"

#include <algorithm>
#include <cstring>

#include "platform/code_page.h"

namespace zv {
namespace {

std::vector<std::uint32_t> ReadIds(const std::uint8_t* bytes, std::size_t count) {
    std::vector<std::uint32_t> ids(count);
    if (count) std::memcpy(ids.data(), bytes, count * 4);
    return ids;
}

}  // namespace

std::optional<std::vector<std::uint32_t>> ReadSpecialList(const std::uint8_t* bytes, std::size_t size,
                                                          std::size_t at) {
    // An offset at or past the end means the reply has no special list.
    if (at >= size) return std::nullopt;
    // For example, size 20, at 10 and a count byte of 5 give min(5, 9 / 4) = 2 ids.
    const std::size_t count = std::min<std::size_t>(bytes[at], (size - at - 1) / 4);
    return ReadIds(bytes + at + 1, count);
}

bool ParseJoinReply(const std::uint8_t* payload, std::size_t size, RoomInformation& info, JoinReplyOwn& own) {
    JoinReplyHead head;
    if (size < sizeof head) return false;
    // Copied into an aligned local, since the packed head may sit at any address in the payload.
    std::memcpy(&head, payload, sizeof head);
    own = {head.ownId, head.treasureBoxes, head.flowerCount, head.bankBalance, head.coins, head.points};
    info.roomId = head.roomId;
    info.roomByte8 = head.roomByte8;
    info.roomWord10 = head.roomWord10;
    info.headId = head.headId;
    info.roomSwitches = head.roomSwitches;
    info.ownerId = head.ownerId;
    info.deputyId1 = head.deputyId1;
    info.deputyId2 = head.deputyId2;
    info.itemId = head.itemId;
    info.roomOption = head.roomOption;
    info.roomName = std::string(FieldText(head.roomName, sizeof head.roomName));
    info.roomText = std::string(FieldText(head.roomText, sizeof head.roomText));
    info.mediaServers = std::string(FieldText(head.mediaServers, sizeof head.mediaServers));
    info.ownChannel = head.ownChannel;
    const std::size_t managers =
        std::min<std::size_t>({head.managerCount, kMaxManagers, (size - sizeof head) / 4});
    info.managerIds = ReadIds(payload + sizeof head, managers);
    // The tail follows the ids as announced, also when more came than are kept.
    const std::size_t tail = sizeof head + 4 * std::size_t(head.managerCount);
    if (auto special = ReadSpecialList(payload, size, tail)) info.specialList = std::move(special);
    return true;
}

}  // namespace zv
