// Screenshots of the gifts in a room: the gift pane with its list, gift lines
// in the chat, the track and the scroll line in the chat headers, the
// large-gift banner, the siege window, and each sending window; saved under
// <build>/screenshots/.
#include <QLabel>

#include "gift/views/gift_and_game_panes.h"
#include "gift/views/gift_show_views.h"
#include "gift/views/gift_windows.h"
#include "gift/views/siege_gift_view.h"
#include "tests/gift/gift_screen_fixture.h"

namespace zv::testing {
namespace {

TEST_F(GiftScreens, RoomWithGifts) {
    RoomView view(*room, chat, skin, &frame);
    ShowRoom();
    // The track's slots as the server lists them at entry, then new big gifts.
    std::vector<GiftRecord> listed{Gift(20006, "城主大人", 20007, "城主夫人", 16, 3, 2),
                                  Gift(20004, "月光宝盒", 20001, "夜色温柔", 17, 1, 3)};
    room->OnRoomMessage(RW_GIFT_SLOTS, listed.size(), reinterpret_cast<LParam>(listed.data()));
    Send(Gift(20001, "夜色温柔", 10001, "星河漫步", 1, 99));
    Send(Gift(20006, "城主大人", 20007, "城主夫人", 16, 3, 1));
    Send(Gift(10001, "星河漫步", 20003, "小鱼儿", 14, 1, 1));
    Send(Gift(20002, "清风徐来", 20008, "特邀歌手", 12, 9));
    for (int i = 0; i < 3; ++i) loop.Advance(1000);  // three lines through the gift scroll
    ASSERT_TRUE(Shows(loop, view.chat().views().publicView(), QStringLiteral("小鱼儿")));
    ASSERT_TRUE(Shows(loop, view.giftShow().track(), QStringLiteral("游艇")));
    ASSERT_TRUE(Shows(loop, view.giftShow().track(), QStringLiteral("皇冠")));
    EXPECT_TRUE(view.giftShow().large().isVisible());
    EXPECT_FALSE(view.giftShow().scroll().text().isEmpty());
    Save(frame, "gift_room_large_picture");
    loop.Advance(1000);  // the large picture gives way to the marquee of big gifts
    ASSERT_TRUE(Shows(loop, view.chat().views().publicView(), QStringLiteral("特邀歌手")));
    ASSERT_TRUE(Shows(loop, view.giftShow().large(), QStringLiteral("城主大人")));
    Save(frame, "gift_room");
    Save(view.gifts(), "gift_pane");
}

// A siege over the room, and a lucky gift's win in the chat beneath it.
TEST_F(GiftScreens, SiegeOverTheRoom) {
    RoomView view(*room, chat, skin, &frame);
    ShowRoom();
    Send(Gift(20001, "夜色温柔", 20002, "清风徐来", 21, 9));
    const LuckyGift lucky{8001, 20001, 21, 500, 5000};
    Deliver(RW_LUCKY_GIFT, std::vector<std::uint8_t>(reinterpret_cast<const std::uint8_t*>(&lucky),
                                                     reinterpret_cast<const std::uint8_t*>(&lucky + 1)));
    Send(Gift(20006, "城主大人", 20007, "城主夫人", 16, 520));
    for (int i = 0; i < 3; ++i) loop.Advance(1000);  // through the gift scroll
    ASSERT_TRUE(Shows(loop, view.chat().views().publicView(), QStringLiteral("500 倍")));
    SiegeGiftFrame& siege = view.giftShow().siege();
    ASSERT_TRUE(Shows(loop, siege.view(), QStringLiteral("520")));
    EXPECT_TRUE(siege.isVisible());
    EXPECT_TRUE(frame.rect().contains(siege.geometry()));
    Save(frame, "gift_siege");
    room->gifts().display().siege().Close();
    EXPECT_FALSE(siege.isVisible());
}

TEST_F(GiftScreens, SendingWindows) {
    RoomView view(*room, chat, skin, &frame);
    frame.show();
    FillRoom();
    room->gifts().LoadCatalogue(ProgramDir() / "items");
    CWndGift& panel = room->gifts().panel();
    panel.ChooseRecipient(20001);
    const struct {
        int button;
        const char* name;
    } windows[] = {{kGroupSendButton, "gift_group_send"},
                   {kGiftTextButton, "gift_with_message"},
                   {kGlobalGiftButton, "gift_world"},
                   {kMultiUserGift, "gift_multi_user"}};
    for (const auto& w : windows) {
        panel.OnGiftClicked(w.button);
        QWidget* open = view.giftWindows().Open();
        ASSERT_NE(open, nullptr) << w.name;
        EXPECT_TRUE(open->isVisible()) << w.name;
        Save(*open, w.name);
    }
}

}  // namespace
}  // namespace zv::testing

int main(int argc, char** argv) {
    QApplication qtApp(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
