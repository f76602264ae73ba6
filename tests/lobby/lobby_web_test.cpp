// The lobby, the HTML host and the registration window on the real web
// engine (offscreen) against the reference servers, and their screenshots
// under <build>/screenshots/. The engine starts slowly: all of it lives in
// this one program.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPixmap>
#include <QWebEngineView>
#include <cstring>

#include "tests/support/screenshot.h"
#include "app/views/skin_host.h"
#include "lobby/views/head_uploader_view.h"
#include "lobby/views/html_view.h"
#include "lobby/views/lobby_view.h"
#include "lobby/views/reg_new_user_view.h"
#include "lobby/views/switch_net_view.h"
#include "lobby/views/web_engine_setup.h"
#include "platform/code_page.h"
#include "tests/app/app_fixture.h"
#include "tests/app/devserver_process.h"

namespace zv::testing {
namespace {

// The program directory comes from ZV_PROGRAM_DIR; skins, level data and head images are read from
// it.
std::filesystem::path ProgramDir() { return std::getenv("ZV_PROGRAM_DIR"); }

// Runs the Qt loop and the window logic's loop until `done` holds (at most 20 s).
bool Spin(TestLoop& loop, const std::function<bool()>& done, int ms = 20000) {
    // Each pass gives Qt up to 20 ms of events, then runs the window logic's pending tasks, since
    // results cross between the two loops.
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        loop.RunPending();
    }
    // The condition is checked once more after the loop, so one met on the last pass still counts
    // and a timeout returns false.
    return done();
}

// The result of a script in the page, waited for.
QVariant Eval(TestLoop& loop, QWebEnginePage& page, const QString& script) {
    // runJavaScript answers through a callback on a later Qt event, so the result exists only
    // after spinning. If the wait runs out, the QVariant stays empty and reads as 0 or an empty
    // string.
    QVariant result;
    bool done = false;
    page.runJavaScript(script, [&](const QVariant& v) {
        result = v;
        done = true;
    });
    Spin(loop, [&] { return done; });
    return result;
}

struct Web : AppFixture {
    DevServer server;
    SkinResources skin;

