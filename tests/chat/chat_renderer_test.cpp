/*
 * Tests how incoming messages are shown. Receive passes each message through DispatchChat, which
 * applies the display switches and filters, picks a view and a template slot, and writes through
 * CChatRenderer into the recorded output. The sender's callback renders own lines through the same
 * renderer, so echoes, refusals and the templates that print their arguments can be checked line
 * by line.
 */
#include "chat/chat_renderer.h"

#include <gtest/gtest.h>

#include "chat/broadcast_lines.h"
#include "chat/chat_dispatch.h"
#include "chat/chat_sender.h"
#include "chat/dice_line.h"
#include "chat_fixture.h"

namespace zv {
namespace {

struct RendererTest : ::testing::Test, test::ChatWorld {
    CChatRenderer renderer{context, room};
    CChatSender sender{context, room, [this](const ChatMessage& m) { renderer.RenderChatLine(m); }};

    RendererTest() {
        // Level 300 has no row in the level table, so these users' lines carry no head picture
        // until a test changes their level or rank.
        room.Add(7, "bob", 300);  // a level without a row: no head picture
        room.Add(8, "ann", 300);
        room.SetOwn({.id = 1000, .level = 300, .nickname = "me"});
    }
    void Receive(ChatMessage m) { DispatchChat(context, room, renderer, sender, std::move(m)); }
    // Sender and target names follow from ids 7 and 8; any other sender is "x" and any other
    // target has no name.
    static ChatMessage Line(std::uint32_t from, std::uint32_t to, const char16_t* text, bool isPrivate = false,
                            ChatKind kind = ChatKind::Normal) {
        ChatMessage m{.senderId = from, .targetId = to, .kind = static_cast<std::uint8_t>(kind), .isPrivate = isPrivate};
        m.senderName = from == 7 ? "bob" : from == 8 ? "ann" : "x";
        m.targetName = to == 7 ? "bob" : to == 8 ? "ann" : "";
        m.text = ToCodePage(text);
        return m;
    }
};

// A line to the own user (1000) goes to view 2 and flashes the window; the rest go to view 1
// without flashing. Colour bars always use view 1, drop the text before "//flower:", and clamp the
// number, so 12 gives bar 9 and -3 gives bar 0 with the folder substituted. Names are escaped and
// text is sanitized.
TEST_F(RendererTest, ViewAndTemplateByWhoIsInvolved) {
    struct Case {
        const char* what;
        ChatMessage m;
        int view;
        std::u16string line;
    } cases[] = {
        {"whisper to me", Line(7, 1000, u"hi", true), 2,
         u"[whisper ||7|bob|7|||1000|你|悄悄的]hi<SPAN style=\"FONT-SIZE: 13px\">(12:34:56)</SPAN><BR>"},
        {"whisper between others", Line(7, 8, u"hi", true), 1,
         u"[whisper ||7|bob|7|||8|ann|悄悄的]hi<SPAN style=\"FONT-SIZE: 13px\">(12:34:56)</SPAN><BR>"},
        {"public line to me", Line(7, 1000, u"hi"), 2,
         u"[say ||7|bob|7|||1000|你]hi<SPAN style=\"FONT-SIZE: 13px\">(12:34:56)</SPAN><BR>"},
        {"public line to everybody", Line(7, 0, u"hi"), 1,
         u"[say ||7|bob|7|||0|大家]hi<SPAN style=\"FONT-SIZE: 13px\">(12:34:56)</SPAN><BR>"},
        {"colour bar 12 is bar 9, text before dropped", Line(7, 1000, u"abc//flower:12", false, ChatKind::ColourBar), 1,
         u"[say ||7|bob|7|||1000|你][bar9]<SPAN style=\"FONT-SIZE: 13px\">(12:34:56)</SPAN><BR>"},
        {"colour bar -3 is bar 0 with the folder", Line(7, 0, u"//flower:-3", false, ChatKind::ColourBar), 1,
         u"[say ||7|bob|7|||0|大家][bar0 /zv]<SPAN style=\"FONT-SIZE: 13px\">(12:34:56)</SPAN><BR>"},
        {"hostile text and name", [] {
             auto m = Line(9, 0, u"<script>x()</script><b>ok</b>");
             m.senderName = "<img src=x>";
             return m;
         }(), 1,
         u"[say ||9|&lt;img src=x&gt;|9|||0|大家]&lt;script&gt;x()&lt;/script&gt;<b>ok</b>"
         u"<SPAN style=\"FONT-SIZE: 13px\">(12:34:56)</SPAN><BR>"},
    };
    for (auto& c : cases) {
        output.lines.clear();
        output.flashes = 0;
        Receive(c.m);
        ASSERT_EQ(output.lines.size(), 1u) << c.what;
        EXPECT_EQ(output.lines[0].view, c.view) << c.what;
        EXPECT_EQ(output.lines[0].html, c.line) << c.what;
        EXPECT_EQ(output.flashes, c.m.targetId == 1000 ? 1 : 0) << c.what;
    }
}

// A seal id adds Seal/3_2.png, and rank 800 gives bob the owner.png head. An invisible sender is
// shown with a placeholder name and id 0, unless the own user has privilege over it; then the real
// name and its level's picture appear.
TEST_F(RendererTest, DecorationsAndHiddenSenders) {
    room.users[7].sealId = 3;
    room.users[7].rank = 800;
    room.users[8].level = 272;
    room.users[8].userFlags = kChatFlagInvisible;
    Receive(Line(7, 0, u"hi"));
    // Only a prefix is compared, so the rest of the line does not matter here.
    EXPECT_EQ(LastLine().substr(0, 120),
              std::u16string(u"[say <img src=\"file:///zv/Seal/3_2.png\">|<IMG align=absbottom hspace=3 vspace=1 "
                             u"src=\"file:///zv/Head/owner.png\" />|7|bob|7|||0|大家]hi")
                  .substr(0, 120));
    Receive(Line(8, 0, u"boo"));
    EXPECT_EQ(LastLine().substr(0, 29), u"[say ||0|--神秘人--|0|||0|大家]boo");
    room.seeThrough.insert(8);
    Receive(Line(8, 0, u"boo"));
    EXPECT_EQ(LastLine().substr(0, 93),
              u"[say |<IMG align=absbottom hspace=3 vspace=1 src=\"file:///zv/Head/vip.png\" />|8|ann|8|||0|大家]");
}

// The own line is rendered once, when sent. The server's echo of the same message adds nothing,
// auto-replies are dropped while hideautoreply is set, and an unknown kind (9) is ignored.
TEST_F(RendererTest, OwnLineRenderedOnceAndAutoReplyHidden) {
    ASSERT_EQ(sender.SendChat(ChatKind::Normal, false, 0, "hello"), kChatSent);
    ASSERT_EQ(output.lines.size(), 1u);
    EXPECT_EQ(output.lines[0].view, 2);
    EXPECT_NE(output.lines[0].html.find(u"|你|"), std::u16string::npos);
    Receive(room.sent[0]);  // the server relays it back
    EXPECT_EQ(output.lines.size(), 1u);

    env.hideautoreply = true;
    Receive(Line(7, 1000, u"auto", true, ChatKind::AutoReply));
    Receive(Line(7, 0, u"unknown kind", false, static_cast<ChatKind>(9)));
    EXPECT_EQ(output.lines.size(), 1u);
}

// With the guest filter on, lines from level-0 users and from senders no longer in the room are
// both hidden.
TEST_F(RendererTest, GuestFilterHidesGuestsAndUsersWhoLeft) {
    env.shiledtmpuserchat = true;
    room.Add(5, "guest", 0);
    Receive(Line(5, 0, u"a"));
    Receive(Line(42, 0, u"b"));  // already left
    EXPECT_TRUE(output.lines.empty());
    Receive(Line(7, 0, u"c"));
    EXPECT_EQ(output.lines.size(), 1u);
}

// Each case resets the environment and turns on one switch through the member pointer. The public
// switch hides other users' public lines, colour bars and dice but not lines to the own user. The
// private switch hides lines to the own user, including whispers and welcomes. The system switch
// hides notices.
TEST_F(RendererTest, DisplaySwitchesHideOtherUsersLinesOfTheirViewAndTheSystemsNotices) {
    const struct {
        bool UserEnv::*setting;
        ChatMessage m;
        bool shown;
    } cases[] = {
        {&UserEnv::shiledpublicchat, Line(7, 0, u"public"), false},
        {&UserEnv::shiledpublicchat, Line(7, 0, u"//flower:1", false, ChatKind::ColourBar), false},
        {&UserEnv::shiledpublicchat, Line(7, 0, u"3,4", false, ChatKind::Dice), false},
        {&UserEnv::shiledpublicchat, Line(7, 1000, u"to me"), true},
        {&UserEnv::shiledprivatechat, Line(7, 1000, u"to me"), false},
        {&UserEnv::shiledprivatechat, Line(7, 1000, u"whisper", true), false},
        {&UserEnv::shiledprivatechat, Line(7, 1000, u"welcome", true, ChatKind::Welcome), false},
        {&UserEnv::shiledprivatechat, Line(7, 0, u"public"), true},
        {&UserEnv::hideSystemLines, Line(0, 0, u"停服", false, ChatKind::Notice), false},
        {&UserEnv::hideSystemLines, Line(7, 0, u"public"), true},
    };
    room.users[7].level = 272;
    for (const auto& c : cases) {
        env = UserEnv{};
        env.*c.setting = true;
        output.lines.clear();
        Receive(c.m);
        EXPECT_EQ(output.lines.size(), c.shown ? 1u : 0u) << WideToUtf8(ToWide(c.m.text));
    }
    env = UserEnv{};
    env.hideSystemLines = true;
    output.lines.clear();
    RenderBroadcastEvent(context, 1, "hi");
    EXPECT_TRUE(output.lines.empty());
    env.shiledprivatechat = true;  // the own lines stay, and so do the refusals
    ASSERT_EQ(sender.SendChat(ChatKind::Normal, false, 0, "hello"), kChatSent);
    room.roomFlags = kRoomWhispersClosed;
    sender.SendChat(ChatKind::Normal, true, 7, "psst");
    EXPECT_EQ(output.lines.size(), 2u);
}

// Announcements from a user in another channel (ann, channel 2) are dropped, and the text is
// sanitized. hideTempAnnouncements drops them all. A welcome uses the whisper slot with its own
// head-picture markup.
TEST_F(RendererTest, AnnouncementsWelcomesAndDice) {
    room.users[8].channelId = 2;
    Receive(Line(7, 0, u"<i>开会</i><iframe>", false, ChatKind::Announcement));
    Receive(Line(8, 0, u"other channel", false, ChatKind::Announcement));
    ASSERT_EQ(output.lines.size(), 1u);
    EXPECT_EQ(LastLine(), u"[ann /zv|<i>开会</i>&lt;iframe&gt;|bob|7]");
    env.hideTempAnnouncements = true;
    Receive(Line(7, 0, u"x", false, ChatKind::Announcement));
    EXPECT_EQ(output.lines.size(), 1u);

    room.users[7].level = 272;
    Receive(Line(7, 1000, u"welcome!", true, ChatKind::Welcome));
    EXPECT_EQ(LastLine(), u"[whisper |<IMG hspace=\"3\" src=\"file:///zv/Head/vip.png\">|7|bob|7|||0|你|悄悄的]welcome!"
                          u"<SPAN style=\"FONT-SIZE: 13px\">(12:34:56)</SPAN><BR>");

    output.lines.clear();
    // A dice line is verbatim HTML in view 1 with the sum (3+4=7) and one picture per face.
    // Malformed texts and absent senders are dropped. A level-64 sender gets a system refusal
    // instead.
    Receive(Line(7, 0, u"3,4", false, ChatKind::Dice));
    ASSERT_EQ(output.lines.size(), 1u);
    EXPECT_EQ(output.lines[0].kind, kLineVerbatim);
    EXPECT_EQ(output.lines[0].view, 1);
    EXPECT_NE(LastLine().find(u"<U>bob(7) </U></SPAN><SPAN style=\"FONT-SIZE: 14px\">扔出了7点。"), std::u16string::npos);
    EXPECT_NE(LastLine().find(u"file:///zv/items/dice/3.png"), std::u16string::npos);
    EXPECT_NE(LastLine().find(u"file:///zv/items/dice/4.png"), std::u16string::npos);
    for (const char16_t* bad : {u"0,3", u",3", u"3", u"3,x", u"3,-1", u""}) Receive(Line(7, 0, bad, false, ChatKind::Dice));
    Receive(Line(42, 0, u"3,4", false, ChatKind::Dice));
    EXPECT_EQ(output.lines.size(), 1u);
    room.users[8].level = 64;
    Receive(Line(8, 0, u"3,4", false, ChatKind::Dice));
    EXPECT_EQ(LastLine(), u"[sys /zv|对不起游客、注册用户不能骰子功能,请购买VIP!]");
}

// Any two positive numbers separated by one comma are accepted, with no upper limit of 6. Zero,
// missing or extra parts, spaces and numbers that overflow are rejected.
TEST(ParseDice, Table) {
    EXPECT_EQ(ParseDice(u"1,6"), std::pair(1, 6));
    EXPECT_EQ(ParseDice(u"12,3"), std::pair(12, 3));
    for (const char16_t* bad : {u"0,1", u"1,0", u",1", u"1,", u"1;2", u" 1,2", u"1,2,3", u"99999999999,1"})
        EXPECT_FALSE(ParseDice(bad)) << std::string(bad, bad + std::char_traits<char16_t>::length(bad));
}

// Room broadcasts use the bc slot in view 3 with the level's second picture and the room id, and
// small speakers use the speaker slot. A sender level with no row is not shown. In notices every
// tag is escaped. Broadcast event 1 cuts its text at the first NUL, and event 2 adds no line.
TEST_F(RendererTest, BroadcastLines) {
    ChatMessage m = Line(7, 0, u"<b>大家好</b><script>", false, ChatKind::RoomBroadcast);
    m.roomId = 501;
    m.senderLevel = 272;
    Receive(m);
    EXPECT_EQ(LastLine(), u"[bc /zv|/zv|vip2.png|501|bob|7|<b>大家好</b>&lt;script&gt;]");
    EXPECT_EQ(output.lines.back().view, 3);
    m.kind = static_cast<std::uint8_t>(ChatKind::SmallSpeaker);
    Receive(m);
    EXPECT_EQ(LastLine(), u"[speaker /zv|当前平台|/zv|vip2.png|501|bob|7|<b>大家好</b>&lt;script&gt;]");
    m.senderLevel = 999;  // no level row: not shown
    Receive(m);
    EXPECT_EQ(output.lines.size(), 2u);
    Receive(Line(0, 0, u"停服<a href=x>通知</a>", false, ChatKind::Notice));
    EXPECT_EQ(LastLine(), u"[notice /zv|停服&lt;a href=x&gt;通知&lt;/a&gt;]");
    RenderBroadcastEvent(context, 1, std::string("hi\0junk", 7));
    EXPECT_EQ(LastLine(), u"[event /zv|hi]");
    RenderBroadcastEvent(context, 2, "no");
    EXPECT_EQ(output.lines.size(), 4u);
}

}  // namespace
}  // namespace zv
