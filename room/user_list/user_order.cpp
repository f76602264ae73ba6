/*
 * Derives each user's place in the list. SortWeightRow picks a level-table row from the user's
 * titles, staff bit, level and room role. SortWeight reads that row's weight, and the ListRow
 * builders copy it with the channel keys that RowLess compares.
 */
#include "room/user_list/user_order.h"

#include "room/user_list/room_roles.h"

namespace zv {
namespace {

// Managers without a staff level sort by rows -400..-408 chosen from their level.
std::int32_t ManagerRow(std::uint32_t level) {
    switch (level) {
        case 1296: return -404;
        case 1040: return -403;
        case 784: return -402;
        case 528: return -401;
        case 832: return -407;
        case 576: return -406;
        case 320: return -405;
        case 64:
        // Levels 64 and 0 use their own level as the row.
        case 0: return static_cast<std::int32_t>(level);
        // Other levels split on one bit: level 16 has 0x10 set and gives -400, level 32 does not
        // and gives -408.
        default: return (level & 0x10) ? -400 : -408;
    }
}

bool IsTopWealth(std::uint32_t level) {
    return level == 2368 || level == 2112 || level == 1856 || level == 1600 || level == 1344 || level == 1088;
}

}  // namespace

std::int32_t SortWeightRow(const RoomUser& user) {
    // The lord sorts by the partner's row and the partner by the lord's.
    if (user.Has(kLordTitle)) return -206;
    if (user.Has(kPartnerTitle)) return -205;
    const auto level = static_cast<std::int32_t>(user.level);
    // This test comes before the owner checks, so an owner with the staff bit or one of these
    // levels sorts by his level row.
    if ((user.level & kStaffBit) || IsTopWealth(user.level)) return level;
    if (user.roomRole == kOwner) return -203;
    if (user.roomRole == kDeputyOwner) return -202;
    if (user.level == 1552) return level;
    if (user.roomRole & kStaffBit) return ManagerRow(user.level);
    return level;
}

std::int32_t SortWeight(const LevelTable& levels, const RoomUser& user) {
    const LevelRow* row = levels.Find(SortWeightRow(user));
    // A missing row and a weight of -1 both give 0.
    return row && row->sortWeight != -1 ? row->sortWeight : 0;
}

ListRow ListRow::ForUser(RoomUser& user, std::int32_t weight) {
    ListRow row;
    row.pinnedRank = user.pinnedChannel ? 0 : 1;
    row.channelId = user.channelId;
    // Kind 1 puts the user after his channel's row, which shares his pinnedRank and channelId.
    row.kind = 1;
    row.weight = weight;
    row.id = user.userId;
    row.user = &user;
    return row;
}

ListRow ListRow::ForChannel(ChannelRow& channel) {
    ListRow row;
    row.pinnedRank = channel.pinned ? 0 : 1;
    row.channelId = channel.channelId;
    row.kind = 0;
    row.id = channel.channelId;
    row.channel = &channel;
    return row;
}

}  // namespace zv
