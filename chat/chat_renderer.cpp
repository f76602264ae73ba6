/*
 * Turns incoming chat records into HTML lines for the output views. Each Render method looks up
 * the users involved in the room and drops the line when a shield or filter applies. It then
 * builds seal and head pictures, fills a numbered text template and appends the result, with a
 * time stamp, to the public or private view. Network text passes through SanitizeChatHtml and
 * names through EscapeChatText before they reach a template. A colour-bar line instead takes its
 * whole body from a local template.
 */
#include "chat/chat_renderer.h"

#include "chat/chat_html.h"
#include "chat/dice_line.h"
#include "platform/code_page.h"

namespace zv {
namespace {

constexpr std::u16string_view kColourBarMark = u"//flower:";
constexpr std::u16string_view kHidden = u"--神秘人--";
// Colour-bar number n selects text slot 156 + n, for n from 0 to 9.
constexpr int kColourBarSlot = 156;

// The number after the colour-bar mark, read like atoi, held to 0..9.
int ColourBarNumber(std::u16string_view s) {
    std::size_t i = 0;
    while (i < s.size() && (s[i] == u' ' || s[i] == u'\t')) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == u'-' || s[i] == u'+')) negative = s[i++] == u'-';
    int v = 0;
    // Digits stop being read once v reaches 10. "  7x" gives 7, "42" and "123" give 9, "-3" gives
    // 0, and no digits gives 0.
    for (; i < s.size() && s[i] >= u'0' && s[i] <= u'9' && v < 10; ++i) v = v * 10 + (s[i] - u'0');
    if (negative) return 0;
    return v > 9 ? 9 : v;
}

std::u16string ReplaceAll(std::u16string s, std::u16string_view what, std::u16string_view with) {
    // The next search starts after the inserted text, so a replacement that contains `what` is not
    // scanned again.
    for (auto at = s.find(what); at != std::u16string::npos; at = s.find(what, at + with.size()))
        s.replace(at, what.size(), with);
    return s;
}

}  // namespace

std::u16string HeadPictureUrl(std::u16string_view folder, std::u16string_view name) {
    return u"file://" + std::u16string(folder) + u"/Head/" + EscapeChatText(name);
}

std::int32_t CChatRenderer::HeadCategory(const ChatUser& user) {
    // Checks run in priority order: a titled user gets -205 even with rank 800. Levels 0, 16 and
    // 64 all share category -1.
    if (user.userFlags & (kChatFlagLordTitle | kChatFlagPartnerTitle)) return -205;
    if (user.rank == 800) return -203;
    if (user.rank == 544) return -202;
    if (user.level == 0 || user.level == 16 || user.level == 64) return -1;
    return static_cast<std::int32_t>(user.level);
}

std::u16string CChatRenderer::HeadPictureName(std::int32_t category) const {
    const LevelRow* row = c_.levels.Find(category);
    // With no table row the name is empty, and the callers then omit the head image.
    return row ? row->icon1 : std::u16string();
}

std::u16string CChatRenderer::SealPicture(const ChatUser& user) const {
    if (user.sealId == 0) return {};
    return u"<img src=\"file://" + c_.folder + u"/Seal/" + Utf8ToWide(std::to_string(user.sealId)) + u"_2.png\">";
}

bool CChatRenderer::Visible(const ChatUser& user) const {
    // An invisible user is still shown when the own user has the see-invisible privilege over that
    // user's id.
    return (user.userFlags & kChatFlagInvisible) == 0 || room_.OwnHasPrivilegeOver(kActSeeInvisible, user.id);
}

std::u16string CChatRenderer::LineEnd() const {
    return u"<SPAN style=\"FONT-SIZE: 13px\">(" + c_.clock.TimeStamp() + u")</SPAN><BR>";
}

