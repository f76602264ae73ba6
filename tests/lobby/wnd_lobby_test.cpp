// The lobby's logic inside the real main frame on the deterministic loop:
// link rules, the connection wait, pages, labels, head picture, auto-join and
// the picture keep-alive of the frame's timer.
#include <QImage>
#include <cstring>
#include <fstream>

#include "lobby/wnd_lobby.h"
#include "outside/crypt/base64.h"
#include "platform/code_page.h"
#include "tests/app/app_fixture.h"

namespace zv::testing {
namespace {

// Fixture that fills in the page addresses, one level row and the picture cache folders, and only
// then creates the main frame. After that it swaps the lobby's logout and room-connection-close
// callbacks for counters.
struct Lobby : AppFixture {
    // Counted by the callbacks installed in the constructor; tests compare them with how many
    // logout or close requests they expect.
    int logouts = 0, closes = 0;

    Lobby() {
        app->config.roomlist_page = u"http://site/roomlist.html";
        app->config.my_page = u"http://site/my.html";
        app->config.pay_page = u"http://site/pay.html";
        app->config.user_page = u"http://site/user.html";
        app->config.top10_page = u"http://site/top10.html";
        app->config.daili_page = u"http://site/agent.html";
        // Only level 1 has a row, so level 1 gets a name and any other level (77 in the Labels
        // test) falls back to the unknown label.
        app->data.levels.LoadText(ToCodePage(u"1;1;普通会员;;;;0;0\n"), dir.path());
        app->pictures.CreateCacheFolders(dir.path());
        app->mainFrm->Create();
        // Installed after Create, because lobby() reaches the lobby through the created main
        // frame.
        lobby().showLogout = [this] { ++logouts; };
        lobby().closeRoomConnection = [this] { ++closes; };
    }
    CWndLobby& lobby() { return app->mainFrm->lobby(); }
    const MainFrameState& frame() { return app->mainFrm->State(); }
    // Fills the current user, copying at most 31 characters of the password, then shows the frame
    // as after a login. RunPending lets work posted by that call finish before the caller asserts
    // anything.
    void LogIn(std::uint32_t userId, std::uint32_t level, const char* password = "secret") {
        app->currentUser.userId = userId;
        app->currentUser.level = level;
        app->currentUser.nicknameWide = u"星河漫步";
        std::strncpy(app->currentUser.loginPassword.data(), password, 31);
        app->mainFrm->ShowAfterLogin();
        loop.RunPending();
    }
    // "$S" stands for a room server that takes connections and never answers.
    std::u16string Servers(std::u16string text) {
        // Every "$S" becomes the address of the silent listener, so room links point at a server
        // that accepts connections and never replies.
        const std::u16string server = u"127.0.0.1:" + Utf8ToWide(std::to_string(silent.port()));
        for (auto at = text.find(u"$S"); at != std::u16string::npos; at = text.find(u"$S")) text.replace(at, 2, server);
        return text;
    }
    // Returns the lobby's verdict on the link; true means the navigation was cancelled.
    bool Navigate(const std::u16string& url, const std::u16string& frame = {}) {
        return lobby().OnBeforeNavigate(Servers(url), frame);
    }
    // Delivers WM_COMMAND to the lobby window with the control id as the first parameter, as a
    // button click would.
    void Command(unsigned id) { loop.Send(lobby().Window(), WM_COMMAND, id, 0); }
};

// A room link in the main frame starts a request, and the room-list page itself passes. Any link
// aimed at "_blank" is cancelled without a request, and so are room 0, an empty link and garbage.
// For a hidden entry, level 0x120 passes with entry mode 1, while levels 0 and 0x121 get the error
// dialog.
TEST_F(Lobby, LinkRules) {
    const struct {
        const char16_t* url;
        const char16_t* frame;
        std::uint32_t level;
        bool cancelled;
        std::uint32_t room;  // 0: nothing reaches the main frame
        std::uint32_t entryMode;
        const char16_t* message;
    } cases[] = {
        {u"tryroom://1001;$S;$S", u"", 1, true, 1001, 0, nullptr},
        {u"http://site/roomlist.html?x", u"", 1, false, 0, 0, nullptr},
        {u"http://site/other.html", u"_blank", 1, true, 0, 0, nullptr},
        {u"tryroom://1002;$S;$S", u"_blank", 1, true, 0, 0, nullptr},
        {u"tryhide://1003;$S;$S", u"", 0, true, 0, 0, u"你无权使用此功能"},
        {u"tryhide://1003;$S;$S", u"", 0x120, true, 1003, 1, nullptr},
        {u"tryhide://1003;$S;$S", u"", 0x121, true, 0, 0, u"你无权使用此功能"},
        {u"tryroom://0;$S;$S", u"", 1, true, 0, 0, nullptr},
        {u"tryroom://", u"", 1, true, 0, 0, nullptr},
        {u"tryroom://%%;;\x7f:x;", u"", 1, true, 0, 0, nullptr},
        {u"tryroom://1004;$S;$S;tryhide://", u"", 0, true, 1004, 0, nullptr},  // tryroom wins
    };
    // Each case logs in afresh and ends the wait. Without this, the wait started by an earlier
    // case would make the lobby ignore the link, as the next test shows.
    for (const auto& c : cases) {
        SCOPED_TRACE(WideToUtf8(c.url));
        LogIn(10001, c.level);
        lobby().EndWait();
        // Requests pile up across cases, so only the difference made by this case's link is
        // checked.
        const unsigned before = frame().roomRequests;
        dialogs.shown.clear();
        EXPECT_EQ(Navigate(c.url, c.frame), c.cancelled);
        EXPECT_EQ(frame().roomRequests - before, c.room ? 1u : 0u);
        if (c.room) {
            EXPECT_EQ(frame().lastRoomRequest.roomId, c.room);
            EXPECT_EQ(frame().lastRoomRequest.entryMode, c.entryMode);
            // Any link that reaches the main frame puts up the connection wait.
            EXPECT_TRUE(lobby().State().waitVisible);
        }
        // ASSERT rather than EXPECT, so that shown[0] is never read from an empty list.
        ASSERT_EQ(dialogs.shown.size(), c.message ? 1u : 0u);
        if (c.message) {
            EXPECT_EQ(dialogs.shown[0].text, c.message);
            EXPECT_EQ(dialogs.shown[0].caption, u"错误");
        }
    }
}

TEST_F(Lobby, ALinkWhileWaitingIsIgnoredAndTwoTimeoutsEndTheWait) {
    LogIn(10001, 1);
    // The optional fourth field of the link, 2 here, becomes the room layout of the request.
    EXPECT_TRUE(Navigate(u"tryroom://1001;$S;$S;2"));
    EXPECT_EQ(frame().lastRoomRequest.roomLayout, 2u);
    EXPECT_TRUE(loop.HasTimer(lobby().Window(), CWndLobby::kWaitTimer));
    // While the wait is up, a second link is still cancelled but sends no second request.
    EXPECT_TRUE(Navigate(u"tryroom://1002;$S;$S"));
    EXPECT_EQ(frame().roomRequests, 1u);

    // Advancing by exactly kWaitMs fires the wait timer once. The counter goes to 1, the room
    // connection is closed once, and the wait stays up with no dialog.
    loop.Advance(CWndLobby::kWaitMs);  // first time-out: the main frame moves to the next server
    EXPECT_EQ(lobby().waitCounter(), 1);
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(lobby().State().waitVisible);
    EXPECT_TRUE(dialogs.shown.empty());
    lobby().OnWaitTimeout();  // the second one (the main frame restarts the timer with the room window)
    // On the second time-out the wait goes away, the timeout message appears once, and the window
    // flashes once.
    EXPECT_FALSE(lobby().State().waitVisible);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, u"连接网络超时");
    EXPECT_EQ(dialogs.shown[0].caption, u"提示");
    EXPECT_EQ(lobby().State().flashes, 1u);

