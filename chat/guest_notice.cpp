/*
 * Builds the plain-text guest notice from the platform name, the room name and the room id in
 * parentheses.
 */
#include "chat/guest_notice.h"

#include "platform/code_page.h"

namespace zv {

std::u16string GuestNoticeText(std::u16string_view platform, std::u16string_view roomName, std::uint32_t roomId) {
    std::u16string text = u"你现在是以游客身份进入的《veze》的[";
    text.append(platform).append(u"] ").append(roomName);
    text.append(u"(").append(Utf8ToWide(std::to_string(roomId))).append(u")房间,请以veze身份进行登录。");
    return text;
}

}  // namespace zv
