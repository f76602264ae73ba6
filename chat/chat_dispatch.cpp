/*
 * Routes one arriving chat record to its renderer by kind. First it trims the text at the first
 * NUL and masks the sender's name when the sender is invisible and the own user lacks the
 * privilege to see them. Broadcast and notice kinds go to the free broadcast functions, and the
 * other kinds go to the renderer.
 */
#include "chat/chat_dispatch.h"

#include "chat/broadcast_lines.h"
#include "chat/chat_renderer.h"
#include "chat/chat_sender.h"
#include "platform/code_page.h"

namespace zv {

void DispatchChat(const ChatContext& c, const IChatRoom& room, CChatRenderer& renderer, CChatSender& sender,
                  ChatMessage m) {
    // m is taken by value, so trimming and masking never change the caller's record.
    m.text = m.text.substr(0, m.text.find('\0'));
    if (const auto user = room.FindUser(m.senderId);
        user && (user->userFlags & kChatFlagInvisible) && !room.OwnHasPrivilegeOver(kActSeeInvisible, m.senderId))
        m.senderName = ToCodePage(u"--神秘人--");
    // Own Normal and Welcome lines are skipped here; Announcement, Dice, ColourBar and the
    // broadcast kinds still show them.
    const bool fromSelf = m.senderId == room.Own().id;
    switch (static_cast<ChatKind>(m.kind)) {
        case ChatKind::Normal:
            if (!fromSelf) renderer.RenderChatLine(m);
            // AutoReply is called for every Normal record, the user's own included.
            sender.AutoReply(m);
            break;
        case ChatKind::Announcement: renderer.RenderAnnouncement(m); break;
        case ChatKind::Welcome:
            if (!fromSelf) renderer.RenderWelcome(m);
            break;
        case ChatKind::RoomBroadcast:
        case ChatKind::SmallSpeaker: RenderBroadcast(c, m); break;
        case ChatKind::Dice: renderer.RenderDice(m); break;
        case ChatKind::AutoReply:
            // The user's hideautoreply setting hides automatic replies from others.
            if (!c.env.hideautoreply) renderer.RenderChatLine(m);
            break;
        case ChatKind::Notice: RenderNotice(c, m); break;
        case ChatKind::ColourBar: renderer.RenderChatLine(m); break;
        default: break;
    }
}

}  // namespace zv
