// Screenshots of the room window in its three layout styles with a full user
// list and a chat going on, of the reconnect state and of the password
// dialog, drawn from the assembled program directory's skin; saved under
// <build>/screenshots/. The chat pane is driven through its web views.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QWebEngineScript>

#include "tests/support/screenshot.h"
#include "chat/views/broadcast_edit_view.h"
#include "chat/views/chat_edit_ctrl.h"
#include "chat/views/level_info_view.h"
#include "chat/views/chat_input_view.h"
#include "config/skin/skin_resources.h"
#include "lobby/views/reg_new_user_view.h"
#include "room/views/room_password_dialog.h"
#include "room/views/room_view.h"
#include "room/views/user_list_view.h"
#include "room_screen_fixture.h"

namespace zv::testing {
namespace {

bool Spin(const std::function<bool()>& done, int ms = 15000) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

QString BodyText(HtmlView& view) {
    QString text;
    bool done = false;
    view.page()->runJavaScript(QStringLiteral("document.body.innerText"), QWebEngineScript::ApplicationWorld,
                               [&](const QVariant& v) {
                                   text = v.toString();
                                   done = true;
                               });
    Spin([&] { return done; });
    return text;
}

// Until the view's document holds `needle` (or stops holding anything, for an empty needle).
bool ShowsSoon(HtmlView& view, const QString& needle) {
    return Spin([&] {
        const QString text = BodyText(view);
        return needle.isEmpty() ? text.trimmed().isEmpty() : text.contains(needle);
    });
}

// The widget of that class below `parent` (the views carry no meta-object of their own).
template <typename T>
T* ChildOf(QWidget& parent) {
    for (QWidget* w : parent.findChildren<QWidget*>())
        if (auto* t = dynamic_cast<T*>(w)) return t;
    return nullptr;
}

void Save(QWidget& widget, const QString& name) {
    QElapsedTimer settle;  // web views repaint a resize on their own time
    settle.start();
    Spin([&] { return settle.elapsed() > 400; });
    SaveScreenshot(widget, name);
}

struct RoomScreens : RoomScreenFixture {
    QTimer pump;  // the room's loop is virtual: it keeps pace with the engine's real one
    RoomScreens() {
        pump.callOnTimeout([this] {
            loop.Advance(10);
            loop.RunPending();
        });
        pump.start(10);
    }
};

TEST_F(RoomScreens, EachLayoutStyleWithAFullUserList) {
    ASSERT_NE(skin.images.ById(3002), nullptr) << "the program directory has no room skin";
    ASSERT_NE(skin.layout.Rules(kRoomUserListKey), nullptr);
    RoomView view(*room, chat, skin, &frame);
    frame.show();  // the web views draw only when shown
    FillRoom();
    Deliver(RW_CHAT, ChatCopy(20001, "夜色温柔", 0, 0, false, u"欢迎大家来到星光大道，今晚的主题是经典老歌/:02"));
    Deliver(RW_CHAT, ChatCopy(20006, "城主大人", 20001, 0, false, u"房主辛苦了/:21/:21"));
    Deliver(RW_CHAT, ChatCopy(20003, "小鱼儿", 10001, 0, true, u"你唱得真好听，再来一首吧/:04"));
    view.chat().bar().edit().insertPlainText(QStringLiteral("今晚的歌太好听了"));
    ASSERT_TRUE(ShowsSoon(view.chat().views().publicView(), QStringLiteral("经典老歌")));
    ASSERT_TRUE(ShowsSoon(view.chat().views().privateView(), QStringLiteral("再来一首吧")));
    EXPECT_EQ(room->State().caption, u"(10001)星河漫步 欢迎来到【(星光大道)8001】");
    for (int style = 1; style <= 3; ++style) {
        room->SetEntry(1, style);
        room->Show(true);
        EXPECT_FALSE(view.isHidden());
        EXPECT_EQ(view.Pane(kRoomUserListKey).height(), 736 - 38 - 54);
        Save(frame, QStringLiteral("room_style%1").arg(style));
    }
    // The room follows the frame's size.
    frame.resize(1200, 800);
    QApplication::processEvents();
    EXPECT_EQ(view.size(), QSize(1200, 800));
    frame.resize(1024, 736);
    QApplication::processEvents();
    // The management tab in style 1.
    room->SetEntry(1, 1);
    room->userList().ShowTab(kTabManagement);
    Save(frame, "room_management_tab");
}

TEST_F(RoomScreens, NamesPickTheAddresseeAndANewVisitEmptiesTheChat) {
    RoomView view(*room, chat, skin, &frame);
    FillRoom(4);
    room->SetEntry(1, 1);
    room->Show(true);
    RoomChatPane& pane = view.chat();
    ASSERT_TRUE(ShowsSoon(pane.views().publicView(), QStringLiteral("小鱼儿")));  // the entry lines
    EXPECT_TRUE(pane.pane().OnLink(u"vornid://20003"));
    EXPECT_EQ(pane.input().targets().Selected().id, 20003u);
    pane.pane().OnNameCommand(IDM_NAME_GIFT_TARGET, 20004);
    EXPECT_EQ(pane.input().targets().Selected().id, 20004u);
    pane.pane().OnLink(u"vornid://10001");  // oneself is no addressee
    pane.pane().OnLink(u"vornid://99999");  // nor is somebody gone
    EXPECT_EQ(pane.input().targets().Entries().size(), 3u);
    EXPECT_EQ(pane.bar().findChild<QComboBox*>()->currentText(), QStringLiteral("月光宝盒"));

    room->Reset();
    EXPECT_EQ(pane.input().targets().Entries().size(), 1u);
    EXPECT_TRUE(ShowsSoon(pane.views().publicView(), QString()));
    room->context().SystemLine(u"重新进入");
    EXPECT_TRUE(ShowsSoon(pane.views().publicView(), QStringLiteral("重新进入")));
}

TEST_F(RoomScreens, BroadcastViewEditorLevelChartAndNameMenu) {
    RoomView view(*room, chat, skin, &frame);
    frame.resize(1280, 900);
    frame.show();
    FillRoom(8);
    room->SetEntry(1, 2);
    room->Show(true);
    const auto broadcast = [&](std::uint32_t from, const char* name, std::uint32_t level, std::uint8_t kind,
                               const std::u16string& text) {
        std::vector<std::uint8_t> copy = ChatCopy(from, name, 0, kind, false, text);
        std::memcpy(copy.data() + offsetof(ChatRecord, senderLevel), &level, 4);
        Deliver(RW_CHAT, copy);
    };
    broadcast(20006, "城主大人", 2368, 3, u"<FONT face=宋体 color=#D0021B>城主祝大家周末愉快！/:26</FONT>");
    broadcast(20001, "夜色温柔", 1552, 3, u"今晚八点星光大道歌会，不见不散/:02");
    broadcast(0, "", 0, 12, u"系统维护将于凌晨两点进行，请提前下线。");
    Deliver(RW_CHAT, ChatCopy(20001, "夜色温柔", 0, 0, false, u"欢迎大家来到星光大道/:02"));
    RoomChatPane& pane = view.chat();
    ASSERT_TRUE(ShowsSoon(pane.views().speakerView().view(), QStringLiteral("城主祝大家周末愉快")));
    ASSERT_TRUE(ShowsSoon(pane.views().speakerView().view(), QStringLiteral("系统维护")));
    EXPECT_FALSE(BodyText(pane.views().publicView()).contains(QStringLiteral("城主祝大家")));
    Save(frame, "room_broadcast_view");

    // "发送公告" opens the editor for a room broadcast, the tip bar's button for the small speaker.
    pane.bar().OnButton(ChatInputView::kBroadcast);
    auto* editor = ChildOf<BroadcastEditView>(frame);
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(pane.broadcast().mode, 0);
    pane.views().speakerView().onSendSpeaker();
    EXPECT_EQ(pane.broadcast().mode, 1);
    editor->edit().insertPlainText(QStringLiteral("周末K歌大赛报名开始啦"));
    SaveScreenshot(*editor, "room_broadcast_editor");
    editor->hide();

    pane.bar().OnButton(ChatInputView::kLevelInfo);
    auto* chart = ChildOf<LevelInfoView>(frame);
    ASSERT_NE(chart, nullptr);
    SaveScreenshot(*chart, "room_level_info");
    EXPECT_GE(chart->width(), 500) << "the chart picture is missing";
    chart->close();

    pane.pane().OnNameCommand(IDM_NAME_ADD_FRIEND, 20003);
    EXPECT_TRUE(room->closedFriends().Contains(20003));
    pane.pane().OnLink(u"internal://about:blank");
    EXPECT_TRUE(pane.internalBrowser().State().visible);
    EXPECT_EQ(pane.internalBrowser().State().caption, u"网页浏览");
    // A page with a title of its own names the internal browser.
    QTemporaryDir site;
    QFile page(site.filePath(QStringLiteral("event.html")));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>周末K歌大赛 · 报名</title></head>"
               "<body style=\"font:14px 'WenQuanYi Micro Hei';color:#1F2D3D;padding:8px 16px\">"
               "<h2 style=\"color:#E0457B\">周末K歌大赛</h2><p>报名截止：本周五 20:00</p><p>奖励：冠军 5000 金币</p>"
               "</body></html>");
    page.close();
    pane.pane().OnLink(u"internal://" + QUrl::fromLocalFile(page.fileName()).toString().toStdU16String());
    ASSERT_TRUE(Spin([&] { return pane.internalBrowser().State().caption == u"周末K歌大赛 · 报名"; }));
    auto* browser = ChildOf<RegNewUserView>(frame);
    ASSERT_NE(browser, nullptr);
    Save(*browser, "room_internal_browser");
    pane.internalBrowser().Close();

