// CMainFrm and CWndLogout on the deterministic loop: the tray menu, the
// maximise toggle, the room-ended texts, the close choices and the auto-join
// download after a guest login.
#include <unistd.h>

#include <chrono>

#include "app/wnd_logout.h"
#include "config/user/user_files.h"
#include "http_capture.h"
#include "platform/code_page.h"
#include "platform/files.h"

namespace zv::testing {
namespace {

constexpr std::uint8_t kSameVersion[4] = {0, 0, 1, 20};

struct Frame : AppFixture {
    // Logs in through the login window: level 0 takes the guest button, any other level the
    // account fields, and ReplyOk answers with the given id and level.
    void LoggedIn(std::uint32_t userId, std::uint32_t level) {
        Start();
        if (level == 0) {
            Command(IDC_LOGIN_GUEST);
        } else {
            TypeAccount(u"10001", u"pw");
            Command(IDC_LOGIN_LOGIN);
        }
        ReplyOk(userId, level, kSameVersion);
        // A failure here ends only this helper; the calling test goes on.
        ASSERT_TRUE(frame().visible);
    }
    const MainFrameState& frame() { return app->mainFrm->State(); }
    WindowId frameWindow() { return app->mainFrm->Window(); }
};

TEST_F(Frame, HiddenUntilLoginThenTrayMenuFollowsItsState) {
    Start();
    EXPECT_FALSE(frame().created);
    EXPECT_FALSE(frame().visible);
    LoggedIn(10001, 1);
    EXPECT_TRUE(frame().trayShown);
    EXPECT_EQ(frame().trayTip, app->config.clientname);
    EXPECT_TRUE(loop.HasTimer(frameWindow(), CMainFrm::kPictureKeepAliveTimer));
    EXPECT_EQ(app->mainFrm->TrayFirstItem(), u"隐藏大厅");

    // ID_TRAY_SHOW on a shown frame minimises it, and the menu's first item flips to its other
    // text.
    loop.Send(frameWindow(), WM_COMMAND, ID_TRAY_SHOW, 0);
    EXPECT_TRUE(frame().minimized);
    EXPECT_EQ(app->mainFrm->TrayFirstItem(), u"显示大厅");
    loop.Send(frameWindow(), UM_TRAY_CALLBACK, 0, WM_LBUTTONDBLCLK);
    EXPECT_FALSE(frame().minimized);
    // Hiding to the tray gives the same menu text as minimising.
    app->mainFrm->HideToTray();
    EXPECT_EQ(app->mainFrm->TrayFirstItem(), u"显示大厅");

    loop.Send(frameWindow(), WM_COMMAND, ID_TRAY_ABOUT, 0);
    EXPECT_TRUE(frame().aboutShown);
    loop.Send(frameWindow(), WM_COMMAND, ID_TRAY_EXIT, 0);
    EXPECT_FALSE(app->quitRequested);  // posted
    // Running the posted exit requests the quit and destroys the frame.
    loop.RunPending();
    EXPECT_TRUE(app->quitRequested);
    EXPECT_FALSE(frame().created);
}

TEST_F(Frame, ATrayClickRestoresAndADoubleClickDoesNotHideAgain) {
    LoggedIn(10001, 1);
    loop.Send(frameWindow(), UM_MINIMIZE, 0, 0);
    // A single button-up on the tray icon restores a minimised frame.
    loop.Send(frameWindow(), UM_TRAY_CALLBACK, 0, WM_LBUTTONUP);
    EXPECT_FALSE(frame().minimized);
    app->mainFrm->HideToTray();
    const unsigned raises = frame().raiseRequests;
    // From the tray, one click shows the frame again and raises it once.
    loop.Send(frameWindow(), UM_TRAY_CALLBACK, 0, WM_LBUTTONUP);
    EXPECT_TRUE(frame().visible);
    EXPECT_EQ(frame().raiseRequests, raises + 1);
    // The desktop reports a double click after its first click.
    loop.Send(frameWindow(), UM_TRAY_CALLBACK, 0, WM_LBUTTONDBLCLK);
    // The double click that follows the click leaves the frame shown instead of toggling it back.
    EXPECT_TRUE(frame().visible);
    EXPECT_FALSE(frame().minimized);
}

TEST_F(Frame, MaximiseToggleUsesTheWorkAreaAndComesBack) {
    LoggedIn(10001, 1);
    const FrameRect normal = frame().rect;
    // Sets the area the toggle fills, in place of the real desktop's.
    app->mainFrm->SetWorkArea({0, 0, 1600, 860});
    loop.Send(frameWindow(), UM_TOGGLE_MAXIMIZE, 0, 0);
    EXPECT_EQ(frame().rect, (FrameRect{0, 0, 1600, 860}));
    loop.Send(frameWindow(), UM_DRAG, 0, 0);
    EXPECT_EQ(frame().moveRequests, 0u);  // no dragging while maximised
    // A system maximise while maximised goes back to the saved rect.
    loop.Send(frameWindow(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    EXPECT_EQ(frame().rect, normal);
    loop.Send(frameWindow(), UM_DRAG, 0, 0);
    EXPECT_EQ(frame().moveRequests, 1u);
}

TEST_F(Frame, RoomEndedReasonsShowTheirTexts) {
    // Loads a text whose %d the kick case fills from wParam. Number 5 gives the 5-minute text,
    // while number 0 with the same reason shows no box.
    app->textInfo.LoadText(u"11\n您已被踢出房间%d分钟\n");
    LoggedIn(10001, 1);
    struct Case {
        WParam number;
        LParam reason;
        std::u16string text, caption;
    } cases[] = {
        {0, 0, u"网络异常断开连接,请检查本地网络或与官方客服联系！", u"错误"},
        {0, 1, u"", u""},
        {5, 1, u"您已被踢出房间5分钟", u"提示"},
        {0, 701, u"您的账号在其他地方登录！", u"错误"},
        {3, 42, u"", u""},
    };
    // Every case ends in display mode 1 with the hall caption without the user number. Reasons 0
    // and 701 show fixed error texts, and 42 shows nothing.
    for (const auto& c : cases) {
        dialogs.shown.clear();
        loop.Send(frameWindow(), UM_ROOM_ENDED, c.number, c.reason);
        EXPECT_EQ(frame().displayMode, 1);
        EXPECT_EQ(frame().caption, u"大 厅");
        if (c.text.empty()) {
            EXPECT_TRUE(dialogs.shown.empty()) << c.reason;
        } else {
            ASSERT_EQ(dialogs.shown.size(), 1u) << c.reason;
            EXPECT_EQ(dialogs.shown[0].text, c.text);
            EXPECT_EQ(dialogs.shown[0].caption, c.caption);
        }
    }
}

TEST_F(Frame, SystemCloseEndsAtOnce) {
    LoggedIn(10001, 1);
    // SC_CLOSE quits at once, with no posted step like the tray exit's, and takes the login window
    // down too.
    loop.Send(frameWindow(), WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_TRUE(app->quitRequested);
    EXPECT_FALSE(loop.IsWindow(login().Window()));
}

struct Logout : Frame {
    CWndLogout dialog{*app};
    // The choice as stored in the account's userenv.conf.
    int StoredChoice() {
        UserEnv env;
        TempCache cache;
        // Reads user 10001's files from the program directory, so the value is what Ok wrote to
        // disk.
        LoadUserFiles(app->config.programDirectory, 10001, env, cache);
        return env.quitDefault;
    }
};

TEST_F(Logout, SwitchAccountShowsTheLoginWindowAgain) {
    LoggedIn(10001, 1);
    dialog.Open();
    EXPECT_EQ(dialog.State().choice, 1);
    EXPECT_FALSE(dialog.State().remember);
    dialog.SetChoice(2);
    dialog.SetRemember(true);
    // Choice 2 with remember on saves 2, hides the frame and brings the login window back with an
    // empty password and status.
    dialog.Ok();
    EXPECT_EQ(StoredChoice(), 2);
    EXPECT_FALSE(dialog.State().visible);
    EXPECT_FALSE(frame().visible);
    EXPECT_TRUE(loginState().visible);
    EXPECT_TRUE(loginState().fieldsShown);
    EXPECT_TRUE(loginState().password.empty());
    EXPECT_EQ(loginState().status, u"");
    // The remembered choice comes back checked.
    dialog.Open();
    EXPECT_EQ(dialog.State().choice, 2);
    EXPECT_TRUE(dialog.State().remember);
}

TEST_F(Logout, WhileTheLoginWindowShowsTheTrayOnlyBringsItForward) {
    LoggedIn(10001, 1);
    dialog.Open();
    dialog.SetChoice(2);
    dialog.Ok();
    ASSERT_TRUE(loginState().visible);
    EXPECT_EQ(app->mainFrm->TrayFirstItem(), u"显示窗口");
    struct Way {
        unsigned msg;
        LParam lParam;
        WParam wParam;
    } ways[] = {{WM_COMMAND, 0, ID_TRAY_SHOW}, {UM_TRAY_CALLBACK, WM_LBUTTONUP, 0},
                {UM_TRAY_CALLBACK, WM_LBUTTONDBLCLK, 0}};
    for (const auto& way : ways) {
        const unsigned raises = loginState().raiseRequests;
        // Way lists lParam before wParam, but Send takes wParam first, so the two are swapped back
        // here.
        loop.Send(frameWindow(), way.msg, way.wParam, way.lParam);
        EXPECT_FALSE(frame().visible) << way.msg << " " << way.lParam;
        EXPECT_EQ(loginState().raiseRequests, raises + 1) << way.msg << " " << way.lParam;
    }
    // The next login brings the frame back with the tray's usual menu.
    TypeAccount(u"10001", u"pw");
    Command(IDC_LOGIN_LOGIN);
    ReplyOk(10001, 1, kSameVersion);
    EXPECT_TRUE(frame().visible);
    EXPECT_EQ(app->mainFrm->TrayFirstItem(), u"隐藏大厅");
}

TEST_F(Logout, TrayAndExitChoices) {
    LoggedIn(10001, 1);
    // The in-memory default decides which choice the dialog opens on.
    app->userEnv.quitDefault = 3;
    dialog.Open();
    EXPECT_EQ(dialog.State().choice, 3);
    dialog.SetRemember(false);
    dialog.SetChoice(1);
    dialog.Ok();  // not remembered any more
    // Unchecking remember stores 0, and choice 1 hides the frame without quitting.
    EXPECT_EQ(StoredChoice(), 0);
    EXPECT_FALSE(frame().visible);
    EXPECT_FALSE(app->quitRequested);

    dialog.Open();
    dialog.SetChoice(3);
    // Cancel drops choice 3 without quitting.
    dialog.Cancel();
    EXPECT_FALSE(app->quitRequested);

    dialog.Open();
    dialog.SetChoice(3);
    dialog.Ok();
    // The quit from choice 3 is posted, so the pending messages must run first.
    loop.RunPending();
    EXPECT_TRUE(app->quitRequested);
}

TEST_F(Frame, GuestLoginFetchesTheAutoJoinList) {
    HttpCapture server("101,7,127.0.0.1:7101;127.0.0.1:7102\n");
    // The URL ends in uid=, so the app appends the user id and a rand parameter, as the request
    // check shows.
    app->config.autojoin_url = Utf8ToWide(server.Url("/autojoin.conf?uid="));
    LoggedIn(90000001, 0);
    // Waits for the download; RunPending then runs any messages left queued before the frame is
    // checked.
    app->mainFrm->autoJoin().Wait();
    loop.RunPending();
    // Request() joins the server thread, so the request bytes are complete here.
    EXPECT_TRUE(server.Request().starts_with("GET /autojoin.conf?uid=90000001&rand=")) << server.Request();
    EXPECT_EQ(frame().autoJoinReady, 1u);
    const auto list = ReadWholeFile(app->config.DataDirectory() / "autojoin.conf");
    ASSERT_TRUE(list);
    EXPECT_EQ(std::string(list->begin(), list->end()), "101,7,127.0.0.1:7101;127.0.0.1:7102\n");
}

TEST_F(Frame, AccountLoginAndFailedFetchesLeaveTheListAlone) {
    // A 404 answer must leave no list file and no ready count.
    HttpCapture missing("gone", 404);
    app->config.autojoin_url = Utf8ToWide(missing.Url("/autojoin.conf?uid="));
    LoggedIn(90000001, 0);
    app->mainFrm->autoJoin().Wait();
    loop.RunPending();
    EXPECT_EQ(frame().autoJoinReady, 0u);
    EXPECT_FALSE(std::filesystem::exists(app->config.DataDirectory() / "autojoin.conf"));

    // A listener nobody should reach: an account login makes no request, so Accept(0) finds no
    // connection waiting.
    Listener untouched;
    app->config.autojoin_url = Utf8ToWide("http://127.0.0.1:" + std::to_string(untouched.port()) + "/a?uid=");
    // Switching account brings the login window back for the next login.
    loop.Send(frameWindow(), UM_SWITCH_ACCOUNT, 0, 0);
    TypeAccount(u"10001", u"pw");
    Command(IDC_LOGIN_LOGIN);
    ReplyOk(10001, 1, kSameVersion);
    app->mainFrm->autoJoin().Wait();
    EXPECT_EQ(untouched.Accept(0), -1);
}

TEST_F(Frame, AnAutoJoinListThatNeverEndsIsAFailedDownload) {
    // 64 KiB of 'x' is sent over and over with no length. The download has to stop on its own for
    // Wait to return, and nothing may be saved.
    HttpCapture endless(std::string(1 << 16, 'x'), 200, true);
    app->config.autojoin_url = Utf8ToWide(endless.Url("/autojoin.conf?uid="));
    LoggedIn(90000001, 0);
    app->mainFrm->autoJoin().Wait();
    loop.RunPending();
    EXPECT_EQ(frame().autoJoinReady, 0u);
    EXPECT_FALSE(std::filesystem::exists(app->config.DataDirectory() / "autojoin.conf"));
}

TEST_F(Frame, ExitDoesNotWaitForAStalledAutoJoinServer) {
    Listener stalled;  // takes the request and never answers
    app->config.autojoin_url = Utf8ToWide("http://127.0.0.1:" + std::to_string(stalled.port()) + "/a?uid=");
    LoggedIn(90000001, 0);
    // Accepting the request shows the download is under way before the close.
    const int fd = stalled.Accept(5000);
    ASSERT_NE(fd, -1);
    const auto started = std::chrono::steady_clock::now();
    loop.Send(frameWindow(), WM_SYSCOMMAND, SC_CLOSE, 0);
    // Closing must take under 5 s even though the server never answers, and no list may be saved.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    EXPECT_TRUE(app->quitRequested);
    EXPECT_EQ(frame().autoJoinReady, 0u);
    EXPECT_FALSE(std::filesystem::exists(app->config.DataDirectory() / "autojoin.conf"));
    ::close(fd);
}

}  // namespace
}  // namespace zv::testing
