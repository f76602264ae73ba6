// The real login code against the reference login server on loopback: guest
// and account logins reach the main frame; refusals and broken replies end
// with the texts the login window owes the user.
#include "app/current_user.h"
#include "devserver_process.h"
#include "platform/code_page.h"

namespace zv::testing {
namespace {

struct LoginE2E : AppFixture {
    std::unique_ptr<DevServer> server;

    void Serve(const std::string& mode = "normal") {
        server = std::make_unique<DevServer>(mode);
        ASSERT_TRUE(server->Ready());
        AllServers(server->loginPort());
        Start();
    }
    // Runs the loop on real sockets until the login ends one way or another.
    bool Finish() {
        return loop.RunUntil([&] { return !login().loggingIn(); }, 10000);
    }
};

TEST_F(LoginE2E, GuestReachesTheMainFrame) {
    Serve();
    Command(IDC_LOGIN_GUEST);
    ASSERT_TRUE(Finish());
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(loginState().status, u"当前状态：登陆成功, 正在进入...");
    EXPECT_GE(app->currentUser.userId, 90000001u);
    EXPECT_EQ(app->currentUser.level, 0u);
    EXPECT_EQ(app->currentUser.nicknameWide, u"游客" + Utf8ToWide(std::to_string(app->currentUser.userId)));
    EXPECT_TRUE(app->mainFrm->State().visible);
    EXPECT_FALSE(loginState().visible);
    EXPECT_FALSE(std::filesystem::exists(app->SavedAccountsPath()));
}

TEST_F(LoginE2E, AccountReachesTheMainFrameWithItsProfile) {
    Serve();
    TypeAccount(u"10001", u"zorvik123");
    Command(IDC_LOGIN_AUTO);
    Command(IDC_LOGIN_LOGIN);
    ASSERT_TRUE(Finish());
    EXPECT_TRUE(dialogs.shown.empty());
    const CurrentUser& user = app->currentUser;
    EXPECT_EQ(user.userId, 10001u);
    EXPECT_EQ(user.level, 1u);
    EXPECT_EQ(user.coins, 12000u);
    EXPECT_EQ(user.bankBalance, 5000u);
    EXPECT_EQ(user.nicknameWide, u"星河漫步");
    EXPECT_EQ(ToWide(user.signature), u"欢迎来到我的房间");
    EXPECT_EQ(app->mainFrm->State().caption, u"大 厅(10001)");
    SavedAccounts saved;
    ASSERT_TRUE(saved.Load(app->SavedAccountsPath()));
    EXPECT_EQ(saved.Entries().at(0).rememberMode, 2u);
}

TEST_F(LoginE2E, WrongPasswordShowsTheServersText) {
    Serve();
    TypeAccount(u"10001", u"wrong");
    Command(IDC_LOGIN_LOGIN);
    ASSERT_TRUE(Finish());
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, u"帐号或密码错误");
    EXPECT_EQ(dialogs.shown[0].caption, u"错误");
    EXPECT_EQ(loginState().status, u"当前状态：登录失败！");
    EXPECT_FALSE(app->mainFrm->State().visible);
}

TEST_F(LoginE2E, ServerClosingMidReplyFailsWithoutRetry) {
    Serve("drop");
    TypeAccount(u"10001", u"zorvik123");
    Command(IDC_LOGIN_LOGIN);
    ASSERT_TRUE(Finish());
    // Seen as the peer's close or as a read of 0 bytes, whichever comes first.
    EXPECT_TRUE(loginState().status == u"" || loginState().status == u"当前状态：登录失败") << WideToUtf8(loginState().status);
    EXPECT_TRUE(loginState().fieldsShown);
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(login().attemptCount(), 0);
    EXPECT_FALSE(app->mainFrm->State().visible);
}

TEST_F(LoginE2E, ShortReplyIsCompletedWithZeros) {
    Serve("short");
    TypeAccount(u"10001", u"zorvik123");
    Command(IDC_LOGIN_LOGIN);
    ASSERT_TRUE(Finish());
    EXPECT_EQ(app->currentUser.userId, 10001u);
    EXPECT_EQ(app->currentUser.nicknameWide, u"星河漫步");
    EXPECT_TRUE(app->currentUser.signature.size() < 28);  // cut by the short reply
}

TEST_F(LoginE2E, SilentServerTimesOutFiveTimes) {
    Serve("stall");
    TypeAccount(u"10001", u"zorvik123");
    Command(IDC_LOGIN_LOGIN);
    for (int attempt = 1; attempt <= 5; ++attempt) {
        // Let the connection and both requests go out, then let the time-out come.
        loop.RunUntil([] { return false; }, 150);
        loop.Advance(5100);
    }
    EXPECT_EQ(loginState().status, u"当前状态：网络连接超时, 登录失败");
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(LoginE2E, RefusingServerEndsWithTheFailureBox) {
    Serve("refuse");
    TypeAccount(u"10001", u"zorvik123");
    Command(IDC_LOGIN_LOGIN);
    for (int i = 0; i < 5 && dialogs.shown.empty(); ++i) {
        loop.RunUntil([&] { return loop.HasTimer(login().Window(), CWndLogin::kRetryTimer) || !dialogs.shown.empty(); });
        loop.Advance(500);
    }
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, u"登录失败,请检查本地网络后再次进行登录");
}

}  // namespace
}  // namespace zv::testing
