/*
 * Holds the constant tables the chat bar builds its menus from. Each filter item pairs a command
 * id and caption with a pointer to the UserEnv bool member that the item toggles. The second table
 * holds the ten colour-bar captions. Both are function-local static constexpr arrays returned as
 * spans, so callers read fixed storage that lasts for the whole program.
 */
#include "chat/chat_input_menus.h"

#include <array>

namespace zv {

std::span<const ChatFilterItem> ChatFilterItems() {
    // Array order is menu order and differs from the numeric order of the commands, so find an
    // item by its command, not by command minus 10000.
    static constexpr std::array<ChatFilterItem, 13> kItems{{
        {IDM_FILTER_PUBLIC, u"屏蔽公聊信息", &UserEnv::shiledpublicchat},
        {IDM_FILTER_PRIVATE, u"屏蔽私聊信息", &UserEnv::shiledprivatechat},
        {IDM_FILTER_AUTOREPLY, u"屏蔽自动回复", &UserEnv::hideautoreply},
        {IDM_FILTER_GUESTS, u"屏蔽游客文字", &UserEnv::shiledtmpuserchat},
        {IDM_FILTER_INOUT, u"屏蔽用户进出房间信息", &UserEnv::shiledinoutmsg},
        {IDM_FILTER_MIC_LINES, u"屏蔽上下麦提示信息", &UserEnv::hideMicLines},
        {IDM_FILTER_SYSTEM_LINES, u"屏蔽系统提示信息", &UserEnv::hideSystemLines},
        {IDM_FILTER_ANNOUNCEMENTS, u"屏蔽房间临时公告信息", &UserEnv::hideTempAnnouncements},
        {IDM_OWN_GIFTS_OFF_BROADCAST, u"我送的礼物不上广播和跑道显示", &UserEnv::shiledgiftonsmallspeaker},
        {IDM_NO_GIFT_SCROLL, u"屏蔽礼物的滚动显示效果", &UserEnv::shiledgiftshow},
        {IDM_NO_GIFT_EFFECTS, u"屏蔽礼物/烟花的flash效果和道具声音", &UserEnv::shiledgifteffectsound},
        {IDM_AUTO_PRIVATE_VIDEO, u"自动观看私麦视频", &UserEnv::autopenprimic},
        {IDM_HIDE_FLY_ID, u"", &UserEnv::hideflyid2},
    }};
    return kItems;
}

std::span<const std::u16string_view> ColourBarCaptions() {
    // Index i belongs to command IDM_COLOUR_BAR + i, so the order of captions must match the order
    // of the colour-bar templates.
    static constexpr std::array<std::u16string_view, 10> kCaptions{
        u"真好听", u"强悍", u"感动", u"红心", u"加油", u"笑脸", u"啪啪啪", u"非常棒", u"赞", u"掌声"};
    return kCaptions;
}

}  // namespace zv
