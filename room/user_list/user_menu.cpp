/*
 * Builds the user list's context menus. The user menu walks a fixed table of items and separators
 * and asks Enabled for each real item. Invite and seal clearing are settled first for every
 * target. On the own row, adding a friend and the video-to-blacklist items are turned off. For
 * other users, an item depends on the target's mic flags, on a privilege of the own user over the
 * target, or on a privilege of the own user alone. The channel menu is three fixed items whose
 * toggle text follows the row's collapsed flag.
 */
#include "room/user_list/user_menu.h"

#include "room/user_list/privilege_check.h"

namespace zv {
namespace {

struct ItemSpec {
    unsigned id;
    const char16_t* text;
};

// The user menu in order; id 0 marks a separator.
constexpr ItemSpec kUserMenu[] = {
    {ID_USER_ADD_FRIEND, u"加为密友"},
    {ID_USER_INVITE, u"邀请到当前频道"},
    {0, u""},
    {ID_USER_CHAT_TARGET, u"选为聊天对象"},
    {ID_USER_GIFT_TARGET, u"选为赠送对象"},
    {ID_USER_SEND_WISH, u"发送赠言"},
    {ID_USER_STAMP_SEAL, u"盖  章"},
    {ID_USER_CLEAR_SEAL, u"清除印章"},
    {0, u""},
    {ID_USER_WATCH_VIDEO, u"观看视频"},
    {ID_USER_PUT_PUBLIC_MIC, u"抱上公麦"},
    {ID_USER_PUT_PRIVATE_MIC, u"抱上私麦"},
    {ID_USER_PUT_SECRET_MIC, u"抱上密麦"},
    {ID_USER_TAKE_OFF_MIC, u"抱下麦"},
    {0, u""},
    {ID_USER_ADD_TEMP_MANAGER, u"加为临时管理"},
    {ID_USER_REMOVE_TEMP_MANAGER, u"取消临时管理"},
    {ID_USER_ADD_MANAGER, u"加为管理"},
    {ID_USER_REMOVE_MANAGER, u"取消管理"},
    {ID_USER_KICK, u"踢出房间"},
    {ID_USER_MUTE, u"禁言5分钟"},
    {ID_USER_UNMUTE, u"取消禁言"},
    {ID_USER_BLACKLIST, u"加入黑名单"},
    {0, u""},
    {ID_USER_INFO, u"用户信息"},
    {ID_USER_QUERY_IP, u"查看IP"},
};

bool OnOwnRowDisabled(unsigned id) {
    // The range relies on the enum order: watching video through blacklisting are consecutive ids,
    // so every mic, manager, kick, mute and blacklist item is off on the own row.
    return id == ID_USER_ADD_FRIEND || (id >= ID_USER_WATCH_VIDEO && id <= ID_USER_BLACKLIST);
}

bool EnabledForOther(const UserMenuContext& c, const RoomUser& target, unsigned id) {
    // `over` needs the privilege over this target, while `single` needs only the own user's
    // privilege whoever the target is.
    const auto over = [&](int action) { return HasPrivilegeOver(c.privileges, action, &c.own, &target); };
    const auto single = [&](int action) { return HasPrivilege(c.privileges, action, c.own); };
    switch (id) {
        case ID_USER_WATCH_VIDEO: return target.Has(kOnWatchableMic);
        case ID_USER_PUT_PUBLIC_MIC: return over(kPrivPutOnPublicMic);
        case ID_USER_PUT_PRIVATE_MIC: return over(kPrivPutOnPrivateMic);
        case ID_USER_PUT_SECRET_MIC: return over(kPrivPutOnSecretMic);
        case ID_USER_TAKE_OFF_MIC: return target.Has(kOnAnyMic);
        case ID_USER_ADD_TEMP_MANAGER:
        case ID_USER_REMOVE_TEMP_MANAGER: return single(kPrivTempManagers);
        case ID_USER_ADD_MANAGER:
        case ID_USER_REMOVE_MANAGER: return single(kPrivManagers);
        case ID_USER_KICK: return over(kPrivKick);
        case ID_USER_MUTE:
        case ID_USER_UNMUTE: return over(kPrivMute);
        case ID_USER_QUERY_IP: return over(kPrivQueryAddress);
        case ID_USER_BLACKLIST: return single(kPrivBlacklist);
        // Chat target, gift target, wish, stamp and user info stay enabled for any other user.
        default: return true;
    }
}

bool Enabled(const UserMenuContext& c, const RoomUser& target, unsigned id) {
    // These two checks run before the own-row test, so they hold on the own row too. Inviting
    // oneself is always off because the two channel ids are equal.
    if (id == ID_USER_INVITE) return target.channelId != c.own.channelId && CanInvite(c.own, target);
    if (id == ID_USER_CLEAR_SEAL) return target.sealId != 0;
    if (target.userId == c.own.userId) return !OnOwnRowDisabled(id);
    return EnabledForOther(c, target, id);
}

}  // namespace

std::vector<MenuItem> BuildUserMenu(const UserMenuContext& context, const RoomUser& target) {
    std::vector<MenuItem> menu;
    menu.reserve(std::size(kUserMenu));
    for (const ItemSpec& spec : kUserMenu)
        menu.push_back({spec.id, spec.text, spec.id != 0 && Enabled(context, target, spec.id)});
    return menu;
}

std::vector<MenuItem> BuildChannelMenu(const ChannelRow& channel) {
    return {{ID_CHANNEL_ENTER, u"进入频道", true},
            {0, u"", false},
            {ID_CHANNEL_TOGGLE, channel.collapsed ? u"展开频道" : u"收起频道", true}};
}

}  // namespace zv
