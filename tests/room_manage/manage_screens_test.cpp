// Screenshots of every page of the room management window over a lively room
// (owner's rights, channels, managers, notices, media servers), saved under
// <build>/screenshots/ as room_manage_<page>.png.
#include <QApplication>

#include "room/manage/views/room_mgr_view.h"
#include "tests/room_window/room_fixture.h"
#include "tests/support/screenshot.h"

namespace zv::testing {
namespace {

struct ManageScreens : RoomFixture {};

TEST_F(ManageScreens, EveryPageWithRoomData) {
    // The room is filled, 10001 made owner and roles recomputed, so the pages open with the
    // owner's rights.
    FillRoom(12);
    room->users().roles.ownerId = 10001;
    room->users().RecomputeRoles();
    auto& info = room->context().info;
    info.ownerId = 10001;
    info.deputyId1 = 20002;
    info.roomText = ToCodePage(u"每晚八点准时开唱，欢迎点歌");
    info.roomSwitches = kSwitchNoDice | kSwitchAutoMicQueue;
    info.mediaServers = "127.0.0.1:7200;127.0.0.1:7201;10.0.8.12:7200;10.0.8.13:7201";
    std::vector<std::uint8_t> notices;
    // Notices go straight to the settings, each as a NoticeRecord head whose length counts the
    // appended terminator.
    for (auto [slot, text] : {std::pair<std::uint16_t, std::u16string>{0, u"http://pay.example/recharge.png"},
                              {1, u"欢迎来到星光大道，文明聊天，快乐唱歌！"},
                              {2, u"今晚主打：经典老歌串烧"}}) {
        const std::string bytes = ToCodePage(text) + '\0';
        NoticeRecord head{8001, slot, std::uint16_t(bytes.size())};
        const auto* h = reinterpret_cast<const std::uint8_t*>(&head);
        notices.insert(notices.end(), h, h + sizeof head);
        notices.insert(notices.end(), bytes.begin(), bytes.end());
    }
    room->settings().OnNotices(3, notices.data(), notices.size());

    CWndRoomMgr& mgr = room->roomMgr();
    RoomMgrView view(mgr);
    // Each change of the window's model repaints the view, so every screenshot shows the page just
    // selected.
    mgr.onChanged = [&] { view.Refresh(); };
    mgr.Open();
    mgr.SelectChannel(3);
    mgr.blacklistId = u"30004";
    // Indexed by page number, so the order must follow the page constants.
    const char* names[] = {"info", "notices", "managers", "channels", "blacklist", "media"};
    for (int page = 0; page < kRoomMgrPageCount; ++page) {
        mgr.ShowPage(page);
        if (page == kPageManagers) {
            // The manager page gets rows for its channel as if the server answered, with the
            // second row selected.
            mgr.OnChannelManagers(mgr.managers.channelId, {20003, 20004, 30002, 30006});
            mgr.managers.selected = 1;
            view.Refresh();
        }
        ASSERT_TRUE(view.isVisible());
        SaveScreenshot(view, QStringLiteral("room_manage_%1").arg(names[page]));
    }
    // A member sees the pages his rights do not open greyed.
    room->users().roles.ownerId = 20001;
    room->users().RecomputeRoles();
    mgr.ShowPage(kPageMedia);
    SaveScreenshot(view, QStringLiteral("room_manage_member"));
    mgr.Close();
    EXPECT_FALSE(view.isVisible());
}

}  // namespace
}  // namespace zv::testing

int main(int argc, char** argv) {
    // The QApplication must exist before any test creates a widget.
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
