/*
 * Maps a server-error code to its display text by a linear search of a fixed table of seventeen
 * code and text pairs. The texts are static, so the returned view stays valid for the program's
 * life.
 */
#include "room/server_error_text.h"

#include <array>
#include <utility>

namespace zv {
namespace {

// Each code appears once, so the first match is the only match and the order of entries affects
// only search time.
constexpr std::array<std::pair<std::uint16_t, std::u16string_view>, 17> kTexts{{
    {404, u"查询数据库错误！(REQUESTDB_ERROR)"},
    {405, u"用户名或密码错误！(USERNAME_PASSWD_ERROR)"},
    {406, u"您违返了本站规定，账号已经被封号，请与客服联系！(USERIP_SEALED)"},
    {407, u"您违返了本站规定，账号已经被封号，请与客服联系！(USERMAC_SEALED)"},
    {408, u"您违返了本站规定，账号已经被封号，请与客服联系！(USERHDISK_SEALED)"},
    {409, u"您的账号已经被冻结，剩余时间%d天！(USERID_FREEZED)"},
    {410, u"用户已被列入黑名单！(USERID_INBLACK)"},
    {411, u"用户已经被踢出房间（暂时不能进入房间）！(USERID_ONKICK)"},
    {412, u"用户的级别低或权限不够！(USER_LOW_LEVEL)"},
    {413, u"用户不存在！(USER_NOTEXIST)"},
    {501, u"房间不存在！(ROOM_NOTEXIST)"},
    {502, u"房间已经满，不能进入房间！(ROOM_IS_FULL)"},
    {503, u"房间的密码错误！(ROOMPWD_ERROR)"},
    {504, u"Z币不足！(NOTENOUGH_ZB)"},
    {505, u"Z币太多，会造成溢出！(TOOMUCH_ZB)"},
    {601, u"会话错误！(SESSION_ERROR)"},
    {602, u"协议版本错误！(PROTOCOL_VERSION_ERROR)"},
}};

}  // namespace

std::u16string_view ServerErrorText(std::uint32_t code) {
    // The cast keeps only the low 16 bits: 0x00010194 becomes 0x0194, which is 404, and finds the
    // first entry.
    const auto low = static_cast<std::uint16_t>(code);
    for (const auto& [number, text] : kTexts)
        if (number == low) return text;
    return {};
}

}  // namespace zv
