/*
 * Routes chat lines into the public, private and broadcast views, turning emotion codes into
 * pictures on the way. The constructor wires each view's link handler to OnLink, which turns
 * clicks on the client's own links into calls on the host callbacks or the sender. The sender is
 * set separately and may be absent; welcome and thanks links then do nothing.
 */
#include "chat/wnd_chat.h"

#include <array>

#include "chat/chat_links.h"
#include "chat/chat_sender.h"

namespace zv {
namespace {

// Invokes a host callback only when it is set, so unset ChatPaneHost members are skipped silently.
template <typename Fn, typename... Args>
void Call(const Fn& fn, Args&&... args) {
    if (fn) fn(std::forward<Args>(args)...);
}

}  // namespace

CWndChat::CWndChat(MessageLoop& loop, const EmotionTable& emotions, ChatPaneHost host)
    : emotions_(emotions), host_(std::move(host)), publicView_(loop, IDC_CHAT_PUBLIC_VIEW),
      privateView_(loop, IDC_CHAT_PRIVATE_VIEW), broadcastView_(loop, IDC_SMALL_SPEAKER_VIEW) {
    for (CChatOutputView* view : {&publicView_, &privateView_, &broadcastView_})
        view->onLink = [this](const std::u16string& url) { OnLink(url); };
}

void CWndChat::AppendLine(int kind, const std::u16string& html, ChatView view) {
    // Verbatim lines go in untouched, and every other kind gets its emotion codes replaced. Any
    // view value other than public or private lands in the broadcast view.
    const std::u16string line = kind == kLineVerbatim ? html : emotions_.CodesToImages(html);
    (view == ChatView::kPublic ? publicView_ : view == ChatView::kPrivate ? privateView_ : broadcastView_).Append(line);
}

void CWndChat::AppendBroadcast(const std::u16string& html) { broadcastView_.Append(emotions_.CodesToImages(html)); }

void CWndChat::FlashWindow() { Call(host_.flash); }

bool CWndChat::OnLink(const std::u16string& url) {
    const ChatLink link = ParseChatLink(url);
    switch (link.action) {
        // False lets ordinary browse links navigate; every other action falls through to true and
        // cancels the navigation.
        case ChatLinkAction::kBrowse: return false;
        case ChatLinkAction::kNothing: break;
        case ChatLinkAction::kUser: Call(host_.pickUser, link.id); break;
        case ChatLinkAction::kAgreeConnect: Call(host_.agreeConnect, link.id); break;
        case ChatLinkAction::kRefuseConnect: Call(host_.refuseConnect, link.id); break;
        case ChatLinkAction::kConnectVideo: Call(host_.connectVideo, link.id); break;
        case ChatLinkAction::kWelcome:
            if (sender_) sender_->SendVipWelcome(link.id);
            break;
        case ChatLinkAction::kThanks:
            // Thanks need both a sender and the gift-name lookup; the lookup's optional result is
            // passed on as it is.
            if (sender_ && host_.giftName) sender_->SendThanks(link.id, host_.giftName(link.gift), link.count);
            break;
        case ChatLinkAction::kLogout: Call(host_.leaveRoom, link.id); break;
        case ChatLinkAction::kInternal: Call(host_.openInternal, link.address); break;
    }
    return true;
}

std::optional<std::uint32_t> CWndChat::NameOfLink(const std::u16string& url) {
    const ChatLink link = ParseChatLink(url);
    if (link.action != ChatLinkAction::kUser) return std::nullopt;
    return link.id;
}

std::span<const ChatNameMenuItem> CWndChat::NameMenu() {
    // Static storage keeps the returned span valid for the whole run; the entry with command 0 is
    // the separator.
    static constexpr std::array<ChatNameMenuItem, 7> kItems{{
        {IDM_NAME_COPY_NICKNAME, u"复制呢称"},
        {IDM_NAME_COPY_ID, u"复制ID"},
        {0, u""},
        {IDM_NAME_ADD_FRIEND, u"添加为密友"},
        {IDM_NAME_INFO, u"用户信息"},
        {IDM_NAME_GIFT_TARGET, u"选择赠送对象"},
        {IDM_NAME_LOCATE, u"用户定位"},
    }};
    return kItems;
}

void CWndChat::OnNameCommand(unsigned command, std::uint32_t userId) {
    // A zero user id is ignored.
    if (userId != 0) Call(host_.nameCommand, command, userId);
}

}  // namespace zv
