#pragma once
// The room's chat controller: the chat rules, lines and seals over the room's
// state. It answers the chat's questions from the user list, the privilege
// table and the room information, sends through the room connection, and
// puts its lines among the room's lines.
#include <cstddef>
#include <cstdint>
#include <functional>

#include "chat/chat_context.h"
#include "chat/chat_renderer.h"
#include "chat/chat_room.h"
#include "chat/chat_sender.h"
#include "chat/emotion_table.h"
#include "chat/seals.h"
#include "room/session/room_context.h"

namespace zv {

class RoomChat final : public IChatRoom, public IChatOutput {
public:
    explicit RoomChat(RoomContext& room);
    // The room window opens. Start-up reads the program's paths and settings
    // after it has built the room window, so they are taken here, not before.
    void Start();

    // A chat event's copy: the record, its text and a terminator (the
    // record's text length already cut to the text that came).
    void OnChat(const std::uint8_t* copy);
    // A seal event's copy (operator, stamped user, seal number).
    void OnSeal(const std::uint8_t* copy);
    // Event 189's copy: kind, length, then that many text bytes, the last one 0.
    void OnMarquee(const std::uint8_t* copy);
    // A user entered: the welcome text, when the own user sends one.
    void OnUserEntered(std::uint32_t userId) { sender_.SendWelcome(userId); }
    // A user left: the chat bar forgets the addressee.
    void OnUserLeft(std::uint32_t userId);
    std::function<void(std::uint32_t userId)> onUserLeft;
    // The room window's seal timer.
    void OnSealTimer() { seals_.ExpireSeals(); }
    // A "logout://" link: after the user's OK, leave the room and log out with `number`.
    void LogOut(std::uint32_t number);

    CChatSender& sender() { return sender_; }
    CSealMgr& seals() { return seals_; }
    const ChatContext& context() const { return context_; }
    const EmotionTable& emotions() const { return emotions_; }

    // IChatRoom
    std::uint32_t RoomId() const override;
    std::u16string RoomName() const override;
    std::uint32_t RoomFlags() const override;
    const ChatUser& Own() const override;
    std::optional<ChatUser> FindUser(std::uint32_t id) const override;
    std::vector<ChatUser> Users() const override;
    bool OwnHasPrivilege(int action) const override;
    bool OwnHasPrivilegeOver(int action, std::uint32_t userId) const override;
    bool OwnHoldsRoomRank() const override;
    std::uint32_t OwnCoins() const override;
    void SendChatMessage(const ChatMessage& message) override;
    void SendColourBarRequest(std::uint32_t targetId) override;
    void SendSeal(std::uint32_t userId, std::uint16_t sealNumber) override;
    void SetUserSeal(std::uint32_t userId, std::uint32_t sealNumber, std::uint32_t expiry) override;

    // IChatOutput: the room's lines, emotion pictures in place.
    void AppendLine(int kind, const std::u16string& html, ChatView view) override;
    void AppendBroadcast(const std::u16string& html) override;
    void FlashWindow() override;

private:
    RoomContext& room_;
    EmotionTable emotions_;
    SystemChatClock clock_;
    ChatContext context_;
    CChatRenderer renderer_;
    CChatSender sender_;
    CSealMgr seals_;
    mutable ChatUser own_;
};

}  // namespace zv
