/*
 * Tests CSealMgr against the chat fixture's room and clock. SendSeal refuses a target who is gone
 * or an empty balance with a system line, and otherwise queues the seal on the room. OnSealEvent
 * shows the seal and stores it on the target's record, and ExpireSeals clears it once the clock
 * has moved on ten minutes.
 */
#include "chat/seals.h"

#include <gtest/gtest.h>

#include "chat/chat_renderer.h"
#include "chat_fixture.h"

namespace zv {
namespace {

struct SealTest : ::testing::Test, test::ChatWorld {
    CSealMgr seals{context, room};
    SealTest() {
        room.Add(7, "bob");
        room.Add(8, "<ann>");
    }
};

TEST_F(SealTest, SendingChecksPresenceAndCoins) {
    seals.SendSeal(0, 3);
    // The unlisted id 42 gives the line saying the user has left the room.
    seals.SendSeal(42, 3);
    EXPECT_EQ(LastLine(), u"[sys /zv|加盖印章的用户已经离开了房间!]");
    room.coins = 0;
    seals.SendSeal(7, 3);
    EXPECT_EQ(LastLine(), u"[sys /zv|余额不足,不能发送印章!]");
    room.coins = 1;
    // One coin is enough, and seal number 0 is still queued.
    seals.SendSeal(7, 0);
    EXPECT_EQ(room.seals, (std::vector<std::pair<std::uint32_t, std::uint16_t>>{{7, 0}}));
}

TEST_F(SealTest, ShownThenGoneAfterTenMinutes) {
    seals.OnSealEvent(7, 8, 0);
    // Neither seal 0 nor the unknown operator 42 leaves a line.
    seals.OnSealEvent(42, 8, 3);
    EXPECT_TRUE(output.lines.empty());
    seals.OnSealEvent(7, 8, 3);
    // Names are escaped, so <ann> shows as &lt;ann&gt;.
    EXPECT_EQ(LastLine(), u"[seal /zv|bob|7|&lt;ann&gt;|<img src=\"file:///zv/Seal/3.bmp\">]");
    EXPECT_EQ(room.users[8].sealId, 3u);
    CChatRenderer renderer(context, room);
    EXPECT_EQ(renderer.SealPicture(room.users[8]), u"<img src=\"file:///zv/Seal/3_2.png\">");

    // After 599 seconds the seal stays; the 600th second removes it.
    clock.now += 599;
    seals.ExpireSeals();
    EXPECT_EQ(room.users[8].sealId, 3u);
    clock.now += 1;
    seals.ExpireSeals();
    EXPECT_EQ(room.users[8].sealId, 0u);
    EXPECT_EQ(renderer.SealPicture(room.users[8]), u"");
}

}  // namespace
}  // namespace zv
