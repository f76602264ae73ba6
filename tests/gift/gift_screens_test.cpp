// Screenshots of the gifts in a room: the gift pane with its list, gift lines
// in the chat, the track and the scroll line in the chat headers, the
// large-gift banner, and each sending window; saved under <build>/screenshots/.
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QWebEngineScript>

#include "lobby/views/html_view.h"
#include "config/skin/skin_resources.h"
#include "gift/views/gift_and_game_panes.h"
#include "gift/views/gift_show_views.h"
#include "gift/views/gift_windows.h"
#include "room/views/room_view.h"
#include "tests/room_window/room_fixture.h"
#include "tests/support/screenshot.h"

namespace zv::testing {
namespace {

bool Spin(const std::function<bool()>& done, int ms = 15000) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// The hosts write on the room's loop: its clock moves along while the engine works.
bool Shows(TestLoop& loop, HtmlView& view, const QString& needle) {
    return Spin([&] {
        loop.Advance(60);
        QString text;
        bool done = false;
        view.page()->runJavaScript(QStringLiteral("document.body.textContent"), QWebEngineScript::ApplicationWorld,
                                   [&](const QVariant& v) {
                                       text = v.toString();
                                       done = true;
                                   });
        Spin([&] { return done; }, 2000);
        return text.contains(needle);
    });
}

void Save(QWidget& widget, const QString& name) {
    QElapsedTimer settle;  // web views repaint on their own time
    settle.start();
    Spin([&] { return settle.elapsed() > 600; });
    SaveScreenshot(widget, name);
}

struct GiftScreens : RoomFixture {
    SkinResources skin;
    QWidget frame;
    ChatSpeedClocks clocks;
    QuickPhrases phrases;
    TempCache cache;
    RoomChatSettings chat{parts.userEnv, clocks, phrases, &cache, {}};
    GiftScreens() {
        LoadSkinFiles(skin, ProgramDir(), "Skin");
        frame.resize(1024, 736);
    }
    GiftRecord Gift(std::uint32_t from, const char* fromName, std::uint32_t to, const char* toName, std::uint32_t gift,
                    std::uint32_t count, std::int16_t mode = 2) {
        GiftRecord g{};
        g.roomId = 8001;
        g.senderId = from;
        g.targetId = to;
        g.giftId = gift;
        g.count = count;
        g.sendKind = 2;
        g.flag29 = mode == 1;
        g.serverFields[8] = std::uint8_t(mode);
        const std::uint32_t time = 1765600000;
        std::memcpy(g.serverFields, &time, 4);
        SetField(g.senderName, 32, ToCodePage(Utf8ToWide(fromName)));
        SetField(g.targetName, 32, ToCodePage(Utf8ToWide(toName)));
        SetField(g.message, 40, ToCodePage(u"祝你天天开心"));
        return g;
    }
    void Send(const GiftRecord& g) {
        std::vector<std::uint8_t> copy(sizeof g);
        std::memcpy(copy.data(), &g, sizeof g);
        Deliver(RW_GIFT, copy);
    }
};

TEST_F(GiftScreens, RoomWithGifts) {
    RoomView view(*room, chat, skin, &frame);
    frame.show();
    FillRoom();
    room->gifts().Stop();
    room->gifts().effects().SetStarter([](const EffectCommand&) {});
    room->SetEntry(1, 1);
    room->Show(true);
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
