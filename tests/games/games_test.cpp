// The games panel and launcher on their own: the three launch kinds with the
// addresses, titles and command lines they make, the game windows (one per
// game, raised instead of opened twice, objects reused), the panel's tabs,
// hover hints and presses, and the chat bar's game menu.
#include <gtest/gtest.h>

#include "lobby/games/game_center.h"
#include "outside/crypt/base64.h"
#include "outside/crypt/md5.h"
#include "platform/code_page.h"

namespace zv {
namespace {

// Builds an entry with an 800x600 window and a hint made of the name plus a suffix, so launch and
// panel tests can check titles and hints against it.
GameEntry Game(int id, int group, int kind, const char16_t* address, const char16_t* name = u"斗地主") {
    GameEntry g;
    g.gameId = std::int16_t(id);
    g.groupId = std::int16_t(group);
    g.launchKind = std::int16_t(kind);
    g.windowWidth = 800;
    g.windowHeight = 600;
    g.gameName = name;
    g.gameAddress = address;
    g.gameHint = std::u16string(name) + u"的提示";
    return g;
}

// One call to openGameWindow, recorded with its size, address and title.
struct Opened {
    int id, width, height;
    std::u16string address, title;
};
// One call to startProcess: the program, its separate arguments and its working folder.
struct Started {
    std::filesystem::path program;
    std::vector<std::string> args;
    std::filesystem::path workDir;
};

struct Launch : ::testing::Test {
    std::vector<Opened> opened;
    std::vector<Started> started;
    // User 10001 with the given password and install folder /opt/zv; both hooks record into the
    // fixture instead of opening or starting anything.
    GameLaunchContext Context(std::string password) {
        GameLaunchContext c{10001, u"星河漫步", std::move(password), "/opt/zv", {}, {}};
        c.openGameWindow = [this](int id, int w, int h, const std::u16string& a, const std::u16string& t) {
            opened.push_back({id, w, h, a, t});
        };
        c.startProcess = [this](const std::filesystem::path& p, const std::vector<std::string>& a,
                                const std::filesystem::path& d) { started.push_back({p, a, d}); };
        return c;
    }
};

TEST_F(Launch, WebGameCarriesTheCredentialsInItsAddress) {
    // The password is passed in code-page bytes, and the query below embeds those same bytes
    // before Base64.
    const std::string password = ToCodePage(u"密码`1");
    ASSERT_TRUE(LaunchGame(Game(101, 1, 0, u"http://site/games/landlord.html"), Context(password)));
    ASSERT_EQ(opened.size(), 1u);
    const std::string query = "userid=10001&userpassword=" + password;
    // Expected address: the entry's address, "?", then the Base64 of the query, widened back to
    // UTF-16.
    EXPECT_EQ(opened[0].address, u"http://site/games/landlord.html?" +
                                     Utf8ToWide(public_crypt::Base64Encode(query.data(), query.size())));
    EXPECT_EQ(opened[0].title, u"斗地主 星河漫步(10001)");
    // The 800x600 entry opens 4 wider and 37 taller: 804x637.
    EXPECT_EQ(opened[0].width, 804);
    EXPECT_EQ(opened[0].height, 637);
}

TEST_F(Launch, GuestAndKindsWithoutCredentials) {
    LaunchGame(Game(101, 1, 0, u"http://g/a.html"), Context(""));
    // A guest's kind-0 address still carries the query, with an empty password:
    // "userid=10001&userpassword=" is 26 bytes.
    EXPECT_EQ(opened.back().address, u"http://g/a.html?" + Utf8ToWide(public_crypt::Base64Encode("userid=10001&userpassword=", 26)));
    // Kind 2 opens the address unchanged, even with a password.
    LaunchGame(Game(201, 2, 2, u"http://g/link.html"), Context("secret"));
    EXPECT_EQ(opened.back().address, u"http://g/link.html");
    EXPECT_FALSE(LaunchGame(Game(301, 2, 3, u"http://g/x.html"), Context("secret")));
    EXPECT_FALSE(LaunchGame(Game(302, 2, -1, u"games/x"), Context("secret")));
    // Kinds 3 and -1 return false and open nothing, so only the two windows above exist.
    EXPECT_EQ(opened.size(), 2u);
    EXPECT_TRUE(started.empty());
}

TEST_F(Launch, AddressThatWouldNotFitIsNotOpened) {
    // 9 characters of prefix plus 220, so 229 before any query is appended.
    const std::u16string longAddress = u"http://g/" + std::u16string(220, u'a');
    EXPECT_FALSE(LaunchGame(Game(101, 1, 0, longAddress.c_str()), Context("secret")));
    EXPECT_TRUE(opened.empty());
    // Without credentials the address is used as it is.
    EXPECT_TRUE(LaunchGame(Game(201, 1, 2, longAddress.c_str()), Context("secret")));
}

TEST_F(Launch, LocalGameGetsArgumentsNotAShellLine) {
    // Whatever the address holds, nothing of it reaches a shell.
    LaunchGame(Game(203, 2, 1, u"\"my games/guess\" -x $(rm -rf ~);echo"), Context("zorvik123"));
    ASSERT_EQ(started.size(), 1u);
    // Quotes keep "my games/guess" as one token, taken relative to the install folder.
    EXPECT_EQ(started[0].program, std::filesystem::path("/opt/zv/my games/guess"));
    // The rest of the address splits on spaces into separate arguments, followed by the user id
    // and the MD5 hex of the password; 9 is the length of "zorvik123".
    EXPECT_EQ(started[0].args, (std::vector<std::string>{"-x", "$(rm", "-rf", "~);echo", "10001",
                                                         public_crypt::Md5Hex("zorvik123", 9)}));
    EXPECT_EQ(started[0].workDir, std::filesystem::path("/opt/zv"));
    // A guest's digest is that of the empty text.
    LaunchGame(Game(203, 2, 1, u"games/littlegame"), Context(""));
    EXPECT_EQ(started[1].args, (std::vector<std::string>{"10001", "d41d8cd98f00b204e9800998ecf8427e"}));
    // A kind-1 entry without a program starts nothing.
    EXPECT_FALSE(LaunchGame(Game(204, 2, 1, u"  "), Context("")));
}

struct Windows : ::testing::Test {
    ScriptedDialogs dialogs;
    struct Page : IGamePage {
        void Navigate(const std::u16string& url) override { urls.push_back(url); }
        std::vector<std::u16string> urls;
    } page;
    CGameWindows windows{dialogs, u"http://site/sysnotify.html"};
    Windows() {
        // Each new window gets the recording page, so every Navigate shows up in page.urls.
        windows.onNewWindow = [this](CWndGame& w) { w.SetPage(&page); };
    }
};

TEST_F(Windows, NoticePageThenTheGameAndAFailedGameSaysError) {
    // A game window first loads the notice page given to CGameWindows; the game's own address
    // follows only after that load finishes.
    windows.OpenGameWindow(101, 804, 637, u"http://site/game.html", u"斗地主 我(1)");
    ASSERT_EQ(windows.Windows().size(), 1u);
    CWndGame& w = *windows.Windows()[0];
    EXPECT_EQ(page.urls, (std::vector<std::u16string>{u"http://site/sysnotify.html"}));
    w.OnLoadFinished(false);  // the notice page's outcome does not matter
    EXPECT_EQ(page.urls.back(), u"http://site/game.html");
    EXPECT_TRUE(dialogs.shown.empty());
    w.OnLoadFinished(false);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, u"error");
    EXPECT_EQ(dialogs.shown[0].caption, u"");
    w.OnLoadFinished(false);  // later loads inside the game are its own business
    EXPECT_EQ(dialogs.shown.size(), 1u);
}

// Reopening an open game raises and restores it without loading again; a closed window's object
// has id -1 and is taken for the next game instead of a third window.
TEST_F(Windows, OpenGameIsRaisedAndClosedObjectsAreReused) {
    windows.OpenGameWindow(101, 804, 637, u"a", u"A");
    windows.OpenGameWindow(201, 644, 557, u"b", u"B");
    CWndGame& first = *windows.Windows()[0];
    first.Minimise();
    const unsigned raises = first.Raises();
    windows.OpenGameWindow(101, 804, 637, u"a", u"A");
    EXPECT_EQ(windows.Windows().size(), 2u);
    EXPECT_EQ(first.Raises(), raises + 1);
    EXPECT_FALSE(first.Minimised());
    EXPECT_EQ(page.urls.size(), 2u);  // nothing loaded again
    first.Close();
    EXPECT_EQ(first.GameId(), -1);
    windows.OpenGameWindow(202, 484, 537, u"c", u"C");
    EXPECT_EQ(windows.Windows().size(), 2u);
    EXPECT_EQ(first.GameId(), 202);
    EXPECT_EQ(first.Title(), u"C");
}

struct Panel : ::testing::Test {
    GameTable games;
    GameGroupList groups;
    Panel() {
        // Two games in group 1, listed with 102 before 101 so the sort is tested, and one in group
        // 2.
        games.LoadText(ToCodePage(u"102,1,0,0,800,600,2,象棋,http://g/c,楚河汉界\n"
                                  u"101,1,0,0,800,600,1,斗地主,http://g/l,三人斗地主\n"
                                  u"201,2,0,2,640,480,4,连连看,http://g/k,休闲\n"));
    }
};

TEST_F(Panel, TabsListsHintsAndPresses) {
    std::string groupText;
    // 22 groups give 22 tabs, more than the twenty that PressTab answers to.
    for (int i = 1; i <= 22; ++i) groupText += std::to_string(i) + ",组" + std::to_string(i) + "\n";
    groups.LoadText(ToCodePage(Utf8ToWide(groupText)));
    CWndGameList panel(games, groups);
    ASSERT_EQ(panel.Tabs().size(), 22u);
    EXPECT_EQ(panel.Tabs()[0].id, kFirstGameTabId);
    ASSERT_EQ(panel.Tabs()[0].games.size(), 2u);
    EXPECT_EQ(panel.Tabs()[0].games[0]->gameId, 101);  // ascending ids
    panel.PressTab(kFirstGameTabId + 21);  // beyond the twentieth: nothing
    EXPECT_EQ(panel.ShownList(), 0);
    panel.PressTab(kFirstGameTabId + 1);
    EXPECT_EQ(panel.ShownList(), 1);
    panel.PressTab(kFirstGameTabId);

    // Hovering: looked at no more than once every 81 ms.
    EXPECT_TRUE(panel.OnMouseMove(10, 10, 200, 1000));
    EXPECT_EQ(panel.Hint(), u"三人斗地主");
    EXPECT_FALSE(panel.OnMouseMove(60, 10, 200, 1050));
    EXPECT_EQ(panel.Hovered(), 0);
    EXPECT_TRUE(panel.OnMouseMove(60, 10, 200, 1081));
    EXPECT_EQ(panel.Hint(), u"楚河汉界");
    // Arguments are x, y, panel width and game count; y 70 is a second row, but group 1 has only
    // two games.
    EXPECT_EQ(CWndGameList::IconAt(49, 10, 200, 2), -1);  // between two cells
    EXPECT_EQ(CWndGameList::IconAt(10, 70, 200, 2), -1);  // no game there

    std::vector<int> launched;
    panel.launch = [&](const GameEntry& g) { launched.push_back(g.gameId); };
    // x 60 launches 102; x 150 hits no game, launches nothing and leaves Pressed() at 1.
    panel.OnPress(60, 10, 200);
    panel.OnPress(150, 10, 200);
    EXPECT_EQ(launched, (std::vector<int>{102}));
    EXPECT_EQ(panel.Pressed(), 1);
}

TEST_F(Panel, GameMenuHoldsTheFirstTenById) {
    std::string text;
    // Thirty entries written from id 30 down, so the menu must sort; groups cycle through 0, 1 and
    // 2.
    for (int id = 30; id >= 1; --id) text += std::to_string(id) + "," + std::to_string(id % 3) + ",0,2,1,1,1,G" + std::to_string(id) + ",a\n";
    // Drops the fixture's three entries so only these thirty count.
    games.Clear();
    games.LoadText(text);
    const auto menu = BuildGameMenu(games);
    ASSERT_EQ(menu.size(), 10u);
    // Commands are 13000 plus the game id, so id 1 is 13001 and 13005 maps back to id 5.
    EXPECT_EQ(menu[0].command, 13001u);
    EXPECT_EQ(menu[9].text, u"G10");
    EXPECT_EQ(GameForCommand(games, 13005)->gameId, 5);
    EXPECT_EQ(GameForCommand(games, 99), nullptr);
    // 4000000000 exceeds any int, so it is rejected along with 99.
    EXPECT_EQ(GameForCommand(games, 4000000000u), nullptr);
}

}  // namespace
}  // namespace zv