    // Points the room list, account and registration pages at the dev server's HTTP port, loads
    // skins, level data and head images from the program directory, and keeps the picture cache
    // under the fixture's temporary directory.
    Web() {
        LoadSkinFiles(skin, ProgramDir(), "Skin");
        const std::u16string site = u"http://127.0.0.1:" + Utf8ToWide(std::to_string(server.httpPort()));
        app->config.roomlist_page = site + u"/roomlist.html";
        app->config.my_page = site + u"/my.html";
        app->config.register_page = site + u"/register.html";
        app->data.levels.Load(ProgramDir() / "data" / "color.dat", ProgramDir() / "Head");
        app->pictures.CreateCacheFolders(dir.path());
        app->headImages.SetHeadImageDirectory(ProgramDir() / "imageheader");
        app->pictures.SetServer("127.0.0.1", server.picturePort());
        AllServers(server.loginPort());
    }
    CWndLobby& lobby() { return app->mainFrm->lobby(); }
    // Fills in the current user, including up to 31 bytes of password, and starts the picture
    // client for that user before the main frame is created and shown after login.
    void LogIn(std::uint32_t userId, std::uint32_t level, const char16_t* nickname, const char* password) {
        app->currentUser.userId = userId;
        app->currentUser.level = level;
        app->currentUser.gender = 1;
        app->currentUser.nicknameWide = nickname;
        std::strncpy(app->currentUser.loginPassword.data(), password, 31);
        app->pictures.SetOwnUserId(userId);
        app->pictures.Start();
        app->mainFrm->Create();
        app->mainFrm->ShowAfterLogin();
    }
    // Builds the lobby view at a fixed 1024x736 and refreshes it once, so it shows the lobby's
    // current state before any test waits on it.
    std::unique_ptr<LobbyView> ShowLobby() {
        auto view = std::make_unique<LobbyView>(lobby(), loop, skin, LobbyView::Hooks{}, nullptr);
        view->resize(1024, 736);
        view->show();
        view->Refresh();
        return view;
    }
    bool RoomListShown(LobbyView& view) {
        return Spin(loop, [&] {
            return lobby().State().webViewVisible &&
                   Eval(loop, *view.webView().page(), "document.querySelectorAll('a[href^=\"tryroom://\"]').length")
                           .toInt() > 0;
        });
    }
    // The selector is placed inside single quotes in the script, and the trailing 1 gives the
    // script a value for Eval to return.
    void Click(LobbyView& view, const QString& selector) {
        Eval(loop, *view.webView().page(), "document.querySelector('" + selector + "').click(); 1");
    }
};

// Clicking the room 1003 link must produce one room request in the main frame carrying the dev
// server's two room ports, show the lobby's wait state, and leave the page where it was.
TEST_F(Web, RoomLinksOfTheSiteReachTheMainFrame) {
    LogIn(10001, 1, u"星河漫步", "zorvik123");  // the reference account's own level
    auto view = ShowLobby();
    EXPECT_EQ(lobby().State().levelLabel, u"等级：普通会员") << "the deployment names the account's level";
    ASSERT_TRUE(RoomListShown(*view));
    // The site greets the account: the query carried its number and password.
    EXPECT_TRUE(Eval(loop, *view->webView().page(), "document.body.innerText").toString().contains("欢迎您，星河漫步"));
    // The picture comes through the picture server, so the test waits until the lobby holds an
    // image 100 pixels wide.
    ASSERT_TRUE(Spin(loop, [&] { return lobby().State().headImage.width() == 100; })) << "the account's own picture";
    SaveScreenshot(*view, "lobby_account");

    Click(*view, "a[href^=\"tryroom://1003;\"]");
    ASSERT_TRUE(Spin(loop, [&] { return app->mainFrm->State().roomRequests == 1; }));
    const RoomEntryRequest& request = app->mainFrm->State().lastRoomRequest;
    EXPECT_EQ(request.roomId, 1003u);
    EXPECT_EQ(request.entryMode, 0u);
    EXPECT_STREQ(request.servers[0].host, "127.0.0.1");
    EXPECT_EQ(request.servers[0].port, server.roomPort(0));
    EXPECT_EQ(request.servers[1].port, server.roomPort(1));
    EXPECT_TRUE(lobby().State().waitVisible);
    view->Refresh();
    SaveScreenshot(*view, "lobby_wait");
    // The page stayed where it was: the link was the lobby's, not the engine's.
    EXPECT_TRUE(Eval(loop, *view->webView().page(), "location.pathname").toString() == "/roomlist.html");
}

// Level 0 logs in as a guest. The invisible-entry link raises the refusal box without any room
// request, and a target="_blank" link opens nothing and leaves the page on the room list.
TEST_F(Web, GuestsCannotEnterInvisiblyAndNewWindowsNeverOpen) {
    LogIn(90000001, 0, u"游客90000001", "");
    auto view = ShowLobby();
    ASSERT_TRUE(RoomListShown(*view));
    SaveScreenshot(*view, "lobby_guest");
    Click(*view, "a[href^=\"tryhide://\"]");
    ASSERT_TRUE(Spin(loop, [&] { return !dialogs.shown.empty(); }));
    EXPECT_EQ(dialogs.shown[0].text, u"你无权使用此功能");
    EXPECT_EQ(app->mainFrm->State().roomRequests, 0u);

    Eval(loop, *view->webView().page(),
         "var a=document.createElement('a');a.href='/my.html?userid=1';a.target='_blank';"
         "a.id='nw';document.body.appendChild(a);a.click();1");
    // No event marks that nothing happened, so the test simply runs both loops for 1.5 s before
    // checking the page.
    Spin(loop, [] { return false; }, 1500);
    EXPECT_EQ(Eval(loop, *view->webView().page(), "location.pathname").toString(), "/roomlist.html");
}

// A chat-like view: fragments written before and after the document is ready.
struct StartView final : CHTMLWnd {
    explicit StartView(MessageLoop& loop) : CHTMLWnd(loop, 1300) {}
    std::string StartPage() override { return "<p>start</p>"; }
};

// Fragments written before ready go out after the start page, and later ones after the host's
// period. The quote and "</script>" in the fourth must arrive as plain text, and command 1 then
// empties the body.
TEST_F(Web, WritesBeforeAndAfterReadyArriveInOrder) {
    StartView host(loop);
    HtmlView view(host, nullptr);
    view.resize(400, 300);
    host.Create(&view);
    host.Write("<p>1</p>");
    host.Write("<p>2</p>");
    ASSERT_TRUE(Spin(loop, [&] { return host.ready(); }));
    host.Write("<p>3 中文</p>");
    host.Write("<p>\"4\" </script></p>");
    loop.Advance(CHTMLWnd::kFlushMs);  // writes right after the start page wait for the host's period
    ASSERT_TRUE(Spin(loop, [&] {
        return Eval(loop, *view.page(), "document.body.innerText").toString().contains("4");
    }));
    EXPECT_EQ(Eval(loop, *view.page(), "document.body.innerText").toString().simplified(),
              QString::fromUtf8("start 1 2 3 中文 \"4\""));
    loop.Send(host.Window(), UM_HTML_COMMAND, 0, 1);
    EXPECT_EQ(Eval(loop, *view.page(), "document.body.innerHTML").toString(), "");
}

// The register command opens the registration window on the configured page with a mac query. The
// form is filled and submitted once it exists, and the site's hand-over must close the window,
// fill the login state and end in a login under the typed nickname.
TEST_F(Web, RegistrationHandOverLogsTheNewAccountIn) {
    Start();
    RegNewUserView view(app->registration, loop, skin, nullptr);
    Command(IDC_LOGIN_REGISTER);
    ASSERT_TRUE(app->registration.State().visible);
    EXPECT_TRUE(app->registration.State().url.starts_with(app->config.register_page + u"?mac="));
    QWebEnginePage& page = *view.htmlView().page();
    ASSERT_TRUE(Spin(loop, [&] {
        return Eval(loop, page, "document.querySelector('input[name=nickname]') ? 1 : 0").toInt() == 1;
    }));
    Eval(loop, page,
         "document.querySelector('input[name=nickname]').value='新朋友';"
         "document.querySelector('input[name=password]').value='welcome1';"
         "document.querySelector('input[name=password2]').value='welcome1';1");
    Spin(loop, [] { return false; }, 300);  // the typed values paint
    SaveScreenshot(view, "registration");
    Eval(loop, page, "document.querySelector('form').submit();1");
    // The site's last page hands over "app://<account>:welcome1/"; the login starts with it.
    ASSERT_TRUE(Spin(loop, [&] { return !app->registration.State().visible; }));
    EXPECT_EQ(loginState().password, u"welcome1");
    EXPECT_EQ(loginState().accountText, app->registration.account());
    // Waits up to 10 s; on failure the message shows the login status, the account text and the
    // last dialog, if one was shown.
    ASSERT_TRUE(loop.RunUntil([&] { return app->loggedIn; }, 10000))
        << WideToUtf8(loginState().status) << " " << WideToUtf8(loginState().accountText)
        << (dialogs.shown.empty() ? std::string() : WideToUtf8(dialogs.shown.back().text));
    EXPECT_EQ(app->currentUser.nicknameWide, u"新朋友");
}

// A dev server picture is stretched to 360x300, and a selection is dragged across the shown image
// from offset (90,40) to (270,240). A progress message is posted by hand before the progress
// screenshot, then the test waits for the window to close and for the completion box.
TEST_F(Web, HeadUploadWindow) {
    HeadUploaderView view(app->headUploader, loop, skin, nullptr);
    QImage photo(QString::fromStdString((std::filesystem::path(std::getenv("ZV_SOURCE_DIR")) / "devserver" / "pictures" /
                                         "big" / "10002.png").string()));
    app->headUploader.Open(photo.scaled(360, 300, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    const HeadUploaderState& s = app->headUploader.State();
    ASSERT_TRUE(view.isVisible());
    app->headUploader.OnMouseDown(s.shown.topLeft() + QPoint(90, 40));
    app->headUploader.OnMouseMove(s.shown.topLeft() + QPoint(270, 240));
    app->headUploader.OnMouseUp();
    SaveScreenshot(view, "head_uploader");
    app->pictures.SetOwnUserId(10002);
    ASSERT_TRUE(app->pictures.Start());
    app->headUploader.Upload();
    loop.Send(app->headUploader.Window(), UM_HEAD_UPLOAD_PROGRESS, 4087, 8000);
    SaveScreenshot(view, "head_uploader_progress");
    ASSERT_TRUE(Spin(loop, [&] { return !s.visible; }));
    EXPECT_EQ(dialogs.shown.back().text, u"头像上传完成");
}

// The main frame must exist before its network line dialog is opened; choice 2 is made before the
// screenshot.
TEST_F(Web, NetworkLineDialog) {
    app->mainFrm->Create();
    SwitchNetView view(app->mainFrm->switchNet(), loop, skin, nullptr);
    app->mainFrm->switchNet().Open();
    app->mainFrm->switchNet().Choose(2);
    SaveScreenshot(view, "network_line");
    EXPECT_TRUE(view.isVisible());
}

}  // namespace
}  // namespace zv::testing

int main(int argc, char** argv) {
    zv::PrepareWebEngine();
    // QApplication takes argc by reference and removes the Qt options it recognizes, so gtest
    // parses what is left.
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
