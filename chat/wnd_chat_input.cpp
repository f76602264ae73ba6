/*
 * Enforces the chat bar's sending rules before anything reaches the sender. These cover speed
 * limits kept in shared clocks or the colour-bar cache, refusing lines addressed to oneself, the
 * whisper privilege, and formatting through FormatForSending. Keys and menu commands either send,
 * toggle settings through filter items, or call the host callbacks. SetEdit must be called first;
 * without an edit, typed sends and keys do nothing.
 */
#include "chat/wnd_chat_input.h"

#include <random>

#include "chat/chat_input_menus.h"
#include "chat/chat_text.h"
#include "platform/code_page.h"

namespace zv {
namespace {

std::u16string Number(std::int64_t v) { return Utf8ToWide(std::to_string(v)); }

}  // namespace

CWndChatInput::CWndChatInput(const ChatContext& context, UserEnv& settings, IChatRoom& room, CChatSender& sender,
                             ChatSpeedClocks& clocks, const QuickPhrases& phrases, TempCache* colourBarCache,
                             ChatInputHost host)
    : c_(context), settings_(settings), room_(room), sender_(sender), clocks_(clocks), phrases_(phrases),
      colourBarCache_(colourBarCache), host_(std::move(host)) {}

void CWndChatInput::Reset() {
    if (edit_) edit_->Clear();
    targets_.Reset();
}

// The whisper box makes a line private only when the user also holds the whisper privilege.
bool CWndChatInput::EffectivePrivate() const { return whisper && room_.OwnHasPrivilege(kActWhisper); }

// When the selected addressee is the user, shows `message` as a system line and returns true so
// the caller stops.
bool CWndChatInput::TargetIsSelf(std::u16string_view message) const {
    if (targets_.Selected().id != room_.Own().id) return false;
    ShowSystemLine(c_, message);
    return true;
}

void CWndChatInput::SendFormatted(const std::u16string& text, bool isPrivate) {
    const auto bytes = FormatForSending(c_, room_.Own().level, text);
    // No bytes means the text cannot be sent once formatted, so the caret returns to the edit and
    // nothing is sent.
    if (!bytes) {
        if (edit_) edit_->Focus();
        return;
    }
    sender_.SendChat(ChatKind::Normal, isPrivate, targets_.Selected().id, *bytes);
}

void CWndChatInput::Send() {
    if (!edit_) return;
    if (TrimChatText(edit_->Text()).empty() && !edit_->HasEmotion()) {
        edit_->Focus();
        return;
    }
    const bool isPrivate = EffectivePrivate();
    const std::int64_t now = c_.clock.Now();
    // Guests and registered users wait 10 seconds between typed lines; a last send at 100 and now
    // 104 shows 6 seconds left.
    if (IsGuestOrRegistered(room_.Own().level) && now - clocks_.lastInputSendTime < 10) {
        std::int64_t left = 10 - (now - clocks_.lastInputSendTime);
        // With last 100 and now 90, left would be 20, so the clock restarts at 90 and 10 is shown.
        if (left > 10) {  // the clock went back
            clocks_.lastInputSendTime = now;
            left = 10;
        }
        ShowSystemLine(c_, u"对不起, 你说话的速度太快,请坐下来休息一会儿, 还剩 " + Number(left) +
                               u" 秒, 【升级到VIP就可以畅所预言】.");
        return;
    }
    // Recorded before the self-address check, so a refused line to oneself still starts the wait.
    clocks_.lastInputSendTime = now;
    if (TargetIsSelf(u"对不起,不能自己对自己说话!")) return;
    const std::u16string text = std::u16string(TrimChatText(edit_->TextWithCodes()));
    edit_->Clear();
    if (text.empty()) return;
    SendFormatted(text, isPrivate);
    edit_->Focus();
}

void CWndChatInput::SendQuickPhrase(int n) {
    // Out-of-range or empty phrase slots are ignored.
    if (n < 0 || static_cast<std::size_t>(n) >= phrases_.Lines().size() || phrases_.Lines()[n].empty()) return;
    const bool isPrivate = EffectivePrivate();
    const std::int64_t now = c_.clock.Now();
    // For quick phrases, only guests have the 5-second spacing.
    if (room_.Own().level == kGuestLevel && now - clocks_.lastQuickPhraseTime < 5) {
        ShowSystemLine(c_, u"对不起,你说话的速度太快,请坐下来休息一会儿!");
        return;
    }
    clocks_.lastQuickPhraseTime = now;
    if (TargetIsSelf(u"对不起,不能自己对自己说话!")) return;
    const std::u16string text = std::u16string(TrimChatText(phrases_.Lines()[n]));
    if (!text.empty()) SendFormatted(text, isPrivate);
}

void CWndChatInput::SendColourBar(int n) {
    const std::uint32_t target = targets_.Selected().id;
    if (TargetIsSelf(u"对不起, 不能自己给自己刷彩条！")) return;
    if (!colourBarCache_) return;
    const std::int64_t now = c_.clock.Now();
    const std::int64_t last = colourBarCache_->Get();
    // The last time comes from the cache, so this spacing outlives this object; at now - last = 7
    // the private view shows text 43 with 3.
    if (now - last < 10) {
        c_.output.AppendLine(kLineChat, c_.texts.Format(43, {10 - (now - last)}), ChatView::kPrivate);
        return;
    }
    colourBarCache_->Set(static_cast<std::uint32_t>(now));
    room_.SendColourBarRequest(target);
    sender_.SendChat(ChatKind::ColourBar, false, target, "//flower:" + std::to_string(n));
}

void CWndChatInput::ThrowDice() {
    if (room_.RoomFlags() & kRoomDiceClosed) {
        ShowSystemLine(c_, u"房间关闭了骰子功能!");
        return;
    }
    if (IsGuestOrRegistered(room_.Own().level)) {
        ShowSystemLine(c_, u"VIP用户以上才能使用骰子功能!");
        return;
    }
    const std::int64_t now = c_.clock.Now();
    if (now - clocks_.lastDiceTime < 5) {
        ShowSystemLine(c_, u"扔骰子间隔不能小于5秒!");
        return;
    }
    clocks_.lastDiceTime = now;
    // Seeded with the current time, the generator gives two faces, each 1 to 6 from random() % 6 +
    // 1, sent as "left,right".
    std::minstd_rand random(static_cast<std::uint32_t>(now));
    const auto face = [&] { return static_cast<int>(random() % 6) + 1; };
    const int left = face();
    const int right = face();
    sender_.SendChat(ChatKind::Dice, false, 0, std::to_string(left) + "," + std::to_string(right));
}

bool CWndChatInput::OnKey(ChatKey key, bool ctrl, bool alt) {
    if (!edit_) return false;
    // Untrimmed text decides whether a key sends, and Send then rejects lines that are only white
    // space.
    const bool hasText = !edit_->Text().empty() || edit_->HasEmotion();
    switch (key) {
        case ChatKey::kEscape: return true;
        case ChatKey::kS:
            if (!alt) return false;
            if (hasText) Send();
            return true;
        case ChatKey::kEnter:
            // With entersendmsg set, plain Enter sends and Ctrl+Enter adds a new line; with it
            // clear, the reverse.
            if (ctrl == !settings_.entersendmsg) {
                if (hasText) Send();
            } else {
                edit_->AppendText(u"\n");
            }
            return true;
        default: return false;
    }
}

void CWndChatInput::OnCommand(unsigned command) {
    // Quick phrases and colour bars are id ranges from their base ids, so IDM_QUICK_PHRASE + 2
    // sends phrase 2.
    if (command >= IDM_QUICK_PHRASE && command < IDM_QUICK_PHRASE + QuickPhrases::kMax) {
        SendQuickPhrase(static_cast<int>(command - IDM_QUICK_PHRASE));
        return;
    }
    if (command >= IDM_COLOUR_BAR && command < IDM_COLOUR_BAR + ColourBarCaptions().size()) {
        SendColourBar(static_cast<int>(command - IDM_COLOUR_BAR));
        return;
    }
    const auto call = [](const std::function<void()>& fn) {
        if (fn) fn();
    };
    switch (command) {
        case IDM_ENTER_SENDS: settings_.entersendmsg = true; return;
        case IDM_CTRL_ENTER_SENDS: settings_.entersendmsg = false; return;
        case IDM_AUTO_REPLY_SETTINGS: call(host_.openAutoReply); return;
        case IDM_CLEAR_PUBLIC: call(host_.clearPublic); return;
        case IDM_CLEAR_PRIVATE: call(host_.clearPrivate); return;
        case IDM_CLEAR_BOTH:
            call(host_.clearPublic);
            call(host_.clearPrivate);
            return;
        default: break;
    }
    // Remaining commands flip the setting the matching filter item points to; only the auto
    // private video switch is saved at once.
    for (const ChatFilterItem& item : ChatFilterItems()) {
        if (item.command != command) continue;
        settings_.*item.setting = !(settings_.*item.setting);
        if (command == IDM_AUTO_PRIVATE_VIDEO) call(host_.saveSettings);
        return;
    }
}

bool CWndChatInput::IsChecked(unsigned command) const {
    if (command == IDM_ENTER_SENDS) return settings_.entersendmsg;
    if (command == IDM_CTRL_ENTER_SENDS) return !settings_.entersendmsg;
    for (const ChatFilterItem& item : ChatFilterItems())
        if (item.command == command) return settings_.*item.setting;
    return false;
}

}  // namespace zv
