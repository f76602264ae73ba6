// CWndLogin on the deterministic loop: the attempt ring and its timers, every
// ending with its status and box, the updater start, remembered accounts and
// the automatic login.
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <set>
#include <thread>

#include "app_fixture.h"
#include "config/platform_registry.h"
#include "config/user/user_files.h"
#include "platform/code_page.h"

namespace zv::testing {
namespace {

// Version bytes for replies that let the login go on without starting the updater.
constexpr std::uint8_t kSameVersion[4] = {0, 0, 1, 20};

struct LoginFlow : AppFixture {
    // Types both fields and then presses login, as a user would.
    void LoginAs(const std::u16string& account, const std::u16string& password) {
        TypeAccount(account, password);
        Command(IDC_LOGIN_LOGIN);
    }
    // Reports whether the login window has the given timer pending on the deterministic loop.
    bool Timer(unsigned id) { return loop.HasTimer(login().Window(), id); }
};

TEST_F(LoginFlow, FiveConnectTimeoutsFailAfterAboutTwentyFiveSeconds) {
    Start();
    LoginAs(u"10001", u"pw");
    EXPECT_EQ(loginState().status, u"当前状态：连接服务器...");
    EXPECT_FALSE(loginState().fieldsShown);
    EXPECT_EQ(login().attemptCount(), 1);
    const int first = login().currentServer();

    // An attempt times out after 5000 ms and pauses 100 ms, and the next one then moves to the
    // following entry of the four-server ring.
    loop.Advance(5100);  // time-out, 100 ms pause, next server
    EXPECT_EQ(login().attemptCount(), 2);
    EXPECT_EQ(login().currentServer(), (first + 1) % 4);

    // Five attempts of 5100 ms end at 25500 ms, so one millisecond earlier the fifth is still
    // running.
    loop.Advance(25499 - 5100);
    EXPECT_TRUE(login().loggingIn());
    EXPECT_EQ(login().attemptCount(), 5);
    loop.Advance(1);
    EXPECT_EQ(loginState().status, u"当前状态：网络连接超时, 登录失败");
    EXPECT_FALSE(login().loggingIn());
    EXPECT_EQ(login().attemptCount(), 0);
    EXPECT_TRUE(loginState().fieldsShown);
    // A time-out ends with one flash of the window and no dialog box, and both the counter and the
    // connect timer are cleared.
    EXPECT_EQ(loginState().flashes, 1u);
    EXPECT_FALSE(Timer(CWndLogin::kConnectTimer));
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(LoginFlow, NetcomStartsOnANetcomEntryAndTheRingMovesOn) {
    // The account's own settings, loaded as the login starts, choose the line.
    SaveNetMode(10001, 2);
    Start();
    std::set<int> starts;
    // Each seed gives another random start, and across the 24 seeds both Netcom entries, 1 and 3,
    // are expected to come up.
    for (unsigned seed = 1; seed <= 24; ++seed) {
        std::srand(seed);
        LoginAs(u"10001", u"pw");
        const int first = login().currentServer();
        EXPECT_TRUE(first == 1 || first == 3) << first;
        starts.insert(first);
        loop.Advance(5100);
        // The ring wraps: after entry 1 comes 2, and after entry 3 comes 0.
        EXPECT_EQ(login().currentServer(), first == 1 ? 2 : 0);
        // Running the attempt out leaves the window idle before the next seed starts.
        loop.Advance(25500);  // let the attempt run out
        ASSERT_FALSE(login().loggingIn());
    }
    EXPECT_EQ(starts, (std::set<int>{1, 3}));

    LoginAs(u"10002", u"pw");  // no settings yet: Telecom
    // Account 10002 has no saved net mode, so it starts on one of the even entries, 0 or 2.
    EXPECT_TRUE(login().currentServer() == 0 || login().currentServer() == 2);
}

TEST_F(LoginFlow, RefusedConnectionsRetryEvery500MsThenShowTheFailureBox) {
    // Every server points at a closed port, so each connect is refused at once.
    AllServers(ClosedPort());
    Start();
    LoginAs(u"10001", u"pw");
    const std::uint64_t started = loop.Now();
    for (int attempt = 1; attempt <= 5; ++attempt) {
        // Runs until either the retry timer is set or the failure box appears. The fifth refusal
        // shows the box instead of setting the timer.
        ASSERT_TRUE(loop.RunUntil([&] { return Timer(CWndLogin::kRetryTimer) || !dialogs.shown.empty(); }));
        if (attempt < 5) {
            EXPECT_EQ(login().attemptCount(), attempt);
            EXPECT_EQ(loginState().status, u"当前状态：登录中...");
            // While a retry waits, the connect timer is off and only the 500 ms retry timer runs.
            EXPECT_FALSE(Timer(CWndLogin::kConnectTimer));
            loop.Advance(500);
        }
    }
    // Four 500 ms pauses separate the five refusals, and the refusals themselves take no loop
    // time, so the total is 2000 ms.
    EXPECT_EQ(loop.Now() - started, 4u * 500u);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    // No platform selector shows: the box offers no other network type.
    EXPECT_EQ(dialogs.shown[0].text, u"登录失败,请检查本地网络后再次进行登录");
    EXPECT_EQ(dialogs.shown[0].caption, u"错误");
    EXPECT_EQ(loginState().status, u"当前状态：登录失败");
    EXPECT_EQ(login().attemptCount(), 0);
    EXPECT_TRUE(loginState().fieldsShown);
    EXPECT_FALSE(Timer(CWndLogin::kRetryTimer));
}

TEST_F(LoginFlow, WithAPlatformSelectorTheFailureBoxSuggestsAnotherNetworkType) {
    // A platform is registered before Start so that the login window shows the selector.
    // Destroying the registry afterwards shows the flag was read at start.
    PlatformRegistry::Get().Add({7, u"网通线路", "globalconf.ini"});
    AllServers(ClosedPort());
    Start();
    PlatformRegistry::Destroy();
    ASSERT_TRUE(loginState().platformSelectorShown);
    LoginAs(u"10001", u"pw");
    ASSERT_TRUE(loop.RunUntil([&] {
        // Each pending retry is skipped ahead by 500 ms until the failure box appears.
        if (Timer(CWndLogin::kRetryTimer)) loop.Advance(500);
        return !dialogs.shown.empty();
    }));
    EXPECT_EQ(dialogs.shown[0].text, u"登录失败,请检查本地网络或尝试选择不同的网络类型再次进行登录");
}

TEST_F(LoginFlow, ServerRefusalShowsItsTextAndNeverRetries) {
    Start();
    LoginAs(u"10001", u"pw");
    // The server text travels in the code page and is shown converted back.
    ReplyError(ToCodePage(u"帐号或密码错误"));
    EXPECT_EQ(loginState().status, u"当前状态：登录失败！");
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, u"帐号或密码错误");
    EXPECT_EQ(dialogs.shown[0].caption, u"错误");
    EXPECT_EQ(login().attemptCount(), 0);
    EXPECT_FALSE(Timer(CWndLogin::kConnectTimer));
    // Even a full minute later, no new attempt starts.
    loop.Advance(60000);
    EXPECT_FALSE(login().loggingIn());

    // A text filling all 128 bytes is shown whole.
    LoginAs(u"10001", u"pw");
    // 128 bytes with no zero terminator must still be read as exactly 128 characters.
    ReplyError(std::string(128, 'x'));
    EXPECT_EQ(dialogs.shown.back().text, std::u16string(128, u'x'));
}

TEST_F(LoginFlow, RepliesOutsideARunningAttemptAreDropped) {
    Start();
    // Before any attempt has started, this reply is dropped.
    ReplyOk(10001, 1, kSameVersion);  // no attempt yet
    LoginAs(u"10001", u"pw");
    // Only the first reply of an attempt counts. The second error, the success and the close after
    // them are all dropped.
    ReplyError("no");
    ReplyError("again");
    ReplyOk(10001, 1, kSameVersion);
    loop.Send(login().Window(), UM_LOGIN_CLOSED, 0, 0);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, u"no");
    EXPECT_EQ(loginState().status, u"当前状态：登录失败！");
    EXPECT_FALSE(app->loggedIn);
    EXPECT_FALSE(app->mainFrm->State().visible);
}

TEST_F(LoginFlow, ConnectionEndingsWithoutRetry) {
    Start();
    LoginAs(u"10001", u"pw");
    // A close during an attempt, with no reply, ends it quietly: the status is blank and the
    // fields come back.
    loop.Send(login().Window(), UM_LOGIN_CLOSED, 0, 0);
    EXPECT_EQ(loginState().status, u"");
    EXPECT_TRUE(loginState().fieldsShown);
    EXPECT_FALSE(login().loggingIn());

    Command(IDC_LOGIN_GUEST);
    // A receive error ends the guest attempt with the plain failure status, clears the guest flag
    // and stops both timers.
    loop.Send(login().Window(), UM_LOGIN_RECV_ERROR, 0, 0);
    EXPECT_EQ(loginState().status, u"当前状态：登录失败");
    EXPECT_FALSE(login().guestLogin());
    EXPECT_FALSE(Timer(CWndLogin::kConnectTimer));
    EXPECT_FALSE(Timer(CWndLogin::kRetryTimer));

    // The close that follows a time-out is the client's own and is ignored.
    LoginAs(u"10001", u"pw");
    // At 5000 ms the attempt has timed out and sits in the 100 ms pause before the next server.
    loop.Advance(5000);
    loop.Send(login().Window(), UM_LOGIN_CLOSED, 0, 0);
    EXPECT_TRUE(login().loggingIn());
    loop.Advance(100);
    // After the pause, the second attempt starts as usual.
    EXPECT_EQ(login().attemptCount(), 2);
}

TEST_F(LoginFlow, EmptyFieldsAsk) {
    Start();
    // The account field is checked first and then the password. Each empty field shows its own
    // prompt, and neither starts a login.
    LoginAs(u"", u"pw");
    LoginAs(u"10001", u"");
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[0].text, u"请输入账号");
    EXPECT_EQ(dialogs.shown[1].text, u"请输入密码");
    EXPECT_EQ(dialogs.shown[1].caption, u"提示");
    EXPECT_FALSE(login().loggingIn());
}

