// The personal-settings window as the running client reaches it: the lobby's
// user menu opens it for a member and puts a notice into the room's chat for
// a guest; its "上传头像" button hands a chosen picture to the upload window.
#include <QImage>

#include "app_fixture.h"
#include "config/skin/vir_button.h"

namespace zv::testing {
namespace {

// Version bytes sent with every ReplyOk in this file, so each login reply carries the same client
// version.
constexpr std::uint8_t kSameVersion[4] = {0, 0, 1, 20};

struct PersonalSettings : AppFixture {
    // Brings the client into the lobby as a guest when level is 0 and as account 10001 otherwise,
    // then marks the lobby as in a room. The reply's user id follows the same split: 0 for a
    // guest, 10001 for a member.
    void InRoomAs(std::uint32_t level) {
        Start();
        // Text slot 9 is loaded here so the guest notice can be checked for the "<span>" wrapping
        // that the slot produces.
        app->textInfo.LoadText(u"9\n<span>%s|%s</span>\n");
        if (level == 0) {
            Command(IDC_LOGIN_GUEST);
        } else {
            TypeAccount(u"10001", u"pw");
            Command(IDC_LOGIN_LOGIN);
        }
        ReplyOk(level == 0 ? 0 : 10001, level, kSameVersion);
        // The parameterised test overrides this in-room flag straight after, so here it only sets
        // the default used by the upload test.
        app->mainFrm->lobby().SetInRoom(true);
    }
    void Lobby(unsigned id) { loop.Send(app->mainFrm->lobby().Window(), WM_COMMAND, id, 0); }
    // Delivers a skinned-button click straight to the settings window, the same message its
    // window-less buttons send.
    void Press(unsigned id) { loop.Send(settings().Window(), UM_VIRBTN_CLICK, id, 0); }
    CWndPersonalSetting& settings() { return app->mainFrm->personalSetting(); }
    const std::vector<RoomLine>& roomLines() { return app->mainFrm->room().lines().Lines(); }
};

// One row of the menu table: the level (0 for a guest), whether the lobby is in a room, and
// whether the window or a chat notice is expected.
struct MenuCase {
    std::uint32_t level;
    bool inRoom;
    bool windowOpens;
    bool notice;
};

struct LobbyMenu : PersonalSettings, ::testing::WithParamInterface<MenuCase> {};

TEST_P(LobbyMenu, OpensTheWindowForAMemberAndTellsAGuestInTheRoomChat) {
    const MenuCase c = GetParam();
    InRoomAs(c.level);
    app->mainFrm->lobby().SetInRoom(c.inRoom);
    Lobby(ID_LOBBY_PERSONAL);

    EXPECT_EQ(settings().IsVisible(), c.windowOpens);
    if (c.windowOpens) EXPECT_EQ(settings().Page(), kPageProfile);
    ASSERT_EQ(roomLines().size(), c.notice ? 1u : 0u);
    if (c.notice) {
        EXPECT_EQ(roomLines()[0].view, kPublicView);
        EXPECT_NE(roomLines()[0].html.find(u"游客不能使用个人设置功能"), std::u16string::npos);
        EXPECT_EQ(roomLines()[0].html.rfind(u"<span>", 0), 0u) << "formatted through text slot 9";
    }
}

// Only a member in a room gets the window, and only a guest in a room gets the notice. Out of a
// room, neither happens.
INSTANTIATE_TEST_SUITE_P(MemberGuestInOut, LobbyMenu,
                         ::testing::Values(MenuCase{1, true, true, false}, MenuCase{0, true, false, true},
                                           MenuCase{1, false, false, false}, MenuCase{0, false, false, false}));

TEST_F(PersonalSettings, UploadButtonOpensTheUploaderWithTheChosenPictureOnly) {
    InRoomAs(1);
    Lobby(ID_LOBBY_PERSONAL);
    ASSERT_TRUE(settings().IsVisible());
    const WndHeadUploader& uploader = app->headUploader;

    // Each press takes the next queued file-dialog answer. nullopt stands for a cancelled dialog.
    dialogs.files.push_back(std::nullopt);  // cancelled
    Press(kIdUploadHead);
    EXPECT_FALSE(uploader.State().visible);

    // Nothing is ever written at this path, so no picture can be read from it and the uploader
    // must stay hidden.
    dialogs.files.push_back(dir.path() / "missing.png");  // not a picture
    Press(kIdUploadHead);
    EXPECT_FALSE(uploader.State().visible);

    QImage picture(300, 200, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    const auto file = dir.path() / "me.png";
    ASSERT_TRUE(picture.save(QString::fromStdString(file.string())));
    dialogs.files.push_back(file);
    Press(kIdUploadHead);
    EXPECT_TRUE(uploader.State().visible);
    EXPECT_EQ(uploader.State().picture.size(), picture.size());
    // All three queued answers are used up, one per press.
    EXPECT_TRUE(dialogs.files.empty());
}

}  // namespace
}  // namespace zv::testing
