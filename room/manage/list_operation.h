#pragma once
// The list operations of request 75 / event 78: which (action, list) pair
// does what and which privilege it needs, and the record each one sends.
#include <cstdint>
#include <optional>
#include <string_view>

#include "room/room_records.h"

namespace zv {

enum ListOperationKind : std::uint8_t {
    kListManagers = 1,
    kListTempManagers = 2,
    kListBlacklist = 3,
    kListAddChannel = 11,
    kListDeleteChannel = 12,
    kListRenameChannel = 13,
};
enum ListOperationAction : std::uint8_t { kListAdd = 1, kListRemove = 2, kListChannel = 10 };

struct ListOperationRule {
    std::uint8_t action;
    std::uint8_t list;
    int privilege;  // single-user privilege the operation needs
};

// The rule of an (action, list) pair; nothing for pairs the room does not know.
std::optional<ListOperationRule> FindListOperation(std::uint8_t action, std::uint8_t list);

// A zero-filled record with the room, the operator and the pair set.
ListOperationRecord MakeListOperation(std::uint32_t roomId, std::uint32_t ownId, std::uint32_t targetId,
                                      std::uint8_t action, std::uint8_t list);
// A channel operation: the name (code page, at most 31 bytes), the plain
// password and the icon kind.
ListOperationRecord MakeChannelOperation(std::uint32_t roomId, std::uint32_t ownId, std::uint32_t channelId,
                                         std::uint8_t list, std::string_view name, std::string_view password,
                                         std::uint8_t iconKind);

}  // namespace zv
