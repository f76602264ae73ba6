// The gift panel and the sending windows on the deterministic loop: what each
// sends, and that every refusal shows its text and sends nothing.
#include <gtest/gtest.h>

#include "gift/send/gift_texts.h"
#include "gift/send/wnd_group_send_gift.h"
#include "gift/send/wnd_multi_user_gift.h"
#include "gift/send/wnd_send_gift_text.h"
#include "gift/send/wnd_send_global_gift.h"
#include "tests/gift/gift_room_fixture.h"

namespace zv::testing {
namespace {

struct GiftSendTest : GiftRoomFixture {
    GiftSendTest() {
        Arrive(20003, 0);                   // a guest
        Arrive(20004, 1088, kOnPublicMic);  // a golden crown on a public mic
        Arrive(20005, 320, kInvisible);     // an invisible VIP
        Packets();
    }
    CWndGift& panel() { return gifts().panel(); }
};

TEST_F(GiftSendTest, PanelSendsTheGiftRecord) {
    app->userEnv.anonymity = true;
    panel().ChooseRecipient(20001);
    panel().countText = u"38";
    panel().OnGiftClicked(12);
    const auto sent = SentGifts();
    ASSERT_EQ(sent.size(), 1u);
    const GiftRecord& g = sent[0];
    EXPECT_EQ(g.roomId, kRoomId);
    EXPECT_EQ(g.senderId, kOwnId);
    EXPECT_EQ(g.targetId, 20001u);
    EXPECT_EQ(g.giftId, 12u);
    EXPECT_EQ(g.count, 38u);
    EXPECT_EQ(g.sendKind, 2);
    EXPECT_EQ(g.flag29, 0);
    EXPECT_EQ(g.anonymous, 1);
    EXPECT_EQ(g.showOnBroadcast, 1);
    EXPECT_EQ(FieldText(g.senderName, 32), "u10001");
    EXPECT_EQ(FieldText(g.targetName, 32), "u20001");
    EXPECT_EQ(g.targetChannel, 1u);
    EXPECT_EQ(g.message[0], 0);
    EXPECT_EQ(panel().countText, u"1") << "the count box returns to its first value";
    EXPECT_EQ(Own().coins, 5000u) << "only the server's answer changes the balance";
}

TEST_F(GiftSendTest, PanelCountAndSwitches) {
    app->userEnv.shiledgiftonsmallspeaker = true;
    panel().rememberCount = true;
    panel().ChooseRecipient(20001);
    for (const char16_t* typed : {u"abc", u"0", u"-5"}) {
        panel().countText = typed;
        const auto before = LineCount();
        panel().OnGiftClicked(1);
        EXPECT_EQ(LineCount(), before) << WideToUtf8(LinesSince(before));
        const auto sent = SentGifts();
        ASSERT_EQ(sent.size(), 1u) << WideToUtf8(typed);
        EXPECT_EQ(sent[0].count, 1u);
        EXPECT_EQ(sent[0].showOnBroadcast, 0);
        EXPECT_EQ(panel().countText, typed) << "a locked count stays";
    }
}

// The holder's own price on the charge mic, in full, buys his video: kind 5.
TEST_F(GiftSendTest, ChargeMicPriceIsSentAsTheVideosPrice) {
    RoomUserRecord holder = User(20006, 1, 320);
    holder.userFlags = kOnChargeMic;
    holder.chargeParam1 = 12;
    holder.chargeParam2 = 3;
    Arrive(holder);
    Packets();
    struct Case {
        std::uint32_t to;
        int gift;
        const char16_t* count;
        int kind;
    } cases[] = {
        {20006, 12, u"3", kSendWatchVideo},
        {20006, 12, u"10", kSendWatchVideo},
        {20006, 12, u"2", kSendInRoom},  // short of his count
        {20006, 1, u"3", kSendInRoom},   // another gift
        {20004, 12, u"3", kSendInRoom},  // not on the charge mic
    };
    for (const Case& c : cases) {
        panel().ChooseRecipient(c.to);
        panel().countText = c.count;
        panel().OnGiftClicked(c.gift);
        const auto sent = SentGifts();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].sendKind, c.kind) << c.to << " " << c.gift << " " << WideToUtf8(c.count);
    }
}

