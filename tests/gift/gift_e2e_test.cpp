// Clients in a room of the reference servers: one sends the other a gift from
// the gift panel; both see the gift's lines, and each balance is what the
// server reports. A gift beyond the purse is refused by the server with its
// text and charges nothing. Whoever enters later finds the room's big gifts
// on the track. A lucky gift's win reaches the room and the winner's purse.
#include <gtest/gtest.h>

#include "tests/room_window/room_client.h"
#include "tests/room_window/room_parts.h"

namespace zv::testing {
namespace {

constexpr std::uint32_t kRich = 10003, kOther = 10002;

struct GiftE2E : AppFixture {
    // Every send of a lucky gift wins here.
    DevServer server{"normal", "0.0.1.20", {}, R"("room_sim_interval": 0, "room_lucky_chance": 1)"};

    void Enter(Client& c, std::uint32_t also) {
        ASSERT_TRUE(c.ClickRoom(server));
        ASSERT_TRUE(loop.RunUntil([&] { return c.room().State().joined && c.Lists(also); }));
        c.room().gifts().Stop();  // no players in this test
    }
    // Both in the room, each listing the other.
    void EnterBoth() {
        Enter(rich, kRich);
        Enter(other, kRich);
        ASSERT_TRUE(loop.RunUntil([&] { return rich.Lists(kOther); }));
    }

    Client rich{loop, kRich, "fortune888", "金币大亨"};
    Client other{loop, kOther, "summer2026", "夏日微风"};
};

// Start-up reads the catalogue from the program folder the configuration
// names, whatever the working folder.
TEST_F(GiftE2E, StartUpReadsTheDeploymentsCatalogue) {
    ASSERT_TRUE(app->Init(ProgramDir() / "zorvik"));
    EXPECT_TRUE(app->mainFrm->room().gifts().catalogue().FindGift(21));
}

TEST_F(GiftE2E, BothSeeTheGiftAndTheServersBalances) {
    ASSERT_NE(server.roomPort(0), 0);
    ASSERT_NO_FATAL_FAILURE(EnterBoth());
    const RoomUser& me = rich.room().users().Own();
    const std::uint32_t coins = me.coins, points = other.room().users().Own().points;
    ASSERT_GT(coins, 1000000u);

    CWndGift& panel = rich.room().gifts().panel();
    panel.ChooseRecipient(kOther);
    panel.countText = u"2";
    panel.OnGiftClicked(12);  // 流星雨, 5000 coins each
    ASSERT_TRUE(loop.RunUntil([&] { return me.coins == coins - 10000; }));
    ASSERT_TRUE(loop.RunUntil([&] { return other.room().users().Own().points == points + 2; }));
    EXPECT_TRUE(rich.HasLine(u"2个流星雨"));
    EXPECT_TRUE(other.HasLine(u"快去感谢一下吧"));
    loop.Advance(1000);  // the gift scroll writes the public line
    for (Client* c : {&rich, &other}) {
        const auto& lines = c->room().lines().Lines();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back().view, kPublicView);
        EXPECT_NE(lines.back().html.find(u"流星雨"), std::u16string::npos);
        EXPECT_NE(lines.back().html.find(u"夏日微风"), std::u16string::npos);
    }

    // Beyond the purse: the server refuses with its text, nothing is charged.
    panel.ChooseRecipient(kOther);
    panel.countText = u"99999";
    panel.OnGiftClicked(17);
    ASSERT_TRUE(loop.RunUntil([&] { return rich.HasLine(u"余额不足,不能赠送礼物!"); }));
    loop.RunUntil([] { return false; }, 300);
    EXPECT_EQ(me.coins, coins - 10000);
    EXPECT_EQ(other.room().users().Own().points, points + 2);
}

TEST_F(GiftE2E, LaterEntrantFindsTheTrack) {
    ASSERT_NO_FATAL_FAILURE(EnterBoth());
    CWndGift& panel = rich.room().gifts().panel();
    for (int gift : {16, 14}) {  // 游艇, then 皇冠: both big enough for the track
        panel.ChooseRecipient(kOther);
        panel.OnGiftClicked(gift);
    }
    const CGiftDisplay& seen = other.room().gifts().display();
    ASSERT_TRUE(loop.RunUntil([&] { return seen.TrackSlot(1) && seen.TrackSlot(1)->giftId == 14; }));

    Client late(loop, 10001, "zorvik123", "星河漫步");
    Enter(late, kRich);
    const CGiftDisplay& track = late.room().gifts().display();
    ASSERT_TRUE(loop.RunUntil([&] { return track.TrackSlot(2).has_value(); }));
    EXPECT_EQ(std::uint32_t(track.TrackSlot(1)->giftId), 14u);  // a packed field: copied out
    EXPECT_EQ(std::uint32_t(track.TrackSlot(2)->giftId), 16u);
    const std::u16string& html = track.TrackHtml();
    EXPECT_LT(html.find(u"1个皇冠"), html.find(u"1个游艇")) << "the newest first";
    EXPECT_NE(html.find(u"游艇"), std::u16string::npos);
    EXPECT_NE(html.find(u"金币大亨(10003)"), std::u16string::npos);
}

TEST_F(GiftE2E, LuckyGiftWinIsToldAndPaid) {
    ASSERT_NO_FATAL_FAILURE(EnterBoth());
    const RoomUser& me = rich.room().users().Own();
    const std::uint32_t coins = me.coins;
    CWndGift& panel = rich.room().gifts().panel();
    panel.ChooseRecipient(kOther);
    panel.countText = u"3";
    panel.OnGiftClicked(21);  // 幸运星, 10 coins each
    ASSERT_TRUE(loop.RunUntil([&] { return rich.HasLine(u"送出的 幸运星 中了"); }));
    EXPECT_TRUE(rich.HasLine(u"你</B>(10003)"));
    ASSERT_TRUE(loop.RunUntil([&] { return me.coins > coins - 30; })) << "the prize, as the server reports it";
    EXPECT_EQ((me.coins - (coins - 30)) % 10, 0u) << "a multiple of the price";
    ASSERT_TRUE(loop.RunUntil([&] {
        loop.Advance(1000);  // through the gift scroll
        return other.HasLine(u"金币大亨</B>(10003) 送出的 幸运星 中了");
    }));
}

}  // namespace
}  // namespace zv::testing
