/*
 * Builds and runs the whole client: global library setup, the AppContext, the skin, and the Qt
 * views wired to the model objects the context owns, then the Qt event loop. Views live on this
 * function's stack or as Qt children of the login or frame widget, and they keep references to the
 * context's members. The dialog owner resolver maps window ids to those views through pointers
 * that are set only once the views exist. The first-run report runs beside the loop and is stopped
 * after exec returns.
 */
#include "app/client_run.h"

#include <curl/curl.h>

#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QMenu>
#include <QScreen>
#include <QWindow>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include "app/app_context.h"
#include "app/first_run_report.h"
#include "app/main_frm.h"
#include "app/views/login_view.h"
#include "app/views/main_frame_view.h"
#include "app/views/message_box_view.h"
#include "app/views/skin_host.h"
#include "app/wnd_login.h"
#include "config/views/wnd_personal_setting_view.h"
#include "gift/bank/views/bank_views.h"
#include "gift/views/gift_and_game_panes.h"
#include "lobby/games/views/game_list_view.h"
#include "lobby/games/views/game_window_view.h"
#include "lobby/views/head_uploader_view.h"
#include "lobby/views/lobby_view.h"
#include "lobby/views/reg_new_user_view.h"
#include "lobby/views/switch_net_view.h"
#include "media/video/views/video_setting_view.h"
#include "outside/audio/sound_player.h"
#include "outside/avmodule/av_module.h"
#include "outside/avmodule/cam_helpers.h"
#include "platform/code_page.h"
#include "platform/qt_dialogs.h"
#include "platform/qt_loop.h"
#include "room/manage/views/room_mgr_view.h"
#include "room/views/room_password_dialog.h"
#include "room/views/room_view.h"

namespace zv {
namespace {

// Calls the hook after the watched widget's first paint.
class FirstPaint final : public QObject {
public:
    FirstPaint(QWidget& widget, std::function<void(QWidget&)> hook) : widget_(widget), hook_(std::move(hook)) {
        widget.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && hook_) {
            // The hook is queued, so it runs after the paint event has finished; exchanging it for
            // null makes later paints skip it, so it runs only once.
            QMetaObject::invokeMethod(this, [this] {
                if (auto hook = std::exchange(hook_, nullptr)) hook(widget_);
            }, Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget& widget_;
    std::function<void(QWidget&)> hook_;
};

}  // namespace

int RunClient(const std::filesystem::path& executable, const ClientHooks& hooks) {
    SetClientCodePage(936);
    curl_global_init(CURL_GLOBAL_DEFAULT);
    // Seeds rand() from the steady clock so each start draws a different sequence.
    std::srand(static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()));
    QApplication::setFont(UiFont(12));
    // The login window hides while the frame shows and the frame may live in
    // the tray: only the program's own exit ends the loop.
    QApplication::setQuitOnLastWindowClosed(false);

    QtLoop loop;
    LoginView* loginView = nullptr;
    MainFrameView* frameView = nullptr;
    AppContext* context = nullptr;
    // Until the views are built the pointers are null, so a message box shown during Init gets no
    // owner window.
    QtDialogs dialogs([&](WindowId window) -> QWidget* {
        if (context && window == context->login->Window()) return loginView;
        if (context && frameView &&
            (window == context->mainFrm->Window() || window == context->mainFrm->room().Window()))
            return frameView;
        return nullptr;
    });
    // Declared before every view so it is destroyed after them: the views hold references into it.
    AppContext app(loop, dialogs);
    context = &app;
    // A false Init has already shown its message box; the process ends with code 0 before any
    // window is built.
    if (!app.Init(executable)) return 0;

