/*
 * Drives the main frame. It keeps a MainFrameState, and every change ends in Changed, which calls
 * onChanged so the view can repaint. The constructor wires the room, room entry, relay, lobby,
 * bank and settings callbacks back into the frame and AppContext, so most later work arrives
 * through those callbacks or through OnMessage. OnMessage gives the room relay the first look,
 * then the room connection messages, then the frame's own messages. Create gives the room handler
 * and room entry the frame's window; Destroy resets the state so Create can run again.
 */
#include "app/main_frm.h"

#include <chrono>
#include <cstring>
#include <ctime>
#include <string>

#include "app/app_context.h"
#include "app/window_messages.h"
#include "app/wnd_login.h"
#include "config/platform_registry.h"
#include "platform/code_page.h"
#include "platform/dialogs.h"
#include "room/room_messages.h"

namespace zv {
namespace {

std::u16string LobbyCaption(std::uint32_t userId) {
    // For user 12345 the caption reads "大 厅(12345)".
    return u"大 厅(" + Utf8ToWide(std::to_string(userId)) + u")";
}

}  // namespace

CMainFrm::CMainFrm(AppContext& app)
    : app_(app),
      roomRelay_(app.joinParams),
      room_(RoomEnv{app.loop, app.dialogs, app.roomHandler, app.joinParams, app.data.levels, app.data.privileges,
                    app.data.families, app.data.platforms, app.textInfo, app.userEnv, app.config}),
      roomEntry_(room_, app.roomSocket, roomRelay_),
      lobby_({app.loop, app.dialogs, app.config, app.data.levels, &app.headImages}),
      switchNet_(app.userEnv.netmode, app.config.pictureServers, &app.pictures,
                 [this] {
                     // The chosen network line is kept in the saved user environment before the
                     // room's media is told about it.
                     app_.SaveUserEnv();
                     room_.media().NetworkLineChanged();
                 }),
      personalHost_(app, room_),
      personalSetting_(app.loop, app.dialogs, personalHost_, app.userEnv, app.config.programDirectory),
      games_(app.dialogs, app.config, app.data.games, app.data.gameGroups, [&app] {
          const CurrentUser& u = app.currentUser;
          // Reads currentUser each time it is called, so a later nickname or password change
          // reaches the next game launch.
          return GameLaunchContext{u.userId, u.nicknameWide, LoginPasswordText(u), app.config.programDirectory, {}, {}};
      }) {
    roomRelay_.SetRoomWindow(&room_);
    // A join reply is passed on to the room entry.
    roomRelay_.onJoined = [this](const JoinReplyHead&) { roomEntry_.OnJoined(); };
    app_.roomHandler.SetRoomOpen([this] { return roomRelay_.RoomOpen(); });
    room_.frame().command = [this](unsigned id) { OnRoomCommand(id); };
    room_.frame().removed = [this](std::uint32_t number, int reason) { OnRoomEnded(number, reason); };
    room_.frame().ownInfoSaved = [this](const RoomUser& own) { OnOwnInfoSaved(own); };
    // The room is left before the login window comes up; the number becomes OnSwitchAccount's
    // platform id.
    room_.frame().logOut = [this](std::uint32_t number) {
        roomEntry_.Leave();
        OnSwitchAccount(number);
    };
    roomEntry_.showRoom = [this] { ShowRoom(); };
    roomEntry_.showLobby = [this] {
        state_.caption = u"大 厅";
        ShowLobby();
    };
    // The room's media reads the same saved-login setting through a shared copy of this function.
    roomEntry_.automaticLine = [this] { return app_.savedLogin.autoLine != 0; };
    room_.media().automaticLine = roomEntry_.automaticLine;
    roomEntry_.wait = {[this] { lobby_.EndWait(); }, [this] { lobby_.RestartWait(); },
                       [this] { return lobby_.waitCounter(); }};
    lobby_.closeRoomConnection = [this] { app_.roomSocket.Close(); };
    lobby_.showNetLine = [this] { switchNet_.Open(); };
    lobby_.showPersonalSettings = [this] { personalSetting_.Open(window_, kPageProfile); };
    // Balances reported by the bank replace the current user's, and the view is told.
    room_.bank().onBalances = [this](const OwnBalances& b) {
        app_.currentUser.coins = b.coins;
        app_.currentUser.bankBalance = b.bankBalance;
        app_.currentUser.points = b.points;
        Changed();
    };
    room_.bank().onLoginPasswordChanged = [this](const std::string& password) { OnLoginPasswordChanged(password); };
    // The chat bar refuses chat for five minutes from the kept mute time.
    room_.manage().onOwnMute = [this](bool muted) {
        // Stores the current time in seconds while muted and 0 once unmuted, then saves it.
        app_.userEnv.time = muted ? std::int32_t(std::time(nullptr)) : 0;
        app_.SaveUserEnv();
    };
    lobby_.roomTextLine = [this](int slot, const std::u16string& text) { room_.context().SlotLine(slot, text); };
    MediaBarHooks& bar = room_.mediaBar().hooks();
    bar.profile = &personalHost_;
    bar.headImages = &app.headImages;
    bar.serverIndex = [this] { return roomEntry_.ServerIndex(); };
    bar.openNetworkLine = [this] { switchNet_.Open(); };
    bar.openPersonalSettings = [this] { personalSetting_.Open(window_, kPageProfile); };
}

CMainFrm::~CMainFrm() { Destroy(); }

bool CMainFrm::Create() {
    // A second call changes nothing.
    if (state_.created) return true;
    window_ = app_.loop.CreateWindow(*this);
    app_.roomHandler.SetMainFrame(window_);
    roomEntry_.SetFrame(window_, UM_ROOM_SOCKET);
    state_.created = true;
    state_.displayMode = 1;
    // Centres the frame in the work area; a frame wider than the area gets a negative offset.
    state_.rect = {workArea_.x + (workArea_.width - AppContext::kFrameWidth) / 2,
                   workArea_.y + (workArea_.height - AppContext::kFrameHeight) / 2, AppContext::kFrameWidth,
                   AppContext::kFrameHeight};
    state_.trayShown = true;
    state_.trayTip = app_.config.clientname;
    // Every 30 seconds the WM_TIMER case sends the picture keep-alive.
    app_.loop.SetTimer(window_, kPictureKeepAliveTimer, kPictureKeepAliveMs);
    lobby_.Create(window_);
    Changed();
    return true;
}

void CMainFrm::Destroy() {
    // Runs before the created check, so a pending auto-join download is cancelled even if no
    // window exists.
    autoJoin_.Cancel();
    if (!state_.created) return;
    app_.loop.DestroyWindow(window_);
    window_ = 0;
    // Resetting the whole state also clears created, which lets Create run again.
    state_ = MainFrameState{};
    Changed();
}

void CMainFrm::ShowAfterLogin() {
    const CurrentUser& user = app_.currentUser;
    lobby_.SetUser({user.userId, user.nicknameWide, LoginPasswordText(user), user.level, user.gender});
    // Sent synchronously, so the lobby has refreshed before the frame is shown.
    app_.loop.Send(lobby_.Window(), UM_LOBBY_REFRESH);
    ++state_.lobbyLogins;
    state_.displayMode = 1;
    state_.caption = LobbyCaption(app_.currentUser.userId);
    state_.visible = true;
    state_.minimized = false;
    ++state_.raiseRequests;
    // Only a guest with a configured auto-join address starts the download. The address carries
    // the user id and the current time in Unix seconds, and the list is saved as autojoin.conf in
    // the data directory.
    if (app_.currentUser.IsGuest() && !app_.config.autojoin_url.empty()) {
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        autoJoin_.Start(app_.loop, window_,
                        AutoJoinAddress(ToCodePage(app_.config.autojoin_url), app_.currentUser.userId,
                                        std::chrono::duration_cast<std::chrono::seconds>(now).count()),
                        app_.config.DataDirectory() / "autojoin.conf");
    }
    ++state_.flashes;
    Changed();
}

std::u16string CMainFrm::TrayFirstItem() const {
    // While the login window is up, the item always restores that window, whatever the frame's
    // state.
    if (LoginShowing()) return u"显示窗口";
    return state_.minimized || !state_.visible ? u"显示大厅" : u"隐藏大厅";
}

// With no login window object this is false.
bool CMainFrm::LoginShowing() const { return app_.login && app_.login->State().visible; }

void CMainFrm::OnMinimizedChanged(bool minimized) {
    state_.minimized = minimized;
    Changed();
}

void CMainFrm::HideToTray() {
    state_.visible = false;
    Changed();
}

void CMainFrm::OnAboutClosed() {
    state_.aboutShown = false;
    Changed();
}

LResult CMainFrm::OnMessage(unsigned msg, WParam wParam, LParam lParam) {
    if (roomRelay_.OnMessage(msg, wParam, lParam)) {
        // Only a completed join copies the room's caption into the frame.
        if (msg == UM_ROOM_JOINED) {
            state_.caption = room_.State().caption;
            Changed();
        }
        return 0;
    }
    if (OnRoomConnection(msg)) return 0;
    switch (msg) {
        case WM_COMMAND: OnCommand(unsigned(wParam)); break;
        case WM_SYSCOMMAND:
            // Closing ends the whole program through the login window.
            if (wParam == SC_CLOSE) CloseNow();
            if (wParam == SC_MAXIMIZE) ToggleMaximize();
            break;
        case WM_TIMER:
            if (wParam == kPictureKeepAliveTimer) app_.pictures.SendPicKeepAlive();  // fails quietly when closed
            // Every timer id is also offered to the room entry.
            roomEntry_.OnTimer(unsigned(wParam));
            break;
        // The room entry's answer is returned to the sender; lParam must point at a
        // RoomEntryRequest.
        case UM_ENTER_ROOM: return OnEnterRoom(reinterpret_cast<const RoomEntryRequest*>(lParam));
        case UM_LEAVE_ROOM: roomEntry_.Leave(); break;
        case UM_SHOW_ROOM:
            if (room_.State().joined) ShowRoom();
            break;
        case UM_TRAY_CALLBACK: OnTray(unsigned(lParam)); break;
        case UM_MINIMIZE: OnMinimizedChanged(true); break;
        case UM_TOGGLE_MAXIMIZE: ToggleMaximize(); break;
        case UM_EXIT: Exit(); break;
        case UM_DRAG:
            // A drag is ignored while the frame is maximised.
            if (!state_.maximized) {
                ++state_.moveRequests;
                Changed();
            }
            break;
        case UM_BACK_TO_LOBBY:
            // Clears the caption, while UM_SHOW_LOBBY sets the lobby caption and acts only when
            // the room is showing.
            state_.caption.clear();
            ShowLobby();
            break;
        case UM_ROOM_ENDED: OnRoomEnded(wParam, lParam); break;
        case UM_SHOW_LOBBY:
            if (state_.displayMode != 1) {
                ShowLobby();
                state_.caption = LobbyCaption(app_.currentUser.userId);
                Changed();
            }
            break;
        case UM_AUTOJOIN_READY:
            ++state_.autoJoinReady;
            Changed();
            lobby_.AutoJoin();
            break;
        case UM_SWITCH_ACCOUNT: OnSwitchAccount(wParam); break;
        case UM_ROOM_SOCKET: app_.roomSocket.OnSocketEvent(wParam, lParam); break;
        default: break;
    }
    return 0;
}

void CMainFrm::OnCommand(unsigned id) {
    switch (id) {
        case ID_TRAY_SHOW:
            // A frame that is in view is minimised; otherwise the frame, or the login window, is
            // restored.
            if (LoginShowing() || state_.minimized || !state_.visible) {
                Restore();
            } else {
                state_.minimized = true;
                Changed();
            }
            break;
        case ID_TRAY_ABOUT:
            state_.aboutShown = true;
            Changed();
            break;
        // Posted rather than called, so the exit runs from the message loop after this command
        // returns.
        case ID_TRAY_EXIT: app_.loop.Post(window_, UM_EXIT, 0, 0, nullptr); break;
        default: break;
    }
}

void CMainFrm::OnTray(unsigned mouse) {
    // The right button opens the menu in the view. A left click brings the
    // client forward, as desktops do; a double click arrives after a click, so
    // toggling there would hide again what the click just showed.
    if (mouse == WM_LBUTTONUP || mouse == WM_LBUTTONDBLCLK) Restore();
}

void CMainFrm::Restore() {
    // Without a password the previous user's lobby must not come back.
    if (LoginShowing()) {
        app_.login->Show();
        return;
    }
    state_.minimized = false;
    state_.visible = true;
    ++state_.raiseRequests;
    Changed();
}

void CMainFrm::ToggleMaximize() {
    if (!state_.maximized) {
        // The normal rectangle is kept for the next toggle; the maximised one is the work area's
        // size at 0,0.
        normalRect_ = state_.rect;
        state_.rect = {0, 0, workArea_.width, workArea_.height};
    } else {
        state_.rect = normalRect_;
    }
    state_.maximized = !state_.maximized;
    Changed();
}

void CMainFrm::ShowLobby() {
    state_.displayMode = 1;
    room_.Show(false);
    // The lobby's "返回房间" and personal settings follow whether a room is still joined.
    lobby_.SetInRoom(room_.State().joined);
    Changed();
}

void CMainFrm::ShowRoom() {
    state_.displayMode = 2;
    state_.caption = room_.State().caption;
    room_.Show(true);
    lobby_.SetInRoom(true);
    Changed();
}

LResult CMainFrm::OnEnterRoom(const RoomEntryRequest* request) {
    if (!request) return kEnterRefused;
    // The request is copied because the pointer belongs to the sender.
    state_.lastRoomRequest = *request;
    ++state_.roomRequests;
    // The room window must exist before the entry starts.
    room_.Create();
    // Entry uses roomEntryUser, which carries the login password the room needs.
    const CurrentUser& who = app_.roomEntryUser;
    return roomEntry_.Enter(*request, {who.userId, who.loginPassword, who.level, who.nickname, who.signature});
}

// Returns true for the five connection events so OnMessage stops there.
bool CMainFrm::OnRoomConnection(unsigned msg) {
    switch (msg) {
        case UM_ROOM_CONNECTED: roomEntry_.OnConnected(); return true;
        case UM_ROOM_CONNECT_FAILED: roomEntry_.OnConnectFailed(); return true;
        case UM_ROOM_SOCKET_ERROR: roomEntry_.OnSocketError(); return true;
        case UM_ROOM_CLOSED: roomEntry_.OnClosed(); return true;
        case UM_ROOM_RECV_ERROR: roomEntry_.OnReceiveError(); return true;
        default: return false;
    }
}

void CMainFrm::OnRoomCommand(unsigned id) {
    switch (id) {
        case IDC_ROOM_MINIMIZE: OnMinimizedChanged(true); break;
        case IDC_ROOM_MAXIMIZE: ToggleMaximize(); break;
        // Goes through OnMessage so the room button follows the same path as UM_SHOW_LOBBY.
        case IDC_ROOM_LOBBY: OnMessage(UM_SHOW_LOBBY, 0, 0); break;
        case IDC_ROOM_BANK:
            // Guests get a notice line in the room instead of the bank page.
            if (!app_.currentUser.IsGuest()) personalSetting_.Open(window_, kPageBank);
            else room_.context().SlotLine(CWndLobby::kGuestNoticeSlot, u" 对不起, 游客不能使用个人设置功能. 赶紧去注册一个会员吧! ");
            break;
        // Every other room command leaves the room.
        default: roomEntry_.Leave(); break;
    }
}

void CMainFrm::OnOwnInfoSaved(const RoomUser& own) {
    // Both user records are updated so the lobby and the next room entry agree.
    for (CurrentUser* user : {&app_.currentUser, &app_.roomEntryUser}) {
        user->vestColor = own.vestColor;
        user->gender = std::int8_t(own.gender);
        user->nickname = own.nickname;
        user->nicknameWide = own.nicknameWide;
        user->signature = own.signature;
    }
    const CurrentUser& user = app_.currentUser;
    lobby_.SetUser({user.userId, user.nicknameWide, LoginPasswordText(user), user.level, user.gender});
    Changed();
}

void CMainFrm::OnLoginPasswordChanged(const std::string& password) {
    // Reconnects, the next room entry and the next login all use the new one.
    for (auto* field : {&app_.currentUser.loginPassword, &app_.roomEntryUser.loginPassword, &app_.joinParams.loginPassword}) {
        // Zero-fills the field, then copies at most its size minus one, so the last byte stays
        // zero and a longer password is cut.
        field->fill('\0');
        password.copy(field->data(), field->size() - 1);
    }
    app_.savedLogin.SetPassword(password);
    // The account is saved at the front of the list with rememberMode 0 and written to disk at
    // once.
    app_.savedLogin.rememberMode = 0;
    app_.data.savedAccounts.PutFront(app_.savedLogin);
    app_.data.savedAccounts.Write(app_.SavedAccountsPath());
}

void CMainFrm::OnRoomEnded(WParam number, LParam reason) {
    state_.caption = u"大 厅";
    ShowLobby();
    const WindowId owner = window_;
    // Reason 0 reports a network failure, reason 1 shows text 11 with the number only when the
    // number is above 0, and 701 reports a login elsewhere; any other reason just returns to the
    // lobby.
    switch (reason) {
        case 0:
            app_.dialogs.MessageBox(owner, u"网络异常断开连接,请检查本地网络或与官方客服联系！", u"错误",
                                    MB_OK | MB_ICONERROR);
            break;
        case 1:
            if (number > 0)
                app_.dialogs.MessageBox(owner, app_.textInfo.Format(11, {static_cast<std::int64_t>(number)}), u"提示",
                                        MB_OK | MB_ICONINFORMATION);
            break;
        case 701:
            app_.dialogs.MessageBox(owner, u"您的账号在其他地方登录！", u"错误", MB_OK | MB_ICONERROR);
            break;
        default: break;
    }
}

void CMainFrm::OnSwitchAccount(WParam platformId) {
    lobby_.EndWait();
    CWndLogin& login = *app_.login;
    login.ResetForSwitch();
    // Ids above 4 preselect that platform in the login window.
    if (platformId > 4) login.OnPlatformChosen(int(platformId));
    login.Show();
    // The frame hides only after the login window is shown.
    state_.visible = false;
    Changed();
}

void CMainFrm::Exit() {
    // A joined room is left before the program ends.
    if (room_.InRoom()) roomEntry_.Leave();
    CloseNow();
}

void CMainFrm::CloseNow() {
    // With no login window, nothing happens.
    if (app_.login) app_.login->EndProgram();
}

void CMainFrm::Changed() {
    // Without a listener, state changes go unreported.
    if (onChanged) onChanged();
}

}  // namespace zv
