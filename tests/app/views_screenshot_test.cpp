// Screenshots of the login window (idle, connecting, failed), the main frame,
// the close-choice dialog and the About box, drawn from the assembled
// program directory's skin, saved under <build>/screenshots/.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QTimer>
#include <QPixmap>
#include <cstring>

#include "tests/support/screenshot.h"
#include "app/login_svr_client_handler.h"
#include "platform/code_page.h"

#include "app/views/about_box.h"
#include "app/views/login_view.h"
#include "app/views/logout_view.h"
#include "app/views/main_frame_view.h"
#include "app/views/message_box_view.h"
#include "app/wnd_logout.h"
#include "app_fixture.h"
#include "config/views/wnd_personal_setting_view.h"

namespace zv::testing {
namespace {

// The program directory comes from ZV_PROGRAM_DIR, which these tests need to be set.
std::filesystem::path ProgramDir() { return std::getenv("ZV_PROGRAM_DIR"); }

// Loads the skin from the program directory and sets a client name with Chinese characters, so the
// windows draw that name in their captions.
struct Screens : AppFixture {
    SkinResources skin;
    Screens() {
        LoadSkinFiles(skin, ProgramDir(), "Skin");
        app->config.clientname = u"Zorvik娱乐";
    }
};

TEST_F(Screens, LoginWindowStates) {
    // Skin image 10000 is checked first, so a missing skin fails with a clear message instead of
    // producing blank shots.
    ASSERT_NE(skin.images.ById(10000), nullptr) << "the program directory has no login skin";
    // Two saved accounts, one without a password and one with mode 1, give the account list rows
    // to drop down.
    SaveAccount(10002, "", 0);
    SaveAccount(10001, "secret", 1);
    LoginView view(login(), loop, skin, QString::fromStdU16String(app->config.clientname));
    Start();
    SaveScreenshot(view, "login_idle");

    // The account list drops down as wide as the drawn field, its rows not cramped.
    auto* accounts = view.findChild<QComboBox*>();
    ASSERT_NE(accounts, nullptr);
    accounts->showPopup();
    // The popup is measured through the list view's top-level window, which is the part that gets
    // sized and placed.
    QWidget* popup = accounts->view()->window();
    ASSERT_TRUE(popup->isVisible());
    LayoutRect field{};
    // Skin rectangle 10009, resolved in the 347 by 270 login window, is the drawn field that the
    // popup must match in width and left edge.
    skin.layout.Resolve(10009, 0, {0, 0, 347, 270}, field);
    EXPECT_EQ(popup->width(), field.Width());
    EXPECT_EQ(popup->x(), view.mapToGlobal(QPoint(field.left, 0)).x());
    // The first row must be at least 26 pixels tall.
    EXPECT_GE(accounts->view()->visualRect(accounts->model()->index(0, 0)).height(), 26);
    SaveScreenshot(*popup, "login_account_list");
    accounts->hidePopup();

    // No reply ever arrives, so the view stays in its connecting state with the fields hidden.
    Command(IDC_LOGIN_LOGIN);
    EXPECT_FALSE(loginState().fieldsShown);
    SaveScreenshot(view, "login_connecting");

    // 25500 ms covers five attempts of 5100 ms each, after which the time-out status is shown.
    loop.Advance(25500);
    EXPECT_EQ(loginState().status, u"当前状态：网络连接超时, 登录失败");
    SaveScreenshot(view, "login_failed");
}

TEST_F(Screens, MainFrameLogoutAndAbout) {
    app->config.localversion = u"1.0.0.1";
    app->config.soft_url = u"http://127.0.0.1:7080/";
    app->config.company_url = u"http://127.0.0.1:7080/company.html";
    LoginView loginView(login(), loop, skin, QString::fromStdU16String(app->config.clientname));
    MainFrameView frameView(*app, skin, loginView);
    Start();
    TypeAccount(u"10001", u"pw");
    Command(IDC_LOGIN_LOGIN);
    // The result is allocated on the heap and posted together with FreeLoginResult, so the loop
    // can release it once the message is handled.
    auto* result = new LoginResult{};
    result->userId = 10001;
    result->level = 1;
    result->coins = 12000;
    result->points = 300;
    result->bankBalance = 5000;
    const std::uint8_t version[4] = {1, 0, 0, 1};  // the local version: no update
    std::memcpy(result->clientVersion, version, 4);
    // The nickname is converted to the code page before it goes into the raw result bytes, as a
    // server reply would carry it.
    const std::string nick = ToCodePage(u"星河漫步");
    std::memcpy(result->nickname, nick.data(), nick.size());
    loop.Post(login().Window(), UM_LOGIN_OK, 0, reinterpret_cast<LParam>(result), FreeLoginResult);
    // RunPending delivers the posted UM_LOGIN_OK, which hands the login over to the main frame.
    loop.RunPending();
    ASSERT_TRUE(frameView.isVisible());
    EXPECT_EQ(frameView.size(), QSize(1024, 736));
    SaveScreenshot(frameView, "main_frame");

    frameView.logout().Open();
    ASSERT_TRUE(frameView.logoutView().isVisible());
    SaveScreenshot(frameView.logoutView(), "logout_dialog");
    // The logout dialog is cancelled before the About box is opened.
    frameView.logout().Cancel();

    loop.Send(app->mainFrm->Window(), WM_COMMAND, ID_TRAY_ABOUT, 0);
    ASSERT_TRUE(frameView.aboutBox().isVisible());
    SaveScreenshot(frameView.aboutBox(), "about_box");
}

TEST_F(Screens, PersonalSettingsFromTheLobby) {
    LoginView loginView(login(), loop, skin, QString::fromStdU16String(app->config.clientname));
    MainFrameView frameView(*app, skin, loginView);
    // The settings view is parented to the frame view and built before Start, so it follows the
    // settings window once the lobby opens it.
    CWndPersonalSettingView settingsView(loop, app->mainFrm->personalSetting(), skin, &frameView);
    Start();
    TypeAccount(u"10001", u"pw");
    Command(IDC_LOGIN_LOGIN);
    const std::uint8_t version[4] = {0, 0, 1, 20};
    ReplyOk(10001, 1, version);
    // The nickname and signature are set after the login so that the settings page has text to
    // show.
    app->currentUser.nickname = ToCodePage(u"星河漫步");
    app->currentUser.signature = ToCodePage(u"今晚八点见");
    app->mainFrm->lobby().SetInRoom(true);
    loop.Send(app->mainFrm->lobby().Window(), WM_COMMAND, ID_LOBBY_PERSONAL, 0);
    ASSERT_TRUE(settingsView.isVisible());
    SaveScreenshot(settingsView, "personal_settings_from_lobby");
}

TEST_F(Screens, MessageBoxesAreSkinnedCentredAndAnswerKeys) {
    LoginView owner(login(), loop, skin, QStringLiteral("Zorvik"));
    Start();
    // The owner is moved to a known place, and each box must centre on it.
    owner.move(200, 150);
    QApplication::processEvents();
    struct Case {
        const char* shot;
        std::u16string text, caption;
        unsigned flags;
        int key, answer;
    } cases[] = {
        {"message_box_error", u"登录失败,请检查本地网络后再次进行登录", u"错误", MB_OK | MB_ICONERROR, Qt::Key_Escape, IDOK},
        {"message_box_question", u"确定要清除所有登录记录吗？清除后需要重新输入帐号和密码。", u"提示",
         MB_YESNO | MB_ICONQUESTION, Qt::Key_Escape, IDNO},
        {"message_box_notice", u"请输入账号", u"提示", MB_OKCANCEL | MB_ICONINFORMATION, Qt::Key_Return, IDOK},
    };
    for (const auto& c : cases) {
        // Run blocks in a modal loop, so the checks and the key press are queued on a zero timer
        // that fires inside that loop.
        QTimer::singleShot(0, [&] {
            QWidget* box = QApplication::activeModalWidget();
            ASSERT_NE(box, nullptr);
            // The two centres may differ by at most 2 pixels of Manhattan length.
            EXPECT_LE((box->frameGeometry().center() - owner.frameGeometry().center()).manhattanLength(), 2);
            SaveScreenshot(*box, c.shot);
            QKeyEvent key(QEvent::KeyPress, c.key, Qt::NoModifier);
            QApplication::sendEvent(box, &key);
        });
        // Run returns the answer the key selects: Escape gives IDOK on an OK-only box and IDNO on
        // a Yes/No box, and Return gives IDOK.
        EXPECT_EQ(MessageBoxView(loop, skin, &owner, c.text, c.caption, c.flags).Run(), c.answer) << c.shot;
    }
}

}  // namespace
}  // namespace zv::testing

// QApplication is created before the test runner so that the widgets have an application to live
// in.
int main(int argc, char** argv) {
    QApplication qtApp(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