struct UpdaterFlow : LoginFlow {
    // The updater script writes its argument count and arguments into this file.
    std::filesystem::path argsFile() const { return dir.path() / "update.args"; }
    void InstallUpdater() {
        const auto path = dir.path() / "update";
        // The script writes to a temporary file and then renames it, so WaitForArgs never reads a
        // half-written line.
        std::ofstream(path) << "#!/bin/sh\necho \"$#:$*\" > \"$(dirname \"$0\")/update.args.tmp\"\n"
                               "mv \"$(dirname \"$0\")/update.args.tmp\" \"$(dirname \"$0\")/update.args\"\n";
        // owner_all lets the test user run the script.
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    }
    // Polls up to 500 times at 10 ms intervals, about five seconds, for the file, then returns its
    // first line. The line is empty if the file never appeared.
    std::string WaitForArgs() {
        for (int i = 0; i < 500 && !std::filesystem::exists(argsFile()); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(argsFile());
        std::string line;
        std::getline(in, line);
        return line;
    }
};

TEST_F(UpdaterFlow, LevelNineteenStartsTheUpdaterAndTheLoginGoesOn) {
    InstallUpdater();
    Start();
    LoginAs(u"10001", u"pw");
    const std::uint8_t version[4] = {0, 0, 1, 39};
    ReplyOk(10001, 1, version);
    // The updater gets five arguments ending in 0, and the login still reaches the main frame.
    EXPECT_EQ(WaitForArgs(), "5:Zorvik http://127.0.0.1/auto.xml zorvik http://127.0.0.1/manual.xml 0");
    EXPECT_FALSE(app->quitRequested);
    EXPECT_TRUE(app->mainFrm->State().visible);
    EXPECT_FALSE(loginState().visible);
}

TEST_F(UpdaterFlow, EmptyManualPageKeepsItsPlaceSoTheUpdateStaysSilent) {
    InstallUpdater();
    app->config.update_manual.clear();
    Start();
    LoginAs(u"10001", u"pw");
    const std::uint8_t version[4] = {0, 0, 1, 39};
    ReplyOk(10001, 1, version);
    // An empty manual page leaves two spaces in a row, since the empty argument still counts among
    // the five.
    EXPECT_EQ(WaitForArgs(), "5:Zorvik http://127.0.0.1/auto.xml zorvik  0");
    EXPECT_FALSE(app->quitRequested);
}

TEST_F(UpdaterFlow, LevelTwentyStartsTheUpdaterAndEndsTheClient) {
    InstallUpdater();
    Start();
    LoginAs(u"10001", u"pw");
    const std::uint8_t version[4] = {0, 0, 1, 40};
    ReplyOk(10001, 1, version);
    // The last argument is 1 here, and the client quits without ever creating the main frame.
    EXPECT_EQ(WaitForArgs(), "5:Zorvik http://127.0.0.1/auto.xml zorvik http://127.0.0.1/manual.xml 1");
    EXPECT_TRUE(app->quitRequested);
    EXPECT_FALSE(loop.IsWindow(login().Window()));
    EXPECT_FALSE(app->mainFrm->State().created);
    EXPECT_TRUE(MusicPak().empty());  // the login stopped before remembering anything
}

TEST_F(UpdaterFlow, MissingUpdaterSaysSoAndEnds) {
    Start();
    LoginAs(u"10001", u"pw");
    // No updater script is installed in this test, so starting it fails and the box reports error
    // 2.
    const std::uint8_t version[4] = {0, 0, 1, 26};
    ReplyOk(10001, 1, version);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, u"启动更新失败, 文件资源被破坏, 请重新从官网上下载最新版本客户端 error = 2");
    EXPECT_EQ(dialogs.shown[0].caption, u"错误");
    EXPECT_TRUE(app->quitRequested);
}

