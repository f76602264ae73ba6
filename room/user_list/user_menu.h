#pragma once
// The user list's context menus: the user menu with every item in order and
// which of them are enabled for a target, and the channel-row menu.
#include <cstdint>
#include <string>
#include <vector>

#include "config/tables/privilege_table.h"
#include "room/user_list/room_user.h"

namespace zv {

enum UserMenuId : unsigned {
    ID_USER_ADD_FRIEND = 33001,
    ID_USER_INVITE,
    ID_USER_CHAT_TARGET,
    ID_USER_GIFT_TARGET,
    ID_USER_SEND_WISH,
    ID_USER_STAMP_SEAL,
    ID_USER_CLEAR_SEAL,
    ID_USER_WATCH_VIDEO,
    ID_USER_PUT_PUBLIC_MIC,
    ID_USER_PUT_PRIVATE_MIC,
    ID_USER_PUT_SECRET_MIC,
    ID_USER_TAKE_OFF_MIC,
    ID_USER_ADD_TEMP_MANAGER,
    ID_USER_REMOVE_TEMP_MANAGER,
    ID_USER_ADD_MANAGER,
    ID_USER_REMOVE_MANAGER,
    ID_USER_KICK,
    ID_USER_MUTE,
    ID_USER_UNMUTE,
    ID_USER_BLACKLIST,
    ID_USER_INFO,
    ID_USER_QUERY_IP,
    ID_CHANNEL_ENTER,
    ID_CHANNEL_TOGGLE,
};
constexpr unsigned kFirstUserMenuId = ID_USER_ADD_FRIEND;
constexpr unsigned kUserMenuItemCount = ID_USER_QUERY_IP - ID_USER_ADD_FRIEND + 1;

struct MenuItem {
    unsigned id = 0;  // 0: a separator
    std::u16string text;
    bool enabled = true;
};

// What the enabled states depend on besides the two users.
struct UserMenuContext {
    const PrivilegeTable& privileges;
    const RoomUser& own;
};

// The user menu for `target` (the own entry included), by the room's rules.
std::vector<MenuItem> BuildUserMenu(const UserMenuContext& context, const RoomUser& target);
// "进入频道", a separator, then "展开频道" or "收起频道".
std::vector<MenuItem> BuildChannelMenu(const ChannelRow& channel);

}  // namespace zv
