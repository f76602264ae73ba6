/*
 * Turns the own user's chat requests into ChatMessage records for the room. SendChat checks text,
 * room switches, length, rights, speed and mute in that order, then fills a message from the own
 * user and the addressee and hands it to IChatRoom::SendChatMessage. The welcome, VIP welcome,
 * thanks and auto-reply paths build their text from settings or the text table, and either pass it
 * through SendChat or repeat part of its checks themselves. The only state is lastRoomChatTime_,
 * which any call reaching CheckRightsAndSpeed may update. FormatForSending is a free helper that
 * escapes, length-checks and font-wraps a typed text.
 */
#include "chat/chat_sender.h"

#include <algorithm>
#include <array>

#include "chat/chat_font_wrap.h"
#include "chat/chat_html.h"
#include "chat/guest_notice.h"
#include "platform/code_page.h"

namespace zv {
namespace {

// Shown whenever the code-page bytes of a text exceed kMaxChatTextBytes, by SendChat and
// SendWelcome alike.
constexpr std::u16string_view kTooManyBytes = u"发送的字数太多,超过了380字(游客、注册用户不能超过10个字),请重新输入!";
// Levels that get a VIP welcome keyed by their own level; any other level without a title flag
// gets none.
constexpr std::array<std::uint32_t, 12> kWelcomedLevels = {272, 528, 784, 1040, 1088, 1296, 1344, 1552, 1600, 1856,
                                                           2112, 2368};

// Without a NUL the whole view is kept, so a buffer padded with zeros and a plain string behave
// the same.
std::string_view UpToNul(std::string_view s) { return s.substr(0, s.find('\0')); }

}  // namespace

std::optional<std::string> FormatForSending(const ChatContext& c, std::uint32_t ownLevel, std::u16string_view text) {
    const std::u16string escaped = EscapeChatText(text);
    // The limit counts UTF-16 units after escaping, so markup characters that escaping lengthens
    // count more than once: for example, 11 units for a guest (level 0) or a registered user
    // (level 64) are refused, while 380 pass for anyone else.
    const std::size_t limit = IsGuestOrRegistered(ownLevel) ? 10 : 380;
    if (escaped.size() > limit) {
        ShowSystemLine(c, u"发送的文字太多，不能超过380个字(游客、注册用户不能超过10个字)，请重新输入!");
        return std::nullopt;
    }
    // Guests and registered users send plain escaped text; only higher levels get the chat font
    // wrapped around it.
    if (IsGuestOrRegistered(ownLevel)) return ToCodePage(escaped);
    return ToCodePage(WrapChatFont(escaped, c.env.chatFont));
}

bool CChatSender::GuestNoticeDue() const {
    // The notice needs a platform list to name the platform, so without entries it is never shown.
    return c_.platforms.HasEntries() && room_.Own().level == kGuestLevel;
}

void CChatSender::ShowGuestNotice() {
    // The notice goes to the private view only, so only the own user sees it; the notice text is
    // escaped, while the icon path and span markup are inserted as is.
    c_.output.AppendLine(
        kLineChat,
        u"<IMG align=absbottom hspace=3 src=\"" + c_.folder +
            u"/Skin/room/ts.png\"><SPAN style=\"font-family: 微软雅黑; FONT-SIZE: 14px; COLOR:#008000\">" +
            EscapeChatText(GuestNoticeText(c_.platforms.Lookup(c_.currentPlatformId).name, room_.RoomName(),
                                           room_.RoomId())) +
            u"&nbsp&nbsp</SPAN><BR>",
        ChatView::kPrivate);
}

int CChatSender::CheckRightsAndSpeed() {
    if (!room_.OwnHasPrivilege(kActChat)) {
        ShowSystemLine(c_, u"对不起,没有权限使用,如果是游客,赶紧注册一个会员账号再进来玩吧!");
        return kChatRefused;
    }
    const std::int64_t now = c_.clock.Now();
    const ChatUser& own = room_.Own();
    // Only guests without the fast-chat flag are throttled, at one accepted line per 20 seconds;
    // the time is stored before the mute check, so a refused muted line still restarts the
    // 20-second wait.
    if (own.level == kGuestLevel && (own.userFlags & kChatFlagMayChatFast) == 0) {
        if (now - lastRoomChatTime_ < 20) {
            ShowSystemLine(c_, u"你说话的太快,请坐下来休息会儿,升级VIP后可以畅所欲言!");
            return kChatRefused;
        }
        lastRoomChatTime_ = now;
    }
    // env.time marks the start of a mute: every line within 300 seconds of it is refused with
    // kChatMuted.
    if (now - c_.env.time <= 300) {
        ShowSystemLine(c_, u"你被禁言了，请耐心等待5分钟!");
        return kChatMuted;
    }
    return kChatSent;
}

ChatMessage CChatSender::NewMessage(ChatKind kind, bool isPrivate) const {
    ChatMessage m;
    m.roomId = room_.RoomId();
    m.senderId = room_.Own().id;
    m.kind = static_cast<std::uint8_t>(kind);
    m.isPrivate = isPrivate;
    m.senderName = room_.Own().nickname;
    m.senderLevel = room_.Own().level;
    return m;
}

int CChatSender::SendChat(ChatKind kind, bool isPrivate, std::uint32_t targetId, std::string_view text) {
    // Cutting at the NUL comes first, so a text that starts with NUL counts as empty.
    text = UpToNul(text);
    if (text.empty()) return kChatNoText;
    // The guest notice appears before the remaining checks, so a guest sees it even when the line
    // is then refused.
    if (GuestNoticeDue()) ShowGuestNotice();
    // Only ordinary whispers are stopped by the room switch; a private auto-reply or welcome still
    // goes out.
    if (kind == ChatKind::Normal && isPrivate && (room_.RoomFlags() & kRoomWhispersClosed) != 0) {
        ShowSystemLine(c_, u"房间关闭了悄悄话功能!");
        return kChatNoText;
    }
    if (text.size() > kMaxChatTextBytes) {
        ShowSystemLine(c_, kTooManyBytes);
        return kChatTooLong;
    }
    // Welcome and AutoReply kinds skip rights, speed and mute, which keeps automatic messages
    // flowing while the own user is muted.
    if (kind == ChatKind::Normal || kind == ChatKind::Announcement) {
        if (const int refused = CheckRightsAndSpeed(); refused != kChatSent) return refused;
    }
    ChatMessage m = NewMessage(kind, isPrivate);
    // Without an addressee the line is forced public even when isPrivate was asked for.
    if (targetId == 0) {
        m.isPrivate = false;
    } else {
        const auto target = room_.FindUser(targetId);
        // An addressee who has left ends the call before anything is sent.
        if (!target) return kChatNoAddressee;
        m.targetId = targetId;
        m.targetName = target->nickname;
    }
    m.text = text;
    room_.SendChatMessage(m);
    // Only ordinary lines are echoed locally, because the server does not send the own line back.
    if (kind == ChatKind::Normal && showOwnLine_) showOwnLine_(m);
    return kChatSent;
}

void CChatSender::SendWelcome(std::uint32_t newcomerId) {
    const ChatUser& own = room_.Own();
    // Besides the room ranks, three level codes may also send welcomes.
    const bool entitled =
        room_.OwnHoldsRoomRank() || own.level == 1040 || own.level == 1296 || own.level == 1552;
    // A welcome text of four units or fewer counts as unset, as in AutoReply.
    if (!c_.env.welcome || c_.env.welcomeText.size() <= 4 || !entitled) return;
    const std::string text = ToCodePage(c_.env.welcomeText);
    if (text.size() > kMaxChatTextBytes) {
        ShowSystemLine(c_, kTooManyBytes);
        return;
    }
    // A welcome with a newcomer is a private line to him; newcomerId 0 gives a public one.
    ChatMessage m = NewMessage(ChatKind::Welcome, newcomerId != 0);
    if (newcomerId != 0) {
        const auto newcomer = room_.FindUser(newcomerId);
        if (!newcomer) return;
        m.targetId = newcomerId;
        m.targetName = newcomer->nickname;
    }
    if (GuestNoticeDue()) ShowGuestNotice();
    m.text = text;
    room_.SendChatMessage(m);
}

void CChatSender::SendVipWelcome(std::uint32_t userId) {
    const auto user = room_.FindUser(userId);
    if (!user || !room_.OwnHasPrivilege(kActVipWelcome)) return;
    std::int32_t category;
    // The lord title wins over the partner title, and both win over the level, so a titled user is
    // always looked up under -205 or -206.
    if (user->userFlags & kChatFlagLordTitle) category = -205;
    else if (user->userFlags & kChatFlagPartnerTitle) category = -206;
    else if (std::ranges::find(kWelcomedLevels, user->level) != kWelcomedLevels.end())
        category = static_cast<std::int32_t>(user->level);
    else return;
    // A category missing from the level table sends nothing rather than a line without a name.
    const LevelRow* row = c_.levels.Find(category);
    if (!row) return;
    const std::u16string text = c_.texts.Format(40, {row->name, EscapeChatText(ToWide(user->nickname)), user->id});
    // Sent as a public announcement through SendChat, so it is subject to the length, rights,
    // speed and mute checks there.
    SendChat(ChatKind::Announcement, false, 0, ToCodePage(text));
}

void CChatSender::SendThanks(std::uint32_t userId, std::optional<std::u16string> giftName, std::uint32_t count) {
    if (!room_.OwnHasPrivilege(kActVipWelcome) || !giftName) return;
    const auto user = room_.FindUser(userId);
    const std::u16string name = user ? EscapeChatText(ToWide(user->nickname)) : u"--神秘人--";
    // Both id slots of text 42 get the same argument, so a departed user shows an empty id twice
    // next to the placeholder name.
    const TextArg shownId = user ? TextArg(userId) : TextArg(u"");  // a user who left gives no id
    const std::u16string text = c_.texts.Format(42, {shownId, name, shownId, count, *giftName});
    const std::string bytes = ToCodePage(text);
    if (GuestNoticeDue()) ShowGuestNotice();
    // The length check runs before CheckRightsAndSpeed, so an oversized text never touches the
    // guest's speed time.
    if (bytes.size() > kMaxChatTextBytes || CheckRightsAndSpeed() != kChatSent) return;
    ChatMessage m = NewMessage(ChatKind::Announcement, false);
    m.text = bytes;
    room_.SendChatMessage(m);
}

void CChatSender::AutoReply(const ChatMessage& incoming) {
    // The incoming kind must be Normal, and an auto-reply goes out as AutoReply, so two clients
    // that both auto-reply cannot answer each other endlessly.
    if (!incoming.Is(ChatKind::Normal) || incoming.senderId == 0 || incoming.targetId != room_.Own().id) return;
    // Guests and registered users never auto-reply, whatever the settings say.
    if (IsGuestOrRegistered(room_.Own().level) || !c_.env.reply || c_.env.autoReplyText.size() <= 4) return;
    SendChat(ChatKind::AutoReply, true, incoming.senderId, ToCodePage(c_.env.autoReplyText));
}

}  // namespace zv