    // A leaving addressee leaves the list.
    pane.pane().OnLink(u"vornid://20003");
    ASSERT_EQ(pane.input().targets().Selected().id, 20003u);
    std::vector<std::uint8_t> removed(16, 0);
    const std::uint32_t who = 20003;
    std::memcpy(removed.data() + 4, &who, 4);
    std::memcpy(removed.data() + 8, &who, 4);
    Deliver(RW_USER_REMOVED, removed);
    EXPECT_EQ(pane.input().targets().Selected().id, 0u);
    EXPECT_EQ(pane.bar().findChild<QComboBox*>()->count(), 1);
}

TEST_F(RoomScreens, ReconnectState) {
    RoomView view(*room, chat, skin, &frame);
    FillRoom(8);
    room->SetEntry(1, 1);
    room->Show(true);
    room->context().state.roomState = kRoomReconnecting;
    room->context().state.reconnectAttempts = 4;
    room->context().Changed();
    Save(frame, "room_reconnecting");
}

TEST_F(RoomScreens, PasswordDialog) {
    RoomPasswordDialog dialog(loop, skin, nullptr);
    // Answer the modal dialog once it shows, after a grab of it with a typed password.
    QTimer::singleShot(0, &dialog, [&] {
        dialog.edit().setText(QStringLiteral("secret"));
        Save(dialog, "room_password_dialog");
        dialog.accept();
    });
    const auto typed = dialog.Ask();
    ASSERT_TRUE(typed.has_value());
    EXPECT_EQ(*typed, u"secret");
    QTimer::singleShot(0, &dialog, [&] { dialog.reject(); });
    EXPECT_FALSE(dialog.Ask().has_value());
}

}  // namespace
}  // namespace zv::testing

int main(int argc, char** argv) {
    QApplication qtApp(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
