#pragma once
// Menu commands of the chat bar, with their captions, numbered as the bar's
// menus send them.
#include <span>
#include <string_view>

#include "config/user/user_env.h"

namespace zv {

enum ChatInputCommand : unsigned {
    IDM_FILTER_PUBLIC = 10000,
    IDM_FILTER_PRIVATE = 10001,
    IDM_FILTER_AUTOREPLY = 10002,
    IDM_FILTER_GUESTS = 10003,
    IDM_FILTER_INOUT = 10004,
    IDM_OWN_GIFTS_OFF_BROADCAST = 10005,
    IDM_NO_GIFT_SCROLL = 10006,
    IDM_NO_GIFT_EFFECTS = 10007,
    IDM_HIDE_FLY_ID = 10008,
    IDM_AUTO_PRIVATE_VIDEO = 10009,
    IDM_FILTER_MIC_LINES = 10010,
    IDM_FILTER_SYSTEM_LINES = 10011,
    IDM_FILTER_ANNOUNCEMENTS = 10012,
    IDM_ENTER_SENDS = 10015,
    IDM_CTRL_ENTER_SENDS = 10016,
    IDM_AUTO_REPLY_SETTINGS = 10017,
    IDM_QUICK_PHRASE = 11000,  // + 0..9
    IDM_COLOUR_BAR = 12000,    // + 0..9
    IDM_CLEAR_PUBLIC = 14000,
    IDM_CLEAR_PRIVATE = 14001,
    IDM_CLEAR_BOTH = 14002,
};

// A check item of the "我的设置" menu and the setting it flips.
struct ChatFilterItem {
    unsigned command;
    std::u16string_view caption;
    bool UserEnv::*setting;
};

// In menu order; 10008 (no item) comes last.
std::span<const ChatFilterItem> ChatFilterItems();
// The ten colour bars' captions, command 12000 + index.
std::span<const std::u16string_view> ColourBarCaptions();

}  // namespace zv
