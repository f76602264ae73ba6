/*
 * Tests the outgoing side of chat: how text is escaped and wrapped by user level, the record a
 * send produces, the order of refusals, the guest speed limit, the guest platform notice, and the
 * welcome, VIP welcome, thanks and auto-reply messages. Each world wires a renderer behind the
 * sender, so a sent line is both recorded in room.sent and shown as rendered text. Tests read back
 * room.sent and the shown lines; a refusal always leaves a system line, which SystemLine rebuilds
 * exactly. The refusal table builds a fresh world per case so that flags, rights and mute times
 * never carry over.
 */
#include "chat/chat_sender.h"

#include <gtest/gtest.h>

#include "chat/chat_renderer.h"
#include "chat_fixture.h"

namespace zv {
namespace {

// The world is kept apart from the gtest fixture so that RefusalsInOrder can construct independent
// copies of it.
struct SenderWorld : test::ChatWorld {
    CChatRenderer renderer{context, room};
    CChatSender sender{context, room, [this](const ChatMessage& m) { renderer.RenderChatLine(m); }};

    // Converts the UTF-16 text to code-page bytes and sends a Normal line. A target of 0 addresses
    // everybody.
    int Send(const char16_t* text, bool isPrivate = false, std::uint32_t target = 0) {
        return sender.SendChat(ChatKind::Normal, isPrivate, target, ToCodePage(text));
    }
    std::u16string SystemLine(std::u16string_view message) const { return u"[sys /zv|" + std::u16string(message) + u"]"; }
};
struct SenderTest : ::testing::Test, SenderWorld {};

TEST_F(SenderTest, FormatsByLevel) {
    env.chatFont.SetFace(u"宋体");
    env.chatFont.heightTwips = 180;
    struct Case {
        std::uint32_t level;
        std::u16string text;
        std::optional<std::u16string> sent;
    } cases[] = {
        {0, u"a<b", u"a&lt;b"},
        {0, u"&&", u"&amp;&amp;"},  // ten characters once escaped: still allowed
        {64, u"&&x", std::nullopt},
        {272, u"a<b", u"<FONT style=\"FONT-FAMILY:宋体;FONT-SIZE:14px; COLOR:#000000\">a&lt;b</FONT>"},
        {272, std::u16string(380, u'x'),
         u"<FONT style=\"FONT-FAMILY:宋体;FONT-SIZE:14px; COLOR:#000000\">" + std::u16string(380, u'x') + u"</FONT>"},
        {272, std::u16string(379, u'x') + u"<", std::nullopt},
    };
    // Lines are cleared per case so that LastLine only reflects this case. Level 0 yields bare
    // escaped text, while level 272 wraps it in FONT with the face, 14px for 180 twips, and black.
    // The limits count escaped characters. At level 0, "&&" becomes 10 characters and passes,
    // while at level 64 "&&x" becomes 11 and is refused. At 272, 380 x's pass, but 379 x's plus
    // "<" become 383 and are refused.
    for (const auto& c : cases) {
        output.lines.clear();
        // An empty result means the text was refused, and the refusal message was shown as a
        // system line.
        const auto bytes = FormatForSending(context, c.level, c.text);
        if (!c.sent) {
            EXPECT_FALSE(bytes) << c.level;
            EXPECT_EQ(LastLine(), SystemLine(u"发送的文字太多，不能超过380个字(游客、注册用户不能超过10个字)，请重新输入!"));
        } else {
            ASSERT_TRUE(bytes) << c.level;
            EXPECT_EQ(ToWide(*bytes), *c.sent);
        }
    }
}

TEST_F(SenderTest, FillsTheRecordAndShowsTheOwnLineOnce) {
    room.Add(7, "bob");
    ASSERT_EQ(Send(u"hi", true, 7), kChatSent);
    ASSERT_EQ(room.sent.size(), 1u);
    const ChatMessage& m = room.sent[0];
    // Room 501, sender 1000, name "me" and level 272 are the world's own-user defaults. The record
    // is filled from them, and the target name is taken from the room list.
    EXPECT_EQ(m.roomId, 501u);
    EXPECT_EQ(m.senderId, 1000u);
    EXPECT_EQ(m.targetId, 7u);
    EXPECT_EQ(m.targetName, "bob");
    EXPECT_EQ(m.senderName, "me");
    EXPECT_EQ(m.senderLevel, 272u);
    EXPECT_TRUE(m.isPrivate);
    EXPECT_EQ(m.text, "hi");
    // A whisper from the own user is shown once, and only in view 2.
    ASSERT_EQ(Shown(2).size(), 1u);  // whisper from the own user: private view
    EXPECT_NE(Shown(2)[0].find(u"[whisper"), std::u16string::npos);

    // A private line addressed to everybody (0) is sent as public rather than refused.
    EXPECT_EQ(sender.SendChat(ChatKind::Normal, true, 0, "x"), kChatSent);
    EXPECT_FALSE(room.sent.back().isPrivate) << "everybody as addressee makes it public";
    EXPECT_EQ(sender.SendChat(ChatKind::Normal, false, 99, "x"), kChatNoAddressee);
    // Text whose first byte is NUL counts as empty, although the string holds two bytes.
    EXPECT_EQ(sender.SendChat(ChatKind::Normal, false, 0, std::string("\0x", 2)), kChatNoText);
}

// In each case user 7 is added after setUp. A closed-whisper room refuses a private line with
// kChatNoText but lets a public line through. Dice lines still get the length check, and 761 bytes
// is one more than twice 380. The mute window is inclusive: a start up to 300 s in the past, or
// any start in the future, still mutes, while 301 s ago passes. Dice lines are not muted.
TEST_F(SenderTest, RefusalsInOrder) {
    struct Case {
        const char* what;
        std::function<void(SenderWorld&)> setUp;
        ChatKind kind;
        bool isPrivate;
        std::string text;
        int result;
        std::u16string message;
    } cases[] = {
        {"whispers closed", [](SenderWorld& t) { t.room.roomFlags = kRoomWhispersClosed; }, ChatKind::Normal, true, "x",
         kChatNoText, u"房间关闭了悄悄话功能!"},
        {"too many bytes", [](SenderWorld&) {}, ChatKind::Dice, false, std::string(761, 'x'), kChatTooLong,
         u"发送的字数太多,超过了380字(游客、注册用户不能超过10个字),请重新输入!"},
        {"no right to chat", [](SenderWorld& t) { t.room.rights.clear(); }, ChatKind::Announcement, false, "x",
         kChatRefused, u"对不起,没有权限使用,如果是游客,赶紧注册一个会员账号再进来玩吧!"},
        {"muted now", [](SenderWorld& t) { t.env.time = static_cast<std::int32_t>(t.clock.now); }, ChatKind::Normal,
         false, "x", kChatMuted, u"你被禁言了，请耐心等待5分钟!"},
        {"muted 300 s ago", [](SenderWorld& t) { t.env.time = static_cast<std::int32_t>(t.clock.now - 300); },
         ChatKind::Normal, false, "x", kChatMuted, u"你被禁言了，请耐心等待5分钟!"},
        {"muted in the future", [](SenderWorld& t) { t.env.time = static_cast<std::int32_t>(t.clock.now + 50); },
         ChatKind::Normal, false, "x", kChatMuted, u"你被禁言了，请耐心等待5分钟!"},
        {"mute over at 301 s", [](SenderWorld& t) { t.env.time = static_cast<std::int32_t>(t.clock.now - 301); },
         ChatKind::Normal, false, "x", kChatSent, u""},
        {"dice pass the mute", [](SenderWorld& t) { t.env.time = static_cast<std::int32_t>(t.clock.now); },
         ChatKind::Dice, false, "1,2", kChatSent, u""},
        {"whispers closed, ordinary line passes", [](SenderWorld& t) { t.room.roomFlags = kRoomWhispersClosed; },
         ChatKind::Normal, false, "x", kChatSent, u""},
    };
    for (const auto& c : cases) {
        SenderWorld t;
        c.setUp(t);
        t.room.Add(7, "bob");
        EXPECT_EQ(t.sender.SendChat(c.kind, c.isPrivate, 7, c.text), c.result) << c.what;
        // A sent line leaves exactly one record. A refused one leaves none, and its last shown
        // line is the expected system message.
        if (c.result == kChatSent) {
            EXPECT_EQ(t.room.sent.size(), 1u) << c.what;
        } else {
            EXPECT_TRUE(t.room.sent.empty()) << c.what;
            EXPECT_EQ(t.LastLine(), t.SystemLine(c.message)) << c.what;
        }
    }
}

// The level 0 guest's next line must wait 20 s from the last accepted line. The refusal at +19
// does not restart the wait, so "c" at +20 passes. With kChatFlagMayChatFast, two lines in the
// same second both pass.
TEST_F(SenderTest, GuestsWaitTwentySecondsUnlessFlagged) {
    room.SetOwn({.id = 1000, .level = 0, .nickname = "guest"});
    EXPECT_EQ(Send(u"a"), kChatSent);
    clock.now += 19;
    EXPECT_EQ(Send(u"b"), kChatRefused);
    EXPECT_EQ(LastLine(), SystemLine(u"你说话的太快,请坐下来休息会儿,升级VIP后可以畅所欲言!"));
    clock.now += 1;
    EXPECT_EQ(Send(u"c"), kChatSent);

    room.SetOwn({.id = 1000, .level = 0, .userFlags = kChatFlagMayChatFast, .nickname = "guest"});
    EXPECT_EQ(Send(u"d"), kChatSent);
    EXPECT_EQ(Send(u"e"), kChatSent);
}

TEST_F(SenderTest, AGuestInAClientWithPlatformsIsToldWhereHeIs) {
    struct Entries {
        // Destroying the registry when the scope ends removes the added platform, even when an
        // assertion returns early, so it cannot leak into other tests.
        ~Entries() { PlatformRegistry::Destroy(); }
    } entries;
    context.currentPlatformId = 7;
    // The platform name holds angle brackets, which must reach the notice escaped as &lt; and
    // &gt;.
    PlatformRegistry::Get().Add({7, u"网通<线路>", "line2.ini"});
    // Collects the lines in view 2 that contain the guest-status phrase. It is rerun after each
    // send, so it counts all notices so far.
    auto notices = [&] {
        std::vector<std::u16string> found;
        for (const std::u16string& line : Shown(2))
            if (line.find(u"游客身份") != std::u16string::npos) found.push_back(line);
        return found;
    };
    room.SetOwn({.id = 1000, .level = 64, .nickname = "member"});
    EXPECT_EQ(Send(u"a"), kChatSent);
    EXPECT_TRUE(notices().empty()) << "members get no notice";

    room.SetOwn({.id = 1000, .level = 0, .nickname = "guest"});
    // The notice is added beside the line instead of stopping it, and exactly one notice appears.
    EXPECT_EQ(Send(u"b"), kChatSent) << "the notice does not stop the line";
    ASSERT_EQ(notices().size(), 1u);
    EXPECT_NE(notices()[0].find(u"你现在是以游客身份进入的《veze》的[网通&lt;线路&gt;] 测试房间(501)房间,"
                                u"请以veze身份进行登录。&nbsp&nbsp</SPAN><BR>"),
              std::u16string::npos)
        << WideToUtf8(notices()[0]);
}

TEST_F(SenderTest, WelcomeTextGoesToTheNewcomer) {
    env.welcome = true;
    env.welcomeText = u"欢迎光临本房间";
    room.Add(7, "bob");
    sender.SendWelcome(7);
    // At level 1040, one welcome goes to user 7 as kind 2, private, with the text unchanged. User
    // 8 is not in the room and is skipped. A one-character text falls under the five-character
    // minimum and is not sent.
    EXPECT_TRUE(room.sent.empty()) << "level 272 holds no rank";
    room.SetOwn({.id = 1000, .level = 1040, .nickname = "me"});
    room.Add(7, "bob");
    sender.SendWelcome(7);
    sender.SendWelcome(8);  // not in the list
    ASSERT_EQ(room.sent.size(), 1u);
    EXPECT_EQ(room.sent[0].kind, 2);
    EXPECT_TRUE(room.sent[0].isPrivate);
    EXPECT_EQ(room.sent[0].targetName, "bob");
    EXPECT_EQ(ToWide(room.sent[0].text), u"欢迎光临本房间");
    env.welcomeText = u"短";
    sender.SendWelcome(7);
    EXPECT_EQ(room.sent.size(), 1u) << "four characters or fewer are not sent";
}

TEST_F(SenderTest, VipWelcomeAndThanks) {
    room.Add(7, "<b>bob</b>", 272);
    room.Add(8, "ann", 300);
    sender.SendVipWelcome(7);
    // Without the VIP-welcome right nothing is sent. With the right, level 300 is still not
    // welcomed while 272 is. The welcome is kind 1, and its nickname is escaped inside the
    // bracketed form.
    EXPECT_TRUE(room.sent.empty()) << "needs action 15";
    room.rights.insert(kActVipWelcome);
    sender.SendVipWelcome(8);  // a level that is not welcomed
    sender.SendVipWelcome(7);
    ASSERT_EQ(room.sent.size(), 1u);
    EXPECT_EQ(room.sent[0].kind, 1);
    EXPECT_EQ(ToWide(room.sent[0].text), u"[vip VIP|&lt;b&gt;bob&lt;/b&gt;|7]");

    // User 9 is unknown, so the thanks line carries a placeholder name. A gift with no catalogue
    // name (nullopt) sends nothing.
    sender.SendThanks(9, u"玫瑰", 3);
    ASSERT_EQ(room.sent.size(), 2u);
    EXPECT_EQ(ToWide(room.sent[1].text), u"[thanks |--神秘人--||3|玫瑰]");
    sender.SendThanks(7, std::nullopt, 3);
    EXPECT_EQ(room.sent.size(), 2u) << "a gift outside the catalogue";
}

TEST_F(SenderTest, AutoReplyAnswersOrdinaryLinesToTheOwnUser) {
    env.reply = true;
    env.autoReplyText = u"我现在不在，稍后回复";
    room.Add(7, "bob");
    ChatMessage in{.senderId = 7, .targetId = 1000, .kind = 0};
    // An ordinary line (kind 0) to own id 1000 gets one private kind 11 reply, sent back to its
    // sender. An incoming kind 11 line gets no reply, and neither does a line addressed to
    // everybody (target 0).
    sender.AutoReply(in);
    ASSERT_EQ(room.sent.size(), 1u);
    EXPECT_EQ(room.sent[0].kind, 11);
    EXPECT_TRUE(room.sent[0].isPrivate);
    EXPECT_EQ(room.sent[0].targetId, 7u);
    in.kind = 11;
    sender.AutoReply(in);
    in.kind = 0;
    in.targetId = 0;
    sender.AutoReply(in);
    EXPECT_EQ(room.sent.size(), 1u);
}

}  // namespace
}  // namespace zv
