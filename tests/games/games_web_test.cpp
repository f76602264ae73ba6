// The games against the reference site and the deployment's own local game:
// the games panel's screenshot, a web game that greets the user by the id in
// its credentials, an open game raised instead of opened twice, a game
// without credentials, an address that fails to load, and the local game
// started with the user's id. Screenshots under <build>/screenshots/.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QWebEngineView>
#include <cstdlib>

#include "config/skin/skin_resources.h"
#include "config/tables/client_data.h"
#include "lobby/games/game_center.h"
#include "lobby/games/views/game_list_view.h"
#include "lobby/games/views/game_window_view.h"
#include "lobby/views/web_engine_setup.h"
#include "platform/code_page.h"
#include "tests/app/devserver_process.h"
#include "tests/support/screenshot.h"

namespace zv::testing {
namespace {

std::filesystem::path ProgramDir() { return std::getenv("ZV_PROGRAM_DIR"); }

bool Spin(const std::function<bool()>& done, int ms = 20000) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

QString BodyText(QWebEngineView& view) {
    QString text;
    bool done = false;
    view.page()->runJavaScript(QStringLiteral("document.body ? document.body.innerText : ''"),
                               [&](const QVariant& v) {
                                   text = v.toString();
                                   done = true;
                               });
    Spin([&] { return done; });
    return text;
}

struct Games : ::testing::Test {
    DevServer server;
    SkinResources skin;
    ClientData data;
    GlobalConfig config;
    ScriptedDialogs dialogs;
    std::string password = "zorvik123";
    std::unique_ptr<CGameCenter> center;
    std::vector<std::unique_ptr<GameWindowView>> views;

    Games() {
        LoadSkinFiles(skin, ProgramDir(), "Skin");
        SetProgramPaths(config, ProgramDir() / "zorvik");
        LoadClientData(data, config);
        config.sysnotify_url = Site(u"/sysnotify.html");
        center = std::make_unique<CGameCenter>(dialogs, config, data.games, data.gameGroups, [this] {
            return GameLaunchContext{10001, u"星河漫步", password, ProgramDir(), {}, {}};
        });
        center->windows().onNewWindow = [this](CWndGame& game) {
            GameWindowView* view = views.emplace_back(std::make_unique<GameWindowView>(game, skin)).get();
            game.onChanged = [view] { view->Refresh(); };
        };
    }
    std::u16string Site(const std::u16string& path) const {
        return u"http://127.0.0.1:" + Utf8ToWide(std::to_string(server.httpPort())) + path;
    }
    // The deployed entry, pointed at the test's own site.
    GameEntry Deployed(int id) {
        GameEntry game = *data.games.Find(id);
        const auto path = game.gameAddress.find(u"/games/");
        if (path != std::u16string::npos) game.gameAddress = Site(game.gameAddress.substr(path));
        return game;
    }
    bool Shown(CWndGame& game) {
        return Spin([&] { return game.LoadState() == CWndGame::Load::kShown; });
    }
};

TEST_F(Games, PanelWithItsTabsAndIcons) {
    ASSERT_GE(data.games.Size(), 6u);
    auto panel = center->MakePanel();
    GameListView view(*panel, skin, ProgramDir());
    view.resize(300, 220);
    view.show();
    panel->OnMouseMove(60, 10, 288, 0);
    SaveScreenshot(view, QStringLiteral("games_panel"));
    panel->PressTab(kFirstGameTabId + 1);
    view.update();
    SaveScreenshot(view, QStringLiteral("games_panel_casual"));
}

TEST_F(Games, WebGamesLocalGameAndFailures) {
    ASSERT_TRUE(server.Ready());
    // With credentials: the site greets the user by the id they carry.
    center->Launch(Deployed(101));
    ASSERT_EQ(center->windows().Windows().size(), 1u);
    CWndGame& landlord = *center->windows().Windows()[0];
    ASSERT_TRUE(Shown(landlord));
    GameWindowView& view = *views[0];
    auto* page = view.findChild<QWebEngineView*>();
    ASSERT_TRUE(Spin([&] { return BodyText(*page).contains(QStringLiteral("星河漫步（10001）")); }));
    EXPECT_EQ(landlord.Title(), u"欢乐斗地主 星河漫步(10001)");
    EXPECT_EQ(view.size(), QSize(804, 637));
    EXPECT_TRUE(dialogs.shown.empty());
    Spin([] { return false; }, 600);  // let the page paint
    SaveScreenshot(view, QStringLiteral("game_window_web"));

    // Chosen again: raised, not opened twice.
    const unsigned raises = landlord.Raises();
    center->OnMenuCommand(13101);
    EXPECT_EQ(center->windows().Windows().size(), 1u);
    EXPECT_EQ(landlord.Raises(), raises + 1);

    // Without credentials.
    center->Launch(Deployed(201));
    ASSERT_EQ(center->windows().Windows().size(), 2u);
    CWndGame& link = *center->windows().Windows()[1];
    ASSERT_TRUE(Shown(link));
    EXPECT_TRUE(Spin([&] { return BodyText(*views[1]->findChild<QWebEngineView*>()).contains(QStringLiteral("剩余")); }));
    Spin([] { return false; }, 600);
    SaveScreenshot(*views[1], QStringLiteral("game_window_open"));

    // A closed window's object serves the next game; an address that fails says "error".
    link.Close();
    GameEntry broken = Deployed(202);
    broken.gameAddress = u"http://127.0.0.1:1/nothing.html";
    center->Launch(broken);
    EXPECT_EQ(center->windows().Windows().size(), 2u);
    ASSERT_TRUE(Shown(link));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, u"error");

    // The local game, started with the id and the digest.
    const QString shot = ScreenshotPath(QStringLiteral("game_local"));
    QFile::remove(shot + ".txt");
    ::setenv("ZV_GAME_SHOT", shot.toLocal8Bit().constData(), 1);
    center->Launch(*data.games.Find(203));
    ::unsetenv("ZV_GAME_SHOT");
    QFile greeting(shot + ".txt");
    ASSERT_TRUE(Spin([&] { return greeting.exists() && greeting.size() > 0; }, 30000));
    ASSERT_TRUE(greeting.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(greeting.readAll()), QStringLiteral("你好，玩家 10001"));
}

}  // namespace
}  // namespace zv::testing

int main(int argc, char** argv) {
    zv::PrepareWebEngine();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