TEST_F(LoginFlow, AccountLoginRemembersAndHandsOverToTheMainFrame) {
    Start();
    // The account has trailing letters and the password an apostrophe. The login keeps only 10001
    // as the account and stores the apostrophe as a backtick.
    TypeAccount(u"10001abc", u"it's");
    Command(IDC_LOGIN_REMEMBER);
    Command(IDC_LOGIN_LOGIN);
    ReplyOk(10001, 3, kSameVersion);

    EXPECT_EQ(loginState().status, u"当前状态：登陆成功, 正在进入...");
    EXPECT_FALSE(loginState().visible);
    EXPECT_TRUE(app->loggedIn);
    EXPECT_EQ(app->currentUser.userId, 10001u);
    // The nickname is the one ReplyOk puts into its reply.
    EXPECT_EQ(app->currentUser.nicknameWide, u"nick");
    EXPECT_STREQ(app->currentUser.loginPassword.data(), "it`s");
    EXPECT_EQ(app->savedLogin.loggedIn, 1u);

    SavedAccounts reread;
    ASSERT_TRUE(reread.Load(app->SavedAccountsPath()));
    ASSERT_EQ(reread.Entries().size(), 1u);
    EXPECT_EQ(reread.Entries()[0].accountNumber, 10001u);
    EXPECT_EQ(reread.Entries()[0].PasswordText(), "it`s");
    // Pressing remember once before the login saves the account with mode 1.
    EXPECT_EQ(reread.Entries()[0].rememberMode, 1u);
    // The password is stored enciphered, never as plain text.
    EXPECT_EQ(MusicPak().find("it`s"), std::string::npos);

    // After the handover, the frame is shown at 1024 by 736 with the account number in its
    // caption.
    const MainFrameState& frame = app->mainFrm->State();
    EXPECT_TRUE(frame.visible);
    EXPECT_EQ(frame.caption, u"大 厅(10001)");
    EXPECT_EQ(frame.rect.width, 1024);
    EXPECT_EQ(frame.rect.height, 736);
}

