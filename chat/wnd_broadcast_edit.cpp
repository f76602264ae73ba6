/*
 * Checks the sender's privileges and balance for the current mode, then escapes the edit's text
 * and wraps it in a font chosen by the sender's level. The result goes out through SendChat, and
 * the edit is emptied unless that send reports the line too long.
 */
#include "chat/wnd_broadcast_edit.h"

#include "chat/chat_font_wrap.h"
#include "chat/chat_html.h"
#include "chat/chat_text.h"
#include "platform/code_page.h"

namespace zv {
namespace {

}  // namespace

// Mode 0 gives Announcement, 1 gives RoomBroadcast, and any other value gives SmallSpeaker.
ChatKind CWndBroadcastEdit::KindOfMode(int mode) {
    return mode == 0 ? ChatKind::Announcement : mode == 1 ? ChatKind::RoomBroadcast : ChatKind::SmallSpeaker;
}

std::u16string CWndBroadcastEdit::PriceLabel() const {
    return FormatText(u"每条小喇叭消息%d币", {c_.speakerPrice});
}

bool CWndBroadcastEdit::Allowed() const {
    const auto may = [&](int action) { return room_.OwnHasPrivilege(action); };
    const std::uint32_t coins = room_.OwnCoins();
    switch (mode) {
        case 0: return may(kActVipWelcome);
        // Mode 1 needs the speaker privilege plus either the special mark or at least
        // kSpeakerMinBalance coins; a holder of 1999 coins without the mark is refused.
        case 1: return may(kActSpeaker) && (may(kActSpecialMark) || coins >= kSpeakerMinBalance);
        default:
            // For any other mode the special mark alone is enough; otherwise it needs the speaker
            // privilege and coins at least the configured price, compared as signed 64-bit values.
            return may(kActSpecialMark) ||
                   (may(kActSpeaker) && static_cast<std::int64_t>(coins) >= c_.speakerPrice);
    }
}

void CWndBroadcastEdit::SendBroadcast() {
    if (!Allowed()) {
        dialogs_.MessageBox(owner_, u"对不起，您没有足够的权限或是余额不足！", u"提示", MB_OK);
        return;
    }
    if (!edit_) return;
    if (TrimChatText(edit_->Text()).empty() && !edit_->HasEmotion()) {
        edit_->Focus();
        return;
    }
    const std::u16string text = std::u16string(TrimChatText(edit_->TextWithCodes()));
    if (text.empty()) return;
    const std::u16string escaped = EscapeChatText(text);
    // The limit counts escaped characters, so typed text under 380 can still exceed it after
    // escaping.
    if (escaped.size() > kMaxChars) {
        dialogs_.MessageBox(owner_, u"内容不能超过380个字数！", u"提示", MB_OK);
        edit_->Focus();
        return;
    }
    const bool plain = IsGuestOrRegistered(room_.Own().level);
    std::u16string wrapped;
    if (mode == 0) wrapped = plain ? escaped : WrapChatFont(escaped, font);
    else wrapped = plain ? WrapGuestSpeakerFont(escaped) : WrapSpeakerFont(escaped, font);
    if (sender_.SendChat(KindOfMode(mode), false, 0, ToCodePage(wrapped)) != kChatTooLong) edit_->Clear();
}

}  // namespace zv