    // Every window, the login window included, carries the program icon.
    QApplication::setWindowIcon(QIcon(QString::fromStdString((app.config.platformDirectory / "icon.ico").string())));
    SkinResources skin;
    LoadSkinFiles(skin, app.config.programDirectory, app.config.SkinFolderName());
    // The lambda holds skin and loop by reference; both are declared in this scope and outlive the
    // dialogs' use here.
    dialogs.SetMessageBoxLook([&](QWidget* owner, const std::u16string& text, const std::u16string& caption,
                                  unsigned flags) { return MessageBoxView(loop, skin, owner, text, caption, flags).Run(); });
    LoginView login(*app.login, loop, skin, QString::fromStdU16String(app.config.clientname));
    MainFrameView frame(app, skin, login);
    loginView = &login;
    frameView = &frame;
    CGameCenter& games = app.mainFrm->games();
    // Rebuilds the menu from games.Menu() each time it is filled; each action keeps its own
    // command by value.
    const auto fillGameMenu = [&games](QMenu& menu) {
        for (const GameMenuItem& item : games.Menu())
            QObject::connect(menu.addAction(QString::fromStdU16String(item.text)), &QAction::triggered, &menu,
                             [&games, command = item.command] { games.OnMenuCommand(command); });
    };
    RoomView roomView(app.mainFrm->room(),
                      {app.userEnv, app.chatClocks, app.quickPhrases, &app.tempCache, [&app] { app.SaveUserEnv(); },
                       fillGameMenu},
                      skin, &frame);
    const auto gamePanel = games.MakePanel();
    roomView.gifts().AddPane(new GameListView(*gamePanel, skin, app.config.programDirectory), QStringLiteral("游 戏"));
    std::vector<std::unique_ptr<GameWindowView>> gameViews;
    // Each new game window gets a view kept in gameViews until RunClient returns, and the game's
    // changes refresh that view.
    games.windows().onNewWindow = [&](CWndGame& game) {
        GameWindowView* view = gameViews.emplace_back(std::make_unique<GameWindowView>(game, skin)).get();
        game.onChanged = [view] { view->Refresh(); };
    };
    RoomMgrView roomMgrView(app.mainFrm->room().roomMgr(), &frame);
    app.mainFrm->room().roomMgr().onChanged = [&roomMgrView] { roomMgrView.Refresh(); };
    // The same prompt serves room entry and the room session, each building a fresh dialog owned
    // by the frame.
    const auto askRoomPassword = [&]() -> std::optional<std::u16string> {
        RoomPasswordDialog dialog(loop, skin, &frame);
        return dialog.Ask();
    };
    // The room's audio/video engine, cameras and gift sounds; tests give the room their own.
    app.mainFrm->room().media().SetEngineFactory(av::CreateAVModuleMgr);
    app.mainFrm->room().media().SetCameraFactory(av::CreateCameraHelper);
    std::shared_ptr<av::ISoundPlayer> giftSounds = av::CreateSoundPlayer();
    // The shared pointer is captured by value, so the player lives as long as this callback does.
    app.mainFrm->room().gifts().display().playSound = [giftSounds](const std::u16string& file) {
        giftSounds->PlayFile(std::filesystem::path(file));
    };
    app.mainFrm->roomEntry().askPassword = askRoomPassword;
    app.mainFrm->room().session().askPassword = askRoomPassword;
    CMainFrm& mainFrm = *app.mainFrm;
    LobbyView::Hooks lobbyHooks{
        [&mainFrm] { return mainFrm.State().maximized; },
        [&frame, &mainFrm] {
            // Dragging the frame by the lobby works only when it is not maximized and the native
            // window exists.
            if (!mainFrm.State().maximized && frame.windowHandle()) frame.windowHandle()->startSystemMove();
        },
        [&app] { return std::u16string(app.userEnv.netmode == 2 ? u"网通线路" : u"电信线路"); }};
    // These views are created with new and parented to the frame or login widget, which deletes
    // them.
    frame.SetLobbyView(new LobbyView(mainFrm.lobby(), loop, skin, lobbyHooks, &frame));
    new SwitchNetView(mainFrm.switchNet(), loop, skin, &frame);
    new RegNewUserView(app.registration, loop, skin, &login);
    new HeadUploaderView(app.headUploader, loop, skin, &frame);
    auto* settingsView = new CWndPersonalSettingView(loop, mainFrm.personalSetting(), skin, &frame);
    InstallBankViews(mainFrm.room().bank(), *settingsView, loop, skin, &frame);
    mainFrm.personalHost().videoPage.SetCameraFactory(av::CreateCameraHelper);
    settingsView->SetExternalPage(kPageVideo, new VideoSettingView(mainFrm.personalHost().videoPage, loop));
    // With no primary screen the work area stays unset and the login window is not centered.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        app.mainFrm->SetWorkArea({area.x(), area.y(), area.width(), area.height()});
        login.move(area.center() - login.rect().center());
    }
    // Declared after login, so the filter is gone before the widget it watches.
    FirstPaint probe(login, hooks.loginShown);
    app.onQuit = [](int code) { QCoreApplication::exit(code); };

    app.CreateWindows();
    FirstRunReport report;
    report.Start({ToCodePage(app.config.install_url), app.config.programDirectory});
    // A Quit already requested (during CreateWindows, say) skips exec, since
    // QCoreApplication::exit does nothing without a running loop.
    const int code = app.quitRequested ? app.exitCode : QApplication::exec();
    // Joining here, rather than at destruction, ends the report's thread before
    // curl_global_cleanup.
    report.Stop();
    curl_global_cleanup();
    return code;
}

}  // namespace zv