TEST_F(LoginFlow, GuestLoginStoresNoPasswordAndLeavesSavedAccountsAlone) {
    // A remembered member account whose saved bytes must stay unchanged through a guest login.
    SaveAccount(10001, "pw", 1);
    const std::string before = MusicPak();
    Start();
    Command(IDC_LOGIN_GUEST);
    // A guest login starts on ring entry 2.
    EXPECT_EQ(login().currentServer(), 2);
    EXPECT_EQ(loginState().status, u"当前状态：登录中...");
    ReplyOk(90000001, 0, kSameVersion);
    EXPECT_EQ(MusicPak(), before);
    EXPECT_EQ(app->savedLogin.rememberMode, 0u);
    EXPECT_EQ(app->savedLogin.PasswordText(), "");
    EXPECT_EQ(app->currentUser.loginPassword[0], '\0');
    EXPECT_EQ(app->mainFrm->State().caption, u"大 厅(90000001)");
}

TEST_F(LoginFlow, RememberedAccountsFillTheFields) {
    // The accounts are saved in the order 3, 1, 2. The list shows them as 2, 1, 3, the most
    // recently saved first, and the fields are filled from that first record.
    SaveAccount(3, "three", 2);
    SaveAccount(1, "one", 0);
    SaveAccount(2, "two", 1);
    Start();
    EXPECT_EQ(loginState().accounts, (std::vector<std::u16string>{u"2", u"1", u"3"}));
    EXPECT_EQ(loginState().accountText, u"2");
    EXPECT_EQ(loginState().password, u"two");
    EXPECT_TRUE(loginState().rememberPassword);
    EXPECT_FALSE(loginState().autoLogin);
    EXPECT_FALSE(login().autoLoginHeld());  // the first record is not mode 2

    struct Case {
        std::u16string account, password;
        bool remember, autoLogin;
    } cases[] = {{u"3", u"three", true, true}, {u"1", u"", false, false}, {u"2", u"two", true, false},
                 {u"9", u"", false, false}};
    for (const auto& c : cases) {
        login().OnAccountEdited(c.account);
        EXPECT_EQ(loginState().password, c.password) << WideToUtf8(c.account);
        EXPECT_EQ(loginState().rememberPassword, c.remember);
        EXPECT_EQ(loginState().autoLogin, c.autoLogin);
    }

    // Ticking auto login also ticks remember, and unticking remember afterwards clears both.
    Command(IDC_LOGIN_AUTO);
    EXPECT_TRUE(loginState().autoLogin && loginState().rememberPassword);
    Command(IDC_LOGIN_REMEMBER);
    EXPECT_FALSE(loginState().autoLogin || loginState().rememberPassword);

    // Clearing deletes the saved-accounts file and empties both the list and the password.
    Command(IDC_LOGIN_CLEAR);
    EXPECT_FALSE(std::filesystem::exists(app->SavedAccountsPath()));
    EXPECT_TRUE(loginState().accounts.empty());
    EXPECT_TRUE(loginState().password.empty());
}

