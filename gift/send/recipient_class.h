#pragma once
// The recipient classes of the group-send and multi-recipient windows: the
// chooser's entries in order (the first preselected) and who is in each.
#include <array>
#include <cstdint>

#include "room/user_list/room_user.h"

namespace zv {

struct RecipientClassEntry {
    const char16_t* label;
    int value;
};

inline constexpr std::array<RecipientClassEntry, 12> kRecipientClasses{{
    {u"全房间", 11},
    {u"VIP", 0},
    {u"VIP以上", 1},
    {u"金色皇冠", 2},
    {u"金色皇冠以上", 3},
    {u"钻石皇冠", 4},
    {u"钻石皇冠以上", 5},
    {u"主持", 6},
    {u"公麦主持", 7},
    {u"私麦主持", 8},
    {u"房间管理", 9},
    {u"游客以上(不包括游客和注册用户)", 10},
}};

// Whether `user` belongs to class `value`; a value outside 0..11 takes nobody.
bool InRecipientClass(int value, const RoomUser& user);

}  // namespace zv