void CChatRenderer::RenderChatLine(const ChatMessage& m) {
    const std::uint32_t ownId = room_.Own().id;
    std::u16string text = ToWide(m.text);
    // The mark may appear anywhere in the text. The whole body is then replaced by the local
    // template, so the sender's other text is dropped, and the template skips the sanitiser.
    const auto mark = text.find(kColourBarMark);
    const bool colourBar = mark != std::u16string::npos;
    if (colourBar) {
        text = c_.texts.Text(kColourBarSlot + ColourBarNumber(std::u16string_view(text).substr(mark + kColourBarMark.size())));
        text = ReplaceAll(std::move(text), u"$$--apppath--$$", c_.folder);
    } else {
        text = SanitizeChatHtml(text);
    }

    // This starts true only for a private line the own user sent or received. Being the sender or
    // the target below also sets it; it then selects the private view and flashes the window.
    bool involvesUser = m.isPrivate && (m.senderId == ownId || m.targetId == ownId);
    std::uint32_t senderId = m.senderId;
    std::optional<ChatUser> sender;
    std::u16string senderName;
    if (m.senderId == 0) {
        senderName = u"大家";
    } else if (m.senderId == ownId) {
        senderName = u"你";
        involvesUser = true;
        sender = room_.FindUser(ownId);
    } else {
        sender = room_.FindUser(m.senderId);
        if (sender && !Visible(*sender)) {
            sender.reset();  // counts as absent from here on, filters included
            senderName = kHidden;
            // The template receives 0 in place of the real id, so the line carries nothing that
            // identifies the hidden sender.
            senderId = 0;
        } else {
            senderName = ToWide(m.senderName);
        }
    }
    std::u16string targetName;
    if (m.targetId == 0) {
        targetName = u"大家";
    } else if (m.targetId == ownId) {
        targetName = u"你";
        involvesUser = true;
    } else {
        targetName = ToWide(m.targetName);
    }
    // Escaping happens after the name is chosen, so the fixed names and the hidden name pass
    // through it as well.
    senderName = EscapeChatText(senderName);
    targetName = EscapeChatText(targetName);

    // The guest shield also drops lines whose sender was not found or was hidden. It applies to
    // the own user's lines too, unlike the view shield below.
    if (c_.env.shiledtmpuserchat && (!sender || sender->level == kGuestLevel)) return;
    // Colour bars always go to the public view, even when they are private or involve the own
    // user.
    const ChatView view = colourBar || !involvesUser ? ChatView::kPublic : ChatView::kPrivate;
    // The own user's lines are shown even in a shielded view.
    if (m.senderId != ownId && Shielded(view)) return;

    const auto decorations = [&](const std::optional<ChatUser>& user, std::u16string& seal, std::u16string& head) {
        if (!user) return;
        seal = SealPicture(*user);
        const std::u16string name = HeadPictureName(HeadCategory(*user));
        if (!name.empty())
            head = u"<IMG align=absbottom hspace=3 vspace=1 src=\"" + HeadPictureUrl(c_.folder, name) + u"\" />";
    };
    std::u16string senderSeal, senderHead, targetSeal, targetHead;
    decorations(sender, senderSeal, senderHead);
    // The target is looked up separately from the sender. A target of 0 (everybody) gets no
    // pictures.
    decorations(m.targetId ? room_.FindUser(m.targetId) : std::nullopt, targetSeal, targetHead);

    const bool whisper = m.isPrivate && !colourBar;
    // Whispers use template 47 and other lines use 26; both receive the same ten arguments.
    const std::u16string head = c_.texts.Format(
        whisper ? 47 : 26, {senderSeal, senderHead, senderId, senderName, senderId, targetSeal, targetHead,
                            m.targetId, targetName, u"悄悄的"});
    const std::u16string line = head + text + LineEnd();
    c_.output.AppendLine(kLineChat, line, view);
    if (involvesUser) c_.output.FlashWindow();
}

void CChatRenderer::RenderAnnouncement(const ChatMessage& m) {
    if (c_.env.hideTempAnnouncements) return;
    const auto sender = room_.FindUser(m.senderId);
    // Only a sender found in another channel is dropped; a sender who is not found is still shown.
    if (sender && sender->channelId != room_.Own().channelId) return;
    c_.output.AppendLine(kLineChat,
                         c_.texts.Format(21, {c_.folder, SanitizeChatHtml(ToWide(m.text)),
                                              EscapeChatText(ToWide(m.senderName)), m.senderId}),
                         ChatView::kPrivate);
}

void CChatRenderer::RenderWelcome(const ChatMessage& m) {
    const auto sender = room_.FindUser(m.senderId);
    if (!sender || Shielded(ChatView::kPrivate)) return;
    // Unlike HeadCategory, this ignores the title flags and does not map levels 0, 16 and 64 to
    // -1.
    const std::int32_t category = sender->rank == 800   ? -203
                                  : sender->rank == 544 ? -202
                                                        : static_cast<std::int32_t>(sender->level);
    const std::u16string name = HeadPictureName(category);
    const std::u16string head =
        name.empty() ? std::u16string() : u"<IMG hspace=\"3\" src=\"" + HeadPictureUrl(c_.folder, name) + u"\">";
    const std::u16string line =
        c_.texts.Format(47, {u"", head, m.senderId, EscapeChatText(ToWide(m.senderName)), m.senderId, u"", u"", 0,
                             u"你", u"悄悄的"}) +
        SanitizeChatHtml(ToWide(m.text)) + LineEnd();
    c_.output.AppendLine(kLineChat, line, ChatView::kPrivate);
}

void CChatRenderer::RenderDice(const ChatMessage& m) {
    const auto sender = room_.FindUser(m.senderId);
    if (!sender) return;
    // A sender who is a guest or registered user gets a system line in place of the roll, and the
    // roll is not shown.
    if (IsGuestOrRegistered(sender->level)) {
        ShowSystemLine(c_, u"对不起游客、注册用户不能骰子功能,请购买VIP!");
        return;
    }
    const auto dice = ParseDice(ToWide(m.text));
    // An unparsable roll is dropped. The public shield applies only to other users' rolls.
    if (!dice || (m.senderId != room_.Own().id && Shielded(ChatView::kPublic))) return;
    std::u16string decoration = SealPicture(*sender);
    const std::u16string name = HeadPictureName(HeadCategory(*sender));
    if (!name.empty()) decoration += u"<IMG hspace=\"3\" src=\"" + HeadPictureUrl(c_.folder, name) + u"\">";
    const std::u16string lineText = FormatText(
        u"%s<FONT face=宋体 color=#2289dd><SPAN style=\"FONT-SIZE: 14px; CURSOR: hand\"><U>%s(%d) </U></SPAN>"
        u"<SPAN style=\"FONT-SIZE: 14px\">扔出了%d点。</SPAN></FONT>",
        {decoration, EscapeChatText(ToWide(m.senderName)), m.senderId,
         static_cast<std::int64_t>(dice->first) + dice->second});
    c_.output.AppendLine(kLineVerbatim, DiceHtml(c_.folder, dice->first, dice->second, lineText, c_.clock.TimeStamp()),
                         ChatView::kPublic);
}

}  // namespace zv
