#pragma once
// The chat lines of the two views: ordinary lines, whispers and colour bars
// (rule L), announcements (A), welcome texts (W) and dice (D). Texts from the
// network pass the sanitiser and names are escaped before any template.
#include <cstdint>
#include <optional>
#include <string>

#include "chat/chat_context.h"
#include "chat/chat_message.h"
#include "chat/chat_room.h"

namespace zv {

class CChatRenderer {
public:
    CChatRenderer(const ChatContext& context, const IChatRoom& room) : c_(context), room_(room) {}

    void RenderChatLine(const ChatMessage& m);
    void RenderAnnouncement(const ChatMessage& m);
    void RenderWelcome(const ChatMessage& m);
    void RenderDice(const ChatMessage& m);

    // "<img …Seal/N_2.png>" for a user carrying a seal, else empty.
    std::u16string SealPicture(const ChatUser& user) const;
    // The level-table category of a user's head picture in chat lines.
    static std::int32_t HeadCategory(const ChatUser& user);

private:
    // "屏蔽公聊信息" / "屏蔽私聊信息": other users' lines of that view are not shown.
    bool Shielded(ChatView view) const {
        return view == ChatView::kPublic ? c_.env.shiledpublicchat : c_.env.shiledprivatechat;
    }

    std::u16string HeadPictureName(std::int32_t category) const;
    // False for an invisible user the own user may not see through.
    bool Visible(const ChatUser& user) const;
    std::u16string LineEnd() const;

    const ChatContext& c_;
    const IChatRoom& room_;
};

// The picture of `name` in the program's Head folder, as a file address.
std::u16string HeadPictureUrl(std::u16string_view folder, std::u16string_view name);

}  // namespace zv
