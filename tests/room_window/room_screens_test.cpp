// Screenshots of the room window in its three layout styles with a full user
// list, of the reconnect state and of the password dialog, drawn from the
// assembled program directory's skin; saved under <build>/screenshots/.
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPixmap>
#include <QTimer>

#include "config/skin/skin_resources.h"
#include "room/views/room_password_dialog.h"
#include "room/views/room_view.h"
#include "room/views/user_list_view.h"
#include "room_fixture.h"

namespace zv::testing {
namespace {

QString ShotPath(const QString& name) {
    const QString dir = QString::fromLocal8Bit(std::getenv("ZV_BINARY_DIR")) + "/screenshots";
    QDir().mkpath(dir);
    return dir + "/" + name + ".png";
}

void Save(QWidget& widget, const QString& name) {
    QApplication::processEvents();
    const QPixmap shot = widget.grab();
    ASSERT_FALSE(shot.isNull());
    ASSERT_TRUE(shot.save(ShotPath(name)));
}

struct RoomScreens : RoomFixture {
    SkinResources skin;
    QWidget frame;
    RoomScreens() {
        LoadSkinFiles(skin, ProgramDir(), "Skin");
        frame.resize(1024, 736);
    }
};

TEST_F(RoomScreens, EachLayoutStyleWithAFullUserList) {
    ASSERT_NE(skin.images.ById(3002), nullptr) << "the program directory has no room skin";
    ASSERT_NE(skin.layout.Rules(kRoomUserListKey), nullptr);
    RoomView view(*room, skin, &frame);
    FillRoom();
    EXPECT_EQ(room->State().caption, u"(10001)星河漫步 欢迎来到【(星光大道)8001】");
    for (int style = 1; style <= 3; ++style) {
        room->SetEntry(1, style);
        room->Show(true);
        EXPECT_FALSE(view.isHidden());
        EXPECT_EQ(view.Pane(kRoomUserListKey).height(), 736 - 38 - 54);
        Save(frame, QStringLiteral("room_style%1").arg(style));
    }
    // The room follows the frame's size.
    frame.show();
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

TEST_F(RoomScreens, ReconnectState) {
    RoomView view(*room, skin, &frame);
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
