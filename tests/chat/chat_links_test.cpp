/*
 * Tests ParseChatLink, which maps a clicked URL to an action with an id and, for thanks links, a
 * gift and count. It also tests CWndBroadcastEdit's send path. That path checks rights and coin
 * balance by mode, wraps the text with the speaker or chat font depending on the sender's rights,
 * and limits the escaped length, showing refusals as dialog boxes.
 */
#include "chat/chat_links.h"

#include <gtest/gtest.h>

#include "chat/wnd_broadcast_edit.h"
#include "chat_fixture.h"

namespace zv {
namespace {

// The scheme is found even inside a file URL, and a trailing slash after the id is ignored. An id
// of 0, or one too large for 32 bits, falls back to kBrowse. Thanks links split id, gift and count
// on "-", and missing parts are 0.
TEST(ParseChatLink, Schemes) {
    struct Case {
        const char16_t* url;
        ChatLinkAction action;
        std::uint32_t id, gift, count;
    } cases[] = {
        {u"#", ChatLinkAction::kNothing, 0, 0, 0},
        {u"about:blank", ChatLinkAction::kNothing, 0, 0, 0},
        {u"about:blank#", ChatLinkAction::kNothing, 0, 0, 0},
        {u"vornid://123", ChatLinkAction::kUser, 123, 0, 0},
        {u"file:///x/vornid://55/", ChatLinkAction::kUser, 55, 0, 0},
        {u"vornid://0", ChatLinkAction::kBrowse, 0, 0, 0},
        {u"agreeconnect://9", ChatLinkAction::kAgreeConnect, 9, 0, 0},
        {u"refuseconnect://9", ChatLinkAction::kRefuseConnect, 9, 0, 0},
        {u"connvideo://9", ChatLinkAction::kConnectVideo, 9, 0, 0},
        {u"welcome://77", ChatLinkAction::kWelcome, 77, 0, 0},
        {u"thanks://7-100-3", ChatLinkAction::kThanks, 7, 100, 3},
        {u"thanks://7", ChatLinkAction::kThanks, 7, 0, 0},
        {u"logout://1", ChatLinkAction::kLogout, 1, 0, 0},
        {u"vornid://99999999999", ChatLinkAction::kBrowse, 0, 0, 0},
        {u"http://example/", ChatLinkAction::kBrowse, 0, 0, 0},
    };
    for (const auto& c : cases) {
        const ChatLink link = ParseChatLink(c.url);
        EXPECT_EQ(link.action, c.action) << WideToUtf8(c.url);
        EXPECT_EQ(link.id, c.id) << WideToUtf8(c.url);
        EXPECT_EQ(link.gift, c.gift) << WideToUtf8(c.url);
        EXPECT_EQ(link.count, c.count) << WideToUtf8(c.url);
    }
    EXPECT_EQ(ParseChatLink(u"internal://http://h/p").address, u"http://h/p");
}

struct PlainEdit final : IChatEdit {
    std::u16string text;
    std::u16string Text() const override { return text; }
    bool HasEmotion() const override { return false; }
    std::u16string TextWithCodes() override { return text; }
    void AppendText(const std::u16string& more) override { text += more; }
    void Clear() override { text.clear(); }
    void Focus() override {}
};

struct BroadcastTest : ::testing::Test, test::ChatWorld {
    // No render callback: these tests check only what is sent and what dialogs appear.
    CChatSender sender{context, room, nullptr};
    ScriptedDialogs dialogs;
    CWndBroadcastEdit editor{context, room, sender, dialogs};
    PlainEdit edit;
    BroadcastTest() {
        editor.SetEdit(&edit);
        editor.font.SetFace(u"宋体");
        editor.font.colour = 0x0000FF;
        editor.font.mask = editor.font.effects = ChatFont::kMaskBold;
    }
    std::u16string LastBox() const { return dialogs.shown.empty() ? u"" : dialogs.shown.back().text; }
};

// Mode 1 needs the speaker right and enough coins. Without the special-mark right, the speaker
// wrap ignores the chosen font, giving black text with no bold, and puts two &nbsp; before it. At
// 1999 coins, below the 2000 price, nothing is sent.
TEST_F(BroadcastTest, RightsAndBalanceByMode) {
    room.SetOwn({.id = 1000, .level = 0, .nickname = "guest"});
    room.coins = 5000;
    editor.mode = 1;
    edit.text = u"x";
    editor.SendBroadcast();
    EXPECT_EQ(LastBox(), u"对不起，您没有足够的权限或是余额不足！");
    room.rights.insert(kActSpeaker);
    editor.SendBroadcast();
    ASSERT_EQ(room.sent.size(), 1u);
    EXPECT_EQ(room.sent[0].kind, 3);
    EXPECT_EQ(ToWide(room.sent[0].text), u"<FONT face=宋体 COLOR=#000000>&nbsp;&nbsp;x</FONT>");
    EXPECT_EQ(edit.text, u"");
    room.coins = 1999;
    edit.text = u"x";
    editor.SendBroadcast();
    EXPECT_EQ(room.sent.size(), 1u);
}

// With the extra rights, mode 1 keeps the colour but still drops size and bold, and mode 0 sends
// kind 1 in the full chat font. The limit counts escaped text: 375 x's plus & (5 once escaped)
// make 380 and pass, while 376 make 381 and are refused, with nothing sent and the text kept.
TEST_F(BroadcastTest, VipWrapsAndTheLengthLimit) {
    room.rights.insert({kActSpeaker, kActSpecialMark, kActVipWelcome});
    editor.mode = 1;
    edit.text = u"a&b";
    editor.SendBroadcast();
    EXPECT_EQ(ToWide(room.sent.back().text), u"<FONT face=宋体 color=#FF0000>a&amp;b</FONT>") << "no size, no bold";
    editor.mode = 0;
    edit.text = std::u16string(375, u'x') + u"&";  // 380 once escaped
    editor.SendBroadcast();
    EXPECT_EQ(room.sent.back().kind, 1);
    EXPECT_TRUE(ToWide(room.sent.back().text).starts_with(u"<b><FONT style=\"FONT-FAMILY:宋体;"));
    edit.text = std::u16string(376, u'x') + u"&";
    editor.SendBroadcast();
    EXPECT_EQ(LastBox(), u"内容不能超过380个字数！");
    EXPECT_EQ(dialogs.shown.back().caption, u"提示");
    EXPECT_EQ(room.sent.size(), 2u);
    EXPECT_FALSE(edit.text.empty());
    EXPECT_EQ(editor.PriceLabel(), u"每条小喇叭消息2000币");
}

}  // namespace
}  // namespace zv