// Rule S through the panel: who may send what to whom.
TEST_F(GiftSendTest, RefusalsSendNothing) {
    struct Case {
        const char* name;
        std::uint32_t ownCoins, ownLevel, recipient;
        int gift;
        const char16_t* line;  // nullptr: silent
        bool sent;
    } cases[] = {
        {"to self", 5000, 64, kOwnId, 1, gift_text::kNotToSelf, false},
        {"not in the room", 5000, 64, 55555, 1, nullptr, false},
        {"balance 10", 10, 64, 20001, 1, gift_text::kNoMoney, false},
        {"balance 11", 11, 64, 20001, 1, nullptr, true},
        {"to a guest", 5000, 64, 20003, 1, gift_text::kToGuest, false},
        {"guest to guest sees the recipient text", 5000, 0, 20003, 1, gift_text::kToGuest, false},
        {"own guest", 5000, 0, 20001, 1, gift_text::kOwnGuest, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Own().coins = c.ownCoins;
        Own().level = c.ownLevel;
        panel().ChooseRecipient(c.recipient);
        const auto before = LineCount();
        panel().OnGiftClicked(c.gift);
        EXPECT_EQ(SentGifts().size(), c.sent ? 1u : 0u);
        if (c.line) EXPECT_NE(LinesSince(before).find(c.line), std::u16string::npos) << WideToUtf8(LinesSince(before));
        else EXPECT_EQ(LineCount(), before);
    }
}

TEST_F(GiftSendTest, SpecialEntriesOpenTheirWindows) {
    std::vector<std::string> opened;
    gifts().sender().hooks.openSeal = [&](std::uint32_t id) { opened.push_back("seal " + std::to_string(id)); };
    gifts().sender().hooks.openCheque = [&](std::uint32_t id) { opened.push_back("cheque " + std::to_string(id)); };
    panel().hooks.openGroupSend = [&] { opened.push_back("group"); };
    panel().hooks.openGlobalGift = [&] { opened.push_back("global"); };
    panel().hooks.openMultiUser = [&] { opened.push_back("multi"); };
    panel().hooks.openGiftText = [&](std::uint32_t id) { opened.push_back("text " + std::to_string(id)); };

    panel().OnGiftClicked(kGiftTextButton);  // no recipient yet: nothing
    panel().OnGiftClicked(-7);
    panel().ChooseRecipient(20001);
    for (int gift : {100, 250, 0, -2, -3, -4, 500}) panel().OnGiftClicked(gift);
    EXPECT_EQ(opened, (std::vector<std::string>{"seal 20001", "cheque 20001", "group", "global", "text 20001",
                                                "text 20001", "multi"}));
    panel().ChooseRecipient(20003);
    panel().OnGiftClicked(250);  // the cheque goes to registered users only
    EXPECT_EQ(opened.size(), 7u);
    EXPECT_TRUE(SentGifts().empty());

    panel().ChooseRecipient(0);
    const auto before = LineCount();
    panel().OnGiftClicked(1);
    EXPECT_NE(LinesSince(before).find(gift_text::kNoRecipient), std::u16string::npos);
    EXPECT_EQ(panel().RecipientLabel(), gift_text::kChooseRecipient);
}

TEST_F(GiftSendTest, RoomGiftGoesToTheRoom) {
    panel().OnGiftClicked(402);
    const auto sent = SentGifts();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].targetId, kRoomId);
    EXPECT_EQ(FieldText(sent[0].targetName, 32), "Room");
    EXPECT_EQ(sent[0].count, 1u);
    EXPECT_EQ(sent[0].targetChannel, 0u);
    Own().coins = 10;
    panel().OnGiftClicked(401);
    EXPECT_TRUE(SentGifts().empty());
}

