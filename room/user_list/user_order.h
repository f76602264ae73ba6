#pragma once
// The one order of every tab of the user list: channels by their key, each
// channel's row before its users, users by descending sort weight, then id.
#include <cstdint>

#include "config/tables/level_table.h"
#include "room/user_list/room_user.h"

namespace zv {

// The level-table row whose sortWeight places the user.
std::int32_t SortWeightRow(const RoomUser& user);
// That row's weight; 0 when the row is missing or its weight is -1.
std::int32_t SortWeight(const LevelTable& levels, const RoomUser& user);

// One row of a tab with the keys it sorts by, copied when the row is placed
// so that sorting never chases the entries.
struct ListRow {
    std::uint8_t pinnedRank = 1;  // 0 for a pinned channel
    std::uint32_t channelId = 0;
    std::uint8_t kind = 0;  // 0 channel row, 1 user row: a channel's row comes first
    std::int32_t weight = 0;
    std::uint32_t id = 0;
    RoomUser* user = nullptr;
    ChannelRow* channel = nullptr;

    static ListRow ForUser(RoomUser& user, std::int32_t weight);
    static ListRow ForChannel(ChannelRow& channel);
};

inline bool RowLess(const ListRow& a, const ListRow& b) {
    if (a.pinnedRank != b.pinnedRank) return a.pinnedRank < b.pinnedRank;
    if (a.channelId != b.channelId) return a.channelId < b.channelId;
    if (a.kind != b.kind) return a.kind < b.kind;
    if (a.weight != b.weight) return a.weight > b.weight;
    return a.id < b.id;
}

}  // namespace zv
