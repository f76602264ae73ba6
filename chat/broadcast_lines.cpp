/*
 * Formats broadcast-view lines from chat records and broadcast events and appends them to the
 * context's broadcast output. Each line is one text template filled with the program folder and
 * the record's fields in a fixed order. Sender names are escaped as plain text, while message text
 * goes through the chat HTML sanitizer.
 */
#include "chat/broadcast_lines.h"

#include "chat/chat_html.h"
#include "platform/code_page.h"

namespace zv {

void RenderBroadcast(const ChatContext& c, const ChatMessage& m) {
    const LevelRow* row = c.levels.Find(static_cast<std::int32_t>(m.senderLevel));
    // Both templates need the level row's icon, so a sender level with no row drops the whole
    // line.
    if (!row) return;
    const std::u16string name = EscapeChatText(ToWide(m.senderName));
    const std::u16string text = SanitizeChatHtml(ToWide(m.text));
    if (m.Is(ChatKind::RoomBroadcast)) {
        c.output.AppendBroadcast(c.texts.Format(30, {c.folder, c.folder, row->icon2, m.roomId, name, m.senderId, text}));
    } else if (m.Is(ChatKind::SmallSpeaker)) {
        // Small-speaker lines also show the sender's platform, found by platformId and escaped
        // like the name.
        const std::u16string platform = EscapeChatText(c.platforms.Lookup(static_cast<int>(m.platformId)).name);
        c.output.AppendBroadcast(
            c.texts.Format(49, {c.folder, platform, c.folder, row->icon2, m.roomId, name, m.senderId, text}));
    }
}

// "屏蔽系统提示信息" hides what the system announces on its own; the answers
// to the user's own actions (system lines of refusals) stay.
void RenderNotice(const ChatContext& c, const ChatMessage& m) {
    if (c.env.hideSystemLines) return;
    c.output.AppendBroadcast(c.texts.Format(45, {c.folder, SanitizeChatHtml(ToWide(m.text))}));
}

void RenderBroadcastEvent(const ChatContext& c, std::uint32_t field, std::string_view text) {
    if (field != 1 || c.env.hideSystemLines) return;
    // The text is cut at its first NUL; find returns npos when there is none, and substr then
    // keeps the whole view.
    text = text.substr(0, text.find('\0'));
    c.output.AppendBroadcast(c.texts.Format(50, {c.folder, SanitizeChatHtml(ToWide(text))}));
}

}  // namespace zv