TEST_F(GiftSendTest, GroupSendQueuesTenEvery50Ms) {
    // 300 more registered users: 30 ticks of ten.
    std::vector<RoomUserRecord> crowd;
    for (std::uint32_t i = 0; i < 300; ++i) crowd.push_back(User(40000 + i, 1, 64));
    crowd.push_back(RoomUserRecord{});
    for (std::size_t at = 0; at < crowd.size(); at += 40) {  // as many as one packet takes
        std::vector<RoomUserRecord> chunk(crowd.begin() + at, crowd.begin() + std::min(crowd.size(), at + 40));
        Deliver(UserList(chunk));
    }
    gifts().LoadCatalogue(ProgramDir() / "items");
    CWndGroupSendGift wnd(gifts().sender(), dialogs, loop);
    // 20001, 20002, 20004 and the crowd; not the guest, not the invisible VIP.
    ASSERT_EQ(wnd.rows.size(), 303u);
    wnd.giftId = 1;
    wnd.countText = u"2";
    EXPECT_EQ(wnd.UsersLabel(), u"总计人数：303");
    EXPECT_EQ(wnd.CoinsLabel(), u"总计金币：6060");
    wnd.Tick(0, false);
    wnd.Tick(1, false);
    wnd.Tick(2, false);
    wnd.OnSend();
    EXPECT_EQ(dialogs.shown.back().text, u"请您检查下赠送的用户和总计金币是否正确！");
    EXPECT_EQ(wnd.Queued(), 300u);
    EXPECT_TRUE(SentGifts().empty());
    int ticks = 0;
    std::size_t total = 0;
    while (wnd.Queued() > 0 && ticks < 100) {
        loop.Advance(50);
        const auto batch = SentGifts();
        EXPECT_EQ(batch.size(), 10u);
        total += batch.size();
        ++ticks;
    }
    EXPECT_EQ(ticks, 30);
    EXPECT_EQ(total, 300u);
}

TEST_F(GiftSendTest, GroupSendRefusals) {
    gifts().LoadCatalogue(ProgramDir() / "items");
    CWndGroupSendGift wnd(gifts().sender(), dialogs, loop);
    struct Case {
        const char* name;
        int answer, gift;
        const char16_t* count;
        const char16_t* box;
    } cases[] = {
        {"cancelled", IDCANCEL, 1, u"1", nullptr},
        {"no gift", IDOK, 0, u"1", u"请选择礼物！"},
        {"count 0", IDOK, 1, u"0", u"赠送礼物数量非法！"},
        {"count 100000", IDOK, 1, u"100000", u"赠送礼物数量非法！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.shown.clear();
        dialogs.answers = {c.answer};
        wnd.giftId = c.gift;
        wnd.countText = c.count;
        wnd.OnSend();
        ASSERT_EQ(dialogs.shown.size(), c.box ? 2u : 1u);
        if (c.box) EXPECT_EQ(dialogs.shown[1].text, c.box);
        EXPECT_EQ(wnd.Queued(), 0u);
    }
    loop.Advance(500);
    EXPECT_TRUE(SentGifts().empty());
    // Closing the window drops what is queued.
    {
        CWndGroupSendGift closing(gifts().sender(), dialogs, loop);
        closing.giftId = 1;
        closing.OnSend();
        EXPECT_EQ(closing.Queued(), 3u);
    }
    loop.Advance(500);
    EXPECT_TRUE(SentGifts().empty());
}

TEST_F(GiftSendTest, GroupSendClassesAndInvisibleUsers) {
    gifts().LoadCatalogue(ProgramDir() / "items");
    CWndGroupSendGift wnd(gifts().sender(), dialogs, loop);
    wnd.SetClass(3);  // golden crown and above
    ASSERT_EQ(wnd.rows.size(), 1u);
    EXPECT_EQ(wnd.rows[0].userId, 20004u);
    wnd.SetClass(7);  // on a public mic
    ASSERT_EQ(wnd.rows.size(), 1u);
    wnd.SetClass(12);
    EXPECT_TRUE(wnd.rows.empty());
    wnd.SetSelectAll(false);
    wnd.SetClass(11);
    EXPECT_EQ(wnd.TickedUsers(), 0);
    EXPECT_EQ(wnd.CoinsLabel(), u"总计金币：0");
}

TEST_F(GiftSendTest, GiftWithMessage) {
    gifts().LoadCatalogue(ProgramDir() / "items");
    bool closed = false;
    CWndSendGiftText wnd(gifts().sender(), dialogs, 20001);
    wnd.close = [&] { closed = true; };
    wnd.giftId = 3;
    wnd.message = u"一二三四五六七八九十一二三四五六七八九";  // 19 characters
    wnd.OnSend();
    EXPECT_EQ(dialogs.shown.back().text, u"赠言信息不能超过18个字，请重新输入");
    EXPECT_TRUE(SentGifts().empty());
    EXPECT_FALSE(closed);
    app->userEnv.shiledgiftonsmallspeaker = true;
    wnd.message = u"生日快乐'哈";
    wnd.OnSend();
    const auto sent = SentGifts();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(ToWide(FieldText(sent[0].message, 40)), u"生日快乐`哈");
    EXPECT_EQ(sent[0].count, 1u);
    EXPECT_EQ(sent[0].showOnBroadcast, 1) << "always on the broadcast";
    EXPECT_TRUE(closed);
}

TEST_F(GiftSendTest, WorldGift) {
    gifts().LoadCatalogue(ProgramDir() / "items");
    CWndSendGlobalGift wnd(gifts().sender(), dialogs);
    bool closed = false;
    wnd.close = [&] { closed = true; };
    ASSERT_TRUE(wnd.giftId.has_value());
    EXPECT_EQ(wnd.Platforms().front().name, u"所有平台");
    struct Case {
        const char* name;
        const char16_t *recipient, *message;
        std::uint32_t coins, level;
        const char16_t* box;
        const char16_t* line;
    } cases[] = {
        {"id 0", u"abc", u"", 2000000, 64, u"接受人的用户id非法, 请重新输入！", nullptr},
        {"message 21 bytes", u"20001", u"一二三四五六七八九十A", 2000000, 64, u"赠言信息不能超过10个字，请重新输入",
         nullptr},
        {"to self", u"10001", u"", 2000000, 64, nullptr, gift_text::kNotToSelf},
        {"under a million", u"20001", u"", 999999, 64, nullptr, gift_text::kNoMoney},
        {"guest", u"20001", u"", 2000000, 0, nullptr, gift_text::kOwnGuest},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.shown.clear();
        Own().coins = c.coins;
        Own().level = c.level;
        wnd.recipientText = c.recipient;
        wnd.message = c.message;
        const auto before = LineCount();
        wnd.OnSend();
        if (c.box) {
            ASSERT_EQ(dialogs.shown.size(), 1u);
            EXPECT_EQ(dialogs.shown[0].text, c.box);
        }
        if (c.line) EXPECT_NE(LinesSince(before).find(c.line), std::u16string::npos);
        EXPECT_TRUE(SentGifts().empty());
        EXPECT_FALSE(closed);
    }
    Own().coins = 1000000;
    Own().level = 64;
    wnd.recipientText = u"77777";  // a user of another room
    wnd.platform = 3;
    wnd.message = u"一二三四五六七八九十";  // 20 bytes
    wnd.OnSend();
    const auto sent = SentGifts();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].sendKind, 3);
    EXPECT_EQ(sent[0].targetPlatform, 3);
    EXPECT_EQ(sent[0].targetId, 77777u);
    EXPECT_EQ(sent[0].anonymous, 0);
    EXPECT_EQ(sent[0].showOnBroadcast, 1);
    EXPECT_EQ(sent[0].targetChannel, 0u);
    EXPECT_TRUE(closed);
}

