// Screenshots of the personal-settings window, one per page, drawn with the
// default skin; the logic is driven through its control ids as the view does.
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <gtest/gtest.h>

#include "config/skin/skin_resources.h"
#include "config/skin/vir_button.h"
#include "config/views/wnd_personal_setting_view.h"
#include "platform/test_loop.h"
#include "tests/config_skin/default_skin_folder.h"

namespace zv {
namespace {

// A host that returns a fixed, non-guest profile outside any room, with level 0x120 and remember
// mode 2. It ignores every send, append and upload, so the screenshots depend only on the window's
// own state.
struct ScreenHost final : IPersonalSettingHost {
    std::uint32_t level = 0x120;
    OwnProfile Profile() const override {
        OwnProfile own;
        own.userId = 1680012;
        own.level = level;
        own.vestColor = 0x0099FF;
        own.gender = 0;
        own.nickname = "\xD0\xA1\xD3\xEA\xB5\xCE\xB4\xF0";  // 小雨滴答
        own.signature = "\xCF\xB2\xBB\xB6\xB3\xAA\xB8\xE8\xA3\xAC\xC7\xEB\xB6\xE0\xB9\xD8\xD5\xD5";  // 喜欢唱歌，请多关照
        return own;
    }
    bool IsGuestLogin() const override { return false; }
    std::uint32_t RememberMode() const override { return 2; }
    void SetRememberMode(std::uint32_t) override {}
    std::optional<std::uint32_t> RoomNumber() const override { return std::nullopt; }
    void SendUpdateUserInfo(const UserInfoUpdate&) override {}
    void SendChangePassword(const PasswordChange&) override {}
    void AppendPrivateLine(const std::u16string&) override {}
    void AppendSlotLine(int, const std::u16string&) override {}
    bool SetStartWithSystem(bool) override { return true; }
    void OpenHeadUpload(const std::filesystem::path&) override {}
};

QApplication& App() {
    static int argc = 1;
    static char arg0[] = "personal_setting_screens_test";
    static char* argv[] = {arg0, nullptr};
    // Kept to the end: destroying it in the exit handlers crashes inside Qt.
    static auto* app = new QApplication(argc, argv);
    return *app;
}

// The default skin in a program folder of its own, written once.
const std::filesystem::path& ProgramDir() {
    // Both statics are built on the first call, so the skin program folder is written once and
    // shared by both tests.
    static skingen::SkinCatalog catalog;
    static const auto dir = testing::WriteDefaultSkinProgram("personal_setting_program", catalog);
    return dir;
}

void Key(QWidget* widget, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
}

TEST(PersonalSettingScreens, EachPage) {
    QApplication& app = App();
    const auto& programDir = ProgramDir();
    // An empty path is taken to mean that the default skin could not be written.
    ASSERT_FALSE(programDir.empty());
    SkinResources skin;
    LoadSkinFiles(skin, programDir, "Skin");

    TestLoop loop;
    ScriptedDialogs dialogs;
    ScreenHost host;
    UserEnv env;
    // These flags start on, so the room page shot shows some boxes already checked.
    env.shiledtmpuserchat = true;
    env.shiledgiftshow = true;
    env.autopenprimic = true;
    CWndPersonalSetting logic(loop, dialogs, host, env, programDir);
    CWndPersonalSettingView view(loop, logic, skin);
    // The view is shown only by the logic's Open, so isVisible confirms that the view follows the
    // logic window.
    logic.Open(0, kPageProfile);
    ASSERT_TRUE(view.isVisible());

    const std::pair<int, const char*> pages[] = {{kPageProfile, "profile"}, {kPageSystem, "system"},
                                                 {kPageRoom, "room"}, {kPageLoginPassword, "password"},
                                                 {kPageVideo, "video"}, {kPageBank, "bank"}};
    for (auto [page, name] : pages) {
        // Page buttons have consecutive ids starting at kIdPageButtonFirst. Clicking
        // kIdPageButtonFirst + page therefore selects that page, the same way a click from the
        // view would.
        loop.Send(logic.Window(), UM_VIRBTN_CLICK, kIdPageButtonFirst + static_cast<unsigned>(page), 0);
        // On the password page the switch is pressed first, so the shot shows the change-password
        // fields.
        if (page == kPageLoginPassword) loop.Send(logic.Window(), UM_VIRBTN_CLICK, kIdPasswordSwitch, 0);
        // Pending events are processed before grab, so the page switch is painted into the image.
        app.processEvents();
        const QImage shot = view.grab().toImage();
        // Every page is drawn at the same fixed window size of 580 by 396.
        EXPECT_EQ(shot.size(), QSize(580, 396));
        const auto file = testing::ScreenshotFolder() / (std::string("personal_setting_") + name + ".png");
        EXPECT_TRUE(shot.save(QString::fromStdString(file.string()))) << name;
    }
    loop.Send(logic.Window(), UM_VIRBTN_CLICK, kIdSettingCancel, 0);
    EXPECT_FALSE(view.isVisible());
    // The skin's images are released explicitly before the skin goes out of scope.
    skin.images.Clear();
}

TEST(PersonalSettingScreens, OpensOnItsOwnerAndWorksByKeyboard) {
    App();
    SkinResources skin;
    LoadSkinFiles(skin, ProgramDir(), "Skin");
    TestLoop loop;
    ScriptedDialogs dialogs;
    ScreenHost host;
    host.level = 64;  // no vest colour for this level
    UserEnv env;
    const std::filesystem::path programDir = ProgramDir();
    CWndPersonalSetting logic(loop, dialogs, host, env, programDir);
    QWidget owner;
    owner.setGeometry(300, 200, 1024, 736);
    owner.show();
    CWndPersonalSettingView view(loop, logic, skin, &owner);
    logic.Open(0, kPageProfile);
    ASSERT_TRUE(view.isVisible());
    // The window is centred on its owner, within two pixels of Manhattan distance between the
    // centres.
    EXPECT_LE((view.frameGeometry().center() - owner.frameGeometry().center()).manhattanLength(), 2);
    const QImage shot = view.grab().toImage();
    EXPECT_TRUE(shot.save(QString::fromStdString((testing::ScreenshotFolder() / "personal_setting_no_vest.png").string())));

    // Tab reaches the page list, the page's fields, then 确 定 and 取 消.
    std::vector<QWidget*> stops;
    QWidget* w = &view;
    // The focus chain is walked until it returns to the view. The 500-step cap ends the loop if
    // the chain never comes back.
    for (int i = 0; i < 500; ++i) {
        w = w->nextInFocusChain();
        if (w == &view) break;
        // Only widgets that take Tab focus and are visible inside the view count as stops. The
        // first stop is the page list and the last is 取 消.
        if (w->focusPolicy() & Qt::TabFocus && w->isVisibleTo(&view)) stops.push_back(w);
    }
    ASSERT_GE(stops.size(), 3u);
    stops.front()->setFocus();
    // Arrow keys on the page list step through the pages, Down going from profile to system and Up
    // going back.
    Key(stops.front(), Qt::Key_Down);
    EXPECT_EQ(logic.Page(), kPageSystem);
    Key(stops.front(), Qt::Key_Up);
    EXPECT_EQ(logic.Page(), kPageProfile);
    Key(stops.back(), Qt::Key_Space);  // 取 消
    EXPECT_FALSE(view.isVisible());

    logic.Open(0, kPageRoom);
    // Escape closes the window as 取 消 does. Return acts as 确 定, which applies the settings and
    // closes.
    Key(&view, Qt::Key_Escape);
    EXPECT_FALSE(view.isVisible());
    logic.Open(0, kPageRoom);
    Key(&view, Qt::Key_Return);  // 确 定 applies and closes
    EXPECT_FALSE(view.isVisible());
    // The default profile passes validation, so 确 定 raises no dialog.
    EXPECT_TRUE(dialogs.shown.empty());
    skin.images.Clear();
}

}  // namespace
}  // namespace zv
