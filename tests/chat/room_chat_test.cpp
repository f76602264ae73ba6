// The room's chat controller inside a real room window: chat, seal and
// marquee events as the room connection's decoder copies them, and the lines
// they leave among the room's lines.
#include <gtest/gtest.h>

#include "tests/room_window/room_fixture.h"

namespace zv::testing {
namespace {

struct RoomChatTest : RoomFixture {
    RoomChatTest() { FillRoom(4); }
    const RoomLine& Last() const { return room->lines().Lines().back(); }
};

TEST_F(RoomChatTest, ChatEventsBecomeLinesWithTheirPictures) {
    const auto before = room->lines().Lines().size();
    Deliver(RW_CHAT, ChatCopy(20003, "小鱼儿", 10001, 0, true, u"你好呀/:01<script>x()</script>"));
    ASSERT_EQ(room->lines().Lines().size(), before + 1);
    EXPECT_EQ(Last().view, kPrivateView);
    EXPECT_NE(Last().html.find(u"悄悄的"), std::u16string::npos);
    EXPECT_NE(Last().html.find(u"Emotions/wx.png"), std::u16string::npos);
    EXPECT_NE(Last().html.find(u"&lt;script&gt;x()&lt;/script&gt;"), std::u16string::npos);
    EXPECT_EQ(Last().html.find(u"<script"), std::u16string::npos);

    Deliver(RW_CHAT, ChatCopy(20001, "夜色温柔", 0, 9, false, u"unknown kind"));
    EXPECT_EQ(room->lines().Lines().size(), before + 1);
}

TEST_F(RoomChatTest, SealsAndMarquee) {
    std::vector<std::uint8_t> seal(16, 0);
    const std::uint32_t op = 20001, target = 20003;
    const std::uint16_t number = 3;
    std::memcpy(seal.data() + 4, &op, 4);
    std::memcpy(seal.data() + 8, &target, 4);
    std::memcpy(seal.data() + 12, &number, 2);
    Deliver(RW_SEAL, seal);
    EXPECT_EQ(room->users().Find(20003)->sealId, 3u);
    EXPECT_NE(Last().html.find(u"Seal/3.bmp"), std::u16string::npos);

    const std::string text = ToCodePage(u"全服公告：周末活动开始啦");
    std::vector<std::uint8_t> marquee(4 + text.size() + 1, 0);
    const std::uint16_t kind = 1, length = std::uint16_t(text.size() + 1);
    std::memcpy(marquee.data(), &kind, 2);
    std::memcpy(marquee.data() + 2, &length, 2);
    std::memcpy(marquee.data() + 4, text.data(), text.size());
    Deliver(RW_MARQUEE, marquee);
    EXPECT_NE(Last().html.find(u"全服公告：周末活动开始啦"), std::u16string::npos);
}

TEST_F(RoomChatTest, OwnLineShownOnceAndRightsFromTheRoom) {
    const auto before = room->lines().Lines().size();
    ASSERT_EQ(room->chat().sender().SendChat(ChatKind::Normal, false, 0, "hello"), kChatSent);
    ASSERT_EQ(room->lines().Lines().size(), before + 1);
    EXPECT_EQ(Last().view, kPrivateView);
    Deliver(RW_CHAT, ChatCopy(10001, "星河漫步", 0, 0, false, u"hello"));
    EXPECT_EQ(room->lines().Lines().size(), before + 1);
    EXPECT_EQ(room->chat().RoomId(), 8001u);
    EXPECT_EQ(room->chat().OwnCoins(), 12000u);
    EXPECT_EQ(room->chat().FindUser(20001)->rank, 800);
}

}  // namespace
}  // namespace zv::testing
