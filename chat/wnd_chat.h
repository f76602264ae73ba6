#pragma once
// CWndChat: the chat pane's logic. It owns the public and private views and
// the broadcast view, puts emotion pictures into the lines the rules append,
// and acts on the client's own links and the name menu.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "chat/chat_context.h"
#include "chat/chat_output_view.h"
#include "chat/emotion_table.h"

namespace zv {

class CChatSender;

// What the pane's links and name menu ask of the room window.
struct ChatPaneHost {
    // "vornid://": gift recipient, chat addressee and located in the user list.
    std::function<void(std::uint32_t userId)> pickUser;
    std::function<void(std::uint32_t userId)> agreeConnect, refuseConnect, connectVideo;
    std::function<void(std::uint32_t reason)> leaveRoom;
    std::function<void(const std::u16string& address)> openInternal;
    // A gift's name, or nothing when the catalogue lacks it.
    std::function<std::optional<std::u16string>(std::uint32_t gift)> giftName;
    // Name menu: copy nickname, copy id, add as close friend, user information, gift recipient, locate.
    std::function<void(unsigned command, std::uint32_t userId)> nameCommand;
    std::function<void()> flash;
};

enum ChatNameCommand : unsigned {
    IDM_NAME_COPY_NICKNAME = 15000,
    IDM_NAME_COPY_ID = 15001,
    IDM_NAME_ADD_FRIEND = 15002,
    IDM_NAME_INFO = 15003,
    IDM_NAME_GIFT_TARGET = 15004,
    IDM_NAME_LOCATE = 15005,
};

struct ChatNameMenuItem {
    unsigned command;  // 0: a separator
    std::u16string_view caption;
};

class CWndChat final : public IChatOutput {
public:
    CWndChat(MessageLoop& loop, const EmotionTable& emotions, ChatPaneHost host);

    // The sender of the VIP welcome and thank-you announcements the links start.
    void SetSender(CChatSender* sender) { sender_ = sender; }

    void AppendLine(int kind, const std::u16string& html, ChatView view) override;
    void AppendBroadcast(const std::u16string& html) override;
    void FlashWindow() override;

    void ClearPublic() { publicView_.Clear(); }
    void ClearPrivate() { privateView_.Clear(); }

    // Every navigation of the views; true cancels it.
    bool OnLink(const std::u16string& url);
    // The user a right-clicked link names, if it names one.
    static std::optional<std::uint32_t> NameOfLink(const std::u16string& url);
    static std::span<const ChatNameMenuItem> NameMenu();
    void OnNameCommand(unsigned command, std::uint32_t userId);

    CChatOutputView& publicView() { return publicView_; }
    CChatOutputView& privateView() { return privateView_; }
    CChatOutputView& broadcastView() { return broadcastView_; }

private:
    const EmotionTable& emotions_;
    ChatPaneHost host_;
    CChatSender* sender_ = nullptr;
    CChatOutputView publicView_, privateView_, broadcastView_;
};

}  // namespace zv
