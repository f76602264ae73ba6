/*
 * Tests CWndChatInput over a fake rich edit. Send reads the edit, applies the speed limits and
 * target rules, and passes the text to a CChatSender whose callback renders own lines through a
 * CChatRenderer into the recorded output. Refusals show up as system lines, and accepted messages
 * as entries in room.sent. Colour bars, dice, quick phrases, keys and menu commands go through
 * OnCommand, ThrowDice and OnKey on the same window.
 */
#include "chat/wnd_chat_input.h"

#include <gtest/gtest.h>

#include "chat/chat_input_menus.h"
#include "chat/chat_renderer.h"
#include "chat/quick_phrases.h"
#include "chat_fixture.h"

namespace zv {
namespace {

// The rich edit: text plus pictures standing at its end, each known by its code.
struct FakeEdit final : IChatEdit {
    std::u16string text;
    std::vector<std::u16string> pictures;
    int focused = 0;
    std::u16string Text() const override { return text; }
    bool HasEmotion() const override { return !pictures.empty(); }
    std::u16string TextWithCodes() override {
        for (const auto& code : pictures) text += code;
        pictures.clear();
        return text;
    }
    void AppendText(const std::u16string& more) override { text += more; }
    void Clear() override {
        text.clear();
        pictures.clear();
    }
    void Focus() override { ++focused; }
};

// ChatWorld is a base class, so context and room exist before these members are built on them. The
// host's first two callbacks set bits 1 and 2 of cleared, so a value of 3 means both views were
// cleared.
struct InputTest : ::testing::Test, test::ChatWorld {
    CChatRenderer renderer{context, room};
    CChatSender sender{context, room, [this](const ChatMessage& m) { renderer.RenderChatLine(m); }};
    ChatSpeedClocks clocks;
    QuickPhrases phrases;
    TempCache cache;
    int cleared = 0;
    CWndChatInput input{context, env, room, sender, clocks, phrases, &cache,
                        ChatInputHost{[this] { cleared |= 1; }, [this] { cleared |= 2; }, nullptr, nullptr}};
    FakeEdit edit;

