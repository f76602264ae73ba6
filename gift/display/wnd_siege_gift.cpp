/*
 * Queues siege banners and shows them one at a time. Show builds a banner's HTML and its time on
 * screen and pushes it onto the waiting deque. ShowNext moves the front into shown_ and arms the
 * siege timer for that time. OnTimer or the close button call Close, which moves on again. Reset
 * drops everything without asking the room to redraw.
 */
#include "gift/display/wnd_siege_gift.h"

#include <algorithm>

#include "chat/chat_html.h"
#include "chat/text_format.h"
#include "gift/display/gift_pictures.h"
#include "platform/code_page.h"

namespace zv {

bool CWndSiegeGift::LaysSiege(const GiftEntry& gift, std::uint32_t count) {
    // A siege needs the large display type, a positive time on screen and at least displayParam2
    // pieces, where a minimum below 1 counts as 1; displayParam2 0 with a count of 1 qualifies.
    return gift.displayType == kDisplayLargeGift && gift.displayParam1 > 0 &&
           std::int64_t(count) >= std::max(gift.displayParam2, 1);
}

void CWndSiegeGift::Show(const GiftRecord& g, const GiftEntry& gift, const GiftNames& names) {
    const std::u16string sender =
        names.senderId ? FormatText(u"<B>%s</B>(%u)", {names.sender, names.senderId}) : u"<B>" + names.sender + u"</B>";
    const std::u16string words = SanitizeChatHtml(ToWide(FieldText(g.message, sizeof g.message)));
    Siege siege{FormatText(u"<DIV class=picture>%s</DIV>"
                           u"<DIV class=names>%s 送给 <B>%s</B>(%u)</DIV>"
                           u"<DIV class=count><SPAN class=number>%u</SPAN> 个%s</DIV>",
                           {GiftLargePicture(room_.Folder(), g.giftId), sender, names.recipient, names.recipientId,
                            g.count, gift.name}) +
                    (words.empty() ? std::u16string() : u"<DIV class=words>" + words + u"</DIV>"),
                unsigned(std::min<int>(gift.displayParam1, kMaxSeconds)) * 1000};
    waiting_.push_back(std::move(siege));
    // With kMaxWaiting at 3, a fourth waiting siege pushes out the oldest one.
    if (waiting_.size() > kMaxWaiting) waiting_.pop_front();
    // A new siege shows at once only when nothing is on screen; otherwise ShowNext gives it its
    // turn later.
    if (!shown_) ShowNext();
}

void CWndSiegeGift::ShowNext() {
    shown_.reset();
    if (!waiting_.empty()) {
        shown_ = std::move(waiting_.front());
        waiting_.pop_front();
        room_.env.loop.SetTimer(room_.window, kSiegeGiftTimer, shown_->ms);
    } else {
        room_.env.loop.KillTimer(room_.window, kSiegeGiftTimer);
    }
    room_.Changed();
}

void CWndSiegeGift::Close() {
    if (shown_) ShowNext();
}

void CWndSiegeGift::OnTimer(unsigned id) {
    if (id == kSiegeGiftTimer) Close();
}

void CWndSiegeGift::Reset() {
    shown_.reset();
    waiting_.clear();
    if (room_.window) room_.env.loop.KillTimer(room_.window, kSiegeGiftTimer);
}

}  // namespace zv