    // Once the wait has ended, links are accepted again and make the second request.
    EXPECT_TRUE(Navigate(u"tryroom://1002;$S;$S"));
    EXPECT_EQ(frame().roomRequests, 2u);
    // CancelWait hides the wait and also removes its timer, so no late time-out follows.
    lobby().CancelWait();
    EXPECT_FALSE(lobby().State().waitVisible);
    EXPECT_FALSE(loop.HasTimer(lobby().Window(), CWndLobby::kWaitTimer));
}

TEST_F(Lobby, PagesAndWindowButtons) {
    LogIn(10001, 1);
    // The room list gets the Base64 of "userid=10001&userpassword=secret" after '?', built from
    // the id and the default password given to LogIn.
    const std::string query = "userid=10001&userpassword=secret";
    EXPECT_EQ(lobby().State().url,
              u"http://site/roomlist.html?" + ToWide(public_crypt::Base64Encode(query.data(), query.size())));
    // The view loads silently and hidden; advancing kShowViewMs makes it visible even without any
    // page event.
    EXPECT_TRUE(lobby().State().webViewSilent);
    EXPECT_FALSE(lobby().State().webViewVisible);
    loop.Advance(CWndLobby::kShowViewMs);  // shown one second later at the latest
    EXPECT_TRUE(lobby().State().webViewVisible);

    // The my-page button adds the plain user id, not Base64.
    Command(IDC_LOBBY_MYPAGE);
    EXPECT_EQ(lobby().State().url, u"http://site/my.html?userid=10001");
    // An empty address leaves the current page in place.
    lobby().Navigate(u"");
    EXPECT_EQ(lobby().State().url, u"http://site/my.html?userid=10001");
    // Each of the five buttons opens its page outside the lobby; the VIP button opens the pay page
    // a second time.
    for (unsigned id : {IDC_LOBBY_PAY, IDC_LOBBY_USER, IDC_LOBBY_TOP10, IDC_LOBBY_VIP, IDC_LOBBY_AGENT}) Command(id);
    EXPECT_EQ(dialogs.opened, (std::vector<std::u16string>{u"http://site/pay.html", u"http://site/user.html",
                                                           u"http://site/top10.html", u"http://site/pay.html",
                                                           u"http://site/agent.html"}));
    // Maximize reaches the main frame's state, while close goes only through the showLogout
    // callback.
    Command(IDC_LOBBY_MAXIMIZE);
    EXPECT_TRUE(frame().maximized);
    Command(IDC_LOBBY_CLOSE);
    EXPECT_EQ(logouts, 1);
    // A refused navigation shows a dialog with the text "error".
    lobby().OnNavigateRefused();
    EXPECT_EQ(dialogs.shown.back().text, u"error");

    LogIn(90000001, 0);  // a guest has no agent page
    // Cleared so that only the guest's agent command is judged.
    dialogs.opened.clear();
    Command(IDC_LOBBY_AGENT);
    EXPECT_TRUE(dialogs.opened.empty());
}

// The name label is the nickname followed by the id in brackets, and the level label comes from
// the levels table. An unknown level gives the unknown text, and user id 0 leaves both labels as
// bare prefixes.
TEST_F(Lobby, Labels) {
    LogIn(10001, 1);
    EXPECT_EQ(lobby().State().nameLabel, u"星河漫步(10001)");
    EXPECT_EQ(lobby().State().levelLabel, u"等级：普通会员");
    EXPECT_EQ(lobby().State().versionLabel, u"0.0.1.20");
    LogIn(10001, 77);
    EXPECT_EQ(lobby().State().levelLabel, u"等级：未知");
    LogIn(0, 0);
    EXPECT_EQ(lobby().State().nameLabel, u"用户名：");
    EXPECT_EQ(lobby().State().levelLabel, u"等级：");
}

TEST_F(Lobby, OwnHeadPictureFollowsTheStore) {
    std::filesystem::create_directories(dir.path() / "imageheader");
    // Default picture 0.png, 8 pixels wide, so the lobby's head picture can be told apart from the
    // 100-pixel download below.
    QImage(8, 8, QImage::Format_ARGB32).save(QString::fromStdString((dir.path() / "imageheader" / "0.png").string()));
    app->headImages.SetHeadImageDirectory(dir.path() / "imageheader");
    app->currentUser.gender = 7;  // not 0 or 1: the defaults of gender 0
    LogIn(10001, 1);
    EXPECT_EQ(lobby().State().headImage.width(), 8);

    QImage picture(100, 100, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    // Written to the cache path for user 10001 before the notification, so the store finds the new
    // file when told.
    picture.save(QString::fromStdString(app->pictures.ImagePath(10001, 0).string()));
    app->headImages.OnPictureNotify(1, 10002, 0);  // somebody else's: the lobby keeps its picture
    // RunPending is needed because the change reaches the lobby only after the loop runs the work
    // posted by the notification.
    loop.RunPending();
    EXPECT_EQ(lobby().State().headImage.width(), 8);
    app->headImages.OnPictureNotify(1, 10001, 0);  // as the picture client's thread reports a download
    loop.RunPending();
    EXPECT_EQ(lobby().State().headImage.width(), 100);
}

TEST_F(Lobby, AutoJoinListEntersItsRoom) {
    // One list line: room 1005, then 3 (which lands in entryParam), then the two silent servers.
    std::ofstream(dir.path() / "data" / "autojoin.conf") << WideToUtf8(Servers(u"1005,3,$S;$S\n"));
    LogIn(90000001, 0);
    // The ready message to the main frame turns the list into a room request for a logged-in guest
    // and puts up the wait.
    loop.Send(app->mainFrm->Window(), UM_AUTOJOIN_READY, 0, 0);
    EXPECT_EQ(frame().lastRoomRequest.roomId, 1005u);
    EXPECT_EQ(frame().lastRoomRequest.entryParam, 3u);
    EXPECT_TRUE(lobby().State().waitVisible);
}

TEST_F(Lobby, FrameTimerSendsThePictureKeepAlive) {
    // A real socket listener standing in for the picture server; Start must connect to it before
    // Accept can return a peer.
    Listener pictureServer;
    app->pictures.SetServer("127.0.0.1", pictureServer.port());
    ASSERT_TRUE(app->pictures.Start());
    const int peer = pictureServer.Accept();
    ASSERT_GE(peer, 0);
    // Only the frame's timer sends; advancing by kPictureKeepAliveMs makes it fire once.
    loop.Advance(CMainFrm::kPictureKeepAliveMs);
    char got[3] = {};
    pollfd p{peer, POLLIN, 0};
    // The bytes travel over a real socket, so the test waits up to 5000 ms for them to arrive
    // rather than relying on the loop.
    ASSERT_EQ(::poll(&p, 1, 5000), 1);
    // MSG_WAITALL blocks until all three bytes are in, so a split delivery still compares whole.
    ASSERT_EQ(::recv(peer, got, sizeof got, MSG_WAITALL), 3);
    EXPECT_EQ(std::string(got, 3), std::string("\x03\x00\x00", 3));
    ::close(peer);
}

}  // namespace
}  // namespace zv::testing
