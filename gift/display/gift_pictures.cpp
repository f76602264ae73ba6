#include "gift/display/gift_pictures.h"

#include "chat/chat_html.h"
#include "chat/text_format.h"

namespace zv {
namespace {

std::u16string Url(std::u16string_view folder) { return u"file://" + EscapeChatText(folder); }

}  // namespace

std::u16string GiftChatPicture(std::u16string_view folder, std::uint32_t giftId) {
    // Below 10001 the chat line uses N_1.gif; from 10001 on it uses the plain picture of the
    // number before, so gift 10005 shows items/10004.gif.
    if (giftId < 10001) return FormatText(u"<img src=\"%s/items/%u_1.gif\">", {Url(folder), giftId});
    return FormatText(u"<img src=\"%s/items/%u.gif\">", {Url(folder), giftId - 1});
}

std::u16string GiftTrackPicture(std::u16string_view folder, std::uint32_t giftId) {
    return FormatText(u"<img height=45 align=absMiddle src=\"%s/items/%u_1.gif\">", {Url(folder), giftId});
}

std::u16string GiftLargePicture(std::u16string_view folder, std::uint32_t giftId) {
    return FormatText(u"<img height=60 src=\"%s/items/%u_a.gif\">", {Url(folder), giftId});
}

std::u16string GiftIconPath(std::u16string_view folder, int giftId) {
    return FormatText(u"%s/items/%d.bmp", {folder, giftId});
}

std::u16string GiftTooltipPath(std::u16string_view folder, int giftId) {
    return FormatText(u"%s/items/%d_1.gif", {folder, giftId});
}

std::u16string GiftTime(std::int64_t seconds) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    localtime_r(&t, &tm);
    return FormatText(u"%02d-%02d %02d:%02d", {tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min});
}

}  // namespace zv