TEST_F(LoginFlow, OnlyTheFirstClientLogsInByItself) {
    SaveAccount(10001, "pw", 2);
    // A second client on the same loop and dialogs, sharing the config and lock path and reading
    // the same saved accounts.
    AppContext second(loop, dialogs);
    second.config = app->config;
    second.autoLoginLockPath = app->autoLoginLockPath;
    second.data.savedAccounts.Load(app->SavedAccountsPath());

    Start();
    // The first client took the auto-login lock during Start, so the second finds it taken and
    // fills its fields without logging in.
    second.CreateWindows();
    EXPECT_TRUE(login().autoLoginHeld());
    EXPECT_FALSE(second.login->autoLoginHeld());
    EXPECT_EQ(second.login->State().password, u"pw");
    EXPECT_TRUE(second.login->State().autoLogin);

    // The automatic login starts exactly 1000 ms after Start, on ring entry 0.
    loop.Advance(999);
    EXPECT_FALSE(login().loggingIn());
    loop.Advance(1);
    EXPECT_TRUE(login().loggingIn());
    EXPECT_EQ(loginState().status, u"当前状态：登录中...");
    EXPECT_EQ(login().currentServer(), 0);
    EXPECT_FALSE(second.login->loggingIn());
    EXPECT_TRUE(second.login->State().fieldsShown);

    // The lock goes with its holder.
    app.reset();
    // A third client built after the first one is destroyed is able to take the freed lock.
    AppContext third(loop, dialogs);
    third.config = second.config;
    third.autoLoginLockPath = second.autoLoginLockPath;
    third.data.savedAccounts = second.data.savedAccounts;
    third.CreateWindows();
    EXPECT_TRUE(third.login->autoLoginHeld());
}

