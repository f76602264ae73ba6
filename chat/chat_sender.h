#pragma once
// SendChat, the gate every chat-like message of the room passes, and the
// messages sent on the user's behalf: welcome texts, the VIP welcome and
// thank-you announcements, automatic replies.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "chat/chat_context.h"
#include "chat/chat_message.h"
#include "chat/chat_room.h"

namespace zv {

enum SendChatResult : int {
    kChatSent = 0,
    kChatNoText = -1,  // also: whispers closed
    kChatTooLong = -2,
    kChatRefused = -3,  // no right, or too fast
    kChatMuted = -4,
    kChatNoAddressee = -5,
};

class CChatSender {
public:
    // `showOwnLine` renders an own public line at once (the server does not echo it).
    CChatSender(const ChatContext& context, IChatRoom& room, std::function<void(const ChatMessage&)> showOwnLine)
        : c_(context), room_(room), showOwnLine_(std::move(showOwnLine)) {}

    // `text` is code-page bytes; it ends at its first NUL.
    int SendChat(ChatKind kind, bool isPrivate, std::uint32_t targetId, std::string_view text);

    // A user entered the room.
    void SendWelcome(std::uint32_t newcomerId);
    // "welcome://" link.
    void SendVipWelcome(std::uint32_t userId);
    // "thanks://" link; `giftName` is empty when the gift is not in the catalogue.
    void SendThanks(std::uint32_t userId, std::optional<std::u16string> giftName, std::uint32_t count);
    // An incoming ordinary line addressed to the own user.
    void AutoReply(const ChatMessage& incoming);

private:
    bool GuestNoticeDue() const;
    void ShowGuestNotice();
    // Rules R2, R3 and R5; the refusal code or kChatSent.
    int CheckRightsAndSpeed();
    ChatMessage NewMessage(ChatKind kind, bool isPrivate) const;

    const ChatContext& c_;
    IChatRoom& room_;
    std::function<void(const ChatMessage&)> showOwnLine_;
    std::int64_t lastRoomChatTime_ = 0;
};

// The sending form of a typed text: escaped, refused over the level's length,
// wrapped in the chat font above guests and registered users. Nothing (after
// the refusal line) when it is too long.
std::optional<std::string> FormatForSending(const ChatContext& c, std::uint32_t ownLevel, std::u16string_view text);

}  // namespace zv