    InputTest() {
        input.SetEdit(&edit);
        room.Add(7, "bob");
    }
    void Type(const char16_t* text) { edit.text = text; }
    // "-" stands for "nothing sent at index i", so a missing message fails the comparison instead
    // of reading past the end.
    std::u16string SentText(std::size_t i = 0) const { return i < room.sent.size() ? ToWide(room.sent[i].text) : u"-"; }
};

// Guest (level 0). After a send, the input bar makes a guest wait 10 seconds: 3 seconds later the
// refusal says 7 remain and the edit keeps the text. At 10 seconds the bar passes, but the room's
// own 20-second rule refuses, after the edit was already cleared.
TEST_F(InputTest, GuestSpeedRuleKeepsTheTextAndCountsDown) {
    room.SetOwn({.id = 1000, .level = 0, .nickname = "guest"});
    Type(u"a<b");
    input.Send();
    EXPECT_EQ(SentText(), u"a&lt;b");
    EXPECT_EQ(edit.text, u"");
    clock.now += 3;
    Type(u"again");
    input.Send();
    EXPECT_EQ(LastLine(), u"[sys /zv|对不起, 你说话的速度太快,请坐下来休息一会儿, 还剩 7 秒, 【升级到VIP就可以畅所预言】.]");
    EXPECT_EQ(edit.text, u"again");
    clock.now += 7;  // the bar lets it through, the room's 20-second rule does not
    input.Send();
    EXPECT_EQ(room.sent.size(), 1u);
    EXPECT_EQ(LastLine(), u"[sys /zv|你说话的太快,请坐下来休息会儿,升级VIP后可以畅所欲言!]");
    EXPECT_EQ(edit.text, u"") << "cleared before the room's checks";

    // With the clock earlier than the last send, the remaining time is reported as the full 10
    // seconds.
    clock.now -= 100;  // the clock went back
    Type(u"x");
    input.Send();
    EXPECT_NE(LastLine().find(u"还剩 10 秒"), std::u16string::npos);
}

// At level 64 a second line after exactly 10 seconds is accepted.
TEST_F(InputTest, RegisteredUsersOnlyWaitTenSeconds) {
    room.SetOwn({.id = 1000, .level = 64, .nickname = "reg"});
    Type(u"one");
    input.Send();
    clock.now += 10;
    Type(u"two");
    input.Send();
    EXPECT_EQ(room.sent.size(), 2u);
}

// A whisper with only "everybody" as target is sent public. Once bob is selected it is private to
// id 7, until the whisper right is taken away. The emotion codes end up inside the FONT wrap after
// the text.
TEST_F(InputTest, TargetsWhisperAndEmotionOnlyLines) {
    input.whisper = true;
    Type(u"hi");
    input.Send();
    EXPECT_FALSE(room.sent[0].isPrivate) << "to everybody a whisper is public";
    input.targets().Add(7, u"bob");
    Type(u"hi");
    input.Send();
    EXPECT_TRUE(room.sent[1].isPrivate);
    EXPECT_EQ(room.sent[1].targetId, 7u);
    room.rights.erase(kActWhisper);
    edit.pictures = {u"/wx", u"/dog"};
    input.Send();
    ASSERT_EQ(room.sent.size(), 3u);
    EXPECT_FALSE(room.sent[2].isPrivate) << "no right to whisper";
    EXPECT_NE(SentText(2).find(u">/wx/dog</FONT>"), std::u16string::npos);

    input.targets().Add(1000, u"me");
    Type(u"self");
    input.Send();
    EXPECT_EQ(LastLine(), u"[sys /zv|对不起,不能自己对自己说话!]");
    EXPECT_EQ(room.sent.size(), 3u);

    // Text of spaces only is not sent, and focus returns to the edit.
    Type(u"   ");
    input.Send();
    EXPECT_EQ(room.sent.size(), 3u);
    EXPECT_GT(edit.focused, 0);
}

// Entry 0 is always "everybody". Adding an id already listed selects it. Adding to a list already
// holding ten users resets it to "everybody" plus the new one. Here 1..10 fill it, Add(5) resets
// to two entries, Add(4) makes three with index 2 selected, and 20..27 refill to ten users, so
// Add(11) resets again. Removing the selected user selects "everybody"; removing another entry
// keeps the selection.
TEST(ChatTargets, ResetsPastTenAndFollowsLeavers) {
    ChatTargets t;
    for (std::uint32_t id = 1; id <= 10; ++id) t.Add(id, u"u");
    EXPECT_EQ(t.Entries().size(), 11u);
    t.Add(5, u"u");
    EXPECT_EQ(t.Selected().id, 5u);
    t.Add(4, u"u");
    EXPECT_EQ(t.Entries().size(), 3u);
    EXPECT_EQ(t.SelectedIndex(), 2u);
    for (std::uint32_t id = 20; id < 28; ++id) t.Add(id, u"u");
    t.Add(11, u"eleven");
    ASSERT_EQ(t.Entries().size(), 2u);
    EXPECT_EQ(t.Entries()[0].nickname, u"大家");
    EXPECT_EQ(t.Selected().id, 11u);
    t.Remove(11);
    EXPECT_EQ(t.Selected().id, 0u);
    t.Add(3, u"x");
    t.Add(4, u"y");
    t.Select(1);
    t.Remove(4);
    EXPECT_EQ(t.Selected().id, 3u);
}

TEST_F(InputTest, QuickPhrases) {
    // Twelve lines: the first is trimmed, the blank one keeps its place at index 1, and the list
    // is cut to the first ten.
    phrases.LoadText(u" 大家好 \n\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n");
    EXPECT_EQ(phrases.Lines().size(), 10u);
    room.SetOwn({.id = 1000, .level = 0, .nickname = "guest"});
    // Quick phrases use the room's speed rule for guests but never touch the input bar's clock.
    // The empty phrase sends nothing, and the third is refused because the first was sent just
    // before.
    input.OnCommand(IDM_QUICK_PHRASE + 0);
    EXPECT_EQ(SentText(), u"大家好");
    input.OnCommand(IDM_QUICK_PHRASE + 1);  // empty line
    input.OnCommand(IDM_QUICK_PHRASE + 2);
    EXPECT_EQ(LastLine(), u"[sys /zv|对不起,你说话的速度太快,请坐下来休息一会儿!]");
    EXPECT_EQ(clocks.lastInputSendTime, 0) << "phrases leave the bar's clock alone";
    EXPECT_EQ(room.sent.size(), 1u);
}

TEST_F(InputTest, ColourBarsAndDice) {
    // The cache holds the time of the last colour bar. Set 4 seconds back, it gives a 6-second
    // wait, so bars are 10 seconds apart.
    cache.Set(static_cast<std::uint32_t>(clock.now - 4));
    input.OnCommand(IDM_COLOUR_BAR + 3);
    EXPECT_EQ(LastLine(), u"[wait 6]");
    clock.now += 6;
    input.targets().Add(7, u"bob");
    input.OnCommand(IDM_COLOUR_BAR + 3);
    // A bar sends both a colour-bar request for the target and a kind-13 chat message
    // "//flower:N", where N is the command's offset from IDM_COLOUR_BAR. It then stamps the cache
    // with the current time.
    EXPECT_EQ(room.colourBars, std::vector<std::uint32_t>{7});
    ASSERT_EQ(room.sent.size(), 1u);
    EXPECT_EQ(room.sent[0].kind, 13);
    EXPECT_EQ(room.sent[0].text, "//flower:3");
    EXPECT_EQ(cache.Get(), static_cast<std::uint32_t>(clock.now));

    // A throw sends a kind-5 message "a,b" with both faces between 1 and 6. Throws must be at
    // least 5 seconds apart, the room flag can close dice, and level 64 is refused; none of these
    // refusals sends anything.
    input.ThrowDice();
    ASSERT_EQ(room.sent.size(), 2u);
    const auto dice = room.sent[1].text;
    EXPECT_EQ(room.sent[1].kind, 5);
    ASSERT_EQ(dice.size(), 3u);
    EXPECT_TRUE(dice[0] >= '1' && dice[0] <= '6' && dice[1] == ',' && dice[2] >= '1' && dice[2] <= '6') << dice;
    clock.now += 4;
    input.ThrowDice();
    EXPECT_EQ(LastLine(), u"[sys /zv|扔骰子间隔不能小于5秒!]");
    room.roomFlags = kRoomDiceClosed;
    input.ThrowDice();
    EXPECT_EQ(LastLine(), u"[sys /zv|房间关闭了骰子功能!]");
    room.roomFlags = 0;
    room.SetOwn({.id = 1000, .level = 64, .nickname = "reg"});
    input.ThrowDice();
    EXPECT_EQ(LastLine(), u"[sys /zv|VIP用户以上才能使用骰子功能!]");
    EXPECT_EQ(room.sent.size(), 2u);

    input.targets().Add(1000, u"me");
    input.OnCommand(IDM_COLOUR_BAR);
    EXPECT_EQ(LastLine(), u"[sys /zv|对不起, 不能自己给自己刷彩条！]");
}

TEST_F(InputTest, KeysFollowTheEnterSetting) {
    Type(u"line");
    // The second argument is Ctrl: by default Ctrl+Enter adds a newline and plain Enter sends.
    // IDM_CTRL_ENTER_SENDS swaps the two.
    EXPECT_TRUE(input.OnKey(ChatKey::kEnter, true, false));
    EXPECT_EQ(edit.text, u"line\n");
    EXPECT_TRUE(input.OnKey(ChatKey::kEnter, false, false));
    EXPECT_EQ(room.sent.size(), 1u);
    input.OnCommand(IDM_CTRL_ENTER_SENDS);
    EXPECT_TRUE(input.IsChecked(IDM_CTRL_ENTER_SENDS));
    clock.now += 1;
    Type(u"x");
    input.OnKey(ChatKey::kEnter, false, false);
    EXPECT_EQ(edit.text, u"x\n");
    input.OnKey(ChatKey::kEnter, true, false);
    EXPECT_EQ(room.sent.size(), 2u);
    // Escape is always handled. S alone is not, but Alt+S sends.
    EXPECT_TRUE(input.OnKey(ChatKey::kEscape, false, false));
    EXPECT_FALSE(input.OnKey(ChatKey::kS, false, false));
    Type(u"alt");
    EXPECT_TRUE(input.OnKey(ChatKey::kS, false, true));
    EXPECT_EQ(room.sent.size(), 3u);
}

// Each filter command flips its UserEnv switch and shows as checked. Clear-both calls both host
// callbacks.
TEST_F(InputTest, MenusFlipFiltersAndClearViews) {
    input.OnCommand(IDM_FILTER_GUESTS);
    EXPECT_TRUE(env.shiledtmpuserchat);
    EXPECT_TRUE(input.IsChecked(IDM_FILTER_GUESTS));
    input.OnCommand(IDM_HIDE_FLY_ID);
    EXPECT_TRUE(env.hideflyid2);
    input.OnCommand(IDM_CLEAR_BOTH);
    EXPECT_EQ(cleared, 3);
}

}  // namespace
}  // namespace zv