TEST_F(LoginFlow, ProgramEndSavesOnlyTheSettingsOfTheAccountLoggedIn) {
    // Settings for account 10001 are written before Start so that its login can load them.
    UserEnv a;
    a.autoReplyText = u"A's reply";
    a.chatFont.heightTwips = 300;
    SaveUserFiles(app->config.programDirectory, 10001, a, kSaveUserEnv | kSaveTexts | kSaveFont);
    Start();
    LoginAs(u"10001", u"pw");
    ReplyOk(10001, 1, kSameVersion);
    EXPECT_EQ(app->userEnv.autoReplyText, u"A's reply");
    // Switching to 10002 means 10002 is the account logged in when the program ends.
    loop.Send(app->mainFrm->Window(), UM_SWITCH_ACCOUNT, 0, 0);
    LoginAs(u"10002", u"pw");
    ReplyOk(10002, 1, kSameVersion);

    app.reset();  // program end
    const auto b = UserFolder(dir.path(), 10002);
    // Only userenv.conf is written for 10002. Its text and font files are not created.
    EXPECT_TRUE(std::filesystem::exists(b / "userenv.conf"));
    EXPECT_FALSE(std::filesystem::exists(b / "text.txt"));
    EXPECT_FALSE(std::filesystem::exists(b / "font.conf"));
}

TEST_F(LoginFlow, CloseButtonEndsTheProgram) {
    Start();
    // The close button asks the program to quit and destroys the login window.
    Command(IDC_LOGIN_CLOSE);
    EXPECT_TRUE(app->quitRequested);
    EXPECT_FALSE(loop.IsWindow(login().Window()));
}

TEST_F(LoginFlow, FindPasswordWithoutABrowserGivesTheAddress) {
    app->config.getpwd_page = u"http://127.0.0.1:7080/getpwd.html";
    Start();
    // Runs once with the browser starting and once with it failing. The page is handed over both
    // times, and only the failure shows a box giving the address.
    for (bool starts : {true, false}) {
        dialogs.browserStarts = starts;
        dialogs.shown.clear();
        Command(IDC_LOGIN_GETPWD);
        EXPECT_EQ(dialogs.opened.back(), app->config.getpwd_page);
        if (starts) {
            EXPECT_TRUE(dialogs.shown.empty());
        } else {
            ASSERT_EQ(dialogs.shown.size(), 1u);
            EXPECT_NE(dialogs.shown[0].text.find(app->config.getpwd_page), std::u16string::npos);
            EXPECT_EQ(dialogs.shown[0].caption, u"提示");
        }
    }
}

}  // namespace
}  // namespace zv::testing