TEST_F(GiftSendTest, MultiRecipientGift) {
    gifts().LoadCatalogue(ProgramDir() / "items");
    WndMultiUserGift wnd(gifts().sender());
    bool closed = false;
    wnd.close = [&] { closed = true; };
    EXPECT_FALSE(wnd.GiftName().empty());
    // Everyone but the own user, guests and invisible users included.
    EXPECT_EQ(wnd.Receivers(), (std::vector<std::uint32_t>{20001, 20002, 20004, 20005}));
    wnd.recipientClass = 4;  // diamond crowns: nobody
    EXPECT_EQ(wnd.UsersLabel(), u"总计人数：0");
    wnd.OnSend();
    wnd.recipientClass = 11;
    wnd.message = std::u16string(21, u'字');  // 42 bytes
    wnd.OnSend();
    wnd.message = u"大家好";
    Own().coins = 10;
    wnd.OnSend();
    Own().coins = 5000;
    Own().level = 0;
    wnd.OnSend();
    EXPECT_TRUE(Packets().empty());
    EXPECT_FALSE(closed);
    Own().level = 64;
    wnd.OnSend();
    const auto packets = Packets();
    ASSERT_EQ(packets.size(), 1u);
    const Bytes& p = packets[0];
    EXPECT_EQ(p[5], 227);
    const std::string text = ToCodePage(u"大家好");
    ASSERT_EQ(p.size(), 38u + 4 * 4 + text.size() + 1);
    std::uint32_t n;
    std::memcpy(&n, p.data() + 33, 4);
    EXPECT_EQ(n, 4u);
    EXPECT_EQ(p[28], 11);
    EXPECT_TRUE(closed);
}

}  // namespace
}  // namespace zv::testing
